#include "App/FrontEndReason.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Session/GameObj.h"
#include "Orvask/FilePath.h"
#include "Rules/Players/Player.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Support/FileSizeLimit.h"
#include "Support/Game/ResealedSave.h"
#include "Support/Game/TestGame.h"
#include "Support/ProgramRun.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kField = R"(
    for i = 1, 5 do addAsteroid("Asteroid_2", {900 * i, 0, 6000}, 100, 0, 10 * i, 0, 0) end
    addSalvage("Salvage_Small", {0, 900, 0}, 100, 0, 0, 0, 0)
    addPoint("Gate", {0, 0, 9000}, {0, 90, 0})
    addSphere("Home", {0, 0, 0}, 500)
    addPath("Patrol", "Home", "Gate")
    addSquadron("mother", "Kor_Mothership", {-4000, 0, 0}, 0, {0, 0, 0}, 0, 0)
    addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 0, 0)
    addSquadron("raiders", "Drk_Fighter", {0, 0, 2500}, 1, {0, 180, 0}, 0, 0)
    createSOBGroup("Fleet")
    addToSOBGroup("wing", "Fleet"))";

void startInFlight(TestGame& game) {
    game.start(kField);
    game.squadron("wing").move({500, 200, 3000}, false, CommandOrigin::Script);
    game.run(4s);
}

}  // namespace

TEST(SavedGame, IsTheSameGameAndRunsOnAsItWouldHave) {
    TestGame game;
    startInFlight(game);
    game.save();
    const std::string saved = game.stateText();
    game.run(20s);
    const std::string later = game.stateText();

    for (int load = 0; load < 2; ++load) {
        game.load();
        ASSERT_TRUE(SameState(saved, game.stateText()));
        game.save("again");
        game.run(20s);
        ASSERT_TRUE(SameState(later, game.stateText()));
        game.launch();  // the second load is the first game of its run
    }
    game.load("again");
    EXPECT_TRUE(SameState(saved, game.stateText()));
}

TEST(SavedGame, ASkirmishBetweenComputerPlayersGoesOnAlikeFromEveryLoad) {
    TestGame game;
    game.setup.humans = 0;
    game.setup.script.clear();
    game.startLevel("duel");
    game.run(30s);
    game.save();
    const std::string saved = game.stateText();

    std::vector<std::string> later;
    for (int load = 0; load < 2; ++load) {
        game.load();
        ASSERT_TRUE(SameState(saved, game.stateText()));
        game.run(10s);
        later.push_back(game.stateText());
    }
    EXPECT_TRUE(SameState(later[0], later[1]));
}

// The rules that decided a game are done with it, so a load that forgot the decision would play on without an end.
TEST(SavedGame, ThatWasDecidedLoadsDecidedAndEndsWithItsResult) {
    TestGame game;
    startInFlight(game);
    game.player(1).killPlayer();
    GameObj::i()->declareGameOver();
    EXPECT_FALSE(game.step());
    game.save();

    game.load();
    EXPECT_TRUE(game.match().isOver());
    EXPECT_EQ(game.match().getWinner(), 0);
    game.match().headless().runFrames(2);
    EXPECT_FALSE(GameObj::exists());
    EXPECT_EQ(game.match().app().getFrontEndReason().reason, FrontEndReason::Kind::GameOver);
    EXPECT_TRUE(game.match().app().getFrontEndReason().won);
}

TEST(SavedGame, SavingLeavesTheSyncValuesAlone) {
    const auto play = [](bool save) {
        TestGame game;
        startInFlight(game);
        std::vector<std::uint32_t> values;
        for (int step = 0; step < 150; ++step) {
            if (save && step % 25 == 0)
                game.save();
            game.step();
            values.push_back(game.match().getSyncValue());
        }
        return values;
    };
    EXPECT_EQ(play(true), play(false));
}

TEST(SavedGame, KeepsTheTimersThatScriptsWaitFor) {
    TestGame game;
    game.start();
    const std::uint32_t timer = TimerMap::instance()->startTimer(3.0f);
    game.run(1s);
    game.save();
    game.launch();
    game.load();
    game.run(1.5s);
    EXPECT_FALSE(TimerMap::instance()->isExpired(timer));
    game.run(1s);
    EXPECT_TRUE(TimerMap::instance()->isExpired(timer));
}

