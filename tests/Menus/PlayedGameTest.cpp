// A person's game through the menus, played into the real program: what is built and researched reaches the
// recording as orders and replays the same, and the in-game menu saves, loads and leaves.
#include "Net/Recorder.h"
#include "Support/BuildPaths.h"
#include "Support/Game/RecordedOrders.h"
#include "Support/ProgramRun.h"
#include "Support/Replay.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::Not;

/// What vkr-match writes when it plays the run's recording again.
std::string replay(const TempFolder& files, const std::string& options) {
    return replayWithMatchTool(files.path(), files / "run/game.rec", options);
}

/// The run's rules: the computer player is beaten once the local player has researched plasma bombs and has a
/// fighter out in space.
constexpr const char* kWinWhenTheFighterIsOut =
    "function OnInit()\n"
    "    SobGroup_Create(\"fighters\")\n"
    "    Rule_AddInterval(\"finish\", 1)\n"
    "end\n"
    "function finish()\n"
    "    SobGroup_FillShipsByType(\"fighters\", \"Player_Ships0\", \"Kor_Fighter\")\n"
    "    local out = SobGroup_Count(\"fighters\") > 0 and SobGroup_IsDocked(\"fighters\") == 0\n"
    "    if out and Player_HasResearch(0, \"PlasmaBombs\") == 1 then\n"
    "        Rule_Remove(\"finish\")\n"
    "        Player_Kill(1)\n"
    "        setGameOver()\n"
    "    end\n"
    "end\n";

/// The last step of the game recorded in the folder's run/game.rec, or 0 (a failure) where it does not load.
std::uint32_t recordedEndFrame(const TempFolder& files) {
    Recorder& recorder = *Recorder::instance();
    if (!hasLoaded(recorder.loadRecordingFile(files / "run/game.rec", false))) {
        ADD_FAILURE() << "the game's recording does not load";
        return 0;
    }
    return recorder.getEndFrame();
}

/// A transmission of about 2000 characters, longer than the whole transmissions window.
std::string longTransmission() {
    const std::string sentence = "Collectors, keep to the near rocks and come home at the first sign of trouble. ";
    std::string line = "Reserve wing, this is the flagship. ";
    while (line.size() + sentence.size() < 2000)
        line += sentence;
    line += "Flagship out.";
    return line;
}

/// The deathmatch rules with `sayLong` (the long transmission) and `sayMore` (a short line after it) added, followed
/// by the caller's further rules, which start them.
std::string missionSayingTheLongLineThenMore(const std::string& further) {
    std::ifstream rules(builtDataFolder() / "leveldata/multiplayer/deathmatch.lua");
    return std::string(std::istreambuf_iterator<char>(rules), {}) + "function sayLong() Rule_Remove(\"sayLong\") " +
           "Subtitle_Add(1, \"" + longTransmission() + "\", 3) end\n" + "function sayMore() Rule_Remove(\"sayMore\") " +
           "Subtitle_Add(1, \"Flagship, the reserve wing is under way.\", 3) end\n" + further;
}

/// Plays the input into the outpost with the mission laid over the game's deathmatch rules, in a window of the size
/// given.
ProgramResult runWithMission(const TempFolder& files, const std::string& mission, const std::string& play,
                             const std::string& window = "-w 800 -h 600") {
    files.write("run/overlay/keeper.txt", "");
    files.write("run/overlay/leveldata/multiplayer/deathmatch.lua", mission);
    files.write("run/play.txt", play);
    return ProgramRun::game(files / "run")
        .arguments("-windowed " + window + " -noWarnings -load outpost -moddatapath")
        .argument(files / "run/overlay")
        .played("play.txt", 10)
        .run();
}

/// Plays the input into the outpost in a window of the size given, the debug console typing its lines; any further
/// options follow.
ProgramResult runTypedIntoTheOutpost(const TempFolder& files, const std::string& window,
                                     const std::string& further = "") {
    return ProgramRun::game(files / "run")
        .arguments("-windowed " + window + " -noWarnings -load outpost" + further)
        .played("play.txt", 10)
        .input("console.txt")
        .run();
}

/// How many pixels of the box from (x0, y0) to (x1, y1), its far edges left out, differ between the two screenshots.
int differingIn(const Screenshot& a, const Screenshot& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += a.rgb(x, y) != b.rgb(x, y);
    return count;
}

/// How many pixels of the transmissions window's text, left of its scroll bar, differ between the two screenshots.
int differingTranscript(const Screenshot& a, const Screenshot& b) {
    return differingIn(a, b, 130, 81, 652, 408);
}

/// The deathmatch's rules with a mission's long message and its countdown said once, `after` seconds in.
std::string deathmatchSayingAMessageAndACountdown(int after) {
    std::ifstream rules(builtDataFolder() / "leveldata/multiplayer/deathmatch.lua");
    return std::string(std::istreambuf_iterator<char>(rules), {}) +
           "function Timer_GetRemaining(timer) return 754.5 end\n"
           "function say() Rule_Remove(\"say\") Subtitle_TimeCounter(7, 3651) "
           "Subtitle_Message(\"Reserve wing, hold at the gate until the collectors are home, then follow the frigates "
           "out past the second beacon and wait there for the carrier.\", 20) end\n"
           "function OnStartOrLoad() Rule_AddInterval(\"say\", " +
           std::to_string(after) + ") end\n";
}

/// The amber of a window's title letters.
bool amber(int r, int g, int b) {
    return r > 200 && g > 130 && g < 210 && b < 110;
}

/// How many pale pixels, the tip's letters, lie on the tip line above the task bar in the run's screenshot `shot`,
/// taken at 1280 by 720.
int paleOnTheTipLine(const TempFolder& files, const std::string& shot) {
    const auto pale = [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; };
    return Screenshot(files.read("run/" + shot)).count(165, 655, 500, 679, pale);
}

}  // namespace

// From an empty user folder to the main menu again in one run: the set-up, the loading screen drawn as its steps go,
// the build and research menus, the fighter out by itself and the launch menu opened and closed, the win, the result
// and the statistics. The recording, played again, lists what was built and researched and gives the live game's
// checksum at every step.
TEST(PlayedGame, AWholeSkirmishFromTheFirstStartToTheMainMenuAgain) {
    TempFolder files;
    std::ifstream played(sourceFolder() / "tests/Menus/Played/whole-skirmish.txt");
    files.write("run/play.txt", std::string(std::istreambuf_iterator<char>(played), {}));
    files.write("overlay/keeper.txt", "");  // a data folder is laid over the game's only with a file of its own
    files.write("overlay/scripts/quickwin.lua", kWinWhenTheFighterIsOut);
    const std::string overlay = "-moddatapath '" + (files / "overlay") + "'";
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -w 800 -h 600 -noWarnings " + overlay)
                                     .arguments("-scriptFile data:scripts/quickwin.lua -recordTo game.rec")
                                     .arguments("-checksums live.txt")
                                     .played("play.txt", 10)
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_THAT(files.read("LogFiles/Velkaris2.log"), HasSubstr("Killing player 1")) << "the game was won";

    // Two moments of the loading, each a frame of its own: the bar has moved between them, and neither is the game.
    const std::string early = files.read("run/loading1.ppm"), later = files.read("run/loading2.ppm");
    ASSERT_THAT(early, testing::StartsWith("P6\n800 600\n"));
    EXPECT_NE(early, later);
    EXPECT_NE(later, files.read("run/game.ppm"));

    const std::string tally = replay(files, "--tally --checksums '" + (files / "replayed.txt") + "' -- " + overlay);
    // Only the recorded orders build and research in a replay.
    EXPECT_THAT(tally, HasSubstr("built=KOR_COLLECTOR:1,KOR_FIGHTER:1 researched=PlasmaBombs")) << tally;
    EXPECT_THAT(tally, HasSubstr("winner=0")) << tally;
    // The live game goes on behind its result until Continue; the recording ends where the game was decided.
    const std::vector<std::string> live = textLines(files.read("run/live.txt"));
    const std::vector<std::string> replayed = textLines(files.read("replayed.txt"));
    ASSERT_GT(replayed.size(), 300u) << tally;
    ASSERT_GE(live.size(), replayed.size());
    EXPECT_EQ(std::vector(live.begin(), live.begin() + std::ptrdiff_t(replayed.size())), replayed);
}

