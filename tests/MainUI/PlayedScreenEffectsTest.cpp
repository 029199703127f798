#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>

namespace {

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

    /// The mean of red, green and blue over a band of rows, from 0 to 255.
    double brightness(int firstRow, int rows) const {
        double sum = 0.0;
        for (int y = firstRow; y < firstRow + rows; ++y)
            for (int x = 0; x < width * 3; ++x)
                sum += static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width * 3 + x)]);
        return sum / (static_cast<double>(rows) * width * 3);
    }
};

// The program keeps its profiles beside its working folder: each test's runs work one folder down, so that programs
// run at the same time never share a profile.
int runGame(const TempFolder& files, const std::string& play, const std::string& console) {
    files.write("run/play.txt", play);
    files.write("run/console.txt", console);
    const std::string command = "cd '" + (files / "run") + "' && SDL_VIDEODRIVER=offscreen '" +
                                (programFolder() / "Velkaris2").string() +
                                "' -windowed -w 1280 -h 720 -noWarnings -datapath '" + builtDataFolder().string() +
                                "' -load duel -playInput play.txt -fixedFrame 30 <console.txt 2>errors.txt >output.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The console opens with its key and runs what waits on the program's input, as a person would type it.
TEST(PlayedScreenEffects, AScriptsFadeDarkensTheGameAndItsLetterboxLaysBlackBarsAtTheTopAndTheBottom) {
    TempFolder files;
    const std::string play = "0.5 key TILDEKEY\n"
                             "2.5 screenshot shot.ppm\n"
                             "2.6 quit\n";
    ASSERT_EQ(runGame(files, play, ""), 0) << files.read("run/errors.txt");
    const Picture plain(files.read("run/shot.ppm"));
    ASSERT_EQ(runGame(files, play, "Camera_SetLetterboxState(1, 0.5)\nUniverse_Fade(0.6, 1)\n"), 0)
        << files.read("run/errors.txt");
    const Picture covered(files.read("run/shot.ppm"));
    ASSERT_GT(plain.height, 100);
    ASSERT_EQ(covered.height, plain.height);

    const int bar = covered.height / 100;  // the thinnest bar of a 16:9 window is about 2 % of its height
    EXPECT_LT(covered.brightness(0, bar), 0.5) << "the top bar is black";
    EXPECT_LT(covered.brightness(covered.height - bar, bar), 0.5) << "so is the bottom bar";
    const int middle = covered.height / 2 - 20;
    EXPECT_LT(covered.brightness(middle, 40), plain.brightness(middle, 40) * 0.6) << "a fade of 0.6 darkens the view";
    EXPECT_GT(plain.brightness(0, bar), covered.brightness(0, bar));
}

TEST(PlayedScreenEffects, KeysThatAScriptBindsPauseTheGameAndWriteTheCamerasPlace) {
    TempFolder files;
    const std::string play = "0.5 key TILDEKEY\n"
                             "1.0 key F6KEY\n"
                             "1.5 screenshot first.ppm\n"
                             "2.5 screenshot second.ppm\n"
                             "2.6 key F6KEY\n"
                             "3.4 screenshot moving.ppm\n"
                             "3.5 key F5KEY\n"
                             "3.6 quit\n";
    ASSERT_EQ(runGame(files, play, "bind1('F6KEY', ePause)\nbind1('F5KEY', eCameraDump)\n"), 0)
        << files.read("run/errors.txt");
    EXPECT_EQ(files.read("run/first.ppm"), files.read("run/second.ppm")) << "nothing moves while the game is paused";
    EXPECT_NE(files.read("run/second.ppm"), files.read("run/moving.ppm")) << "the same key goes on";
    EXPECT_THAT(files.read("run/output.txt"), testing::HasSubstr("Camera info: pos    = ("));
    EXPECT_THAT(files.read("run/output.txt"), testing::HasSubstr("             target = ("));
}

}  // namespace
