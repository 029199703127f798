// A mission's lines on screen in the played game, over the windows that a person opened.
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A message at 1 s, which keeps the lines' screen up for half a minute, and a spoken line at 3 s.
constexpr const char* kMessageThenALine =
    "function OnInit() Rule_AddInterval(\"message\", 1) end\n"
    "function message()\n"
    "    Rule_Remove(\"message\")\n"
    "    Subtitle_Message(\"Hold at the gate.\", 30)\n"
    "    Rule_AddInterval(\"line\", 2)\n"
    "end\n"
    "function line()\n"
    "    Rule_Remove(\"line\")\n"
    "    Subtitle_Add(Actor_Commander, \"All wings, the raiders are turning back toward the outer buoys.\", 20)\n"
    "end\n";

/// The white letters of the commander's line, in the rows of the spoken line across the lower middle.
int whiteInTheSpokenLine(const ProgramResult& run, const std::string& shot) {
    const auto white = [](int r, int g, int b) { return r > 225 && g > 225 && b > 225; };
    return run.screenshot(shot).count(214, 462, 650, 522, white);
}

}  // namespace

// A spoken line that comes while the lines' screen is up already, for a message, reads whole over the shipyard
// window opened since, as it does over a window opened before any line showed.
TEST(PlayedSubtitles, ALineThatComesReadsOverTheWindowsOpenedSinceTheLinesScreenCameUp) {
    for (const bool openedFirst : {false, true}) {
        TempFolder files;
        files.write("overlay/keeper.txt", "");
        files.write("overlay/scripts/lines.lua", kMessageThenALine);
        // Opened after the message, or before it.
        files.write("run/play.txt", std::string(openedFirst ? "0.5" : "1.6") + " click btnBuild\n"
                                                                               "2.5 screenshot before.ppm\n"
                                                                               "3.8 screenshot after.ppm\n"
                                                                               "4 quit\n");
        const ProgramResult run = ProgramRun::game(files / "run")
                                      .arguments("-windowed -w 800 -h 600 -noWarnings -load outpost")
                                      .arguments("-moddatapath '" + (files / "overlay") + "'")
                                      .arguments("-scriptFile data:scripts/lines.lua")
                                      .played("play.txt")
                                      .run();
        ASSERT_TRUE(run.succeeded()) << run;
        EXPECT_LT(whiteInTheSpokenLine(run, "before.ppm"), 50) << openedFirst;
        EXPECT_GT(whiteInTheSpokenLine(run, "after.ppm"), 600) << openedFirst;
    }
}
