// The tips of the task bar's buttons, seen in the played game as a person sees them on the line above the bar.
#include "Support/BuildPaths.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"
#include "Support/TextEdits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Hovers the Build, Menu and Objectives buttons in turn, a screenshot of each tip named after the button and `when`.
std::string hoverTheTips(double at, const std::string& when) {
    std::string played;
    for (const char* button : {"Build", "Menu", "Objectives"}) {
        played += std::to_string(at) + " hover btn" + button + "\n";
        played += std::to_string(at + 0.3) + " screenshot " + button + "-" + when + ".ppm\n";
        at += 0.5;
    }
    return played;
}

/// The pixels of the tip's line, from (8, 546) in the 800 by 600 window, that differ between two screenshots.
int changedOnTheTipLine(const ProgramResult& one, const std::string& shot, const ProgramResult& other,
                        const std::string& otherShot) {
    const Screenshot a = one.screenshot(shot);
    const Screenshot b = other.screenshot(otherShot);
    if (a.empty() || b.empty())
        return -1;
    int changed = 0;
    for (int y = 546; y < 564; ++y)
        for (int x = 8; x < 578; ++x)
            changed += a.rgb(x, y) != b.rgb(x, y);
    return changed;
}

ProgramResult playTheOutpost(const TempFolder& files, const std::string& played, const std::string& further = "") {
    files.write("run/play.txt", played);
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 800 -h 600 -noWarnings -load outpost" + further)
        .played("play.txt")
        .run();
}

}  // namespace

// The tips of Build and Menu name the keys bound to them when they show: given V and F11 in the options of the game's
// menu, the tips read "(V)" and "(F11)" at once, line for line as tips written with those keys read. The Objectives
// tip, which names no key, reads as it did.
TEST(PlayedTaskBarTips, TheBarsTipsShowTheKeysBoundNowAndTheOthersAsTheyAre) {
    TempFolder files;
    // Each notch of the wheel brings the key list a row on: after 46 Build, the 47th binding, is the row under the
    // pointer, and Menu is three rows below it.
    const std::string played = hoverTheTips(1, "before") +
                               "3 key F10KEY\n"
                               "3.3 click btnOptions\n"
                               "3.6 hover 650 211\n"
                               "3.7 wheel -46\n"
                               "4 click 650 211\n"  // Build
                               "4.2 click btnRekey\n"
                               "4.4 key VKEY\n"
                               "4.7 click 650 271\n"  // Menu
                               "4.9 click btnRekey\n"
                               "5.1 key F11KEY\n"
                               "5.4 click btnApply\n"
                               "5.7 click btnBack\n"
                               "6 click btnResume\n" +
                               hoverTheTips(6.5, "after") + "9 quit\n";
    const ProgramResult rebound = playTheOutpost(files, played);
    ASSERT_TRUE(rebound.succeeded()) << rebound;

    // The same bar with the keys written into its tips.
    std::string bar = files.read((builtDataFolder() / "ui/newui/ingame/taskbar.lua").string());
    ASSERT_TRUE(replaceFirst(bar, {{"\"Ships and modules (%s)\"", "\"Ships and modules (V)\""},
                                   {"\"Save, load and quit (%s)\"", "\"Save, load and quit (F11)\""}}));
    TempFolder literal;
    literal.write("run/overlay/keeper.txt", "");
    literal.write("run/overlay/ui/newui/ingame/taskbar.lua", bar);
    const ProgramResult written =
        playTheOutpost(literal, hoverTheTips(1, "written") + "3 quit\n", " -moddatapath " + (literal / "run/overlay"));
    ASSERT_TRUE(written.succeeded()) << written;

    for (const char* button : {"Build", "Menu"}) {
        const std::string name = button;
        EXPECT_GT(changedOnTheTipLine(rebound, name + "-before.ppm", rebound, name + "-after.ppm"), 20) << name;
        EXPECT_EQ(changedOnTheTipLine(rebound, name + "-after.ppm", written, name + "-written.ppm"), 0) << name;
    }
    EXPECT_GT(changedOnTheTipLine(rebound, "Build-after.ppm", rebound, "Menu-after.ppm"), 20);
    EXPECT_EQ(changedOnTheTipLine(rebound, "Objectives-before.ppm", rebound, "Objectives-after.ppm"), 0);
    EXPECT_EQ(changedOnTheTipLine(rebound, "Objectives-after.ppm", written, "Objectives-written.ppm"), 0);
}