// The mission slows the game's time to a third over 2.5 seconds, and brings it back over 1.5 seconds once 3 seconds of
// the game have passed; each change of the speed comes a few ticks after the last, so most ticks fall between two.
constexpr const char* kMissionThatEasesTheTime = R"lua(
    function back() if Universe_GameTime() > 3 then Universe_SlowDown(1, 1.5) Rule_Remove("back") end end
    function OnInit() Universe_SlowDown(0.33, 2.5) Rule_Add("back") end)lua";

// A game saved at any tick of the easing, the ticks that fall between two changes of the speed included, loads to go on
// step for step as the game that was saved, with the same checksum after every tick.
TEST(SavedGame, MadeWhileTheMissionEasesTheTimeGoesOnAsItWould) {
    constexpr int kTicks = 150;  // by when the time is back at full speed
    TestGame game;
    game.writeScript(kMissionThatEasesTheTime);
    const auto checksumsOfTicks = [&](int ticks) {
        std::vector<std::uint32_t> values;
        for (int tick = 0; tick < ticks; ++tick) {
            game.step();
            values.push_back(TestGame::checksum());
        }
        return values;
    };
    for (const int savedAt : {4, 8, 13, 17, 29, 106, 111}) {
        game.start(kField);
        game.squadron("wing").move({500, 200, 3000}, false, CommandOrigin::Script);
        game.step(savedAt);
        ASSERT_NE(game.universe().getPauseWithSpeedRatio(), 1.0f) << "the time eases at tick " << savedAt;
        game.save();
        const std::vector<std::uint32_t> played = checksumsOfTicks(kTicks - savedAt);
        ASSERT_EQ(game.universe().getPauseWithSpeedRatio(), 1.0f) << "the time came back";

        game.load();
        EXPECT_EQ(checksumsOfTicks(kTicks - savedAt), played) << "saved at tick " << savedAt;
    }
}

// Saves from before the easing's timer was kept lack its member, and load to ease on from a whole adjustment.
TEST(SavedGame, MadeWhileTheTimeEasedByAnEarlierVersionLoads) {
    TestGame game;
    game.writeScript(kMissionThatEasesTheTime);
    game.start(kField);
    game.step(13);
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::Full);
    std::vector<std::uint8_t> older(data.stream().bytes().begin(), data.stream().bytes().end());
    const std::string member = "m_pauseWithSpeedElapsed:";
    const auto at = std::search(older.begin(), older.end(), member.begin(), member.end());
    ASSERT_NE(at, older.end());
    older.erase(at, at + static_cast<std::ptrdiff_t>(member.size() + 2 * sizeof(std::uint32_t)));  // value, line end
    const std::string saved = game.stateText();

    game.match().load(game.files.write("older.sav", resealed(older, SaveEncoding::Binary)));
    EXPECT_TRUE(SameState(saved, game.stateText()));
    const float ratio = game.universe().getPauseWithSpeedRatio();
    EXPECT_TRUE(game.step(3));
    EXPECT_LT(game.universe().getPauseWithSpeedRatio(), ratio) << "the slowing goes on";
}

namespace {

/// The checksum of each step of a played game, by its frame.
std::map<int, std::string> checksumsByFrame(const std::string& text) {
    std::map<int, std::string> values;
    std::istringstream lines(text);
    for (std::string frame, value; lines >> frame >> value;)
        values[std::stoi(frame)] = value;
    return values;
}

}  // namespace

