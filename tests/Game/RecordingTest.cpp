#include "App/AppObj.h"
#include "App/FrontEndReason.h"
#include "App/Session/GameObj.h"
#include "App/Stats/StatLogging.h"
#include "MainUI/UISelection.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/DependencyData.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/Scriptory.h"
#include "Ship/GodFlag.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "Support/BuildPaths.h"
#include "Support/Game/RecordedOrders.h"
#include "Support/Game/TestGame.h"
#include "Support/ProgramRun.h"
#include "Support/Replay.h"
#include "Support/TempFolder.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

namespace {

constexpr std::size_t kHeaderSize = 1440;

void attack(TestGame& game) {
    SquadronList wing;
    wing.add(&game.squadron("wing"));
    sendAttackOrder(wing, game.squadron("prey").getShips(), false, 0, true);
}

/// A fighter of player 0 and a collector of player 1, far from it unless said otherwise, recorded unless said otherwise
/// and checked on the whole state.
void startRecordedDuel(TestGame& game, std::string_view preyAt = "{500, 0, 2000}", bool recorded = true) {
    game.setup.record = recorded;
    game.setup.syncLevel = 3;
    game.start(R"(addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 0, 0)
                  addSquadron("prey", "Drk_Collector", )" +
               std::string(preyAt) + R"(, 1, {0, 0, 0}, 0, 0))");
}

/// Runs the game's ticks, each after `eachTick` has had its turn, until the frame `frames` or `mostTicks` ticks, and
/// returns the sync value of each frame that a tick ran.
std::vector<std::uint32_t> syncValuesOfTicks(TestGame& game, int frames, int mostTicks,
                                             const std::function<void(int tick)>& eachTick) {
    std::vector<std::uint32_t> values;
    for (int tick = 0; tick < mostTicks && game.frame() < frames; ++tick) {
        eachTick(tick);
        const int before = game.frame();
        if (!game.match().step())
            break;
        if (game.frame() != before)
            values.push_back(game.match().getSyncValue());
    }
    return values;
}

/// A mission that brings the game's time to a stop as it begins and, once the player presses A, lets it run again and
/// gives player 0 777 RU.
constexpr const char* kMissionThatWaitsForTheAKey = R"lua(
        function go() Universe_SlowDown(1, 0) Player_SetRU(0, 777) end
        function OnInit() Universe_Pause(1, 2) UI_BindKeyEvent(AKEY, "go") end)lua";

/// Ends and saves the recorded game and replays it in a new launch, with nothing done between its ticks: the sync
/// values that `syncValuesOfTicks` gives of the replay.
std::vector<std::uint32_t> replayedSyncValues(TestGame& game, int frames, int mostTicks) {
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");
    game.launch();
    game.match().replay(game.files / "game.rec");
    return syncValuesOfTicks(game, frames, mostTicks, [](int) {});
}

/// Returns the sync value of each frame.
std::vector<std::uint32_t> record(TestGame& game) {
    startRecordedDuel(game);
    std::vector<std::uint32_t> values;
    while (game.frame() < 100) {
        if (game.frame() == 20)
            attack(game);
        game.step();
        values.push_back(game.match().getSyncValue());
    }
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");
    return values;
}

}  // namespace

TEST(Recording, ReplaysToTheSameChecksumsWhateverTheViewerOrders) {
    TestGame game;
    const std::vector<std::uint32_t> played = record(game);
    EXPECT_THAT(game.files.read("game.rec"), testing::StartsWith("\x09\xA8\x02\x01"));
    EXPECT_GT(game.files.read("game.rec").size(), kHeaderSize);

    game.launch();
    game.match().replay(game.files / "game.rec");
    attack(game);
    std::vector<std::uint32_t> replayed;
    while (game.step())
        replayed.push_back(game.match().getSyncValue());
    EXPECT_EQ(replayed, played);
}

// Reading a recording's orders between two runs of the application leaves no playback behind: the game started next
// is the one asked for, and steps.
TEST(Recording, ReadingOneBetweenRunsLeavesTheNextGameToStep) {
    TestGame game;
    record(game);
    game.stop();
    {
        TempFolder rules;
        rules.mount("data", builtDataFolder(), 100);  // the recording names its rules by the alias
        EXPECT_THAT(recordedOrderTypes(game.files / "game.rec", 0), testing::Contains(OrderType::Attack));
    }
    game.start();
    EXPECT_TRUE(game.step(5));
    EXPECT_EQ(game.frame(), 5);
}

