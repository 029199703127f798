// The first campaign mission, started from the command line and played as a person would: its cinematic plays under
// the letterbox, a key skips it, and the game comes back.
#include "Support/BuildPaths.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

int runProgram(const TempFolder& files, const std::string& options) {
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 640 -h 360 -noWarnings")
        .arguments(options)
        .run()
        .exitCode;
}

/// Replays a recording with vkr-match and gives its "frame checksum" lines.
std::string replayChecksums(const TempFolder& files, const std::string& options) {
    const ProgramResult replay = ProgramRun("vkr-match")
                                     .workIn(files / "run")
                                     .environment("SDL_VIDEODRIVER", "offscreen")
                                     .argument("--data")
                                     .argument(builtDataFolder().string())
                                     .arguments("--replay game.rec --checksums sums.txt")
                                     .arguments(options)
                                     .run();
    EXPECT_TRUE(replay.succeeded()) << replay << replay.output;
    return files.read("run/sums.txt");
}

/// Whether a whole row is black: the letterbox's bars.
bool rowIsBlack(const Screenshot& picture, int y) {
    return picture.count(0, y, picture.width, y + 1, [](int r, int g, int b) { return r + g + b != 0; }) == 0;
}

TEST(PlayedCinematic, TheFirstMissionOpensWithItsCinematicWhichAKeySkips) {
    TempFolder files;
    files.write("run/play.txt", "3 screenshot playing.ppm\n"
                                "4 key ESCKEY\n"
                                "7 screenshot skipped.ppm\n"
                                "7.1 quit\n");
    ASSERT_EQ(runProgram(files, "-startingLevel m01_picket -playInput play.txt -fixedFrame 30"), 0)
        << files.read("run/errors.txt");

    const Screenshot playing(files.read("run/playing.ppm"));
    const Screenshot skipped(files.read("run/skipped.ppm"));
    ASSERT_EQ(playing.width, 640);
    ASSERT_EQ(skipped.width, 640);
    EXPECT_TRUE(rowIsBlack(playing, 1) && rowIsBlack(playing, playing.height - 2)) << "the letterbox is down";
    EXPECT_FALSE(rowIsBlack(skipped, 1) && rowIsBlack(skipped, skipped.height - 2)) << "the letterbox is gone";
    EXPECT_NE(playing.pixels, skipped.pixels);
}

// The game records the mission, its cinematic and the key that skips it; the recording names no campaign, only the
// mission's script, and plays back from it to the same checksums whether it is drawn or not.
TEST(PlayedCinematic, TheFirstMissionsRecordingReplaysTheSameDrawnOrNot) {
    TempFolder files;
    files.write("run/play.txt", "2 key ESCKEY\n"
                                "5 quit\n");
    ASSERT_EQ(runProgram(files, "-startingLevel m01_picket -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");

    const std::string undrawn = replayChecksums(files, "");
    EXPECT_THAT(undrawn, testing::MatchesRegex("(1 [0-9a-f]{8}\n)([0-9]+ [0-9a-f]{8}\n){39,}"));
    EXPECT_EQ(replayChecksums(files, "--render"), undrawn);
    EXPECT_EQ(replayChecksums(files, "--render-null"), undrawn);
}

}  // namespace
