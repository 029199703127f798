/*
 * Calls the functions that missions and the console offer to Lua, in a running game with three
 * players. Mission calls go through the mission's own state and console calls through the
 * application's, and a test then reads script globals, traced reports or the game's objects. Many
 * calls only show their effect after the game has stepped, so tests step between giving a command
 * and checking it. The last test asks a player's queries through a separate state of its own.
 */
#include "App/AppObj.h"
#include "Debug/Debug.h"
#include "Net/Orders/ProductionOrders.h"
#include "Rules/ObjectiveList.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "ScriptAPI/SimProxy.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/Ship.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

/// Three players, all of them human to begin with, and a scout for the first.
class GameLibraries : public testing::Test {
protected:
    // The number of players has to be set before the start. The level text defines the point
    // 'home', which the spawn needs, so the scout can only be made afterwards.
    void SetUp() override {
        game.setup.players = 3;
        game.start(R"(addPoint("home", {0, 0, 0}, {0, 0, 0}))");
        run("SobGroup_Create('scouts') SobGroup_SpawnNewShipInSobGroup(0, 'Kor_Scout', 'scouts', 'scouts', 'home')");
        game.step();
    }

    static Scriptory& mission() { return Vorn::i()->getState(); }
    static void run(const std::string& lua) { EXPECT_TRUE(mission().RunString(lua)) << lua; }
    static void console(const std::string& lua) { EXPECT_TRUE(AppObj::i()->getScriptory().RunString(lua)) << lua; }

    // The answer passes through a global of the mission's state. A result that is no number gives
    // -999, which no test expects, so it cannot pass for a count of 0.
    static double ask(const std::string& expression) {
        run("answer = " + expression);
        return mission().GetOr("answer", -999.0);
    }

    // Changes only the rubric of the running game; tests turn it on just around the console call
    // that they examine.
    static void setMultiplayer(bool on) {
        GameSettings::i()->setGameRubric(on ? GameRubric::Multiplayer : GameRubric::Skirmish);
    }

    // Looks at one direction only: from has offered, whether or not to has answered.
    bool offers(int from, int to) { return (game.player(from).getAllies() & playerBit(to)) != 0; }

    TestGame game;
};

TEST_F(GameLibraries, MistakesInArgumentsAreTracedAndChangeNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"Player_RestrictBuildOption(0, '')", "Player_RestrictBuildOption: unable to restrict ()"},
        {"Player_UnrestrictBuildOption(0, '')", "Player_UnrestrictBuildOption: unable to unrestrict ()"},
        {"Player_RestrictBuildOption(0, 'Kor_Destroyr')",
         "Player_RestrictBuildOption: unable to restrict (Kor_Destroyr)"},
        {"SobGroup_RestrictBuildOption('Player_Ships0', 'Kor_Destroyr')",
         "SobGroup_RestrictBuildOption: could not find type (Kor_Destroyr)"},
        {"Universe_EnableCmd(0, 42)", "Universe_EnableCmd: no such command (42)"},
        {"Universe_EnableCmd(0, MUI_CancelCommand)", "Universe_EnableCmd: Cannot disable CancelCommand"},
        {"Player_GetName(7)", "Player_GetName: unable to find player 7"},
        {"Hyperspace_SetStateForVolume('home', 1)", "Hyperspace_SetStateForVolume: could not find volume (home)"},
    };
    for (const auto& [lua, trace] : cases) {
        // Without this a trace left by an earlier case could satisfy the check.
        game.reports.clear();
        // The script itself must run to its end: a wrong argument is traced and does not raise a
        // Lua error.
        run(lua);
        EXPECT_TRUE(game.reports.contains(trace)) << lua;
    }
    EXPECT_TRUE(game.step(2));
}

// A type that the data defines but that this level never loaded is no misspelt name: the log says which it is.
TEST_F(GameLibraries, RestrictingATypeThatIsDefinedButNotLoadedSaysSo) {
    // Written after the level has started, so the type can be found in the data but is not among
    // the loaded ones. The calls below vary the capitals, and each trace repeats the script's
    // spelling.
    game.writeData("ship/kor_tender/kor_tender.ship", "-- a type that no level here asks for");
    game.writeData("subsystem/sub_tractor/sub_tractor.subs", "-- nor this");
    const std::string notLoaded = ": the type exists but is not loaded in this level";
    const std::pair<const char*, std::string> cases[] = {
        {"Player_RestrictBuildOption(0, 'Kor_Tender')", "Player_RestrictBuildOption: unable to restrict (Kor_Tender)"},
        {"Player_UnrestrictBuildOption(0, 'sub_tractor')",
         "Player_UnrestrictBuildOption: unable to unrestrict (sub_tractor)"},
        {"SobGroup_RestrictBuildOption('Player_Ships0', 'kor_tender')",
         "SobGroup_RestrictBuildOption: unable to restrict (kor_tender)"},
        {"SobGroup_UnRestrictBuildOption('Player_Ships0', 'Sub_Tractor')",
         "SobGroup_UnRestrictBuildOption: unable to unrestrict (Sub_Tractor)"},
    };
    for (const auto& [lua, trace] : cases) {
        game.reports.clear();
        run(lua);
        EXPECT_TRUE(game.reports.contains(trace + notLoaded)) << lua;
    }
    // The loop's last report holds the very text that must be absent below.
    game.reports.clear();
    run("Player_RestrictBuildOption(0, 'Kor_Tendr') SobGroup_RestrictBuildOption('Player_Ships0', 'Kor_Tendr')");
    EXPECT_TRUE(game.reports.contains("Player_RestrictBuildOption: unable to restrict (Kor_Tendr)"));
    EXPECT_TRUE(game.reports.contains("SobGroup_RestrictBuildOption: could not find type (Kor_Tendr)"));
    EXPECT_FALSE(game.reports.contains(notLoaded)) << "a misspelt name is not said to exist";
    EXPECT_TRUE(game.step(2));
}