// Saved at step 30 and played on with an attack, then loaded and played with an attack of another time: the recording
// holds the game as it went on from the load, and its playback begins at the saved step and gives the loaded game's
// checksums.
TEST(Recording, AGameLoadedMidwayReplaysFromTheLoadToTheSameChecksums) {
    TestGame game;
    startRecordedDuel(game);
    game.step(30);
    game.save("midway");
    game.step(10);
    attack(game);
    game.step(20);
    game.load("midway");
    ASSERT_EQ(game.frame(), 30);
    std::vector<std::uint32_t> played;
    while (game.frame() < 100) {
        if (game.frame() == 45)
            attack(game);
        game.step();
        played.push_back(game.match().getSyncValue());
    }
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");

    game.launch();
    game.match().replay(game.files / "game.rec");
    EXPECT_EQ(game.frame(), 30);
    std::vector<std::uint32_t> replayed;
    while (game.step())
        replayed.push_back(game.match().getSyncValue());
    EXPECT_EQ(replayed, played);
}

// A game saved once it was decided ends as soon as it is loaded. Recorded from that load, it plays back from the saved
// step to the same end: the same state, the same result and the same statistics for the screen after it.
TEST(Recording, AGameLoadedDecidedReplaysToTheSameEndAndStatistics) {
    TestGame game;
    startRecordedDuel(game);
    game.step(30);
    attack(game);
    game.step(30);
    game.player(1).killPlayer();
    GameObj::i()->declareGameOver();
    ASSERT_FALSE(game.step());
    game.save("decided");

    // The state as it begins, and what the front end has once the game is over.
    const auto toItsEnd = [&] {
        std::string end = strFormat("frame %d, state %08x", game.frame(), TestGame::checksum());
        EXPECT_TRUE(game.match().isOver());
        game.match().headless().runFrames(2);
        EXPECT_FALSE(GameObj::exists());
        const FrontEndReason& result = game.match().app().getFrontEndReason();
        end += strFormat(", reason %d, won %d", int(result.reason), int(result.won));
        const GameStats& stats = StatLogging::i()->getStats();  // what the statistics screen shows
        end +=
            ", " + wideToMultibyte(stats.levelName) + strFormat(" %d s, state %d", stats.totalTime, int(stats.state));
        for (const PlayerStats& player : StatLogging::i()->getStats().players)
            end += strFormat(", player %d %d built %d kills %d losses %d", player.playerIndex, int(player.state),
                             player.shipsBuilt, player.kills, player.losses);
        return end;
    };
    game.load("decided");
    const std::string loaded = toItsEnd();
    EXPECT_THAT(loaded, testing::HasSubstr("won 1"));
    EXPECT_THAT(loaded, testing::HasSubstr("player 1 " + std::to_string(int(PlayerStats::State::Killed))));
    game.match().saveRecording(game.files / "game.rec");

    game.launch();
    game.match().replay(game.files / "game.rec");
    EXPECT_EQ(toItsEnd(), loaded);
}

// A recording whose saved game is damaged is refused, and leaves nothing behind: the game started next is the one asked
// for, not the recording again.
TEST(Recording, OneWhoseSavedGameIsDamagedIsRefusedAndTheNextGameStartsAnew) {
    TestGame game;
    game.expectReport("Couldn't find the header");
    game.expectReport("could not be loaded");
    game.setup.record = true;
    game.start();
    game.step(10);
    game.save("midway");
    game.load("midway");
    game.step(10);
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");
    std::string damaged = game.files.read("game.rec");
    ASSERT_GT(damaged.size(), kHeaderSize + 16);
    damaged.replace(kHeaderSize, 16, 16, 'x');  // the saved game's own header
    game.files.write("damaged.rec", damaged);

    game.launch();
    EXPECT_THROW(game.match().replay(game.files / "damaged.rec"), std::exception);
    game.match().start("test");
    EXPECT_EQ(game.frame(), 0);
    EXPECT_TRUE(game.step(5));
    EXPECT_EQ(game.frame(), 5);
}

