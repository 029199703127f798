/*
 * Runs games headlessly from start to finish, first through the application and then through a
 * single match. The scripted tests write an init.lua or give a command line, start a TestApp and
 * run frames until a condition on the Universe or GameObj singletons holds. The session tests use
 * TestGame, which steps the match directly, and cover speed, deciding and leaving a game, a level
 * that fails to load and the draw of start positions. Because those singletons come and go with
 * each game, a test checks that they exist before it reads them.
 */
#include "App/FrontEndReason.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Session/GameObj.h"
#include "App/Session/StartingFleets.h"
#include "App/Subtitle/SubtitleManager.h"
#include "Menus/YesNoDialog.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Sim/GameHost.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Support/Game/TestApp.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The loop puts twelve asteroids at x = 400, 800 and so on to 4800, and the first test counts
// exactly those. The text ends without a line break, so whoever appends a further call has to put
// a space before it.
constexpr const char* kRocks = R"(
    for i = 1, 12 do addAsteroid("Asteroid_2", {400 * i, 0, 3000}, 100, 0, 10 * i, 0, 0) end
    addSphere("Home", {0, 0, 0}, 500))";

// Gives the application a level that scripts and the command line can name as "rocks", and a
// script whose OnInit does nothing for -scriptFile. It hands back the same object, so that a test
// can go on to write files or start in one expression.
TestApp& withRocks(TestApp& game) {
    game.writeData("leveldata/multiplayer/deathmatch/rocks.level", TestGame::makeLevel(kRocks));
    game.writeData("idle.lua", "function OnInit() end");
    return game;
}

// Asks the condition before each frame, so one that already holds runs no frame at all. It is
// asked again at the end, since the last frame may both fulfil it and end the program; it must
// therefore have no side effects. The limit of 2000 frames turns a condition that never comes true
// into a failed test instead of a hang.
bool runUntil(TestApp& game, const std::function<bool()>& done) {
    for (int frame = 0; frame < 2000 && !done(); ++frame)
        if (!game.runFrames())
            break;
    return done();
}

}  // namespace

TEST(ScriptedFrontEnd, PlaysTwoGamesWithoutAProfileAndLeavesNothingOfTheFirstInTheSecond) {
    TestApp game;
    // The Lua global "games" outlives a single game: SCRIPT_After returns 2 - 1 = 1 after the
    // first, which asks for another round, and 2 - 2 = 0 after the second, which ends the program.
    withRocks(game).files.write("bin/init.lua", R"(
        games = 0
        function SCRIPT_Before() SetGameType("Deathmatch") SetSkirmishLevel("rocks") return 1 end
        function SCRIPT_Connect()
            SetPlayerToHuman(0) SetPlayerToHuman(1) SetPlayerName(1, "Second") SetPlayerRaceID(1, Race_Drakth)
            SetPlayerTeam(0, 0) SetPlayerTeam(1, 1) SetGameOption("resstart", "3000")
        end
        function SCRIPT_GameStart() end
        function SCRIPT_After() games = games + 1 return 2 - games end)");
    ASSERT_TRUE(game.start({"-Init", "init.lua", "-scriptFile", "data:idle.lua"})) << game.error();

    std::vector<std::string> states;
    for (int round = 0; round < 2; ++round) {
        // Both rounds stop at exactly frame 20, because their states are compared as text and
        // would differ at different frames.
        ASSERT_TRUE(runUntil(game, [] { return Universe::exists() && Universe::instance().getFrameCount() == 20; }));
        const Universe& universe = Universe::instance();
        EXPECT_EQ(universe.getAwakeTypeList(SobType::Asteroid).size(), 12u);
        EXPECT_EQ(universe.getPlayer(1)->getName(), u"Second");
        EXPECT_EQ(universe.getPlayer(1)->getResourceUnits(), 3000);
        EXPECT_FALSE(universe.getPlayer(2)->isAlive()) << "its slot is open";
        states.push_back(TestGame::stateText());
        GameObj::i()->declareGameOver();
        // The first game has to be gone before the next round begins. Otherwise the wait for frame
        // 20 would be fulfilled at once by the old universe, and the test would compare a game
        // with itself.
        ASSERT_TRUE(runUntil(game, [] { return !GameObj::exists(); }));
        EXPECT_TRUE(game.app().getFrontEndReason().won);
    }
    EXPECT_TRUE(SameState(states[0], states[1]));
    EXPECT_FALSE(game.runFrames(5)) << "the script has ended the program";
    EXPECT_THAT(game.reports.warnings, ElementsAre());
}

