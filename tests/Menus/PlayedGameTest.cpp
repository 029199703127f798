// A person's game through the menus, played into the real program: what is built and researched reaches the
// recording as orders and replays the same, and the in-game menu saves, loads and leaves.
#include "Net/Orders/Order.h"
#include "Net/Recorder.h"
#include "Sim/OrderType.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using testing::HasSubstr;

// The program keeps its profiles beside its working folder, so each run works one folder down.
int runProgram(const TempFolder& files, const std::string& options) {
    const std::string command = "mkdir -p '" + (files / "run") + "' && cd '" + (files / "run") +
                                "' && SDL_VIDEODRIVER=offscreen '" + (programFolder() / "Velkaris2").string() +
                                "' -windowed -w 1280 -h 720 -noWarnings -datapath '" + builtDataFolder().string() +
                                "' " + options + " 2>errors.txt >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// What vkr-match writes when it plays the recording again.
std::string replay(const TempFolder& files, const std::string& options) {
    const std::string command = "'" + (programFolder() / "vkr-match").string() + "' --data '" +
                                builtDataFolder().string() + "' --replay '" + (files / "run/game.rec") + "' " +
                                options + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

std::vector<OrderType> ordersOfPlayer(const std::string& recording, int player) {
    Recorder& recorder = *Recorder::instance();
    std::vector<OrderType> orders;
    if (!hasLoaded(recorder.loadRecordingFile(recording, false)))
        return orders;
    for (std::uint32_t frame = 0; frame <= recorder.getEndFrame(); ++frame)
        if (recorder.playFrame(frame, [&](std::unique_ptr<Order> order) {
                if (order->getPlayer() == player)
                    orders.push_back(order->getType());
            }) < 0)
            break;
    return orders;
}

}  // namespace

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
    ASSERT_EQ(runProgram(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_THAT(ordersOfPlayer(files / "run/game.rec", 0),
                testing::ElementsAre(OrderType::Build, OrderType::Build, OrderType::Build, OrderType::Research));

    const std::string first = replay(files, "--tally --checksums '" + (files / "first.txt") + "'");
    EXPECT_THAT(first, HasSubstr("built=KOR_COLLECTOR:1,KOR_FIGHTER:1 researched=PlasmaBombs")) << first;
    replay(files, "--checksums '" + (files / "second.txt") + "'");
    EXPECT_FALSE(files.read("first.txt").empty());
    EXPECT_EQ(files.read("first.txt"), files.read("second.txt"));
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
    ASSERT_EQ(runProgram(files, "-load outpost -playInput play.txt -fixedFrame 10"), 0) << files.read("run/errors.txt");
    EXPECT_TRUE(std::filesystem::exists(files / "Profiles/Profile1/savedgame.sav"));

    files.write("run/quit.txt", "1 key F10KEY\n"
                                "2 click btnQuitGame\n"
                                "30 screenshot never.ppm\n");
    ASSERT_EQ(runProgram(files, "-load outpost -playInput quit.txt -fixedFrame 10"), 0) << files.read("run/errors.txt");
    EXPECT_FALSE(std::filesystem::exists(files / "run/never.ppm"));
}

// With nothing left to cancel, Escape opens the in-game menu and the game stands still behind it; a second Escape
// closes it and the game goes on. Of nine seconds played, four ran: the recording ends near step 50, not 90.
TEST(PlayedGame, EscapeOpensTheInGameMenuAndTheGameWaitsBehindIt) {
    TempFolder files;
    files.write("run/play.txt", "1 key ESCKEY\n"
                                "1.5 hover btnResume\n"  // the menu is up: a missing element would end the run
                                "5 key ESCKEY\n"
                                "9 quit\n");
    ASSERT_EQ(runProgram(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    Recorder& recorder = *Recorder::instance();
    ASSERT_TRUE(hasLoaded(recorder.loadRecordingFile(files / "run/game.rec", false)));
    EXPECT_GT(recorder.getEndFrame(), 35u);
    EXPECT_LT(recorder.getEndFrame(), 65u);
}

// A surrender from the in-game menu is an order of the recording: played again, the fleet is lost at the same step
// and the other side wins, as it did live. The result holds on the screen until the player goes on.
TEST(PlayedGame, ASurrenderIsRecordedAndTheResultWaitsForThePlayer) {
    TempFolder files;
    files.write("run/play.txt", "1 key F10KEY\n"
                                "1.5 click btnSurrender\n"
                                "25 hover btnContinue\n"  // long after the loss was decided, the screen is still up
                                "26 click btnContinue\n"
                                "28 screenshot after.ppm\n"
                                "29 quit\n");
    ASSERT_EQ(runProgram(files, "-load outpost -playInput play.txt -fixedFrame 10 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_THAT(ordersOfPlayer(files / "run/game.rec", 0), testing::Contains(OrderType::Surrender));
    EXPECT_TRUE(std::filesystem::exists(files / "run/after.ppm"));

    const std::string replayed = replay(files, "");
    EXPECT_THAT(replayed, HasSubstr("winner=1")) << replayed;
}