// A file that was not a saved game was refused before any game began; the game started next is recorded from its
// level's start, and plays back from there.
TEST(Recording, AGameStartedAfterARefusedLoadReplaysFromItsStart) {
    TestGame game;
    game.expectReport("Could not load");
    record(game);
    game.files.write("saves/broken.sav", "not a saved game");
    EXPECT_THROW(game.load("broken"), std::exception);
    game.match().start("test");
    std::vector<std::uint32_t> played;
    while (game.frame() < 40) {
        game.step();
        played.push_back(game.match().getSyncValue());
    }
    game.match().end();
    game.match().saveRecording(game.files / "after.rec");
    EXPECT_EQ(game.files.read("after.rec").substr(16, 4), std::string(4, '\0')) << "it holds no saved game";

    game.launch();
    game.match().replay(game.files / "after.rec");
    EXPECT_EQ(game.frame(), 0);
    std::vector<std::uint32_t> replayed;
    while (game.step())
        replayed.push_back(game.match().getSyncValue());
    EXPECT_EQ(replayed, played);
}

TEST(Recording, ADamagedOneStopsWithAMessage) {
    TestGame game;
    game.expectReport("damaged at frame 20");
    record(game);
    std::string bytes = game.files.read("game.rec");
    bytes.at(kHeaderSize + 8) = 0x7E;  // the order's type
    game.match().replay(game.files.write("game.rec", bytes));
    EXPECT_THROW(game.step(100), Match::Error);
    EXPECT_TRUE(game.match().isOver());
}

// God mode is a cheat, not an order: a recording cannot say when the ships of the humans were spared. So no game in God
// mode is recorded, and neither a recorded game nor its replay may switch it; a replay spares nobody, whatever its
// command line asks for, and goes as the game went.
TEST(Recording, AReplayGoesAsTheGameWentWhateverGodModeItsViewerAsksFor) {
    TestGame game;
    startRecordedDuel(game, "{0, 0, 600}");  // near enough to be hit
    std::vector<std::uint32_t> played;
    while (game.frame() < 100) {
        if (game.frame() == 20)
            attack(game);
        game.step();
        played.push_back(game.match().getSyncValue());
    }
    const Squadron& prey = game.squadron("prey");
    ASSERT_LT(prey.getTotalHealth(), prey.getFullHealth()) << "in God mode the prey, a human's, would be spared";
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");

    game.expectReport("God mode cannot be switched");
    game.setup.commandLine = {"-god"};
    game.launch();
    game.match().replay(game.files / "game.rec");
    EXPECT_FALSE(gGodFlag);
    std::vector<std::uint32_t> replayed;
    while (game.step()) {
        if (game.frame() == 50)  // while the prey is under fire
            ASSERT_TRUE(AppObj::i()->getScriptory().RunString("ToggleGodMode()"));
        replayed.push_back(game.match().getSyncValue());
    }
    EXPECT_FALSE(gGodFlag);
    EXPECT_EQ(replayed, played);
}

TEST(Recording, NoGameInGodModeIsRecordedNorAnEarlierOneKeptAsIts) {
    TestGame game;
    game.expectReport("God mode cannot be switched");
    startRecordedDuel(game);
    ASSERT_TRUE(AppObj::i()->getScriptory().RunString("ToggleGodMode()"));
    EXPECT_FALSE(gGodFlag) << "a recorded game";
    game.step(10);
    game.match().end();
    game.match().saveRecording(game.files / "earlier.rec");

    game.expectReport("The game is not recorded, as God mode is on");
    game.setup.commandLine = {"-god"};
    startRecordedDuel(game);
    EXPECT_TRUE(gGodFlag);
    game.step(10);
    game.match().end();
    EXPECT_THROW(game.match().saveRecording(game.files / "god.rec"), Match::Error);
}

// A key that the mission binds runs the mission's function as an order: the recording holds the press, and its replay
// calls the function in the step in which the game called it, whatever keys the viewer presses.
TEST(Recording, AMissionsOwnKeyReplaysInTheStepItWasPressed) {
    TestGame game;
    game.writeScript(R"lua(
        function wound()
            SobGroup_Create("prey") Player_FillShipsByType("prey", 1, "Drk_Collector") SobGroup_SetHealth("prey", 0.5)
            presses = (presses or 0) + 1
        end
        function OnInit() UI_BindKeyEvent(AKEY, "wound") end)lua");
    startRecordedDuel(game);
    std::vector<std::uint32_t> played;
    while (game.frame() < 60) {
        if (game.frame() == 20)
            Vorn::i()->onKeyPressed('A');
        game.step();
        played.push_back(game.match().getSyncValue());
    }
    EXPECT_EQ(Vorn::i()->getState().GetOr("presses", 0), 1);
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");
    game.launch();
    game.match().replay(game.files / "game.rec");
    std::vector<std::uint32_t> replayed;
    while (game.step()) {
        if (game.frame() == 30)
            Vorn::i()->onKeyPressed('A');  // the viewer's key changes nothing
        replayed.push_back(game.match().getSyncValue());
    }
    EXPECT_EQ(replayed, played);
    EXPECT_EQ(Vorn::i()->getState().GetOr("presses", 0), 1);
}