// A collector, a fighter and a laboratory from the build menu; once the laboratory stands, a research item from the
// research menu. Built and researched, they show in the tally of the recording played again.
TEST(PlayedGame, WhatTheMenusOrderIsRecordedAndReplaysTheSame) {
    TempFolder files;
    files.write("run/play.txt", "1 click btnBuild\n"
                                "2 click Kor_Collector\n"
                                "2.3 click Kor_Fighter\n"
                                "2.6 click Sub_Research\n"
                                "4 click btnClose\n"
                                "45 click btnResearch\n"
                                "46 click PlasmaBombs\n"
                                "48 click btnClose\n"
                                "82 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0),
                testing::ElementsAre(OrderType::Build, OrderType::Build, OrderType::Build, OrderType::Research));

    const std::string first = replay(files, "--tally --checksums '" + (files / "first.txt") + "'");
    EXPECT_THAT(first, HasSubstr("built=KOR_COLLECTOR:1,KOR_FIGHTER:1 researched=PlasmaBombs")) << first;
    replay(files, "--checksums '" + (files / "second.txt") + "'");
    EXPECT_FALSE(files.read("first.txt").empty());
    EXPECT_EQ(files.read("first.txt"), files.read("second.txt"));
}

// A Shift-click on a row of the shipyard's queue or of the research under way puts that order first, where a plain
// click cancels it: both go out as orders of the recording, which played again gives the live game's checksums.
TEST(PlayedGame, AShiftClickOnAQueueRowPutsItFirstByAnOrderThatReplaysTheSame) {
    TempFolder files;
    std::ifstream played(sourceFolder() / "tests/Menus/Played/put-first.txt");
    files.write("run/play.txt", std::string(std::istreambuf_iterator<char>(played), {}));
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec "
                                     "-checksums live.txt"),
              0)
        << files.read("run/errors.txt");
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0),
                testing::ElementsAre(OrderType::Build, OrderType::Build, OrderType::Build, OrderType::Build,
                                     OrderType::MoveToTopOfBuildQueue, OrderType::Research, OrderType::Research,
                                     OrderType::MoveToTopOfResearchQueue));
    EXPECT_NE(files.read("run/shipyard.ppm"), files.read("run/shipyard-first.ppm"));

    replay(files, "--checksums '" + (files / "replayed.txt") + "'");
    const std::string live = files.read("run/live.txt"), replayed = files.read("replayed.txt");
    ASSERT_FALSE(replayed.empty());
    EXPECT_TRUE(live.ends_with(replayed)) << "the live game writes its first step too";
}

// Saved from the menu, loaded again with a fighter still on the stocks, then left for the main menu.
TEST(PlayedGame, TheInGameMenuSavesLoadsAndQuits) {
    TempFolder files;
    files.write("run/play.txt", "1 click btnBuild\n"
                                "1.5 click Kor_Fighter\n"
                                "2 click btnClose\n"
                                "3 key ESCKEY\n"  // nothing left to cancel: Escape opens the menu
                                "4 click btnSave\n"
                                "4.5 click btnLoad\n"
                                "7 click btnBuild\n"
                                "8 hover queue1\n"  // the fighter's order came back with the saved game
                                "8.5 key F10KEY\n"
                                "9 click btnQuitToMenu\n"
                                "11 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10"), 0)
        << files.read("run/errors.txt");
    EXPECT_TRUE(std::filesystem::exists(files / "Profiles/Profile1/savedgame.sav"));

    files.write("run/quit.txt", "1 key F10KEY\n"
                                "2 click btnQuitGame\n"
                                "30 screenshot never.ppm\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput quit.txt -fixedFrame 10"), 0)
        << files.read("run/errors.txt");
    EXPECT_FALSE(std::filesystem::exists(files / "run/never.ppm"));
}

// Ctrl and a digit make the selection a group, and each selected ship of it then shows the group's number over its
// health bar: over the carrier, in the middle of the view, the number stands in green where nothing did before.
TEST(PlayedGame, AGroupsNumberShowsOverItsSelectedShips) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 3\n"
                                "2 key EKEY\n"
                                "3 screenshot before.ppm\n"
                                "3.5 key CTRL+ONEKEY\n"
                                "5 screenshot grouped.ppm\n"
                                "6 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10"), 0)
        << files.read("run/errors.txt");
    const auto green = [](int r, int g, int b) { return g > 150 && r < 150 && b < 150; };
    const auto overTheCarrier = [&](const std::string& shot) {
        return Screenshot(files.read("run/" + shot)).count(600, 290, 640, 318, green);
    };
    EXPECT_EQ(overTheCarrier("before.ppm"), 0);
    EXPECT_GT(overTheCarrier("grouped.ppm"), 10);
}

// A person points at the Build button and reads its tip on the line above the bar; pointing at the game again, the
// line is empty. At 1280 by 720 the canvas is 960 pixels wide between bars of 160, and the line lies from 655 to 679.
TEST(PlayedGame, PointingAtATaskBarButtonShowsItsTipAboveTheBar) {
    TempFolder files;
    files.write("run/play.txt", "1 hover 400 300\n"
                                "2 screenshot none.ppm\n"
                                "2.5 hover btnBuild\n"
                                "3.5 screenshot tip.ppm\n"
                                "4 hover 400 300\n"
                                "5 screenshot gone.ppm\n"
                                "5.5 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10"), 0)
        << files.read("run/errors.txt");
    const auto onTheTipLine = [&](const std::string& shot) { return paleOnTheTipLine(files, shot); };
    const int stars = onTheTipLine("none.ppm");
    EXPECT_GT(onTheTipLine("tip.ppm"), stars + 40) << "the tip's letters";
    EXPECT_EQ(onTheTipLine("gone.ppm"), stars);
}

