#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>

namespace {

using testing::HasSubstr;

/// A picture read from the binary PPM that a played screenshot writes.
struct Picture {
    int width = 0;
    int height = 0;
    std::string pixels;

    explicit Picture(const std::string& file) {
        std::size_t at = 0;
        const auto word = [&] {
            while (at < file.size() && std::isspace(static_cast<unsigned char>(file[at])))
                ++at;
            const std::size_t start = at;
            while (at < file.size() && !std::isspace(static_cast<unsigned char>(file[at])))
                ++at;
            return file.substr(start, at - start);
        };
        if (word() != "P6")
            return;
        width = std::stoi(word());
        height = std::stoi(word());
        word();
        pixels = file.substr(at + 1);
    }

    /// How many pixels of the upper left quarter are close to the colour.
    int countNear(int red, int green, int blue, int tolerance = 40) const {
        int count = 0;
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) {
                const auto channel = [&](int c) {
                    return static_cast<unsigned char>(pixels[static_cast<std::size_t>((y * width + x) * 3 + c)]);
                };
                if (std::abs(channel(0) - red) < tolerance && std::abs(channel(1) - green) < tolerance &&
                    std::abs(channel(2) - blue) < tolerance)
                    ++count;
            }
        return count;
    }
};

// Each run works one folder down, so that the profile and the log folder beside it are the test's own.
int runGame(const TempFolder& files, const std::string& play) {
    files.write("run/play.txt", play);
    const std::string command = "cd '" + (files / "run") + "' && SDL_VIDEODRIVER=offscreen '" +
                                (programFolder() / "Velkaris2").string() +
                                "' -windowed -w 1280 -h 720 -noWarnings -datapath '" + builtDataFolder().string() +
                                "' -load outpost -playInput play.txt -fixedFrame 30 2>errors.txt >output.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    ASSERT_EQ(runGame(files, play), 0) << files.read("run/errors.txt");
    const Picture profiler(files.read("run/profiler.ppm"));
    const Picture watcher(files.read("run/watcher.ppm"));
    const Picture plain(files.read("run/plain.ppm"));
    ASSERT_EQ(plain.width, 1280);

    constexpr int kProfilerText[] = {0, 255, 0};
    constexpr int kListBox[] = {0x23, 0x7F, 0x00};
    constexpr int kItem[] = {28, 47, 69};
    EXPECT_GT(profiler.countNear(kProfilerText[0], kProfilerText[1], kProfilerText[2]), 100);
    EXPECT_LT(plain.countNear(kProfilerText[0], kProfilerText[1], kProfilerText[2]), 20) << "and off again";
    EXPECT_GT(watcher.countNear(kItem[0], kItem[1], kItem[2], 6), 25000);
    EXPECT_LT(watcher.countNear(kListBox[0], kListBox[1], kListBox[2]), 1000) << "the items span their box";
    EXPECT_LT(plain.countNear(kItem[0], kItem[1], kItem[2], 6), 5000) << "and off again";

    EXPECT_TRUE(files.exists("LogFiles/write.txt")) << "the probe of write access goes with the logs";
    EXPECT_FALSE(files.exists("write.txt") || files.exists("run/write.txt"));

    const std::string changes = files.read("LogFiles/statechanges.txt");
    EXPECT_TRUE(changes.starts_with("Total Changes\n")) << changes.substr(0, 200);
    EXPECT_THAT(changes, HasSubstr("setCap, "));
    EXPECT_THAT(changes, HasSubstr("Render Call numtris = "));
}