// A mission's own key pressed in the program as a person presses it (one that the interface hears: G, with nothing
// selected to guard): the recording holds it as an order, and the match tool's replay lists it and gives the live
// game's checksum at every step, the changed ones after it among them.
TEST(Recording, AMissionsOwnKeyPressedInTheProgramReachesTheRecordingAndItsReplay) {
    std::ifstream rules(builtDataFolder() / "leveldata/multiplayer/deathmatch.lua");
    const std::string mission = std::string(std::istreambuf_iterator<char>(rules), {}) + R"lua(
function wound()
    SobGroup_Create("wounded") Player_FillShipsByType("wounded", 0, "Kor_Carrier") SobGroup_SetHealth("wounded", 0.5)
end
function OnStartOrLoad() UI_BindKeyEvent(GKEY, "wound") end
)lua";
    const auto play = [&](TempFolder& files, const std::string& played) {
        files.write("run/overlay/keeper.txt", "");
        files.write("run/overlay/leveldata/multiplayer/deathmatch.lua", mission);
        files.write("run/play.txt", played);
        const ProgramResult live = ProgramRun::game(files / "run")
                                       .arguments("-windowed -w 800 -h 600 -load outpost -recordTo game.rec")
                                       .arguments("-checksums live.txt -moddatapath")
                                       .argument(files / "run/overlay")
                                       .played("play.txt")
                                       .run();
        EXPECT_TRUE(live.succeeded()) << live;
        return textLines(files.read("run/live.txt"));
    };
    TempFolder pressed;
    const std::vector<std::string> live = play(pressed, "2 key GKEY\n4 quit\n");
    TempFolder unpressed;
    EXPECT_NE(play(unpressed, "4 quit\n").back(), live.back()) << "the key's function changed the game";

    const ProgramResult replay = ProgramRun("vkr-match")
                                     .workIn(pressed / "replay")
                                     .argument("--data")
                                     .argument(builtDataFolder().string())
                                     .arguments("--replay")
                                     .argument(pressed / "run/game.rec")
                                     .arguments("--orders --checksums")
                                     .argument(pressed / "replayed.txt")
                                     .arguments("-- -moddatapath")
                                     .argument(pressed / "run/overlay")
                                     .run();
    ASSERT_TRUE(replay.succeeded()) << replay;
    EXPECT_THAT(replay.output, testing::HasSubstr(" player=0 type=MissionKey squadrons=-"));
    const std::vector<std::string> replayed = textLines(pressed.read("replayed.txt"));
    ASSERT_GT(replayed.size(), 10u);
    ASSERT_GE(live.size(), replayed.size());
    EXPECT_TRUE(std::equal(replayed.begin(), replayed.end(), live.end() - std::ssize(replayed)))
        << "each replayed step has the live step's checksum";
}

// While a mission slows the game's time its script runs between the steps, once a tick. The ticks, not the clock on the
// wall, ease the slowing in, the script waits while the player pauses, which no recording tells, and its key is an
// order as ever: so the recording replays to the game's checksums however long the live game's ticks took and however
// long its player paused.
TEST(Recording, AMissionThatSlowsTheGamesTimeReplaysAsItWasPlayed) {
    TestGame game;
    game.writeScript(R"lua(
        function bump() runs = (runs or 0) + 1 Player_SetRU(0, runs) end
        function boost() runs = runs + 1000 end
        function OnInit() Universe_SlowDown(0.25, 2) Rule_Add("bump") UI_BindKeyEvent(AKEY, "boost") end)lua");
    startRecordedDuel(game);
    const auto playOn = [&](const std::function<void(int tick)>& eachTick) {
        return syncValuesOfTicks(game, 40, std::numeric_limits<int>::max(), eachTick);
    };
    const std::vector<std::uint32_t> played = playOn([&](int tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a tick as long as a player's
        if (tick == 10 || tick == 30)
            game.universe().setPaused(tick == 10);
        if (tick == 40)
            Vorn::i()->onKeyPressed('A');  // its order waits for the next step
    });
    EXPECT_GT(Vorn::i()->getState().GetOr("runs", 0), 1000);
    EXPECT_GT(game.universe().getPauseWithSpeedRatio(), 0.25f) << "the slowing eased in";
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");

    game.launch();
    game.match().replay(game.files / "game.rec");
    EXPECT_EQ(playOn([](int) {}), played);
}