// With the shipyard or the research menu open, the tip of a bar button is read whole: those windows end above the
// tip line, where their bottom edge once hid the letters but for their feet.
TEST(PlayedGame, ATaskBarButtonsTipIsReadWithTheShipyardOrTheResearchMenuOpen) {
    for (const std::string window : {"btnBuild", "btnResearch"}) {
        TempFolder files;
        files.write("run/play.txt", "1 click " + window +
                                        "\n"
                                        "2 hover 400 300\n"
                                        "3 screenshot none.ppm\n"
                                        "3.5 hover btnSpeech\n"
                                        "4.5 screenshot tip.ppm\n"
                                        "5 quit\n");
        ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10"), 0)
            << files.read("run/errors.txt");
        const auto onTheTipLine = [&](const std::string& shot) { return paleOnTheTipLine(files, shot); };
        EXPECT_GT(onTheTipLine("tip.ppm"), onTheTipLine("none.ppm") + 40) << window << ": the tip's letters";
    }
}

// With nothing left to cancel, Escape opens the in-game menu and the game stands still behind it; a second Escape
// closes it and the game goes on. Of nine seconds played, four ran: the recording ends near step 50, not 90.
TEST(PlayedGame, EscapeOpensTheInGameMenuAndTheGameWaitsBehindIt) {
    TempFolder files;
    files.write("run/play.txt", "1 key ESCKEY\n"
                                "1.5 hover btnResume\n"  // the menu is up: a missing element would end the run
                                "5 key ESCKEY\n"
                                "9 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    const std::uint32_t endFrame = recordedEndFrame(files);
    EXPECT_GT(endFrame, 35u);
    EXPECT_LT(endFrame, 65u);
}

// The pointer that the view showed over a rock for the selected collector, the harvest's yellow mark, gives way to
// the plain pointer over the in-game menu, with the game standing still behind it.
TEST(PlayedGame, OverTheInGameMenuThePointerIsThePlainOne) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 1\n"
                                "4 click 466 283\n"    // a collector
                                "4.5 hover 626 301\n"  // over the big rock
                                "5 screenshot view.ppm\n"
                                "5.2 key F10KEY\n"
                                "5.5 hover btnResume\n"  // the menu is up: a missing element would end the run
                                "5.7 hover 400 300\n"
                                "6 screenshot menu.ppm\n"
                                "6.1 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 30"), 0)
        << files.read("run/errors.txt");
    const auto yellow = [](int r, int g, int b) { return r > 220 && g > 160 && b < 90; };
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    const ProgramResult shots{.folder = files / "run"};
    const Screenshot view = shots.screenshot("view.ppm"), menu = shots.screenshot("menu.ppm");
    // Around the pointer: (911, 361) and (640, 360) in the window, the canvas drawn 960 by 720 between bars.
    EXPECT_GT(view.count(880, 330, 940, 390, yellow), 150) << "the harvest's pointer over the rock";
    EXPECT_EQ(menu.count(610, 330, 670, 390, yellow), 0) << "no harvest's pointer over the menu";
    EXPECT_GT(menu.count(610, 330, 670, 390, white), 150) << "the plain pointer";
}

// A message and the mission's countdown that come while the transmissions are open show above their window, over
// none of it, in the small window and the one the layouts were drawn for: they are written in the strip above the
// window's frame, the same there whether the window is open or closed, and nothing of them lies where the window's
// title row and list stand.
TEST(PlayedGame, AMessageAndTheCountdownShowAboveTheOpenTransmissions) {
    const std::string mission = deathmatchSayingAMessageAndACountdown(2);
    for (const int width : {640, 800}) {
        SCOPED_TRACE(width);
        TempFolder files;
        // The pointer waits at the left, clear of the window's place in either size.
        const ProgramResult result =
            runWithMission(files, mission,
                           "0.5 hover 20 400\n"
                           "1 screenshot before.ppm\n"
                           "1.5 click btnSpeech\n"
                           "1.7 hover 20 400\n"
                           "4 screenshot open.ppm\n"
                           "4.2 click btnClose\n"
                           "4.4 hover 20 400\n"
                           "5 screenshot closed.ppm\n"
                           "5.2 quit\n",
                           "-w " + std::to_string(width) + " -h " + std::to_string(width * 3 / 4));
        ASSERT_TRUE(result.succeeded()) << result;
        const Screenshot before = result.screenshot("before.ppm"), open = result.screenshot("open.ppm"),
                         closed = result.screenshot("closed.ppm");
        ASSERT_EQ(open.width, width);
        // The window's place, from the canvas's 800 by 600 to the window's pixels.
        const auto pixels = [&](int canvas) { return canvas * width / 800; };
        // Its upper part, where the view behind holds still: the fleet moves lower down.
        const int left = pixels(120), top = pixels(36), right = pixels(680), bottom = pixels(240);
        EXPECT_GT(differingIn(before, open, 0, 0, pixels(600), top), 1500) << "the message shows above the window";
        EXPECT_GT(differingIn(before, open, pixels(600), 0, width, top), 150) << "the countdown shows above it";
        EXPECT_EQ(differingIn(open, closed, 0, 0, width, top), 0) << "they read the same with the window open";
        EXPECT_EQ(differingIn(before, closed, left, top, right, bottom), 0) << "nothing of them lies under the window";
    }
}

// A message and the countdown that come while the sensors view is on read whole beside its filters: the filters stand
// low, above the task bar, so the strip at the top that the message and the countdown write in is the same with the
// filters shown, and the filters' buttons are the same with the message shown.
TEST(PlayedGame, AMessageInTheSensorsViewLeavesItsFiltersWhole) {
    const std::string mission = deathmatchSayingAMessageAndACountdown(4);
    TempFolder files;
    const ProgramResult result = runWithMission(files, mission,
                                                "0.5 hover 20 300\n"
                                                "1 screenshot main.ppm\n"
                                                "1.2 key SPACEKEY\n"
                                                "1.4 hover 20 300\n"
                                                "3 screenshot sensors.ppm\n"
                                                "7 screenshot message.ppm\n"
                                                "7.2 quit\n");
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot main = result.screenshot("main.ppm"), sensors = result.screenshot("sensors.ppm"),
                     message = result.screenshot("message.ppm");
    ASSERT_EQ(message.width, 800);
    // The filters' buttons, filled with their lit brass, stand in their panel from 230 to 530 across and 524 to 564
    // down, and none of that brass lies in the rows of the message and the countdown.
    const auto litBrass = [](int r, int g, int b) {
        return std::abs(r - 150) < 10 && std::abs(g - 96) < 10 && std::abs(b - 24) < 10;
    };
    EXPECT_EQ(main.count(230, 524, 530, 564, litBrass), 0) << "no filters in the main view";
    EXPECT_GT(sensors.count(230, 524, 530, 564, litBrass), 3000) << "the filters show with the sensors view";
    EXPECT_EQ(message.count(0, 0, 800, 60, litBrass), 0) << "the message's rows hold none of the filters";
    EXPECT_EQ(differingIn(sensors, message, 230, 524, 530, 564), 0) << "the message leaves the filters as they were";
    EXPECT_GT(differingIn(sensors, message, 0, 0, 600, 36), 1500) << "the message shows in the strip";
    EXPECT_GT(differingIn(sensors, message, 600, 0, 800, 36), 150) << "the countdown shows beside it";
}

