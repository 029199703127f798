// The first campaign mission played into the real program as a person plays it, from the first start to the second
// mission: menus, the opening movie and the mission's cinematic watched through, the fleet's orders from the keyboard
// and the mouse, the raid beaten, the win heard and seen among the objectives, and the next mission under way.
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using testing::HasSubstr;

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
    bool letterboxed() const { return rowIsBlack(1) && rowIsBlack(height - 2); }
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

}  // namespace

TEST(PlayedCampaign, TheFirstMissionIsWonAsAPersonPlaysItAndTheSecondStarts) {
    TempFolder files;
    std::ifstream played(sourceFolder() / "tests/Game/Played/first-mission.txt");
    files.write("run/play.txt", std::string(std::istreambuf_iterator<char>(played), {}));
    const std::string command = "mkdir -p '" + (files / "run") + "' && cd '" + (files / "run") +
                                "' && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" +
                                (programFolder() / "Velkaris2").string() +
                                "' -windowed -w 800 -h 600 -noWarnings -datapath '" + builtDataFolder().string() +
                                "' -playInput play.txt -fixedFrame 10 2>errors.txt >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << files.read("run/errors.txt");

    const std::string log = files.read("LogFiles/Velkaris2.log");
    const std::size_t first = log.find("Starting Level: m01_picket");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("Starting Level: m02_reprisal", first), std::string::npos) << "the second mission follows";
    EXPECT_THAT(log, testing::Not(testing::ContainsRegex("\\.lua:[0-9]+"))) << "a script error on the way";

    // The mission was won, not lost: the profile keeps it, and the fleet that goes on has its flagship.
    const std::string profile = files.read("Profiles/Profile1/playercfg.lua");
    EXPECT_THAT(profile, testing::ContainsRegex("M1 = \\{[^}]*complete = 1")) << profile;
    EXPECT_THAT(files.read("Profiles/Profile1/Campaign/longwatch/persist2.lua"), HasSubstr("name = \"Flagship\""));

    // The cinematic was still playing under its letterbox well into it, and had given the game back before the orders.
    const Picture cinematic = readPicture(files.read("run/cinematic.ppm"));
    const Picture mission = readPicture(files.read("run/mission.ppm"));
    ASSERT_EQ(cinematic.width, 800);
    ASSERT_EQ(mission.width, 800);
    EXPECT_TRUE(cinematic.letterboxed());
    EXPECT_FALSE(mission.letterboxed());

    // The objectives screen opened over the won game, and the second mission was drawn after its loading.
    EXPECT_NE(files.read("run/objectives.ppm"), files.read("run/won.ppm"));
    EXPECT_NE(files.read("run/next-mission.ppm"), files.read("run/next-loading.ppm"));
    EXPECT_FALSE(readPicture(files.read("run/next-mission.ppm")).letterboxed());
}
