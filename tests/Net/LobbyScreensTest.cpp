// The lobby's two screens over the room-based lobby, whose service events the test raises as the service would.
#include "Menus/LobbyScreen.h"
#include "Menus/LobbyTitleRoom.h"
#include "Net/Lobby/LobbyGamespy.h"
#include "Net/LobbyClient.h"
#include "Support/Game/TestApp.h"
#include "UI/UIScreenManager.h"

#include <gmock/gmock.h>

namespace {

class LobbyScreens : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.start()) << game.error();
        manager = UIScreenManager::instance();
        for (const char* screen : {"LobbyScreen", "LobbyTitleRoom", "ConnectionTypeScreen"})
            ASSERT_TRUE(manager->loadScreen("data:ui/newui/network/network.lua", screen, screen, true)) << screen;
        game.runFrames(1);
        ASSERT_TRUE(LobbyClient::current());
    }
    template <class Screen>
    Screen& show(const char* name) {
        manager->showScreenByName(name, ScreenTransition::Transition);
        game.runFrames(2);
        return *dynamic_cast<Screen*>(manager->findScreen(name, true));
    }
    /// What the service says reaches the screen that shows.
    void deliver() {
        LobbyClient::current()->pumpMessages();
        game.runFrames(1);
    }

    TestApp game;
    UIScreenManager* manager = nullptr;
};

}  // namespace

/// Each screen hears the lobby only while it shows, keeps the chat that reached it, and, when the lobby's connection
/// goes, takes the player back to the connection type without the lobby.
TEST_F(LobbyScreens, EachShowsTheChatWhileItShowsAndLeavesTheLobbyWhenItsConnectionGoes) {
    LobbyClient& client = *LobbyClient::current();  // the application's
    for (const char* name : {"LobbyTitleRoom", "LobbyScreen"}) {
        SCOPED_TRACE(name);
        auto made = std::make_unique<LobbyGamespy>("velkaris2", "k3Tr");
        LobbyGamespy* lobby = made.get();
        client.setLobby(std::move(made));
        UI::LobbyChatScreen& screen = std::string_view(name) == "LobbyScreen"
                                          ? static_cast<UI::LobbyChatScreen&>(show<UI::LobbyScreen>(name))
                                          : show<UI::LobbyTitleRoom>(name);
        EXPECT_EQ(client.getListener(), &screen);
        lobby->events().ChatMessage(2, "Ysolde", "ready when you are");
        deliver();
        EXPECT_THAT(screen.chatLines(), testing::ElementsAre(u"Ysolde: ready when you are"));

        lobby->events().Disconnected("harbour closed");
        deliver();
        game.runFrames(2);
        EXPECT_EQ(client.getLobby(), nullptr);
        EXPECT_TRUE(manager->isScreenActive("ConnectionTypeScreen"));
        EXPECT_FALSE(manager->isScreenActive(name));
        EXPECT_NE(client.getListener(), &screen) << "a screen that has gone hears nothing more";
    }
}
