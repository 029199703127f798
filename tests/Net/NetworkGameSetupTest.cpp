// The host's side of a game set up between machines, as the lobby sees it.
#include "Menus/NetworkGameSetup.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "Net/Lobby/LobbyLAN.h"
#include "Net/LobbyClient.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "Orvask/MD5.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"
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

/// A host's set-up starts from the level of the profile's last network game while that level is still offered, and
/// from the first level otherwise; the level of the last skirmish is not the network game's.
TEST(NetworkGameSetup, AHostStartsFromTheLevelOfTheLastNetworkGame) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    ASSERT_TRUE(PlayerProfileManager::i()->loginAnyProfile(u"Arlen"));
    PlayerProfile& profile = *PlayerProfileManager::i()->getCurrentProfile();
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());  // the levels are those of the rules
    const std::vector<const LevelDescription*> levels = LevelManager::instance()->getSortedLevels();
    ASSERT_GE(levels.size(), 3u);
    LobbyClient& client = *LobbyClient::current();
    client.setLobby(std::make_unique<LobbyLAN>());
    const auto hostedLevel = [&] {
        std::unique_ptr<Net::Session> session = Net::hostSession(u"Harrow Deep", nullptr, u"Arlen", true);
        if (!session)
            return std::string("(no session)");
        UI::NetworkGameSetup::open(std::move(session));
        const LevelDescription* level =
            UI::NetworkGameSetup::current() ? UI::NetworkGameSetup::current()->model()->level() : nullptr;
        UI::NetworkGameSetup::close();
        game.runFrames(5);
        return level ? level->name : std::string("(none)");
    };
    profile.setLastSPLevel(levels[1]->digest);
    profile.setLastMPLevel(levels[2]->digest);
    EXPECT_EQ(hostedLevel(), levels[2]->name);
    profile.setLastMPLevel(MD5Digest::fromBytes(MD5::Of("gone", 4)));
    EXPECT_EQ(hostedLevel(), levels[0]->name);
    client.setLobby(nullptr);
}
