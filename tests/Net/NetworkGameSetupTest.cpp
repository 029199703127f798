// The host's side of a game set up between machines, as the lobby sees it.
#include "Menus/NetworkGameSetup.h"
#include "Net/Lobby/LobbyLAN.h"
#include "Net/LobbyClient.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "Support/Game/TestApp.h"

#include <gmock/gmock.h>

/// The hosted game is published with its map, players, version and the text of every shown option's choice, and
/// published again when the host changes one.
TEST(NetworkGameSetup, TheHostPublishesItsGameWithTheChoiceOfEachOptionAndAgainAfterAChange) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    LobbyClient& client = *LobbyClient::current();
    client.setLobby(std::make_unique<LobbyLAN>());
    std::unique_ptr<Net::Session> session = Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true);
    ASSERT_TRUE(session);
    UI::NetworkGameSetup::open(std::move(session));
    UI::NetworkGameSetup* setup = UI::NetworkGameSetup::current();
    ASSERT_TRUE(setup);
    ASSERT_TRUE(setup->model()->selectLevelByName("duel", GameSetupModel::Source::Local));

    const auto published = [&](std::string_view key) {
        LobbyOptions options;
        client.getGameOptions(options);
        const std::u16string* value = options.getString(key);
        return value ? *value : u"(none)";
    };
    EXPECT_EQ(published("map"), u"Duel");
    EXPECT_EQ(published("maxplayers"), u"2");
    EXPECT_EQ(published("version"), u"v1.2");
    EXPECT_EQ(published("gamemode"), u"Deathmatch");
    EXPECT_EQ(published("opt_resources"), u"Medium");
    EXPECT_EQ(published("opt_startlocation"), u"Fixed");

    ASSERT_TRUE(setup->model()->cycleOption(0, GameSetupModel::Source::Local));
    EXPECT_EQ(published("opt_resources"), u"High");
    UI::NetworkGameSetup::close();
    game.runFrames(5);  // the set-up goes at its task's next turn
    EXPECT_EQ(UI::NetworkGameSetup::current(), nullptr);
    client.setLobby(nullptr);
}