// A window made smaller while the transmissions are open wraps their long line onto more rows in the smaller fonts;
// the rows are laid out again for it, the line whole and the next below it, as the window opened at that size shows
// them.
TEST(PlayedGame, TheTransmissionsLayTheirWrappedLinesOutAgainInAWindowOfAnotherSize) {
    TempFolder files;
    files.write("run/console.txt",
                "Subtitle_Add(1, \"Reserve wing, this is the flagship. Take station on our flank and keep your guns "
                "cold until the raiders show, then fall on them from above and drive them into the asteroid field "
                "where our frigates wait for them.\", 3)\n"
                "Subtitle_Add(1, \"Understood, flagship.\", 3)\n");
    files.write("run/play.txt", "0.5 key TILDEKEY\n"
                                "2 key TILDEKEY\n"
                                "3 click btnSpeech\n"
                                "3.5 resize 800 600\n"
                                "4.5 screenshot resized.ppm\n"
                                "5 click btnSpeech\n"
                                "5.5 click btnSpeech\n"
                                "6.5 screenshot reopened.ppm\n"
                                "7 quit\n");
    const ProgramResult result = runTypedIntoTheOutpost(files, "-w 1920 -h 1080");
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot resized = result.screenshot("resized.ppm"), reopened = result.screenshot("reopened.ppm");
    ASSERT_EQ(resized.width, 800);
    ASSERT_EQ(reopened.width, 800);
    int differing = 0;  // the list's first rows, above where the game view shows through its frame
    for (int y = 84; y < 186; ++y)
        for (int x = 130; x < 668; ++x)
            differing += resized.rgb(x, y) != reopened.rgb(x, y);
    EXPECT_EQ(differing, 0);
}

// A line longer than the whole transmissions window scrolls within it: the wheel over it brings its end into view,
// where it stops, and its start comes back with the wheel the other way.
TEST(PlayedGame, ATransmissionLongerThanTheWindowScrollsWithinIt) {
    const std::string line = longTransmission();
    TempFolder files;
    files.write("run/console.txt", "Subtitle_Add(1, \"" + line + "\", 3)\n");
    files.write("run/play.txt", "0.5 key TILDEKEY\n"
                                "2 key TILDEKEY\n"
                                "3 click btnSpeech\n"
                                "3.5 hover 400 300\n"
                                "4 screenshot start.ppm\n"
                                "4.2 wheel -30\n"
                                "4.6 screenshot end.ppm\n"
                                "4.8 wheel -5\n"
                                "5.2 screenshot still.ppm\n"
                                "5.4 wheel 40\n"
                                "5.8 screenshot back.ppm\n"
                                "6 quit\n");
    const ProgramResult result = runTypedIntoTheOutpost(files, "-w 800 -h 600");
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot start = result.screenshot("start.ppm"), end = result.screenshot("end.ppm"),
                     still = result.screenshot("still.ppm"), back = result.screenshot("back.ppm");
    ASSERT_EQ(start.width, 800);
    EXPECT_GT(differingTranscript(start, end), 1000) << "the wheel scrolled the line";
    EXPECT_EQ(differingTranscript(end, still), 0) << "at its end it stops";
    EXPECT_EQ(differingTranscript(start, back), 0) << "and comes back to its start";
}

// The debug console's pause(1) stops the game, and pause(0) typed after it at once, before the pause reached a step,
// lets it go on: of nine seconds played, all ran, and the recording ends near step 90, where the pause alone stops
// it near its start.
TEST(PlayedGame, PauseAndUnpauseTypedAtOnceLeaveTheGameRunning) {
    const struct {
        const char* typed;
        bool runs;
    } cases[] = {{"pause(1)\n", false}, {"pause(1)\npause(0)\n", true}};
    for (const auto& [typed, runs] : cases) {
        SCOPED_TRACE(typed);
        TempFolder files;
        files.write("run/play.txt", "1 key TILDEKEY\n9 quit\n");
        files.write("run/console.txt", typed);
        const ProgramResult result = runTypedIntoTheOutpost(files, "-w 800 -h 600", " -recordTo game.rec");
        ASSERT_TRUE(result.succeeded()) << result;
        if (runs)
            EXPECT_GT(recordedEndFrame(files), 80u) << "the game went on";
        else
            EXPECT_LT(recordedEndFrame(files), 30u) << "the game stood still";
    }
}

// A new line that the mission says while the player reads down a line longer than the transmissions window does not
// send the window back: the words under the pointer stay as they were, and the new line comes under the long one,
// where the wheel brings it into view.
TEST(PlayedGame, ANewTransmissionLeavesTheWindowWhereThePlayerScrolledIt) {
    const std::string mission =
        missionSayingTheLongLineThenMore("function OnStartOrLoad() Rule_AddInterval(\"sayLong\", 3.5) "
                                         "Rule_AddInterval(\"sayMore\", 7) end\n");
    TempFolder files;
    const ProgramResult result = runWithMission(files, mission,
                                                "3 click btnSpeech\n"
                                                "3.5 hover 400 300\n"
                                                "5 wheel -10\n"
                                                "5.5 screenshot scrolled.ppm\n"
                                                "9 screenshot said.ppm\n"
                                                "9.2 wheel -40\n"
                                                "9.6 screenshot further.ppm\n"
                                                "10 quit\n");
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_THAT(files.read("LogFiles/Velkaris2.log"), Not(HasSubstr("deathmatch.lua:")));
    const Screenshot scrolled = result.screenshot("scrolled.ppm"), said = result.screenshot("said.ppm"),
                     further = result.screenshot("further.ppm");
    ASSERT_EQ(scrolled.width, 800);
    EXPECT_EQ(differingTranscript(scrolled, said), 0) << "the new line left the window where it was";
    EXPECT_GT(differingTranscript(said, further), 1000) << "the wheel goes on down to the new line";
}

// A player who scrolled down a long transmission and back up to its start, to read it again, keeps it in the window
// when yet another line comes: its first words stay where they were, where the window went back to the newest lines
// that fit and lost the long one.
TEST(PlayedGame, ATransmissionScrolledBackToItsStartStaysWhenMoreLinesCome) {
    const std::string mission =
        missionSayingTheLongLineThenMore("function sayLast() Rule_Remove(\"sayLast\") "
                                         "Subtitle_Add(1, \"Reserve wing, hold at the gate.\", 3) end\n"
                                         "function OnStartOrLoad() Rule_AddInterval(\"sayLong\", 3.5) "
                                         "Rule_AddInterval(\"sayMore\", 6) Rule_AddInterval(\"sayLast\", 9) end\n");
    TempFolder files;
    const ProgramResult result = runWithMission(files, mission,
                                                "3 click btnSpeech\n"
                                                "3.5 hover 400 300\n"
                                                "4.5 wheel -10\n"
                                                "7.5 wheel 40\n"
                                                "8 screenshot top.ppm\n"
                                                "10.5 screenshot after.ppm\n"
                                                "11 quit\n");
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_THAT(files.read("LogFiles/Velkaris2.log"), Not(HasSubstr("deathmatch.lua:")));
    const Screenshot top = result.screenshot("top.ppm"), after = result.screenshot("after.ppm");
    ASSERT_EQ(top.width, 800);
    EXPECT_EQ(differingTranscript(top, after), 0) << "the long line stayed at its start";
}

