// The view's developer tools in the real program: started from its command line and its console, as a person would.
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The program keeps its profiles and screenshots beside its working folder, so each test's runs work one folder down.
int runGame(const TempFolder& files, const std::string& play, const std::string& options,
            const std::string& console = {}) {
    files.write("run/play.txt", play);
    files.write("run/console.txt", console);
    const std::string command =
        "cd '" + (files / "run") + "' && SDL_VIDEODRIVER=offscreen '" + (programFolder() / "Velkaris2").string() +
        "' -windowed -w 320 -h 240 -noWarnings -datapath '" + builtDataFolder().string() +
        "' -load duel -playInput play.txt -fixedFrame 30 " + options + " <console.txt 2>errors.txt >output.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The numbers of the frames of a movie, in order.
std::vector<int> frameNumbers(const TempFolder& files, const std::string& movie) {
    std::vector<int> numbers;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(files / ("ScreenShots/" + movie), missing)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("frame") && name.ends_with(".jpg"))
            numbers.push_back(std::stoi(name.substr(5)));
    }
    std::ranges::sort(numbers);
    return numbers;
}

bool isCountingFrom(const std::vector<int>& numbers, int first) {
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] != first + static_cast<int>(i))
            return false;
    return true;
}

TEST(PlayedViewTools, TheMovieOptionRecordsEveryFrameAndASecondRecordingGoesOnAfterTheFirst) {
    TempFolder files;
    const std::string play = "1.0 quit\n";
    ASSERT_EQ(runGame(files, play, "-movieRecord clip -movieFPS 30"), 0) << files.read("run/errors.txt");
    const std::vector<int> first = frameNumbers(files, "clip");
    ASSERT_GE(first.size(), 30u) << "a frame for each frame of the played second at least";
    EXPECT_TRUE(isCountingFrom(first, 0));
    const std::string firstFrame = files.read("ScreenShots/clip/frame00000.jpg");
    EXPECT_EQ(firstFrame.substr(0, 2), "\xFF\xD8") << "a JPEG picture";

    ASSERT_EQ(runGame(files, play, "-movieRecord clip"), 0) << files.read("run/errors.txt");
    const std::vector<int> both = frameNumbers(files, "clip");
    EXPECT_GE(both.size(), first.size() * 3 / 2);
    EXPECT_TRUE(isCountingFrom(both, 0)) << "numbered on from the frames already there";
    EXPECT_EQ(files.read("ScreenShots/clip/frame00000.jpg"), firstFrame) << "the first recording stays as it was";
}

TEST(PlayedViewTools, AScriptsMovieNameCannotLeaveTheScreenshotsFolder) {
    TempFolder files;
    const std::string play = "0.5 key TILDEKEY\n"
                             "2.0 quit\n";
    ASSERT_EQ(runGame(files, play, "",
                      "movieRecorderStart('../outside', 30)\n"
                      "movieRecorderStart('" +
                          (files / "absolute") + "', 30)\n"),
              0)
        << files.read("run/errors.txt");
    EXPECT_FALSE(fs::exists(files / "outside"));
    EXPECT_FALSE(fs::exists(files / "absolute"));
    EXPECT_THAT(files.read("run/output.txt"), testing::HasSubstr("The movie name \"../outside\" is not a plain name"));
}

}  // namespace