// A mission's key pressed while the game's time eases to a stop waits, as an order, for a step that no longer comes:
// when the time stands still it is answered, so the mission that waits for it goes on, and its replay answers it at the
// same tick.
TEST(Recording, AMissionsKeyPressedAsTheGamesTimeComesToAStopIsAnsweredWhenItStops) {
    TestGame game;
    game.writeScript(kMissionThatWaitsForTheAKey);
    startRecordedDuel(game);
    bool pressed = false;
    const std::vector<std::uint32_t> played = syncValuesOfTicks(game, 40, 400, [&](int) {
        const float ratio = game.universe().getPauseWithSpeedRatio();
        if (!pressed && ratio > 0.0f && ratio < 0.5f)
            Vorn::i()->onKeyPressed('A');
        pressed |= ratio < 0.5f;
    });
    ASSERT_TRUE(pressed);
    EXPECT_EQ(game.frame(), 40) << "the mission let the game's time run again";
    EXPECT_EQ(game.universe().getPlayer(0)->getResourceUnits(), 777);
    EXPECT_EQ(replayedSyncValues(game, 40, 400), played);
}

// A mission's key pressed while the game's time stands still is an order too: the game answers it between the ticks'
// steps, so the mission that waits for it goes on, and the recording holds it, so that its replay answers it as well
// and gives the game's checksums, where a key called at once and not recorded would leave the replay standing still.
TEST(Recording, AMissionsKeyPressedWhileTheGamesTimeStandsStillIsAnsweredInTheGameAndItsReplay) {
    TestGame game;
    game.writeScript(kMissionThatWaitsForTheAKey);
    startRecordedDuel(game);
    int stillTicks = 0;
    const std::vector<std::uint32_t> played = syncValuesOfTicks(game, 40, 400, [&](int) {
        if (game.universe().getPauseWithSpeedRatio() == 0.0f && ++stillTicks == 5)
            Vorn::i()->onKeyPressed('A');
    });
    ASSERT_GE(stillTicks, 5) << "the time stood still";
    EXPECT_EQ(game.frame(), 40) << "the mission let the game's time run again";
    EXPECT_EQ(game.universe().getPlayer(0)->getResourceUnits(), 777);
    EXPECT_EQ(replayedSyncValues(game, 40, 400), played);
    EXPECT_EQ(game.universe().getPlayer(0)->getResourceUnits(), 777);
}