// A line spoken while the transmissions are open shows below their window, over none of it (its Close button at its
// foot among it): the rows that the line takes, while it shows and after it went, lie all below the rows that the
// window takes, open and closed again.
TEST(PlayedGame, ALineSpokenWhileTheTransmissionsAreOpenShowsBelowTheirWindow) {
    TempFolder files;
    files.write("run/console.txt", "Subtitle_Add(1, \"Reserve wing, hold at the gate until the collectors are "
                                   "home.\", 3)\n");
    files.write("run/play.txt", "0.5 key TILDEKEY\n"
                                "1 key TILDEKEY\n"
                                "1.5 click btnSpeech\n"
                                "2 hover 400 300\n"
                                "2.5 screenshot spoken.ppm\n"
                                "7 screenshot gone.ppm\n"
                                "7.2 click btnClose\n"
                                "7.4 hover 400 300\n"
                                "7.8 screenshot closed.ppm\n"
                                "8 quit\n");
    const ProgramResult result = runTypedIntoTheOutpost(files, "-w 800 -h 600");
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot spoken = result.screenshot("spoken.ppm"), gone = result.screenshot("gone.ppm"),
                     closed = result.screenshot("closed.ppm");
    ASSERT_EQ(spoken.width, 800);
    // The rows, above the task bar and across the window's width, where two pictures differ.
    const auto rowsDiffering = [](const Screenshot& a, const Screenshot& b) {
        std::vector<int> rows;
        for (int y = 0; y < 560; ++y)
            for (int x = 120; x < 680; ++x)
                if (a.rgb(x, y) != b.rgb(x, y)) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    const std::vector<int> line = rowsDiffering(spoken, gone), window = rowsDiffering(gone, closed);
    ASSERT_FALSE(line.empty()) << "the line showed";
    ASSERT_GT(window.size(), 300u) << "the window was open";
    EXPECT_GT(line.front(), window.back())
        << "the line lies below the window, from row " << line.front() << ", the window's last row " << window.back();
}

// Escape closes the transmissions that the task bar opened, as it closes the bar's other windows, instead of opening
// the in-game menu over them: their title goes, no menu's title comes, and the game goes on. Of nine seconds played,
// all ran: the recording ends near step 90.
TEST(PlayedGame, EscapeClosesTheTransmissionsWithoutOpeningTheInGameMenu) {
    TempFolder files;
    files.write("run/play.txt", "1 click btnSpeech\n"
                                "1.5 hover btnClose\n"  // the window is up: a missing element would end the run
                                "2 screenshot open.ppm\n"
                                "2.5 key ESCKEY\n"
                                "3.5 screenshot closed.ppm\n"
                                "9 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    // The titles' amber letters, in a 1280 by 720 window: the transmissions' at the panel's top left, the in-game
    // menu's at the top of its middle column.
    const auto titles = [&](const std::string& shot) {
        const Screenshot picture(files.read("run/" + shot));
        return std::pair{picture.count(310, 53, 480, 83, amber), picture.count(540, 160, 740, 192, amber)};
    };
    const auto [recallOpen, menuOpen] = titles("open.ppm");
    const auto [recallClosed, menuClosed] = titles("closed.ppm");
    EXPECT_GT(recallOpen, 100) << "the transmissions are up";
    EXPECT_LT(recallClosed, 20) << "Escape closed the transmissions";
    EXPECT_LT(menuClosed, 20) << "and opened no menu";
    EXPECT_LT(menuOpen, 20);
    EXPECT_GT(recordedEndFrame(files), 80u) << "the game did not stand still behind a menu";
}

// The task bar's buttons at 800 by 600, and the keys B and R that open the same windows: Build, then Research, opens
// the research menu in place of the shipyard, with nothing of the shipyard showing through; Build brings the shipyard
// back at once, and the next click on it (or Escape) closes it; the bar's Menu opens the in-game menu as its key does,
// and the game stands still behind it. Of fourteen seconds played, the four and a half under the menu did not run: the
// recording ends near step 95, not 140.
TEST(PlayedGame, EachTaskBarButtonShowsItsWindowInPlaceOfTheOthersAndClosesItInFront) {
    struct Way {
        const char* name;
        const char* build;
        const char* research;
        const char* closeBuild;  // B on the open shipyard goes to its next builder; Escape closes it
    };
    for (const Way way : {Way{"clicks", "click 40 582", "click 110 582", "click 40 582"},
                          Way{"keys", "key BKEY", "key RKEY", "key ESCKEY"}}) {
        SCOPED_TRACE(way.name);
        TempFolder files;
        std::string play;
        for (const auto& [time, event] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"1", way.research},
                 {"2", "screenshot research-alone.ppm"},
                 {"2.5", way.build},
                 {"3.5", "screenshot build.ppm"},
                 {"4", way.research},
                 {"5", "screenshot research.ppm"},
                 {"5.5", way.build},
                 {"6.5", "screenshot build-again.ppm"},
                 {"7", way.closeBuild},
                 {"7.5", "screenshot closed.ppm"},
                 {"7.6", "click 543 582"},  // Menu
                 {"8", "hover btnResume"},  // the menu is up: a missing element would end the run
                 {"12", "click 543 582"},
                 {"12.5", "screenshot resumed.ppm"},
                 {"14", "quit"}})
            play += std::string(time) + " " + event + "\n";
        files.write("run/play.txt", play);
        const ProgramResult result =
            ProgramRun::game(files / "run")
                .arguments("-windowed -noWarnings -w 800 -h 600 -load outpost -recordTo game.rec")
                .played("play.txt")
                .run();
        ASSERT_TRUE(result.succeeded()) << result;
        // Where the shipyard has its Utility and Modules tabs and the "Carrier" it builds for, the research menu has
        // its bare panel; the window's title shows in the top left.
        struct Box {
            int left, top, right, bottom;
        };
        static constexpr Box kShipyardOnly[] = {{548, 82, 758, 102}, {210, 46, 330, 66}};
        const auto differing = [](const Screenshot& one, const Screenshot& other) {
            int pixels = 0;
            for (const Box& box : kShipyardOnly)
                for (int y = box.top; y < box.bottom; ++y)
                    for (int x = box.left; x < box.right; ++x)
                        pixels += one.rgb(x, y) != other.rgb(x, y);
            return pixels;
        };
        const auto title = [&](const Screenshot& shot) { return shot.count(18, 44, 110, 70, amber); };
        const Screenshot researchAlone = result.screenshot("research-alone.ppm");
        const Screenshot build = result.screenshot("build.ppm");
        ASSERT_EQ(researchAlone.width, 800);
        ASSERT_GT(differing(researchAlone, build), 200) << "the shipyard's tabs and builder are up";
        EXPECT_EQ(differing(researchAlone, result.screenshot("research.ppm")), 0)
            << "no shipyard under the research menu";
        EXPECT_EQ(differing(build, result.screenshot("build-again.ppm")), 0) << "one press brings the shipyard back";
        EXPECT_GT(title(build), 50);
        EXPECT_LT(title(result.screenshot("closed.ppm")), 5) << "the next press closes it, with nothing under it";
        EXPECT_LT(title(result.screenshot("resumed.ppm")), 5);
        const std::uint32_t endFrame = recordedEndFrame(files);
        EXPECT_GT(endFrame, 80u);
        EXPECT_LT(endFrame, 115u) << "the game stood still behind the in-game menu";
    }
}