TEST(ScriptedFrontEnd, AnyFailureEndsTheProgramWithItsReason) {
    // Each script goes wrong at another point: while it is read, in a SCRIPT_Before that returns
    // nothing, in a call with a bad argument, or, in the last one, at the SCRIPT_Connect it does
    // not define.
    const std::pair<const char*, const char*> cases[] = {
        {"this is not Lua", "failed to initialize"},
        {"function SCRIPT_Before() end", "'SCRIPT_Before' failure"},
        {"function SCRIPT_Before() SetSkirmishLevel('nowhere') return 1 end", "no level called 'nowhere'"},
        {"function SCRIPT_Before() SetSkirmishLevel('rocks') SetPlayerTeam(6, 0) return 1 end", "no player slot 6"},
        {"function SCRIPT_Before() GetMPScenarioName(99) return 1 end", "no scenario"},
        {"function SCRIPT_Before() SetCampaignLoad('bin:none.sav') return 1 end", "no saved game"},
        {"function SCRIPT_Before() return 1 end", "'SCRIPT_Connect' failure"},
    };
    for (const auto& [script, reason] : cases) {
        TestApp game;
        withRocks(game).files.write("bin/init.lua", script);
        // The start itself succeeds even with a broken script. The failure comes out while the
        // frames run, which then return false and leave the reason among the reports.
        ASSERT_TRUE(game.start({"-Init", "init.lua"})) << game.error();
        EXPECT_FALSE(game.runFrames(3)) << script;
        EXPECT_TRUE(game.reports.contains(reason)) << script;
    }
}

// The subtitles' look and switch that the profile keeps hold in a game started by script or from the command line as
// in one started from the menus: the larger look for "Normal" and "Large", the plain one for "Small", and no spoken
// lines written when they are off.
TEST(ScriptedFrontEnd, AGameStartedByScriptOrFromTheCommandLineShowsTheProfilesSubtitleLook) {
    // Only the first start names init.lua; the second goes straight to the level, so the script
    // written below plays no part in it.
    const std::vector<std::string> starts[] = {{"-Init", "init.lua", "-scriptFile", "data:idle.lua"},
                                               {"-load", "rocks", "-scriptFile", "data:idle.lua"}};
    for (const std::vector<std::string>& start : starts) {
        TestApp game;
        withRocks(game).files.write("bin/init.lua", R"(
            function SCRIPT_Before() SetGameType("Deathmatch") SetSkirmishLevel("rocks") return 1 end
            function SCRIPT_Connect() SetPlayerToHuman(0) end
            function SCRIPT_GameStart() end
            function SCRIPT_After() return 0 end)");
        // The rows build on one another within one application: the first takes the profile as it
        // is found, with null for "nothing kept", and each later one changes what the run before
        // has left. Sizes "0" and "2" lead to looks 0 and 1, and the switch "0" hides spoken lines
        // without touching the look.
        const struct {
            const char* keptSize;
            const char* keptSwitch;
            int look;
            bool shown;
        } looks[] = {{nullptr, nullptr, 1, true}, {"0", "1", 0, true}, {"2", "1", 1, true}, {"2", "0", 1, false}};
        for (const auto& [keptSize, keptSwitch, look, shown] : looks) {
            if (keptSize) {  // the profile of the run before keeps another size or switch
                PlayerProfile* profile = PlayerProfileManager::i()->getCurrentProfile();
                ASSERT_NE(profile, nullptr);
                profile->setGameSetting("menuoptions", "subtitlesize", keptSize);
                profile->setGameSetting("menuoptions", "subtitles", keptSwitch);
                // Saved before the next start, so that the new run finds the changed settings in
                // the profile.
                profile->save();
            }
            ASSERT_TRUE(game.start(start)) << game.error();
            ASSERT_TRUE(runUntil(game, [] { return Universe::exists() && Universe::instance().getFrameCount() > 0; }));
            ASSERT_NE(SubtitleManager::i(), nullptr);
            // Names the run in a failure message, as "-Init new" for the untouched profile or
            // "-load 20" for size 2 with the switch off.
            const std::string run = start[0] + " " + (keptSize ? keptSize : "new") + (keptSwitch ? keptSwitch : "");
            EXPECT_EQ(SubtitleManager::i()->textStyle(), look) << run;
            EXPECT_EQ(SubtitleManager::i()->spokenLinesShown(), shown) << run;
        }
    }
}