// As a misspelt type in a level does; the report says where in the mission, which the factory alone cannot.
TEST_F(GameLibraries, AShipTypeThatNoFileDefinesStopsTheGameAtTheMissionsLine) {
    game.expectReport("could not load data for KOR_FIGHTR");
    const auto spawn = [] {
        mission().RunBuffer("\nSobGroup_SpawnNewShipInSobGroup(0, 'Kor_Fightr', 'relief', 'scouts', 'home')",
                            "reinforce.lua");
    };
    EXPECT_THAT(spawn, testing::ThrowsMessage<FatalError>(testing::AllOf(
                           testing::HasSubstr("SobGroup_SpawnNewShipInSobGroup: could not find ship type (Kor_Fightr)"),
                           testing::HasSubstr("at reinforce.lua:2"))));
}

TEST_F(GameLibraries, APlayersNameIsACopyAndAMissingPlayerHasAnEmptyOne) {
    run("name = Player_GetName(0) Player_SetPlayerName(0, 'Renamed') none = Player_GetName(7)");
    // Starts as something other than empty, so the check below shows that Get wrote an empty name.
    std::u16string name, none = u"?";
    ASSERT_TRUE(mission().Get("name", name));
    ASSERT_TRUE(mission().Get("none", none));
    EXPECT_EQ(name, u"Player0");
    EXPECT_EQ(none, u"");
    EXPECT_EQ(game.player(0).getName(), u"Renamed");
}

TEST_F(GameLibraries, AGroupForShipsOfATypeIsNotMadeUnderANameThatIsTaken) {
    // The number after the five letters of 'rtsob' is read from the first group's name, and the
    // next name is taken in advance: after 'rtsob4' that is 'rtsob5'. The second call runs into it
    // and gives nil, and the third gets past it.
    run(R"(first = Player_GetShipsByType(0, 'Kor_Scout')
           SobGroup_Create('rtsob' .. (tonumber(strsub(first, 6)) + 1))
           second = Player_GetShipsByType(0, 'Kor_Scout')
           third = Player_GetShipsByType(0, 'Kor_Scout'))");
    EXPECT_TRUE(game.reports.contains("Player_GetShipsByType: could not create a sobgroup"));
    EXPECT_EQ(mission().GetType("second"), LuaType::Nil);
    // Makes sure that the comparison below is not between two empty groups.
    EXPECT_GT(ask("SobGroup_Count('scouts')"), 0);
    EXPECT_EQ(ask("SobGroup_Count(third)"), ask("SobGroup_Count('scouts')"));
}

TEST_F(GameLibraries, AnAllianceCanBeOfferedToAHumanWhoseSlotIsBehindAComputers) {
    // Among the humans Player2 is now second, but its slot is still 2. Using the place among
    // humans as a slot would send the offer to player 1.
    GameSettings::i()->getPlayerInfo(1)->type = PlayerType::Computer;
    console("proposeAlliance('Player2')");
    game.step(3);
    EXPECT_TRUE(offers(0, 2));
    EXPECT_FALSE(offers(0, 1));
}

TEST_F(GameLibraries, InMultiplayerTheConsoleOrdersOnlyForItsOwnPlayerAndCheatsNot) {
    // Outside multiplayer one command for two other players is enough to ally them both ways.
    console("setAlliance(1, 2)");
    game.step(3);
    ASSERT_TRUE(AllianceManager::areAllied(1, 2));

    ResearchData& locked = *game.player(0).getResearchManager().getMasterList().front();
    ASSERT_FALSE(locked.requirementsMet(nullptr)) << "nothing to research with";
    setMultiplayer(true);
    // The local player is 0, and none of these commands is given in its name. Multiplayer is
    // switched off again before the game steps, so the refusal has to come when the command is
    // given, not when an order runs.
    console("breakAlliance(1, 2) breakAlliance(2, 1) setAlliance(1, 0) sharedVision(1, 2, 1) unlock(1)");
    setMultiplayer(false);
    game.step(3);
    EXPECT_TRUE(AllianceManager::areAllied(1, 2));
    EXPECT_FALSE(offers(1, 0));
    EXPECT_FALSE(locked.requirementsMet(nullptr));

    setMultiplayer(true);
    // The first command is player 0's own and goes through, but as an offer only: player 2 has not
    // answered. The second is again for another player.
    console("setAlliance(0, 2) breakAlliance(1, 2)");
    setMultiplayer(false);
    game.step(3);
    EXPECT_TRUE(offers(0, 2));
    EXPECT_FALSE(offers(2, 0));
    EXPECT_TRUE(AllianceManager::areAllied(1, 2));

    // The same cheat works outside multiplayer, which shows that it was the mode that stopped it
    // above.
    console("unlock(1)");
    EXPECT_TRUE(locked.requirementsMet(nullptr));
    console("unlock(0)");
}

