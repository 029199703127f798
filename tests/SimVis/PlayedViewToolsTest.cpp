// The view's developer tools in the real program: started from its command line and its console, as a person would.
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The program keeps its profiles and screenshots beside its working folder, so each test's runs work one folder down.
int runGame(const TempFolder& files, const std::string& play, const std::string& options,
            const std::string& console = {}, const std::string& size = "-w 320 -h 240") {
    files.write("run/play.txt", play);
    files.write("run/console.txt", console);
    return ProgramRun::game(files / "run")
        .arguments("-windowed " + size + " -noWarnings")
        .played("play.txt")
        .arguments(options)
        .input("console.txt")
        .run()
        .exitCode;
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
    ASSERT_EQ(runGame(files, play, "-load duel -movieRecord clip -movieFPS 30"), 0) << files.read("run/errors.txt");
    const std::vector<int> first = frameNumbers(files, "clip");
    ASSERT_GE(first.size(), 30u) << "a frame for each frame of the played second at least";
    EXPECT_TRUE(isCountingFrom(first, 0));
    const std::string firstFrame = files.read("ScreenShots/clip/frame00000.jpg");
    EXPECT_EQ(firstFrame.substr(0, 2), "\xFF\xD8") << "a JPEG picture";

    ASSERT_EQ(runGame(files, play, "-load duel -movieRecord clip"), 0) << files.read("run/errors.txt");
    const std::vector<int> both = frameNumbers(files, "clip");
    EXPECT_GE(both.size(), first.size() * 3 / 2);
    EXPECT_TRUE(isCountingFrom(both, 0)) << "numbered on from the frames already there";
    EXPECT_EQ(files.read("ScreenShots/clip/frame00000.jpg"), firstFrame) << "the first recording stays as it was";
}

TEST(PlayedViewTools, AScriptsMovieNameCannotLeaveTheScreenshotsFolder) {
    TempFolder files;
    const std::string play = "0.5 key TILDEKEY\n"
                             "2.0 quit\n";
    ASSERT_EQ(runGame(files, play, "-load duel",
                      "movieRecorderStart('../outside', 30)\n"
                      "movieRecorderStart('" +
                          (files / "absolute") + "', 30)\n"),
              0)
        << files.read("run/errors.txt");
    EXPECT_FALSE(fs::exists(files / "outside"));
    EXPECT_FALSE(fs::exists(files / "absolute"));
    EXPECT_THAT(files.read("run/output.txt"), testing::HasSubstr("The movie name \"../outside\" is not a plain name"));
}

/// A level of a mod with a volume of each shape and a path of the computer players through three points.
constexpr std::string_view kToolBench = R"(dofilepath("data:scripts/levelbasics.lua")
levelDesc = "Tool bench"
maxPlayers = 2
player = makePlayers(maxPlayers, 3000)
function DetermChunk()
    setWorldBoundsInner({0, 0, 0}, {25000, 15000, 25000})
    addHomes(maxPlayers, 12000)
    addSphere("ball", {0, 0, 0}, 1500)
    addAxisAlignBox("cube", {3000, 0, 0}, 1000)
    addPoint("p1", {-3000, 0, -2000}, {0, 0, 0})
    addPoint("p2", {-3000, 1500, 2000}, {0, 0, 0})
    addPoint("p3", {3000, -1000, 3000}, {0, 0, 0})
    addPath("patrol", "p1", "p2", "p3")
end
function NonDetermChunk()
    loadBackground("duel")
end
)";

/// The pixels of the rows from `top` to `bottom` and the columns left of `right` (shares of the height and width)
/// that the test holds.
int count(const Screenshot& picture, double top, double bottom, double right, bool (*test)(int, int, int)) {
    return picture.count(0, int(top * picture.height), int(right * picture.width), int(bottom * picture.height), test);
}