TEST(ScriptedFrontEnd, GoesOnWithASavedGame) {
    TestApp game;
    ASSERT_TRUE(withRocks(game).start({"-load", "rocks", "-scriptFile", "data:idle.lua"})) << game.error();
    // Stops at an exact frame, as the save made here has to come back with the same count of 7.
    ASSERT_TRUE(runUntil(game, [] { return Universe::exists() && Universe::instance().getFrameCount() == 7; }));
    EXPECT_EQ(GameSettings::i()->getPlayerInfo(0)->name, u"CmdLineFE");
    EXPECT_EQ(GameSettings::i()->getPlayerInfo(5)->name, u"CPU5");
    EXPECT_EQ(GameSettings::i()->getPlayerInfo(5)->race, 2) << "as the level says";
    game.app().getScriptory().RunString("SaveGame('bin:seven.sav') SaveGame('../outside.sav')");
    EXPECT_FALSE(game.files.exists("bin/outside.sav"));

    // Replaces the script in the same application, whose files still hold the save just made.
    game.files.write("bin/init.lua", "function SCRIPT_Before() SetCampaignLoad('bin:seven.sav') return 1 end");
    ASSERT_TRUE(game.start({"-Init", "init.lua"})) << game.error();
    // One call only: the loaded game is expected to stand at the saved frame 7, not to have
    // stepped on from it.
    ASSERT_TRUE(game.runFrames());
    ASSERT_TRUE(Universe::exists());
    EXPECT_EQ(Universe::instance().getFrameCount(), 7);
}

TEST(Session, TheSpeedDecidesHowManyStepsATickTakes) {
    TestGame game;
    game.start();
    // Twelve ticks at 0.5 give 6 steps, and at 0.3 the 3.6 due come out as 3. Above one the
    // fraction adds nothing: 3.7 gives 3 steps a tick, so 36 and not 44. The row with 1.0 stands
    // last because the rate checked after the loop is the one at normal speed.
    for (const auto& [speed, frames] : {std::pair{0.5f, 6}, {0.3f, 3}, {3.7f, 36}, {1.0f, 12}}) {
        game.universe().setSpeedMultiple(speed);
        const int before = game.frame();
        game.step(12);
        EXPECT_EQ(game.frame() - before, frames) << speed;
    }
    EXPECT_NEAR(GameObj::i()->getUpdatesPerSecond(), 10.0f, 0.1f);

    game.universe().setPaused(true);
    const int before = game.frame();
    game.step(5);
    EXPECT_EQ(game.frame(), before);
}

