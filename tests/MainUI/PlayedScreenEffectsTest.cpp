#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace {

/// The mean of red, green and blue over a band of rows, from 0 to 255.
double brightness(const Screenshot& shot, int firstRow, int rows) {
    double sum = 0.0;
    for (int y = firstRow; y < firstRow + rows; ++y)
        for (int x = 0; x < shot.width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += shot.channel(x, y, c);
    return sum / (static_cast<double>(rows) * shot.width * 3);
}

// The program keeps its profiles beside its working folder: each test's runs work one folder down, so that programs
// run at the same time never share a profile.
ProgramResult runGame(const TempFolder& files, const std::string& play, const std::string& console) {
    files.write("run/play.txt", play);
    files.write("run/console.txt", console);
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 1280 -h 720 -noWarnings -load duel")
        .played("play.txt")
        .input("console.txt")
        .run();
}

}  // namespace

// The console opens with its key and runs what waits on the program's input, as a person would type it.
TEST(PlayedScreenEffects, AScriptsFadeDarkensTheGameAndItsLetterboxLaysBlackBarsAtTheTopAndTheBottom) {
    TempFolder files;
    const std::string play = "0.5 key TILDEKEY\n"
                             "2.5 screenshot shot.ppm\n"
                             "2.6 quit\n";
    const ProgramResult first = runGame(files, play, "");
    ASSERT_TRUE(first.succeeded()) << first;
    const Screenshot plain = first.screenshot("shot.ppm");
    const ProgramResult second = runGame(files, play, "Camera_SetLetterboxState(1, 0.5)\nUniverse_Fade(0.6, 1)\n");
    ASSERT_TRUE(second.succeeded()) << second;
    const Screenshot covered = second.screenshot("shot.ppm");
    ASSERT_GT(plain.height, 100);
    ASSERT_EQ(covered.height, plain.height);

    const int bar = covered.height / 100;  // the thinnest bar of a 16:9 window is about 2 % of its height
    EXPECT_LT(brightness(covered, 0, bar), 0.5) << "the top bar is black";
    EXPECT_LT(brightness(covered, covered.height - bar, bar), 0.5) << "so is the bottom bar";
    const int middle = covered.height / 2 - 20;
    EXPECT_LT(brightness(covered, middle, 40), brightness(plain, middle, 40) * 0.6) << "a fade of 0.6 darkens the view";
    EXPECT_GT(brightness(plain, 0, bar), brightness(covered, 0, bar));
}