bool isHeadingGreen(int r, int g, int b) {
    return g > 200 && r < 90 && b < 90;
}
bool isPathYellow(int r, int g, int b) {
    return r > 200 && g > 200 && b < 90;
}
bool isVolumeBlue(int r, int g, int b) {
    return b > 180 && r < 70 && g < 90;
}

TEST(PlayedViewTools, EachOverlaysKeyShowsItOverTheGameAndTakesItAwayAgain) {
    TempFolder files;
    files.write("mod/Keeper.txt", "");
    files.write("mod/leveldata/multiplayer/deathmatch/toolbench.level", kToolBench);
    const std::string play = "0.5 screenshot before.ppm\n"
                             "0.6 key CTRL+SHIFT+IKEY\n"
                             "0.8 key CTRL+SHIFT+VKEY\n"
                             "1.0 key CTRL+SHIFT+PKEY\n"
                             "1.5 screenshot on.ppm\n"
                             "1.6 key CTRL+SHIFT+IKEY\n"
                             "1.8 key CTRL+SHIFT+VKEY\n"
                             "2.0 key CTRL+SHIFT+PKEY\n"
                             "2.5 screenshot off.ppm\n"
                             "2.6 quit\n";
    ASSERT_EQ(runGame(files, play, std::string("-moddatapath '") + (files / "mod") + "' -load toolbench", "",
                      "-w 800 -h 600"),
              0)
        << files.read("run/errors.txt");
    const Screenshot before(files.read("run/before.ppm"));
    const Screenshot on(files.read("run/on.ppm"));
    const Screenshot off(files.read("run/off.ppm"));
    ASSERT_EQ(on.width, 800);

    // The headings of the info screens down the top left, over the game.
    EXPECT_GT(count(on, 0.0, 0.45, 0.2, isHeadingGreen), 300);
    // The path and the volumes about the middle of the view.
    EXPECT_GT(count(on, 0.35, 0.65, 1.0, isPathYellow), 40);
    EXPECT_GT(count(on, 0.35, 0.65, 1.0, isVolumeBlue), 300);
    for (const Screenshot* plain : {&before, &off}) {
        EXPECT_LT(count(*plain, 0.0, 0.45, 0.2, isHeadingGreen), 20);
        EXPECT_LT(count(*plain, 0.35, 0.65, 1.0, isPathYellow), 20);
        EXPECT_LT(count(*plain, 0.35, 0.65, 1.0, isVolumeBlue), 50);
    }
}

/// Pixels of text (white lines, green headings) in a band of rows across the left of the window.
int textPixelsInRows(const Screenshot& shot, int top, int bottom) {
    return shot.count(0, top, shot.width / 2, bottom,
                      [](int r, int g, int b) { return (r > 180 && g > 180 && b > 180) || isHeadingGreen(r, g, b); });
}

// The first line of the info screens, and of the unit caps on their own, stands whole below the window's top edge.
TEST(PlayedViewTools, TheFirstLineOfTheInfoScreensAndOfTheUnitCapsIsNotCutAtTheTop) {
    TempFolder files;
    const std::string play = "1.0 key CTRL+SHIFT+IKEY\n"
                             "1.5 screenshot info.ppm\n"
                             "1.6 key CTRL+SHIFT+IKEY\n"
                             "1.8 key CTRL+SHIFT+UKEY\n"
                             "2.3 screenshot caps.ppm\n"
                             "2.4 quit\n";
    ASSERT_EQ(runGame(files, play, "-load duel", "", "-w 1280 -h 720"), 0) << files.read("run/errors.txt");
    for (const char* name : {"info.ppm", "caps.ppm"}) {
        const Screenshot shot(files.read(std::string("run/") + name));
        ASSERT_EQ(shot.width, 1280) << name;
        EXPECT_EQ(textPixelsInRows(shot, 0, 2), 0) << name << ": no letter reaches the top edge";
        EXPECT_GT(textPixelsInRows(shot, 2, 12), 50) << name << ": the first line is drawn";
    }
}

}  // namespace
