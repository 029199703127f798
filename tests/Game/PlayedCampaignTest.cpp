// The first campaign mission played into the real program as a person plays it, from the first start to the second
// mission: menus, the opening movie and the mission's cinematic watched through, the fleet's orders from the keyboard
// and the mouse, the raid beaten, the win heard and seen among the objectives, and the next mission under way.
#include "Support/BuildPaths.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace {

using testing::HasSubstr;

/// Whether the top and bottom rows are black: the letterbox's bars.
bool letterboxed(const Screenshot& shot) {
    const auto black = [](int r, int g, int b) { return r == 0 && g == 0 && b == 0; };
    return shot.count(0, 1, shot.width, 2, black) == shot.width &&
           shot.count(0, shot.height - 2, shot.width, shot.height - 1, black) == shot.width;
}

}  // namespace

TEST(PlayedCampaign, TheFirstMissionIsWonAsAPersonPlaysItAndTheSecondStarts) {
    TempFolder files;
    std::ifstream played(sourceFolder() / "tests/Game/Played/first-mission.txt");
    files.write("run/play.txt", std::string(std::istreambuf_iterator<char>(played), {}));
    const ProgramResult result =
        ProgramRun::game(files / "run").arguments("-windowed -w 800 -h 600 -noWarnings").played("play.txt", 10).run();
    ASSERT_TRUE(result.succeeded()) << result;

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
    const Screenshot cinematic = result.screenshot("cinematic.ppm");
    const Screenshot mission = result.screenshot("mission.ppm");
    ASSERT_EQ(cinematic.width, 800);
    ASSERT_EQ(mission.width, 800);
    EXPECT_TRUE(letterboxed(cinematic));
    EXPECT_FALSE(letterboxed(mission));

    // The objectives screen opened over the won game, and the second mission was drawn after its loading.
    EXPECT_NE(result.screenshot("objectives.ppm").pixels, result.screenshot("won.ppm").pixels);
    const Screenshot next = result.screenshot("next-mission.ppm");
    ASSERT_EQ(next.width, 800);
    EXPECT_NE(next.pixels, result.screenshot("next-loading.ppm").pixels);
    EXPECT_FALSE(letterboxed(next));
}
