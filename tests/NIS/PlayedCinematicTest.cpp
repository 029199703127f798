// The first campaign mission, started from the command line and played as a person would: its cinematic plays under
// the letterbox, a key skips it, and the game comes back.
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

namespace {

int runProgram(const TempFolder& files, const std::string& options) {
    const std::string command = "mkdir -p '" + (files / "run") + "' && cd '" + (files / "run") +
                                "' && SDL_VIDEODRIVER=offscreen '" + (programFolder() / "Velkaris2").string() +
                                "' -windowed -w 640 -h 360 -noWarnings -datapath '" + builtDataFolder().string() +
                                "' " + options + " 2>errors.txt >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Replays a recording with vkr-match and gives its "frame checksum" lines.
std::string replayChecksums(const TempFolder& files, const std::string& options) {
    const std::string command = "cd '" + (files / "run") + "' && SDL_VIDEODRIVER=offscreen '" +
                                (programFolder() / "vkr-match").string() + "' --data '" + builtDataFolder().string() +
                                "' --replay game.rec --checksums sums.txt " + options + " >match.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << files.read("run/match.txt");
    return files.read("run/sums.txt");
}

struct Picture {
    int width = 0;
    int height = 0;
    std::string pixels;  // RGB, from the top

    /// Whether a whole row is black: the letterbox's bars.
    bool rowIsBlack(int y) const {
        const std::string_view row(pixels.data() + static_cast<std::size_t>(y * width * 3),
                                   static_cast<std::size_t>(width * 3));
        return row.find_first_not_of('\0') == std::string_view::npos;
    }
};

Picture readPicture(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    picture.pixels = bytes.substr(static_cast<std::size_t>(in.tellg()));
    return picture;
}

TEST(PlayedCinematic, TheFirstMissionOpensWithItsCinematicWhichAKeySkips) {
    TempFolder files;
    files.write("run/play.txt", "3 screenshot playing.ppm\n"
                                "4 key ESCKEY\n"
                                "7 screenshot skipped.ppm\n"
                                "7.1 quit\n");
    ASSERT_EQ(runProgram(files, "-startingLevel m01_picket -playInput play.txt -fixedFrame 30"), 0)
        << files.read("run/errors.txt");

    const Picture playing = readPicture(files.read("run/playing.ppm"));
    const Picture skipped = readPicture(files.read("run/skipped.ppm"));
    ASSERT_EQ(playing.width, 640);
    ASSERT_EQ(skipped.width, 640);
    EXPECT_TRUE(playing.rowIsBlack(1) && playing.rowIsBlack(playing.height - 2)) << "the letterbox is down";
    EXPECT_FALSE(skipped.rowIsBlack(1) && skipped.rowIsBlack(skipped.height - 2)) << "the letterbox is gone";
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