// The mission slows the game's time and, while it is slowed, takes a little of the health of the player's ships at
// every tick, as its script then runs once a tick: the player saves from the menu while the time eases, and loads at
// once. The game goes on with the checksums of the same game left to play on after the save.
TEST(SavedGame, ThatAPlayerSavesWhileTheTimeEasesPlaysOnAsTheGameItWasSavedFrom) {
    TempFolder files;
    files.write("mod/keeper.txt", "");
    files.write("mod/easing.lua", R"lua(
        ticks = 0
        function count() ticks = ticks + 1 SobGroup_SetHealth("Player_Ships0", 1 - ticks / 1000) end
        function OnInit() Universe_SlowDown(0.3, 4) Rule_Add("count") end)lua");
    const auto play = [&](const std::string& name, const char* afterTheSave) {
        files.write(name + "/run/play.txt", std::string("3 key ESCKEY\n"
                                                        "3.3 click btnSave\n") +
                                                afterTheSave + "12 quit\n");
        const ProgramResult result = ProgramRun::game(files / (name + "/run"))
                                         .arguments("-windowed -w 800 -h 600 -noWarnings -load outpost -checksums "
                                                    "sums.txt -scriptFile data:easing.lua -moddatapath")
                                         .argument(files / "mod")
                                         .played("play.txt")
                                         .run();
        EXPECT_TRUE(result.succeeded()) << result;
        return checksumsByFrame(files.read(name + "/run/sums.txt"));
    };
    const std::map<int, std::string> kept = play("kept", "3.6 click btnResume\n");
    const std::map<int, std::string> loaded = play("loaded", "3.6 click btnLoad\n");

    // The file holds the steps of the game that ended last: after a load, those of the loaded game alone, from the
    // saved frame on. A save or a load that did nothing leaves the steps of the first game, from its start.
    ASSERT_FALSE(kept.empty());
    ASSERT_FALSE(loaded.empty());
    ASSERT_GT(loaded.begin()->first, kept.begin()->first) << "the game was loaded";

    // The loaded game's first line is the saved frame itself, noted at the end of the first tick after the load, which
    // while the time is slowed runs the script after its steps: with no step in that tick, after the script's run.
    int compared = 0;
    for (auto step = std::next(loaded.begin()); step != loaded.end(); ++step)
        if (const auto other = kept.find(step->first); other != kept.end()) {
            EXPECT_EQ(step->second, other->second) << "frame " << step->first;
            ++compared;
        }
    EXPECT_GE(compared, 15) << "steps played on after the load";
}

TEST(SavedGame, OneThatIsCutOrLacksItsLevelReturnsToTheFrontEnd) {
    TestGame game;
    game.expectReport("cut.sav");
    game.expectReport("test.sav");
    game.expectReport("level is not installed");
    startInFlight(game);
    game.save();
    const std::string whole = game.files.read("saves/test.sav");
    game.files.write("saves/cut.sav", whole.substr(0, whole.size() / 2));

    for (const char* name : {"cut", "test"}) {
        EXPECT_THROW(game.load(name), Match::Error);
        EXPECT_FALSE(GameObj::exists() || Universe::exists());
        EXPECT_EQ(game.match().app().getMode(), AppObj::Mode::FrontEnd);
        EXPECT_EQ(game.match().app().getFrontEndReason().reason, FrontEndReason::Kind::LoadFailed);
        game.match().start("test");
        EXPECT_TRUE(game.step(3));
        game.start("-- another level under the same name");
    }
}

TEST(SavedGame, AFailedWriteLeavesTheOldFileWhole) {
    TestGame game;
    game.expectReport("test.sav");
    game.start(kField);
    game.save();
    const std::string old = game.files.read("saves/test.sav");
    game.step(10);

    const bool saved = [&] {
        const FileSizeLimit full(200);
        return SaveGameIO::instance()->saveGame(game.savePath());
    }();

    EXPECT_FALSE(saved);
    EXPECT_EQ(game.files.read("saves/test.sav"), old);
}

namespace {

/// Removes the temporary files that a write left when it was cut short, and counts them.
int removeUnfinished(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".writing-"))
            count += std::filesystem::remove(entry.path()) ? 1 : 0;
    return count;
}

}  // namespace