// The sensors view brings the letterbox in, and the task bar goes with it: in a 4:3 window the bottom band covers the
// bar, which goes black with it; in a window of 16:9 or wider the band is thinner than the bar (or there is none), and
// the bar goes out of sight instead of leaving a black block above the band. Back in the main view, the bar is there.
TEST(PlayedScreenEffects, TheTaskBarGoesWithTheSensorsViewsLetterboxAtEverySizeAndComesBackAfter) {
    const struct {
        int width;
        int height;
        bool bandCoversTheBar;
    } sizes[] = {{800, 600, true}, {1920, 1080, false}, {2560, 1080, false}};
    for (const auto& [width, height, bandCoversTheBar] : sizes) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        TempFolder files;
        files.write("run/play.txt", "1 key SPACEKEY\n"
                                    "4 screenshot map.ppm\n"
                                    "4.5 key SPACEKEY\n"
                                    "8 screenshot back.ppm\n"
                                    "8.1 quit\n");
        const ProgramResult result = ProgramRun::game(files / "run")
                                         .arguments("-windowed -noWarnings -load outpost")
                                         .arguments("-w " + std::to_string(width) + " -h " + std::to_string(height))
                                         .played("play.txt")
                                         .run();
        ASSERT_TRUE(result.succeeded()) << size << ": " << result;
        const Screenshot map = result.screenshot("map.ppm");
        const Screenshot back = result.screenshot("back.ppm");
        ASSERT_EQ(map.width, width) << size;
        // The bar's rows in the middle half of the canvas; where the bottom band (of the letterbox's 1.85) is thinner
        // than the bar, those above it.
        const int canvasWidth = std::min(width, height * 4 / 3);
        const int canvasHeight = canvasWidth * 3 / 4;
        const int left = (width - canvasWidth) / 2 + canvasWidth / 4;
        const int right = left + canvasWidth / 2;
        const int barBottom = height - (height - canvasHeight) / 2;
        const int barTop = barBottom - 34 * canvasHeight / 600;
        const int band = std::max(0, static_cast<int>((height - width / 1.85) / 2));
        const int bottom = (bandCoversTheBar ? barBottom : height - band) - 2;
        ASSERT_GT(bottom - barTop, 6) << size;
        const int area = (right - left) * (bottom - barTop - 2);
        const auto black = [](int r, int g, int b) { return r + g + b == 0; };
        const auto trim = [](int r, int g, int b) { return r > 120 && b < r - 40; };  // the bar's brass and amber
        const int blackOnTheMap = map.count(left, barTop + 2, right, bottom, black);
        if (bandCoversTheBar)
            EXPECT_GT(blackOnTheMap, area * 9 / 10) << size << ": the bar is black with the band";
        else
            EXPECT_LT(blackOnTheMap, area / 2) << size << ": a black block stands above the band";
        EXPECT_LT(map.count(left, barTop, right, barBottom, trim), 20) << size << ": the bar is out of sight";
        EXPECT_GT(back.count(left, barTop, right, barBottom, trim), 200) << size << ": the bar is back";
    }
}

// A 4:3 window widened to 16:9 while the sensors view is up: the band under the picture thins below the bar, and the
// bar, black with it until then, goes out of sight instead of standing as a black block above the band.
TEST(PlayedScreenEffects, AWindowWidenedUnderTheSensorsViewsLetterboxLeavesNoBlackBlockAboveTheBand) {
    TempFolder files;
    files.write("run/play.txt", "1 key SPACEKEY\n"
                                "3.5 resize 1920 1080\n"
                                "4.5 screenshot map.ppm\n"
                                "4.6 quit\n");
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -noWarnings -load outpost -w 800 -h 600")
                                     .played("play.txt")
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot map = result.screenshot("map.ppm");
    ASSERT_EQ(map.width, 1920);
    // The middle half of the 1440 by 1080 canvas, from the bar's top (34 of its 600 rows) down to the band of 21 rows.
    const auto black = [](int r, int g, int b) { return r + g + b == 0; };
    EXPECT_LT(map.count(600, 1021, 1320, 1057, black), 720 * 36 / 2);
}

// The sensors view's Resources filter, clicked off, takes the counts of the asteroid fields off the view, and clicked
// on again brings them back: the counts are the brightest writing of the view, white over its dark sky.
TEST(PlayedScreenEffects, TheSensorsViewsResourcesFilterHidesTheCountsOfTheFieldsAndShowsThemAgain) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 2\n"
                                "2 key SPACEKEY\n"
                                "5 screenshot counted.ppm\n"
                                "5.5 click btnResources\n"
                                "6 screenshot filtered.ppm\n"
                                "6.5 click btnResources\n"
                                "7 screenshot again.ppm\n"
                                "7.1 quit\n");
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -noWarnings -load outpost -w 800 -h 600")
                                     .played("play.txt")
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    const int counted = result.screenshot("counted.ppm").count(white);
    const int filtered = result.screenshot("filtered.ppm").count(white);
    const int again = result.screenshot("again.ppm").count(white);
    EXPECT_LT(filtered, counted - 100) << "the counts are gone";
    EXPECT_GT(again, filtered + 100) << "and back";
}

