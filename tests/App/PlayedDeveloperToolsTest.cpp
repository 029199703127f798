#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace {

using testing::HasSubstr;
using testing::Not;

/// How many pixels of the upper left quarter are close to the colour.
int countNear(const Screenshot& shot, int red, int green, int blue, int tolerance = 40) {
    return shot.count(0, 0, shot.width / 2, shot.height / 2, [&](int r, int g, int b) {
        return std::abs(r - red) < tolerance && std::abs(g - green) < tolerance && std::abs(b - blue) < tolerance;
    });
}

// Each run works one folder down, so that the profile and the log folder beside it are the test's own.
ProgramResult runGame(const TempFolder& files, const std::string& play) {
    files.write("run/play.txt", play);
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 1280 -h 720 -noWarnings -load outpost")
        .played("play.txt")
        .run();
}

/// The outpost with the console opened at once and the given lines typed into it, one by one.
ProgramResult typedIntoTheConsole(const TempFolder& files, const std::string& lines) {
    files.write("run/play.txt", "1 key TILDEKEY\n2 quit\n");
    files.write("run/console.txt", lines);
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 800 -h 600 -noWarnings -load outpost")
        .played("play.txt")
        .input("console.txt")
        .run();
}

}  // namespace

// The profiler's lines are pure green; the watcher's items are dark blue and span their list box, whose green of its
// own would show beside items that a wide window had made narrower (their texts were cut).
TEST(PlayedDeveloperTools, KeysShowTheRuleProfilerAndTheValueWatcherOverTheGameAndMeasureAFrame) {
    TempFolder files;
    const std::string play = "1.5 key CTRL+F6KEY\n"
                             "2.5 screenshot profiler.ppm\n"
                             "2.6 key CTRL+F6KEY\n"
                             "2.8 key CTRL+F7KEY\n"
                             "3.5 screenshot watcher.ppm\n"
                             "3.6 key CTRL+F7KEY\n"
                             "3.8 key CTRL+F8KEY\n"
                             "4.5 screenshot plain.ppm\n"
                             "4.6 quit\n";
    const ProgramResult result = runGame(files, play);
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot profiler = result.screenshot("profiler.ppm");
    const Screenshot watcher = result.screenshot("watcher.ppm");
    const Screenshot plain = result.screenshot("plain.ppm");
    ASSERT_EQ(plain.width, 1280);

    constexpr int kProfilerText[] = {0, 255, 0};
    constexpr int kListBox[] = {0x23, 0x7F, 0x00};
    constexpr int kItem[] = {28, 47, 69};
    EXPECT_GT(countNear(profiler, kProfilerText[0], kProfilerText[1], kProfilerText[2]), 100);
    EXPECT_LT(countNear(plain, kProfilerText[0], kProfilerText[1], kProfilerText[2]), 20) << "and off again";
    EXPECT_GT(countNear(watcher, kItem[0], kItem[1], kItem[2], 6), 25000);
    EXPECT_LT(countNear(watcher, kListBox[0], kListBox[1], kListBox[2]), 1000) << "the items span their box";
    EXPECT_LT(countNear(plain, kItem[0], kItem[1], kItem[2], 6), 5000) << "and off again";

    EXPECT_TRUE(files.exists("LogFiles/write.txt")) << "the probe of write access goes with the logs";
    EXPECT_FALSE(files.exists("write.txt") || files.exists("run/write.txt"));

    const std::string changes = files.read("LogFiles/statechanges.txt");
    EXPECT_TRUE(changes.starts_with("Total Changes\n")) << changes.substr(0, 200);
    EXPECT_THAT(changes, HasSubstr("setCap, "));
    EXPECT_THAT(changes, HasSubstr("Render Call numtris = "));
}

// A question mark before a name in the console tells what the function takes and does, where it was a script error;
// an equals sign shows the value of what follows, which scripts' prints elsewhere leave out.
TEST(PlayedDeveloperTools, TheConsoleAnswersAQuestionMarkWithTheFunctionsThatItNamesAndAnEqualsSignWithAValue) {
    TempFolder files;
    const ProgramResult result = typedIntoTheConsole(
        files, "?Player_GetRU\n?sobgroup_coun\n?Zq_Nothing\n=40+2\n=Player_GetRU(0)\n?Rule_Add\n?GetRU\n");
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_THAT(result.output,
                HasSubstr("Player_GetRU(player) (integer) -> integer: The resource units that the player has"));
    EXPECT_THAT(result.output, HasSubstr("SobGroup_Count(group) (text) -> integer: "));
    EXPECT_THAT(result.output, HasSubstr("No script library holds a function called Zq_Nothing"));
    EXPECT_THAT(result.output, HasSubstr("\n42\n2000\n")) << "the sum, then the outpost's starting resources";
    // The console's own timed rules, and the local player's queries during a game, are no library's.
    EXPECT_THAT(result.output, HasSubstr("\nRule_Add(text): Runs the global function of that name"));
    EXPECT_THAT(result.output, HasSubstr("\nGetRU() -> integer: The resource units that the player has."));
    EXPECT_THAT(result.output, Not(HasSubstr("attempt to call")));
}

// Only the lines typed print to the console: a rule that one of them adds prints later as every other script does, to
// nowhere without -luatrace, also after a typed line that failed.
TEST(PlayedDeveloperTools, TheConsoleShowsWhatItsOwnLinesPrintAndNoneOfWhatTheyLeaveRunning) {
    TempFolder files;
    const ProgramResult result = typedIntoTheConsole(files, "function zqLater() print(\"zq-later\") end\n"
                                                            "Rule_Add(\"zqLater\")\n"
                                                            "print(\"zq-now\") error(\"zq-failed\")\n");
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_THAT(result.output, HasSubstr("\nzq-now\n"));
    EXPECT_THAT(result.output, HasSubstr("zq-failed"));
    EXPECT_THAT(result.output, Not(HasSubstr("zq-later")));
}