TEST(SavedGame, AndTheProfileStayWholeWhenTheProgramIsKilledWhileWritingThem) {
    using Clock = std::chrono::steady_clock;
    TestGame game;
    game.start(kField);
    const auto saveBoth = [&] {
        PlayerProfileManager::i()->saveCurrentProfile();
        return SaveGameIO::instance()->saveGame(game.savePath());
    };
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(saveBoth());
    const auto once = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    const std::string state = game.stateText();
    const std::string save = game.files.read("saves/test.sav");
    ASSERT_TRUE(saveBoth());
    ASSERT_EQ(game.files.read("saves/test.sav"), save) << "the same game saved twice";
    const auto profile = FilePath::ReadFile("player:playercfg.lua");
    std::string profileFolder = "player:";
    ASSERT_TRUE(profile && FilePath::ConvertFromAlias(profileFolder, StreamMode::Write));

    std::mt19937 random(3);
    int midWrite = 0;
    // A loaded machine makes many kills land between writes, so the rounds go on until enough have cut one short.
    for (int round = 0; round < 1000 && (round < 100 || midWrite < 5); ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t writer = fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            close(started[0]);
            const char ready = 1;
            if (write(started[1], &ready, 1) != 1)
                _exit(1);
            while (true)
                if (!saveBoth())
                    _exit(1);
        }
        close(started[1]);
        char ready = 0;
        ASSERT_EQ(read(started[0], &ready, 1), 1) << "the writer did not start";
        close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (2 * once.count() + 1)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed by itself";
        midWrite += removeUnfinished(game.files / "saves") + removeUnfinished(profileFolder);

        ASSERT_EQ(FilePath::ReadFile("player:playercfg.lua"), profile) << "round " << round;
        ASSERT_EQ(game.files.read("saves/test.sav"), save) << "round " << round;
    }
    game.load();
    EXPECT_TRUE(SameState(state, game.stateText()));
    EXPECT_GE(midWrite, 5) << "too few kills came while a file was being written to show anything";
}

TEST(SyncCheck, AMachineThatGoesItsOwnWayShowsFromThatFrameOn) {
    const auto play = [](std::vector<std::string> commandLine) {
        TestGame game;
        game.setup.syncLevel = 3;
        game.setup.commandLine = std::move(commandLine);
        game.start(kField);
        std::vector<std::uint32_t> byFrame{0};
        while (game.frame() < 105 && game.step())
            byFrame.push_back(game.match().getSyncValue());
        return byFrame;
    };
    const auto honest = play({});
    const auto astray = play({"-outOfSync", "100"});
    ASSERT_EQ(honest.size(), 106u);
    for (std::size_t frame = 1; frame < honest.size(); ++frame)
        EXPECT_EQ(honest[frame] == astray[frame], frame < 100) << frame;
}

TEST(SyncCheck, AFrameHasTheSameValueWhetherItIsAskedForAtOnceOrLater) {
    // Asked for each frame, or only for every seventh after the frames between have run untold.
    const auto play = [](int syncLevel, std::vector<std::string> commandLine, int askEvery) {
        TestGame game;
        game.setup.syncLevel = syncLevel;
        game.setup.commandLine = std::move(commandLine);
        game.start(kField);
        std::vector<std::uint32_t> bySeventhFrame;
        while (game.frame() < 105 && game.step()) {
            if (game.frame() % askEvery != 0)
                continue;
            const std::uint32_t value = game.match().getSyncValue();
            if (game.frame() % 7 == 0)
                bySeventhFrame.push_back(value);
        }
        EXPECT_EQ(game.match().getSyncValue(), bySeventhFrame.back()) << "asked for twice";
        return bySeventhFrame;
    };
    for (const int syncLevel : {1, 3}) {
        SCOPED_TRACE(syncLevel);
        const auto eachFrame = play(syncLevel, {}, 1);
        ASSERT_EQ(eachFrame.size(), 15u);
        EXPECT_EQ(play(syncLevel, {}, 7), eachFrame);
        if (syncLevel == 1)
            continue;  // its quick hash leaves out the random streams, which is where a machine goes astray
        // The frame that goes its own way does so untold, and shows in the first value asked for after it.
        const auto astray = play(syncLevel, {"-outOfSync", "100"}, 7);
        ASSERT_EQ(astray.size(), 15u);
        for (std::size_t i = 0; i < astray.size(); ++i)
            EXPECT_EQ(astray[i] == eachFrame[i], 7 * (i + 1) < 100) << "frame " << 7 * (i + 1);
    }
}