TEST(Session, ADecidedGameEndsUnlessWinningIsSwitchedOff) {
    TestGame game;
    // With -noWinLose the game goes on after it is decided, until the test switches winning on
    // again. The apostrophe in the first script's name checks that a path with a quote in it still
    // reaches the script.
    game.setup.commandLine = {"-noWinLose", "0", "-exec", "bin:it's.lua", "-gameendexec", "bin:end.lua"};
    game.files.write("bin/it's.lua", "began = GetGameRubric() + GetGameSettingAsNumber('resources')");
    game.files.write("bin/end.lua", "ended = Stats_TotalDuration()");
    game.start();
    EXPECT_EQ(GameHost::i(), GameObj::i());
    // The console belongs to the application and not to the game, so the reference still holds
    // when "ended" is read after the game is gone.
    Scriptory& console = game.match().app().getScriptory();
    // A script that had not run would leave "began" unset, and the fallback 0 would show.
    EXPECT_EQ(console.GetOr("began", 0), 3);

    game.player(0).killPlayer();
    GameObj::i()->declareGameOver();
    EXPECT_TRUE(game.run(2.5s));

    // The fleet is gone with the game decided: the player is asked first whether to watch on.
    UI::YesNoDialog* question = UI::YesNoDialog::instance();
    ASSERT_TRUE(question && question->isShown());
    question->accept();

    // From here the decision made earlier counts, so the very next step reports the end, with
    // player 1 as the winner because player 0 was killed.
    GameObj::i()->setWinLoseEnabled(true);
    EXPECT_FALSE(game.step());
    EXPECT_EQ(game.match().getWinner(), 1);
    game.match().headless().runFrames(2);
    EXPECT_FALSE(GameObj::exists() || GameHost::i());
    EXPECT_EQ(game.match().app().getFrontEndReason().reason, FrontEndReason::Kind::GameOver);
    EXPECT_FALSE(game.match().app().getFrontEndReason().won);
    // The game ran for 2.5 seconds and the script at its end sees 2, the whole seconds.
    EXPECT_EQ(console.GetOr("ended", 0), 2);
}

// While the question whether to watch on is open, leaving the game does not wait on its answer: it ends at once.
TEST(Session, LeavingTheGameDoesNotWaitOnTheQuestionWhetherToWatchOn) {
    TestGame game;
    game.setup.commandLine = {"-noWinLose", "0"};
    game.start();
    game.player(0).killPlayer();
    GameObj::i()->declareGameOver();
    EXPECT_TRUE(game.run(2.5s));
    UI::YesNoDialog* question = UI::YesNoDialog::instance();
    ASSERT_TRUE(question && question->isShown());

    // The question is deliberately left unanswered; three frames must be enough to take the game
    // down.
    GameObj::i()->quit();
    game.match().headless().runFrames(3);
    EXPECT_FALSE(GameObj::exists() || GameHost::i());
}

TEST(Session, ALevelThatFailsLeavesTheApplicationReadyForTheNext) {
    TestGame game;
    game.expectReport("addNothing");
    game.expectReport("Error starting up Load Level");
    // The sound level is written beforehand, so that the same application can load it by name
    // after the failure.
    game.writeData("leveldata/multiplayer/deathmatch/rocks.level", TestGame::makeLevel(kRocks));
    // Lua runs the text in order, so the asteroids and the sphere are already placed when the
    // unknown function is called. What has to be cleared away is a half-built level, not an empty
    // one.
    EXPECT_THROW(game.start(std::string(kRocks) + " addNothing()"), Match::Error);
    EXPECT_FALSE(GameObj::exists() || Universe::exists() || GameHost::i());
    EXPECT_EQ(game.match().app().getMode(), AppObj::Mode::FrontEnd);

    game.match().start("rocks");
    EXPECT_TRUE(game.step(3));
}

TEST(Session, RandomStartPositionsFollowTheSeedAlone) {
    TestGame game;
    game.start();
    GameSettings& settings = *GameSettings::i();
    // Drawn before the option is set, this is the plain order of the six slots, and it serves
    // below as the set that every random draw must rearrange.
    const auto inOrder = chooseStartPositions(settings);
    EXPECT_THAT(inOrder, ElementsAre(0, 1, 2, 3, 4, 5));

    settings.setOption("startlocation", "random");
    std::set<std::array<int, 6>> seen;
    // Three seeds, each used twice: a repeated seed must give the same order again and add nothing
    // to the set, while different seeds must differ, which leaves exactly three.
    for (int seed : {1, 2, 3, 1, 2, 3}) {
        settings.setRandomSeed(seed);
        seen.insert(chooseStartPositions(settings));
        EXPECT_TRUE(std::ranges::is_permutation(chooseStartPositions(settings), inOrder));
    }
    EXPECT_EQ(seen.size(), 3u);
}