// The first mission's cinematic skipped with Escape while its letterbox is still on: the letterbox goes at once, and so
// does the black over the task bar, which takes its clicks again: Build opens the shipyard.
TEST(PlayedGame, AfterACinematicIsSkippedTheTaskBarTakesItsClicksAgain) {
    TempFolder files;
    files.write("run/play.txt", "0.5 type Corvan\n"
                                "0.8 key ENTERKEY\n"
                                "1.2 click btnCampaign\n"
                                "1.6 click mission1\n"
                                "1.8 click btnPlay\n"
                                "2.5 key SPACEKEY\n"  // the opening movie cut short
                                "17 key ESCKEY\n"     // the cinematic skipped
                                "24 click btnBuild\n"
                                "25 hover Kor_Collector\n"  // a missing element would end the run
                                "25.5 quit\n");
    EXPECT_EQ(runWindowedGame(files, "-playInput play.txt -fixedFrame 30"), 0) << files.read("run/errors.txt");
}

/// How much lighter the lightest pixel of a row's stretch is than the first, as the ratio of their relative
/// luminances (each plus 0.05): 1 for none, 21 for white on black.
double contrastAlong(const Screenshot& picture, int left, int right, int top, int bottom) {
    const auto luminance = [&](int x, int y) {
        double sum = 0;
        for (const auto& [channel, weight] : {std::pair{0, 0.2126}, std::pair{1, 0.7152}, std::pair{2, 0.0722}}) {
            const double value = picture.channel(x, y, channel) / 255.0;
            sum += weight * (value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4));
        }
        return sum + 0.05;
    };
    double lightest = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            lightest = std::max(lightest, luminance(x, y));
    return lightest / luminance(left, (top + bottom) / 2);
}

// The grey time of the design under the pointer in the shipyard reads on its amber row as on the rows at rest.
TEST(PlayedGame, TheDimColumnsOfTheShipyardsRowUnderThePointerStayReadable) {
    TempFolder files;
    files.write("run/play.txt", "1 click btnBuild\n"
                                "1.5 hover Kor_Collector\n"
                                "2 screenshot hover.ppm\n"
                                "2.1 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10"), 0)
        << files.read("run/errors.txt");
    const Screenshot picture(files.read("run/hover.ppm"));
    ASSERT_EQ(picture.width, 1280);
    // The time column, right of the pointer, in a 1280 by 720 window; the hovered row is the longest run lit amber
    // at the rows' left edge, before their text.
    constexpr int kRowEdge = 186;
    constexpr int kTimeLeft = 505;
    constexpr int kTimeRight = 558;
    int top = 0;
    int bottom = 0;
    for (int y = 120, start = 0; y < 620; ++y) {
        const bool lit = picture.channel(kRowEdge, y, 0) > picture.channel(kRowEdge, y, 2) + 20;
        start = lit ? (start == 0 ? y : start) : 0;
        if (lit && y + 1 - start > bottom - top) {
            top = start;
            bottom = y + 1;
        }
    }
    ASSERT_GT(bottom - top, 12) << "a row is lit under the pointer";
    EXPECT_GT(contrastAlong(picture, kTimeLeft, kTimeRight, top, bottom), 3.0);
    EXPECT_GT(contrastAlong(picture, kTimeLeft, kTimeRight, bottom + 3, bottom + 15), 3.0) << "the row below, at rest";
}

// The shipyard's column of what a design waits for holds its longest words whole in an 800 by 600 window: "needs
// Corvette Bay" ends clear of the column's right edge (near x 486), where it was cut.
TEST(PlayedGame, TheShipyardSaysWholeWhichModuleADesignNeeds) {
    TempFolder files;
    files.write("run/play.txt", "1 click btnBuild\n"
                                "1.5 hover 700 580\n"
                                "2 screenshot build.ppm\n"
                                "2.1 quit\n");
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -w 800 -h 600 -noWarnings -load outpost")
                                     .played("play.txt", 10)
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot build = result.screenshot("build.ppm");
    ASSERT_EQ(build.width, 800);
    int right = 0;  // of the state column's teal words, over every row
    for (int y = 100; y < 500; ++y)
        for (int x = 300; x < 500; ++x)
            if (build.channel(x, y, 1) > 150 && build.channel(x, y, 2) > 120 && build.channel(x, y, 0) < 150)
                right = std::max(right, x);
    EXPECT_GT(right, 440) << "a design needs a module";
    EXPECT_LT(right, 478) << "its words end clear of the column's edge";
}

