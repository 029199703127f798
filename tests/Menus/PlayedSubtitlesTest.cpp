// Subtitles seen on the real program: the first mission's cinematic speaks a line in the upper right, and the
// mission's own first line follows at the bottom. Longer than their boxes, each wraps onto a second line inside its
// box instead of running out of it, whatever the size of the window; with the subtitles turned off, neither shows.
#include "Support/BuildPaths.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

struct Colour {
    int r = 0;
    int g = 0;
    int b = 0;
};

/// A band of the 800 by 600 canvas, which the window shows scaled, as its largest 4:3 part between bars.
struct CanvasBand {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// The pixels of the band in the colour, within a margin that the edges of the glyphs keep.
int inkIn(const Screenshot& picture, const CanvasBand& band, Colour colour) {
    const bool wide = picture.width * 3 >= picture.height * 4;
    const int canvasWidth = wide ? picture.height * 4 / 3 : picture.width;
    const int canvasHeight = wide ? picture.height : picture.width * 3 / 4;
    const int left = (picture.width - canvasWidth) / 2;
    const int top = (picture.height - canvasHeight) / 2;
    const auto x = [&](int canvas) { return left + canvas * canvasWidth / 800; };
    const auto y = [&](int canvas) { return top + canvas * canvasHeight / 600; };
    constexpr int kMargin = 40;
    const auto near = [](int value, int wanted) { return std::abs(value - wanted) < kMargin; };
    return picture.count(x(band.left), y(band.top), x(band.right), y(band.bottom), [&](int r, int g, int b) {
        return near(r, colour.r) && near(g, colour.g) && near(b, colour.b);
    });
}

std::string playedFile(const std::string& name) {
    std::ifstream file(sourceFolder() / "tests/Menus/Played" / name);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The cinematic's line is drawn in the analyst's light blue in the event box (440, 124, 340 by 40), the mission's in
// white in the wide speech box (150, 462, 500 by 60); a line of their faces is about 16 and 20 units high.
constexpr Colour kCinematicColour{150, 210, 255};
constexpr Colour kMissionColour{255, 255, 255};
constexpr CanvasBand kCinematicFirstLine{440, 120, 780, 138};
constexpr CanvasBand kCinematicSecondLine{440, 138, 780, 156};
constexpr CanvasBand kMissionFirstLine{150, 462, 650, 482};
constexpr CanvasBand kMissionSecondLine{150, 482, 650, 502};
constexpr int kInkOfALine = 100;

TEST(PlayedSubtitles, ALongCinematicOrMissionLineWrapsInsideItsBoxAtEverySize) {
    const std::string played = playedFile("campaign-subtitles.txt");
    ASSERT_FALSE(played.empty());
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1280, 720}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        TempFolder files;
        files.write("run/play.txt", played);
        const ProgramResult result =
            ProgramRun::game(files / "run")
                .arguments("-windowed -noWarnings -w " + std::to_string(width) + " -h " + std::to_string(height))
                .played("play.txt")
                .run();
        ASSERT_TRUE(result.succeeded()) << size << ": " << result;

        const Screenshot cinematic = result.screenshot("cinematic-speech.ppm");
        const Screenshot mission = result.screenshot("mission-subtitle.ppm");
        ASSERT_EQ(cinematic.width, width) << size;
        ASSERT_EQ(mission.width, width) << size;
        EXPECT_GT(inkIn(cinematic, kCinematicFirstLine, kCinematicColour), kInkOfALine) << size;
        EXPECT_GT(inkIn(cinematic, kCinematicSecondLine, kCinematicColour), kInkOfALine)
            << size << ": the cinematic's line goes on below, not beyond the box's edge";
        EXPECT_GT(inkIn(mission, kMissionFirstLine, kMissionColour), kInkOfALine) << size;
        EXPECT_GT(inkIn(mission, kMissionSecondLine, kMissionColour), kInkOfALine)
            << size << ": the mission's line goes on below";
    }
}

TEST(PlayedSubtitles, TurnedOffInTheOptionsNeitherTheCinematicsNorTheMissionsLinesShow) {
    const std::string played = playedFile("campaign-subtitles-off.txt");
    ASSERT_FALSE(played.empty());
    TempFolder files;
    files.write("run/play.txt", played);
    const ProgramResult result =
        ProgramRun::game(files / "run").arguments("-windowed -noWarnings -w 1280 -h 720").played("play.txt").run();
    ASSERT_TRUE(result.succeeded()) << result;
    const Screenshot cinematic = result.screenshot("cinematic-speech.ppm");
    const Screenshot mission = result.screenshot("mission-subtitle.ppm");
    ASSERT_EQ(cinematic.width, 1280);
    ASSERT_EQ(mission.width, 1280);
    for (const CanvasBand& band : {kCinematicFirstLine, kCinematicSecondLine})
        EXPECT_LT(inkIn(cinematic, band, kCinematicColour), kInkOfALine);
    for (const CanvasBand& band : {kMissionFirstLine, kMissionSecondLine})
        EXPECT_LT(inkIn(mission, band, kMissionColour), kInkOfALine);
}

}  // namespace