TEST_F(GameLibraries, ObjectivesAreAnnouncedOnceForEachChangeThatMatters) {
    // Has to listen before the first objective is added, or the Added event would be missed.
    EventLog changes(&NDGameEvent_Objectives::change);
    const std::string longName(400, 'x');
    run("first = Objective_Add('" + longName + "', OT_Secondary) Objective_AddDescription(99, 'lost')");
    EXPECT_EQ(ask("first"), 1);
    // The 400 letters are cut to 259.
    EXPECT_EQ(ObjectiveList::instance()->findObjective(1)->getTitle().size(), 259u);
    // An unknown objective reads as 0, the same as one that is switched off.
    EXPECT_EQ(ask("Objective_GetState(99)"), 0);
    EXPECT_EQ(ask("Objective_GetState(first)"), 1);
    // Completing twice gives one event, and the unknown objective 99 is passed over. Going back to
    // incomplete and then off, on the next line, gives none, so only Added and Completed remain.
    run("Objective_SetState(first, OS_Complete) Objective_SetState(first, OS_Complete) Objective_SetState(99, 3)");
    run("Objective_SetState(first, OS_Incomplete) Objective_SetState(first, OS_Off)");
    EXPECT_EQ(ask("Objective_GetState(first)"), 0);
    game.step();
    EXPECT_EQ(changes.values, (std::vector{NDGameEvent_Objectives::Added, NDGameEvent_Objectives::Completed}));
}

TEST_F(GameLibraries, APlayersQueriesCountItsOrdersBeforeTheyRun) {
    game.player(0).setResourceUnitsRaw(toFixedRU(5000));
    // Squadron, group and point are all called 'home'; they are looked up separately. The
    // mothership with its research subsystem is what makes the research below possible.
    run("SobGroup_Create('home') SobGroup_SpawnNewShipInSobGroup(0, 'Kor_Mothership', 'home', 'home', 'home') "
        "SobGroup_CreateSubSystem('home', 'Sub_Research')");
    game.step(5);
    console("ru = GetRU()");
    EXPECT_EQ(AppObj::i()->getScriptory().GetOr("ru", 0), 5000) << "the local player's, in the application";

    // The functions registered here answer for player 0 through this proxy. It is declared before
    // the library and the Lua state, so it outlives both.
    SimProxy proxy(game.player(0));
    LuaLibrary queries;
    proxy.registerLuaFunctions(queries);
    Scriptory lua;
    ASSERT_TRUE(queries.Register(lua));
    const auto bombs = static_cast<std::int32_t>(VkrIdentify::getResearchId("PlasmaBombs"));
    const auto scout = static_cast<std::int32_t>(VkrIdentify::getSobId("Kor_Scout"));
    lua.SetNumber("bombs", bombs);
    lua.SetNumber("scout", scout);
    // Hides the fixture's ask, which would put the question to the mission's state.
    const auto ask = [&](const std::string& expression) {
        EXPECT_TRUE(lua.RunString("answer = " + expression)) << expression;
        return lua.GetOr("answer", -999.0);
    };
    // The sum is 2 only if both answers are 1.
    EXPECT_EQ(ask("CanResearch(bombs) + IsResearchAvailable(bombs)"), 2);
    EXPECT_EQ(ask("NumSquadrons(scout)"), 1);

    // The game is not stepped after the orders are sent, so any change in the answers comes from
    // orders that are still waiting.
    proxy.sendOrder(std::make_unique<ResearchOrder>(0, bombs));
    proxy.sendOrder(
        std::make_unique<BuildOrder>(0, game.squadron("home").getFirstShip()->getSobID(), scout, SobID(), true));
    // The waiting order alone turns both answers to 0, so the same research cannot be asked for
    // twice.
    EXPECT_EQ(ask("CanResearch(bombs) + IsResearchAvailable(bombs)"), 0);
    // The scout on order is counted here, apart from the one that exists.
    EXPECT_EQ(ask("NumSquadronsQ(scout)"), 1);
    EXPECT_EQ(ask("NumSquadronsFamily(1) + NumSquadronsFamilyQ(1)"), 0);
}

}  // namespace