// The exit question asks its question. Escape answers it as No does and goes no further: the game under it does not
// open its menu with the same press, so the next Escape does, and the game goes on once the menu is left.
TEST(PlayedGame, EscapeAnswersTheExitQuestionAloneAndTheGameGoesOn) {
    TempFolder files;
    files.write("run/play.txt", "1 key ALT+F4KEY\n"
                                "1.5 hover btnNo\n"
                                "1.7 screenshot question.ppm\n"
                                "2 key ESCKEY\n"
                                "3 key ESCKEY\n"
                                "3.5 click btnResume\n"  // the menu came with the second press, not the first
                                "9 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_GT(recordedEndFrame(files), 55u) << "the game went on after the question and the menu";
    // The question's first line, at 1280 by 720 where the canvas is drawn 1.2 times over from x = 160.
    const Screenshot question(files.read("run/question.ppm"));
    EXPECT_GT(question.count(414, 314, 866, 341, [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; }), 40)
        << "the question's text shows";
}

// Alt+F4 pressed again while the exit question stands asks nothing new: its No still lets the game go on, where the
// second press must not take the question's own pause for the game's.
TEST(PlayedGame, TheExitQuestionAskedTwiceStillLetsTheGameGoOnAfterItsNo) {
    TempFolder files;
    files.write("run/play.txt", "1 key ALT+F4KEY\n"
                                "1.5 key ALT+F4KEY\n"
                                "2 click btnNo\n"
                                "9 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_GT(recordedEndFrame(files), 70u) << "the game went on after the No";
}

// The value watcher's edit box, opened over a paused game by its key (Ctrl+F7, found with Shift held too) and a click
// on the first watched value, shuts the game's own keys out while it is up; Escape is its Cancel, and that press alone:
// it opens no menu behind the box. F10 then opens the in-game menu over the paused game, and its button leads home.
TEST(PlayedGame, EscapeCancelsTheValueWatchersEditBoxAndF10ThenOpensTheMenuOverThePausedGame) {
    TempFolder files;
    files.write("run/play.txt", "1 key PAUSEKEY\n"
                                "1.5 key CTRL+SHIFT+F7KEY\n"
                                "2 click 80 28\n"                  // the watcher's first value, at the top left
                                "2.5 hover VornTextInputCancel\n"  // the box is up: a missing element would end the run
                                "2.7 key F10KEY\n"                 // shut out while the box is up
                                "3 hover VornTextInputCancel\n"
                                "3.5 key ESCKEY\n"
                                "4 key F10KEY\n"
                                "4.5 click btnQuitToMenu\n"
                                "7 quit\n");
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -w 800 -h 600 -noWarnings -load outpost")
                                     .played("play.txt", 10)
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
}

// A value changed in the watcher's edit box is no order: a recording would not replay it. So the box changes the
// mission's value in a game that is not recorded, and nothing in one that is, with a warning. The mission's rule beats
// the computer player once its watched value is not 1; the edit puts a 2 before it. Refused, the OK still closes the
// box and gives the game its keys back: Escape then opens the in-game menu (on a box left up it would only cancel
// that), and the menu's button leads home.
TEST(PlayedGame, TheValueWatcherChangesAValueOnlyInAGameThatIsNotRecorded) {
    constexpr const char* kWatchedMission = "AAAWatched = 1\n"  // first among the watched names
                                            "function OnInit()\n"
                                            "    Rule_AddInterval(\"watch\", 0.5)\n"
                                            "end\n"
                                            "function watch()\n"
                                            "    if AAAWatched ~= 1 then\n"
                                            "        Rule_Remove(\"watch\")\n"
                                            "        Player_Kill(1)\n"
                                            "        setGameOver()\n"
                                            "    end\n"
                                            "end\n";
    constexpr const char* kRefusal = "A watched value cannot be changed while a game is recorded or played back.";
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        TempFolder files;
        files.write("overlay/keeper.txt", "");
        files.write("overlay/scripts/watched.lua", kWatchedMission);
        files.write("run/play.txt", "1 key CTRL+F7KEY\n"
                                    "1.5 click 80 28\n"  // the first value
                                    "2 click 400 281\n"  // the box's text, after its value
                                    "2.5 type 2\n"       // 1.00002
                                    "3 click VornTextInputOk\n" +
                                        std::string(recorded ? "4 key ESCKEY\n4.5 click btnQuitToMenu\n" : "") +
                                        "6 quit\n");
        const ProgramResult result =
            ProgramRun::game(files / "run")
                .arguments("-windowed -w 800 -h 600 -noWarnings -load outpost -scriptFile data:scripts/watched.lua")
                .arguments("-moddatapath '" + (files / "overlay") + "'")
                .arguments(recorded ? "-recordTo game.rec" : "")
                .played("play.txt", 10)
                .run();
        ASSERT_TRUE(result.succeeded()) << result;
        const std::string log = files.read("LogFiles/Velkaris2.log");
        if (recorded) {
            EXPECT_THAT(log, HasSubstr(kRefusal));
            EXPECT_THAT(log, Not(HasSubstr("Killing player 1"))) << "the value was changed";
        } else {
            EXPECT_THAT(log, HasSubstr("Killing player 1")) << "the value was not changed";
            EXPECT_THAT(log, Not(HasSubstr(kRefusal)));
        }
    }
}

// The options open over the game from its menu, with the game standing still behind them: two steps less music and
// one less of effects, applied, are kept in the profile; Back leaves the menu open, and Escape then closes it and the
// game goes on. Of nine seconds played, six ran. Options left open go when Escape closes the menu beneath them.
TEST(PlayedGame, TheOptionsOpenOverTheGameKeepTheirChangesAndLeadBackToItsMenu) {
    TempFolder files;
    files.write("run/play.txt", "1 key ESCKEY\n"
                                "1.5 click btnOptions\n"
                                "2 screenshot options.ppm\n"
                                "2.2 click btnMusicLess\n"
                                "2.4 click btnMusicLess\n"
                                "2.6 click btnEffectsLess\n"
                                "2.8 click btnApply\n"
                                "3 screenshot applied.ppm\n"
                                "3.2 click btnBack\n"
                                "3.5 hover btnResume\n"  // the menu is still up
                                "3.7 screenshot menu.ppm\n"
                                "4 key ESCKEY\n"
                                "8 screenshot playing.ppm\n"
                                "9 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    const std::string kept = files.read("Profiles/Profile1/playercfg.lua");
    EXPECT_THAT(kept, testing::ContainsRegex("musicVolume = 0\\.[34]"));
    EXPECT_THAT(kept, testing::ContainsRegex("sfxVolume = 0\\.[67]"));
    const std::uint32_t endFrame = recordedEndFrame(files);
    EXPECT_GT(endFrame, 45u);
    EXPECT_LT(endFrame, 75u);

    files.write("run/escape.txt", "1 key ESCKEY\n"
                                  "1.5 click btnOptions\n"
                                  "2 key ESCKEY\n"
                                  "3 hover btnBack\n"
                                  "4 quit\n");
    const ProgramResult closed = ProgramRun::game(files / "run")
                                     .arguments("-windowed -w 1280 -h 720 -noWarnings -load outpost")
                                     .arguments("-playInput escape.txt -fixedFrame 10")
                                     .run();
    EXPECT_EQ(closed.exitCode, 1) << closed;
    EXPECT_THAT(closed.errors, HasSubstr("no shown screen has an element named \"btnBack\"")) << closed;
}

// A surrender from the in-game menu is an order of the recording: played again, the fleet is lost at the same step
// and the other side wins, as it did live. The player is asked first whether to watch on; the result then holds on the
// screen until the player goes on.
TEST(PlayedGame, ASurrenderIsRecordedAndTheResultWaitsForThePlayer) {
    TempFolder files;
    files.write("run/play.txt", "1 key F10KEY\n"
                                "1.5 click btnSurrender\n"
                                "14 screenshot asked.ppm\n"
                                "14.5 click btnYes\n"     // watch on
                                "25 hover btnContinue\n"  // long after the loss was decided, the screen is still up
                                "26 click btnContinue\n"
                                "28 screenshot after.ppm\n"
                                "29 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0), testing::Contains(OrderType::Surrender));
    EXPECT_TRUE(std::filesystem::exists(files / "run/after.ppm"));

    const std::string replayed = replay(files, "");
    EXPECT_THAT(replayed, HasSubstr("winner=1")) << replayed;

    // The last fleet against the player's decides the game in the step that the player's fleet is lost; the result
    // waits all the same until the question is answered, however long that takes.
    files.write("run/asked.txt", "1 key F10KEY\n"
                                 "1.5 click btnSurrender\n"
                                 "25 hover btnNo\n"
                                 "25.5 hover btnContinue\n"
                                 "26 quit\n");
    const ProgramResult asked = ProgramRun::game(files / "run")
                                    .arguments("-windowed -w 1280 -h 720 -noWarnings -load outpost")
                                    .arguments("-playInput asked.txt -fixedFrame 10")
                                    .run();
    EXPECT_EQ(asked.exitCode, 1) << asked;
    EXPECT_THAT(asked.errors, HasSubstr("line 4: no shown screen has an element named \"btnContinue\"")) << asked;

    // Leaving rather than watching on shows the same result.
    files.write("run/leave.txt", "1 key F10KEY\n"
                                 "1.5 click btnSurrender\n"
                                 "14 click btnNo\n"
                                 "17 click btnContinue\n"
                                 "19 quit\n");
    const ProgramResult left = ProgramRun::game(files / "run")
                                   .arguments("-windowed -w 1280 -h 720 -noWarnings -load outpost")
                                   .arguments("-playInput leave.txt -fixedFrame 10")
                                   .run();
    EXPECT_TRUE(left.succeeded()) << left;
}

// The in-game menu still saves over the result of a lost game, and loading that save brings the result back: the game
// is not played on as if nobody had lost.
TEST(PlayedGame, AGameSavedOverItsResultLoadsWithItsResult) {
    TempFolder files;
    files.write("run/play.txt", "1 key F10KEY\n"
                                "1.5 click btnSurrender\n"
                                "10 key F10KEY\n"
                                "10.5 click btnSave\n"
                                "11 click btnLoad\n"
                                "20 hover btnContinue\n"
                                "21 click btnContinue\n"
                                "23 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 10"), 0)
        << files.read("run/errors.txt");
    EXPECT_TRUE(std::filesystem::exists(files / "Profiles/Profile1/savedgame.sav"));
}

// The whole skirmish again with the fleet in it: the hangar set to keep what docks, the collectors sent to harvest, the
// game saved and loaded from the in-game menu, and then the rest of the fleet band-boxed, sent off with the move disc,
// given waypoints and sent on to attack with the attack disc, and the sensors view opened (its filters are hovered by
// name, which fails the run when they are not shown) and closed. The research completes, the fighter that the hangar
// kept is launched from the launch menu, and the loaded game goes on to the win, the result, the statistics and the
// main menu, whose Quit leaves the game. Its recording begins with the saved game and, played again, gives the loaded
// game's checksums from the step it was saved at to the win.
TEST(PlayedGame, AWholeSkirmishWithTheFleetSentOffAndASaveAndLoadMidway) {
    TempFolder files;
    std::ifstream played(sourceFolder() / "tests/Menus/Played/whole-skirmish-fleet.txt");
    files.write("run/play.txt", std::string(std::istreambuf_iterator<char>(played), {}));
    files.write("overlay/keeper.txt", "");
    files.write("overlay/scripts/quickwin.lua", kWinWhenTheFighterIsOut);
    const ProgramResult result =
        ProgramRun::game(files / "run")
            .arguments("-windowed -w 800 -h 600 -noWarnings")
            .argument("-moddatapath")
            .argument(files / "overlay")
            .arguments("-scriptFile data:scripts/quickwin.lua -recordTo game.rec -checksums live.txt")
            .played("play.txt", 10)
            .run();
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_TRUE(std::filesystem::exists(files / "Profiles/Profile1/savedgame.sav"));
    EXPECT_THAT(files.read("LogFiles/Velkaris2.log"), HasSubstr("Killing player 1")) << "the loaded game was won";
    EXPECT_FALSE(std::filesystem::exists(files / "run/never.ppm")) << "the main menu's Quit left the game";

    // The move disc and the sensors view are each drawn over the game; the menu's save is drawn over it too.
    const std::string game = files.read("run/game.ppm"), move = files.read("run/move.ppm");
    ASSERT_THAT(move, testing::StartsWith("P6\n800 600\n"));
    EXPECT_NE(move, game);
    EXPECT_NE(files.read("run/sensors.ppm"), files.read("run/waypoints.ppm"));
    EXPECT_NE(files.read("run/loaded.ppm"), files.read("run/menu.ppm"));
    // The checksums of the loaded game, one line a step, up to the main menu.
    const std::vector<std::string> live = textLines(files.read("run/live.txt"));
    EXPECT_GT(live.size(), 600u);

    const std::string tally = replay(files, "--tally --orders --checksums '" + (files / "replayed.txt") +
                                                "' -- -moddatapath '" + (files / "overlay") + "'");
    EXPECT_THAT(tally, HasSubstr("winner=0")) << tally;
    // After the load the fleet was sent off with the move disc and along waypoints; the collectors sent to harvest
    // before the save unload after it: the replay, which begins at the save, sees both.
    for (const char* order : {" player=0 type=Move ", " player=0 type=TempWaypointMove ", " player=0 type=Research ",
                              " player=0 type=Launch "})
        EXPECT_THAT(tally, HasSubstr(order)) << tally;
    // What the shipyard made before the save comes out of the loaded game; the research was done in it.
    EXPECT_THAT(tally, HasSubstr("built=KOR_COLLECTOR:1,KOR_FIGHTER:1 researched=PlasmaBombs")) << tally;
    // The attack disc's order is a move that engages on the way, given to the same ships as the waypoints. The
    // recording names its rules by the data alias, which must be known to read it here.
    files.mount("data", files / "overlay", 100);
    const std::vector<RecordedOrder> orders = recordedOrders(files / "run/game.rec");
    const auto waypoints = std::find_if(orders.begin(), orders.end(), [](const RecordedOrder& order) {
        return order.player == 0 && order.type == OrderType::TempWaypointMove;
    });
    ASSERT_NE(waypoints, orders.end());
    EXPECT_TRUE(std::any_of(waypoints, orders.end(), [&](const RecordedOrder& order) {
        return order.player == 0 && order.type == OrderType::Move && order.attackMove &&
               order.squadrons == waypoints->squadrons;
    })) << tally;
    int harvested = 0;
    ASSERT_EQ(std::sscanf(tally.c_str() + tally.find("harvested="), "harvested=%d", &harvested), 1) << tally;
    EXPECT_GT(harvested, 0) << tally;
    const std::vector<std::string> replayed = textLines(files.read("replayed.txt"));
    ASSERT_GT(replayed.size(), 300u) << tally;
    ASSERT_GE(live.size(), replayed.size());
    EXPECT_THAT(replayed.front(), testing::Not(testing::StartsWith("1 "))) << "it begins where the game was saved";
    EXPECT_EQ(std::vector(live.begin(), live.begin() + std::ptrdiff_t(replayed.size())), replayed);
}

// The same file played twice, each run with a user folder of its own and both at once, gives the same game: the
// settings' seed and the computer player's are taken from the frames the file has run, not from the time of day, so
// the checksums agree at every step, the computer player logs the same seed, and the last pictures are alike.
TEST(PlayedGame, TheSameFilePlayedTwiceGivesTheSameGame) {
    std::ifstream played(sourceFolder() / "tests/Menus/Played/same-run.txt");
    const std::string script(std::istreambuf_iterator<char>(played), {});
    TempFolder first, second;
    std::vector<RunningProgram> runs;
    for (const TempFolder* files : {&first, &second}) {
        files->write("run/play.txt", script);
        runs.push_back(ProgramRun::game(*files / "run")
                           .arguments("-windowed -w 800 -h 600 -noWarnings -checksums live.txt")
                           .played("play.txt", 10)
                           .start());
    }
    for (RunningProgram& run : runs) {
        const ProgramResult result = run.wait();
        ASSERT_TRUE(result.succeeded()) << result;
    }

    const std::vector<std::string> steps = textLines(first.read("run/live.txt"));
    ASSERT_GT(steps.size(), 600u) << "the game ran a minute";
    EXPECT_EQ(steps, textLines(second.read("run/live.txt")));
    const auto seedLine = [](const TempFolder& files) {
        const std::vector<std::string> lines = textLines(files.read("LogFiles/AILog1.txt"));
        const auto seed = std::ranges::find_if(
            lines, [](const std::string& line) { return line.find("RandSeed: ") != std::string::npos; });
        return seed == lines.end() ? std::string() : *seed;
    };
    EXPECT_THAT(seedLine(first), HasSubstr("RandSeed: ")) << "the computer player played";
    EXPECT_EQ(seedLine(first), seedLine(second));
    const std::string picture = first.read("run/end.ppm");
    ASSERT_THAT(picture, testing::StartsWith("P6\n800 600\n"));
    EXPECT_TRUE(picture == second.read("run/end.ppm")) << "the last pictures differ";
}
