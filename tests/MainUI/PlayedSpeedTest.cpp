// The game's speed, changed by its keys in a played game: the game runs as many more or fewer steps in the same time.
#include "Support/ProgramRun.h"
#include "Support/Replay.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

/// The steps that a run's checksums name, in their order.
std::vector<int> stepsOf(const std::string& checksums) {
    std::istringstream lines(checksums);
    std::vector<int> steps;
    int frame = -1;
    std::string value;
    while (lines >> frame >> value)
        steps.push_back(frame);
    return steps;
}

}  // namespace

// Six seconds of a duel at ten steps a second, with the speed keys pressed on the way: plus doubles the speed, minus
// halves it, the number pad's plus as the other, and Backspace puts it back. The checksums name every step, from the
// level's first state on, however many run in one frame; the faster run's replay gives the same.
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
                .arguments("-windowed -w 800 -h 600 -noWarnings -load duel -checksums steps.txt -recordTo game.rec")
                .played("play.txt")
                .run();
        ASSERT_TRUE(result.succeeded()) << result;
        const std::string live = files.read("run/steps.txt");
        const std::vector<int> ran = stepsOf(live);
        ASSERT_FALSE(ran.empty()) << keys;
        EXPECT_NEAR(ran.back(), steps, 2) << keys;
        for (std::size_t step = 0; step < ran.size(); ++step)
            ASSERT_EQ(ran[step], int(step)) << keys;
        if (steps <= 60)
            continue;
        const std::string replay =
            replayWithMatchTool(files.path(), files / "run/game.rec", "--checksums " + (files / "replayed.txt"));
        EXPECT_EQ(live.substr(live.find('\n') + 1), files.read("replayed.txt")) << keys << replay;
    }
}
