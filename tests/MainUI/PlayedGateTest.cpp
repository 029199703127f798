// A hyperspace gate opened and taken by a person's clicks, played into the real program.
#include "MainUI/DuelLevel.h"
#include "Support/BuildPaths.h"
#include "Support/Game/RecordedOrders.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

using testing::ElementsAre;

// Two gate ships either side of the mothership, two frigates below them, and a rival far away.
const std::string kGatesLevel = duelLevel("Gates", 2000, R"(
    addSquadron("GateA", "Kor_GateShip", {-900, 0, -7300}, 0, {0, 0, 0}, 0, 0)
    addSquadron("GateB", "Kor_GateShip", {900, 0, -7300}, 0, {0, 0, 0}, 0, 0)
    addSquadron("FrigateA", "Kor_AssaultFrigate", {-500, -450, -7900}, 0, {0, 0, 0}, 0, 0)
    addSquadron("FrigateB", "Kor_AssaultFrigate", {500, -450, -7900}, 0, {0, 0, 0}, 0, 0))");

// The wheel's notches one a frame apart, as a hand turns it, to bring the camera close.
std::string closer(int notches) {
    std::ostringstream lines;
    for (int notch = 0; notch < notches; ++notch)
        lines << 1 + notch * 0.1 << " wheel 1\n";
    return lines.str();
}

/// How many pixels above the task bar, in a binary PPM that a played screenshot writes, are of the passage cost's
/// yellow.
int gateTextPixels(const std::string& file) {
    std::istringstream header(file);
    std::string magic;
    int width = 0, height = 0, largest = 0;
    header >> magic >> width >> height >> largest;
    if (magic != "P6" || width <= 0 || height <= 0)
        return -1;
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    const std::size_t above = std::size_t(width) * std::size_t(height) * 5 / 6;  // the task bar lies below
    int count = 0;
    for (std::size_t pixel = 0; pixel < above && start + pixel * 3 + 2 < file.size(); ++pixel) {
        const auto channel = [&](std::size_t i) { return static_cast<unsigned char>(file[start + pixel * 3 + i]); };
        if (channel(0) > 200 && channel(1) > 170 && channel(2) < 150 && channel(0) - channel(2) > 90)
            ++count;
    }
    return count;
}

int runGame(const TempFolder& files, const std::string& play) {
    files.write("run/overlay/keeper.txt", "");
    files.write("run/overlay/leveldata/multiplayer/deathmatch/gates.level", kGatesLevel);
    files.write("run/play.txt", play);
    const std::string command = "cd '" + (files / "run") + "' && SDL_VIDEODRIVER=offscreen '" +
                                (programFolder() / "Velkaris2").string() +
                                "' -windowed -w 1280 -h 720 -noWarnings -datapath '" + builtDataFolder().string() +
                                "' -moddatapath overlay -load gates -playInput play.txt -fixedFrame 30 "
                                "-recordTo game.rec 2>errors.txt >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The points are canvas units, drawn 960 by 720 between bars of 160 pixels. One gate ship is clicked and the other
// right-clicked: the two open a gate. With the frigates band-boxed, the pointer over a gate ship shows what a passage
// costs, and a right click sends them through.
TEST(PlayedGates, TwoGateShipsOpenAGateAndTheFrigatesAreSentThroughIt) {
    TempFolder files;
    const std::string play = closer(20) + "6 click 193 250\n"  // the left gate ship
                                          "6.5 hover 606 250\n"
                                          "7 screenshot form.ppm\n"
                                          "7.2 rclick 606 250\n"       // the right one: form a gate with it
                                          "10 drag 280 320 520 362\n"  // a band box round the two frigates
                                          "10.5 hover 193 250\n"
                                          "11 screenshot via.ppm\n"
                                          "11.2 rclick 193 250\n"  // through the gate
                                          "14 screenshot after.ppm\n"
                                          "14.1 quit\n";
    ASSERT_EQ(runGame(files, play), 0) << files.read("run/errors.txt");
    EXPECT_LT(gateTextPixels(files.read("run/form.ppm")), 30) << "no gate is open yet";
    EXPECT_GT(gateTextPixels(files.read("run/via.ppm")), 150) << "\"Passage: 10 RU\" under the gate ships";
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0),
                ElementsAre(OrderType::FormHyperspaceGate, OrderType::HyperspaceViaGate));
}
