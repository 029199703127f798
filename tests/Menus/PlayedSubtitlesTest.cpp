// Subtitles longer than their boxes, seen on the real program: the first mission's cinematic speaks a line in the
// upper right, and the mission's own first line follows at the bottom. Each wraps onto a second line inside its box
// instead of running out of it, whatever the size of the window.
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::string pixels;  // RGB, from the top
};

Picture readPicture(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    if (in)
        picture.pixels = bytes.substr(static_cast<std::size_t>(in.tellg()));
    return picture;
}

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
int inkIn(const Picture& picture, const CanvasBand& band, Colour colour) {
    const bool wide = picture.width * 3 >= picture.height * 4;
    const int canvasWidth = wide ? picture.height * 4 / 3 : picture.width;
    const int canvasHeight = wide ? picture.height : picture.width * 3 / 4;
    const int left = (picture.width - canvasWidth) / 2;
    const int top = (picture.height - canvasHeight) / 2;
    const auto x = [&](int canvas) { return left + canvas * canvasWidth / 800; };
    const auto y = [&](int canvas) { return top + canvas * canvasHeight / 600; };
    constexpr int kMargin = 40;
    int found = 0;
    for (int row = y(band.top); row < y(band.bottom); ++row)
        for (int column = x(band.left); column < x(band.right); ++column) {
            const std::size_t at = (static_cast<std::size_t>(row) * picture.width + column) * 3;
            if (at + 2 >= picture.pixels.size())
                return found;
            const auto near = [&](std::size_t channel, int wanted) {
                return std::abs(static_cast<unsigned char>(picture.pixels[at + channel]) - wanted) < kMargin;
            };
            found += near(0, colour.r) && near(1, colour.g) && near(2, colour.b);
        }
    return found;
}

std::string playedFile(const std::string& name) {
    std::ifstream file(sourceFolder() / "tests/Menus/Played" / name);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

int runProgram(const TempFolder& files, const std::string& played, int width, int height) {
    const std::string command =
        "mkdir -p '" + (files / "run") + "' && cd '" + (files / "run") +
        "' && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" + (programFolder() / "Velkaris2").string() +
        "' -windowed -w " + std::to_string(width) + " -h " + std::to_string(height) + " -noWarnings -datapath '" +
        builtDataFolder().string() + "' -playInput " + played + " -fixedFrame 30 2>errors.txt >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The cinematic's line is drawn in the analyst's light blue in the event box (440, 104, 340 by 40), the mission's in
// white in the wide speech box (150, 462, 500 by 60); a line of their faces is about 16 and 20 units high.
constexpr Colour kCinematicColour{150, 210, 255};
constexpr Colour kMissionColour{255, 255, 255};
constexpr CanvasBand kCinematicFirstLine{440, 100, 780, 118};
constexpr CanvasBand kCinematicSecondLine{440, 118, 780, 136};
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
        ASSERT_EQ(runProgram(files, "play.txt", width, height), 0) << size << ": " << files.read("run/errors.txt");

        const Picture cinematic = readPicture(files.read("run/cinematic-speech.ppm"));
        const Picture mission = readPicture(files.read("run/mission-subtitle.ppm"));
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

}  // namespace
