// The game's speed, changed by its keys in a played game: the game runs as many more or fewer steps in the same time.
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

/// The number of the last step that a run's checksums name: the steps that its game ran.
int lastStep(const std::string& checksums) {
    std::istringstream lines(checksums);
    int frame = -1;
    int last = -1;
    std::string value;
    while (lines >> frame >> value)
        last = frame;
    return last;
}

}  // namespace

// Six seconds of a duel at ten steps a second, with the speed keys pressed on the way: plus doubles the speed, minus
// halves it, the number pad's plus as the other, and Backspace puts it back.
TEST(PlayedSpeed, ThePlusAndMinusKeysRunTheGameFasterAndSlowerAndBackspaceAtItsOwnSpeed) {
    const struct {
        const char* keys;
        int steps;
    } runs[] = {{"", 60},
                {"1 key PLUSKEY\n", 110},
                {"1 key MINUSKEY\n", 35},
                {"1 key PLUSKEY\n2 key NUMPLUSKEY\n3 key BACKSPACEKEY\n", 100}};
    for (const auto& [keys, steps] : runs) {
        TempFolder files;
        files.write("run/play.txt", std::string(keys) + "6 quit\n");
        const ProgramResult result =
            ProgramRun::game(files / "run")
                .arguments("-windowed -w 800 -h 600 -noWarnings -load duel -checksums steps.txt")
                .played("play.txt")
                .run();
        ASSERT_TRUE(result.succeeded()) << result;
        EXPECT_NEAR(lastStep(files.read("run/steps.txt")), steps, 2) << keys;
    }
}