// The other cheats are no orders either, nor is anything else that the console does to the game outside the orders: in
// a game that is recorded, or played back, each is refused with a warning and leaves the game as it was, where the same
// line in a game that is not recorded changes it. The player's fighter is selected and half as healthy as it can be;
// the prey is a computer player's. The mission's script counts the times that it is run.
TEST(Recording, NoCheatNorConsoleActionChangesAGameThatIsRecordedOrPlayedBack) {
    struct Cheat {
        const char* script;
        const char* refusal;
    };
    const Cheat cheats[] = {
        {"heal()", "Health cannot be given while a game is recorded"},
        {"setHealth(0.25)", "Health cannot be given while a game is recorded"},
        {"unlock(1)", "Everything cannot be unlocked while a game is recorded"},
        {"DestroySelectedAI()", "Computer players' ships cannot be destroyed while a game is recorded"},
        {"Vorn_Reload()", "The mission's script cannot be loaded again while a game is recorded"},
        {"Vorn_ReloadFile('data:scripts/again.lua')", "No file can be run in the mission's script while a game is"},
        {"win()", "A game cannot be won or lost by command while it is recorded"},
        {"lose()", "A game cannot be won or lost by command while it is recorded"},
        {"SobGroup_Create('console')", "SobGroup_Create cannot be used outside the mission's script while a game is"},
        {"SobGroup_SetHealth('Player_Ships0', 0.25)", "SobGroup_SetHealth cannot be used outside the mission's script"},
        {"winLose(1)", "Winning and losing cannot be switched on or off while a game is recorded"},
        {"Player_SetRU(0, 777)", "Player_SetRU cannot be used outside the mission's script while a game is"},
        {"Player_Kill(1)", "Player_Kill cannot be used outside the mission's script"},
        {"Player_GrantAllResearch(0)", "Player_GrantAllResearch cannot be used outside the mission's script"},
        {"Volume_AddSphere('console', {0, 0, 0}, 100)", "Volume_AddSphere cannot be used outside the mission's script"},
        {"RandomRange(0, 1)", "RandomRange cannot be used outside the mission's script"},
        {"Universe_SetAvoidance(0)", "Universe_SetAvoidance cannot be used outside the mission's script"},
        {"Universe_Pause(1, 0)", "Universe_Pause cannot be used outside the mission's script"},
        {"Universe_SlowDown(0.5, 0)", "Universe_SlowDown cannot be used outside the mission's script"},
        {"Hyperspace_SetStateForPlayer(0, 0)", "Hyperspace_SetStateForPlayer cannot be used outside the mission's"},
        {"setMissionComplete(1)", "setMissionComplete cannot be used outside the mission's script"},
        {"setGameOver()", "setGameOver cannot be used outside the mission's script"},
        {"SobGroup_SetSpeed('Player_Ships0', 0.5)", "SobGroup_SetSpeed cannot be used outside the mission's script"},
        {"FOW_RevealGroup('Player_Ships1', 1)", "FOW_RevealGroup cannot be used outside the mission's script"},
    };
    const auto state = [] {
        return TestGame::stateText() + (DependencyData::isEverythingUnlocked() ? "unlocked" : "") +
               (GameObj::i()->isWinLoseEnabled() ? "" : "plays on when decided") +
               strFormat(" at %g of its speed", Universe::instance().getPauseWithSpeedRatio());
    };
    const auto changes = [&](TestGame& game, const Cheat& cheat) {
        game.step(30);
        Ship& fighter = *game.squadron("wing").getShips().front()->asShip();
        fighter.setHealth(fighter.getMaxHealth() / 2);  // the same in the game and its replay
        const std::string before = state();             // which, as a save does, empties the interface's selection
        UISelection::instance()->selectList(game.squadron("wing").getShips());
        EXPECT_TRUE(AppObj::i()->getScriptory().RunString(cheat.script));
        return before != state();
    };
    for (const Cheat& cheat : cheats) {
        SCOPED_TRACE(cheat.script);
        TestGame game;
        game.writeScript("runs = (runs or 0) + 1\nfunction OnInit() end");
        game.writeData("scripts/again.lua", "runs = 10");
        game.setup.humans = 1;
        startRecordedDuel(game, "{500, 0, 2000}", false);
        EXPECT_TRUE(changes(game, cheat)) << "a game not recorded";

        game.expectReport(cheat.refusal);
        startRecordedDuel(game);
        EXPECT_FALSE(changes(game, cheat)) << "a recorded game";
        game.step(10);
        game.match().end();
        game.match().saveRecording(game.files / "game.rec");

        game.launch();
        game.match().replay(game.files / "game.rec");
        EXPECT_FALSE(changes(game, cheat)) << "its replay";
    }
}

// What the mission's script does to the game is no order either, but the script runs within the step on every machine
// and in every replay alike: in a recorded game its actions take effect, and the replay gives the same checksums.
TEST(Recording, TheMissionsOwnActionsChangeARecordedGameAndItsReplayAlike) {
    TestGame game;
    game.writeScript(R"(function OnInit() Rule_AddInterval("hurt", 0.5) end
                        function hurt()
                            Rule_Remove("hurt")
                            SobGroup_Create("prey")
                            SobGroup_SobGroupAdd("prey", "Player_Ships1")
                            SobGroup_SetHealth("prey", 0.25)
                            Player_SetRU(1, 1234 + RandomIntMax(2))
                        end)");
    startRecordedDuel(game);
    std::vector<std::uint32_t> played;
    while (game.frame() < 100) {
        game.step();
        played.push_back(game.match().getSyncValue());
    }
    const Squadron& prey = game.squadron("prey");
    EXPECT_LT(prey.getTotalHealth(), prey.getFullHealth() / 2) << "the mission's own action takes effect";
    EXPECT_THAT(Universe::instance().getPlayer(1)->getResourceUnits(), testing::AnyOf(1234, 1235))
        << "and so do its setting of resources and its draw of a random number";
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");

    game.launch();
    game.match().replay(game.files / "game.rec");
    std::vector<std::uint32_t> replayed;
    while (game.step())
        replayed.push_back(game.match().getSyncValue());
    EXPECT_EQ(replayed, played);
}
