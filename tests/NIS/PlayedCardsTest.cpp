// A cinematic of a mod, played from the console of the real program: the title card that its script shows, and the
// debug view of its curves over it.
#include "CinematicFixture.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

/// The fly-by with a curve on the frigate's height and a twist along the route, so that the debug view has something
/// to plot.
std::string cinematicFile() {
    Assets::CinematicData data = flyBy(6.0f);
    data.anims.push_back({"rise", {{0, 0, 1, 100, 1, 100}, {6, 600, 1, 100, 1, 100}}});
    data.anims.push_back({"progress", {{0, 0, 1, 0.16f, 1, 0.16f}, {6, 1, 1, 0.16f, 1, 0.16f}}});
    data.anims.push_back({"roll", {{0, 0, 1, 0, 1, 0}, {3, 0.5f, 1, 0, 1, 0}, {6, 0, 1, 0, 1, 0}}});
    data.paths[0].uValue = "progress";
    data.paths[0].frontTwist = "roll";
    data.followers[0].curves[1] = "rise";
    // A second camera above the route, which the first one sees.
    data.followers.push_back({.name = "Above", .leader = "Lead", .type = "camera", .translation = {0, 600, 0}});
    data.cameras.push_back({.name = "Overhead", .eye = "Above", .lens = 10, .aperture = 8});
    const std::vector<std::uint8_t> bytes = Assets::writeCinematic(data);
    return {bytes.begin(), bytes.end()};
}

constexpr const char* kScript = "at 0\n"
                                "wideScreenIn(0)\n"
                                "displayCard(\"badges/compass.tga\", 0.35, 0.35, 0.65, 0.65, 0, 1, 0.5)\n"
                                "at 5\n"
                                "wideScreenOut(0.2)\n";

/// Of the box given in shares of the width and of the height from the top.
int countIn(const Screenshot& picture, double left, double top, double right, double bottom,
            bool (*test)(int, int, int)) {
    return picture.count(int(left * picture.width), int(top * picture.height), int(right * picture.width),
                         int(bottom * picture.height), test);
}

bool isWhite(int r, int g, int b) {
    return r > 235 && g > 235 && b > 235;
}
bool isLit(int r, int g, int b) {
    return r + g + b > 120;
}
bool isGreen(int r, int g, int b) {
    return g > 200 && r < 60 && b < 60;
}
bool isDarkRed(int r, int g, int b) {
    return r > 90 && r < 170 && g < 30 && b < 30;
}

/// The mod of the cinematic with its title card, and its script.
void writeMod(const TempFolder& files) {
    files.write("mod/Keeper.txt", "");
    files.write("mod/nis/title.nis", cinematicFile());
    files.write("mod/nis/title.script", kScript);
}

/// Runs duel with the mod, starts the cinematic from the console and takes a picture while it plays and one after.
void playCinematic(const TempFolder& files, const std::string& console) {
    files.write("run/play.txt", "0.5 key TILDEKEY\n"
                                "3.0 screenshot playing.ppm\n"
                                "8.0 screenshot after.ppm\n"
                                "8.1 quit\n");
    files.write("run/console.txt", "NISLoad(\"nis/title\")\nNISPlay(\"nis/title\")\n" + console);
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -w 800 -h 600 -noWarnings -load duel")
                                     .argument("-moddatapath")
                                     .argument(files / "mod")
                                     .played("play.txt")
                                     .input("console.txt")
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
}

TEST(PlayedCards, ACinematicsTitleCardShowsOverItAndItsDebugViewPlotsItsCurvesOverTheLetterbox) {
    TempFolder files;
    writeMod(files);

    playCinematic(files, "");
    const Screenshot plain(files.read("run/playing.ppm"));
    const Screenshot after(files.read("run/after.ppm"));
    ASSERT_EQ(plain.width, 800);
    const auto cardWhite = [](const Screenshot& picture) { return countIn(picture, 0.35, 0.35, 0.65, 0.65, isWhite); };
    EXPECT_GT(cardWhite(plain), 4000) << "the compass, faded in and held";
    EXPECT_LT(cardWhite(after), 200) << "the card goes with the cinematic";
    // The lower letterbox bar, under the plots of the followers and of the path.
    const auto barLit = [](const Screenshot& picture) { return countIn(picture, 0.0, 0.9, 0.75, 1.0, isLit); };
    EXPECT_LT(barLit(plain), 20);

    playCinematic(files, "showNISDebug(1)\n"
                         "for view = 0, 4 do getglobal(\"NISDebug::enable2D\")(view, 1) end\n");
    const Screenshot debug(files.read("run/playing.ppm"));
    EXPECT_GT(barLit(debug), 100) << "the frigate's curves and the route's are plotted";
    EXPECT_GT(cardWhite(debug), 4000);
}

TEST(PlayedCards, TheDebugViewShowsTheClockTheLeadersAxesAndTheOtherCameras) {
    TempFolder files;
    writeMod(files);

    playCinematic(files, "");
    const Screenshot plain(files.read("run/playing.ppm"));
    playCinematic(files, "showNISDebug(1)\n");
    const Screenshot debug(files.read("run/playing.ppm"));
    ASSERT_EQ(debug.width, 800);

    // The clock in the corner of the lower bar; the leader's axes through the middle; the overhead camera's cone.
    const auto clock = [](const Screenshot& picture) { return countIn(picture, 0.0, 0.95, 0.2, 1.0, isLit); };
    const auto axes = [](const Screenshot& picture) { return countIn(picture, 0.2, 0.15, 0.8, 0.85, isGreen); };
    const auto cone = [](const Screenshot& picture) { return countIn(picture, 0.0, 0.1, 1.0, 0.9, isDarkRed); };
    EXPECT_LT(clock(plain), 5);
    EXPECT_GT(clock(debug), 40);
    EXPECT_LT(axes(plain), 5);
    EXPECT_GT(axes(debug), 40);
    EXPECT_LT(axes(debug), 5000) << "the cone of the camera that the view looks through stays hidden";
    EXPECT_LT(cone(plain), 5);
    EXPECT_GT(cone(debug), 20);

    // The developer's key for the view turns off what the script turned on.
    playCinematic(files, "showNISDebug(1)\nNISDebug_ShowInfo()\n");
    const Screenshot toggled(files.read("run/playing.ppm"));
    EXPECT_LT(clock(toggled), 5);
    EXPECT_LT(axes(toggled), 5);
}

}  // namespace