// The sensors view's Friendly filter, clicked off, takes the icons of the player's own ships off the map and leaves the
// enemy's; the Enemy filter does the same the other way round, and clicked on again it brings them back. The two fleets
// of the level face each other in the middle of the map, before the first shots make a battle of them.
TEST(PlayedScreenEffects, TheSensorsViewsFriendlyAndEnemyFiltersHideTheIconsOfTheirSide) {
    TempFolder files;
    files.write("run/play.txt", "0.3 hover 400 590\n"
                                "0.5 key SPACEKEY\n"
                                "1.5 wheel 8\n"
                                "2.4 screenshot all.ppm\n"
                                "2.5 click btnFriendly\n"
                                "2.6 hover 400 590\n"
                                "2.9 screenshot nofriendly.ppm\n"
                                "3 click btnFriendly\n"
                                "3.1 click btnEnemy\n"
                                "3.2 hover 400 590\n"
                                "3.5 screenshot noenemy.ppm\n"
                                "3.6 click btnEnemy\n"
                                "3.7 hover 400 590\n"
                                "4 screenshot again.ppm\n"
                                "4.1 quit\n");
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -noWarnings -load battle200 -w 1280 -h 720")
                                     .played("play.txt")
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    // The icons are the brightest green and red of the map: the blobs and the grid are drawn faint.
    const auto green = [](int r, int g, int b) { return g > 230 && r < 120 && b < 150; };
    const auto red = [](int r, int g, int b) { return r > 230 && g > 50 && g < 110 && b < 100; };
    const Screenshot all = result.screenshot("all.ppm");
    const Screenshot noFriendly = result.screenshot("nofriendly.ppm");
    const Screenshot noEnemy = result.screenshot("noenemy.ppm");
    const Screenshot again = result.screenshot("again.ppm");
    ASSERT_GT(all.count(green), 500);
    ASSERT_GT(all.count(red), 500);
    EXPECT_LT(noFriendly.count(green), 20) << "the own ships' icons are gone";
    EXPECT_GT(noFriendly.count(red), all.count(red) / 2) << "the enemy's stay";
    EXPECT_LT(noEnemy.count(red), 20) << "the enemy's icons are gone";
    EXPECT_GT(noEnemy.count(green), all.count(green) / 2) << "the own ships' stay";
    EXPECT_GT(again.count(red), all.count(red) / 2) << "and the enemy's are back";
}

// Zoomed out on the map of Outpost, the two asteroid fields by the mothership crowd together: their counts stand one
// above the other, two bands of white writing with dark rows between, where they would otherwise run into one.
TEST(PlayedScreenEffects, TheCountsOfCrowdedFieldsOnTheSensorsViewStandOneAboveTheOther) {
    TempFolder files;
    files.write("run/play.txt",
                "0.3 hover 400 560\n0.5 key SPACEKEY\n1.5 wheel -10\n3.5 screenshot map.ppm\n3.6 quit\n");
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -noWarnings -load outpost -w 1280 -h 720")
                                     .played("play.txt")
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot map = result.screenshot("map.ppm");
    ASSERT_EQ(map.width, 1280);
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    // The runs of rows with writing in them, over the fields' counts.
    int bands = 0;
    bool inBand = false;
    for (int y = 270; y < 340; ++y) {
        const bool written = map.count(560, y, 720, y + 1, white) > 0;
        bands += written && !inBand;
        inBand = written;
    }
    EXPECT_EQ(bands, 2);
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
    const ProgramResult result = runGame(files, play, "bind1('F6KEY', ePause)\nbind1('F5KEY', eCameraDump)\n");
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_EQ(files.read("run/first.ppm"), files.read("run/second.ppm")) << "nothing moves while the game is paused";
    EXPECT_NE(files.read("run/second.ppm"), files.read("run/moving.ppm")) << "the same key goes on";
    EXPECT_THAT(result.output, testing::HasSubstr("Camera info: pos    = ("));
    EXPECT_THAT(result.output, testing::HasSubstr("             target = ("));
}
