// The first campaign mission played into the real program as a person plays it, from the first start to the second
// mission: menus, the opening movie and the mission's cinematic watched through, the fleet's orders from the keyboard
// and the mouse, the raid beaten, the win heard and seen among the objectives, and the next mission under way. The
// first mission's recording, played again, gives the live game's checksums, and so does the second's, whose
// reinforcements come as the game went. Played on, the second mission is lost, and the menu over it keeps nothing.
#include "Support/BuildPaths.h"
#include "Support/Game/RecordedOrders.h"
#include "Support/ProgramRun.h"
#include "Support/Replay.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using testing::HasSubstr;

/// In the played file the raid is beaten a little after 80 s; by this time the objectives have shown it and closed
/// again, and the next mission has not loaded.
constexpr double kAfterTheWin = 88;

/// Whether the top and bottom rows are black: the letterbox's bars.
bool letterboxed(const Screenshot& shot) {
    const auto black = [](int r, int g, int b) { return r == 0 && g == 0 && b == 0; };
    return shot.count(0, 1, shot.width, 2, black) == shot.width &&
           shot.count(0, shot.height - 2, shot.width, shot.height - 1, black) == shot.width;
}

/// The played file's lines up to a time, then a quit.
std::string playedUntil(const std::string& played, double seconds) {
    std::string kept;
    for (const std::string& line : textLines(played)) {
        double at = 0;
        if (std::istringstream(line) >> at && at > seconds)
            break;
        kept += line + '\n';
    }
    return kept + std::to_string(seconds) + " quit\n";
}

/// Whether the replay gave more than `leastSteps` step checksums, each the live game's at that step. The live game may
/// have gone on beyond the end of the recording.
testing::AssertionResult replayedAsLive(const TempFolder& files, std::size_t leastSteps, const std::string& replayed) {
    const std::vector<std::string> live = textLines(files.read("run/live.txt"));
    const std::vector<std::string> again = textLines(files.read("replayed.txt"));
    if (again.size() <= leastSteps)
        return testing::AssertionFailure() << "the replay gave " << again.size() << " checksums\n" << replayed;
    if (live.size() < again.size())
        return testing::AssertionFailure()
               << "the live game gave " << live.size() << " checksums, the replay " << again.size() << "\n"
               << replayed;
    const auto [differs, _] = std::mismatch(again.begin(), again.end(), live.begin());
    if (differs != again.end())
        return testing::AssertionFailure() << "replayed \"" << *differs << "\" where the live game gave \""
                                           << live[std::size_t(differs - again.begin())] << "\"\n"
                                           << replayed;
    return testing::AssertionSuccess();
}

}  // namespace

TEST(PlayedCampaign, TheFirstMissionIsWonAsAPersonPlaysItAndTheSecondStarts) {
    TempFolder files;
    std::ifstream file(sourceFolder() / "tests/Game/Played/first-mission.txt");
    const std::string played(std::istreambuf_iterator<char>(file), {});
    files.write("run/play.txt", played);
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

    // The first mission once more, recorded, to just after its win: played again, the recording gives the live
    // game's checksum at every step, and holds the attack-move that the person gave from the keyboard.
    TempFolder recorded;
    recorded.write("run/play.txt", playedUntil(played, kAfterTheWin));
    const ProgramResult won = ProgramRun::game(recorded / "run")
                                  .arguments("-windowed -w 800 -h 600 -noWarnings")
                                  .arguments("-recordTo game.rec -checksums live.txt")
                                  .played("play.txt", 10)
                                  .run();
    ASSERT_TRUE(won.succeeded()) << won;
    const std::string replayed = replayWithMatchTool(recorded.path(), recorded / "run/game.rec",
                                                     "--checksums '" + (recorded / "replayed.txt") + "'");
    // The mission's first step comes some 14 s into the run, at ten steps a second: past 700, the raid is beaten.
    EXPECT_TRUE(replayedAsLive(recorded, 700, replayed));
    // The recording names the mission's rules by the data alias.
    recorded.mount("data", builtDataFolder(), 100);
    const std::vector<RecordedOrder> orders = recordedOrders(recorded / "run/game.rec");
    EXPECT_TRUE(std::any_of(orders.begin(), orders.end(), [](const RecordedOrder& order) {
        return order.player == 0 && order.type == OrderType::Move && order.attackMove;
    })) << replayed;
}

// The second mission sends reinforcements against a fleet stronger than it was made for. They are part of the game:
// the recording of the second mission, which holds the fleet that the first one handed on, gives the live game's
// checksum at every step when played again, whatever seed the replay gives the computer player.
TEST(PlayedCampaign, TheSecondMissionsReinforcementsReplayAsTheyCame) {
    TempFolder files;
    std::ifstream file(sourceFolder() / "tests/Game/Played/first-mission.txt");
    files.write("run/play.txt", std::string(std::istreambuf_iterator<char>(file), {}));
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -w 800 -h 600 -noWarnings")
                                     .arguments("-recordTo game.rec -checksums live.txt")
                                     .played("play.txt", 10)
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    const std::string log = files.read("LogFiles/Velkaris2.log");
    const std::size_t second = log.find("Starting Level: m02_reprisal");
    ASSERT_NE(second, std::string::npos) << log;
    ASSERT_NE(log.find("REACTIVE FLEET: Creating", second), std::string::npos) << log;

    // The fleet handed on lives in the profile, and the recording holds it too: the replay, in a folder of its own with
    // no profile, gives the second mission the fleet that the live game had.
    const std::string replayed = ProgramRun("vkr-match")
                                     .workIn(files / "replay")
                                     .argument("--data")
                                     .argument(builtDataFolder().string())
                                     .argument("--replay")
                                     .argument(files / "run/game.rec")
                                     .argument("--checksums")
                                     .argument(files / "replayed.txt")
                                     .run()
                                     .output;
    // The second mission runs for the last minute of the file, at ten steps a second.
    EXPECT_TRUE(replayedAsLive(files, 400, replayed));
}

// The second mission saved, then lost: the in-game menu that opens by itself over it offers a way out, but neither a
// save of the lost game nor a surrender of it, and the quick-save key keeps none. A click on Save keeps the save from
// before, and Load brings it back.
TEST(PlayedCampaign, TheSecondMissionLostOffersNoSaveNorSurrenderAndLoadsTheSaveFromBefore) {
    TempFolder files;
    std::string played;
    for (const char* name : {"first-mission.txt", "second-mission-lost.txt"}) {
        std::ifstream file(sourceFolder() / "tests/Game/Played" / name);
        played += std::string(std::istreambuf_iterator<char>(file), {});
    }
    played.erase(played.find("150.5 quit\n"), std::string_view("150.5 quit\n").size());  // the first ends there
    files.write("run/play.txt", played);
    files.write("run/console.txt", "SobGroup_Create('Lost')\n"
                                   "Player_FillShipsByType('Lost', 0, 'Kor_Mothership')\n"
                                   "SobGroup_SetHealth('Lost', 0)\n"
                                   "Subtitle_Message('The relay at Tessik has gone quiet.', 60)\n");
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -w 800 -h 600 -noWarnings")
                                     .played("play.txt", 10)
                                     .input("console.txt")
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_THAT(files.read("LogFiles/Velkaris2.log"), HasSubstr("Starting Level: m02_reprisal"));
    EXPECT_THAT(files.read("Profiles/Profile1/playercfg.lua"),
                testing::Not(testing::ContainsRegex("M2 = \\{[^}]*complete = 1")));
    // Nor does the quick-save key keep it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(files.path()))
        EXPECT_NE(entry.path().filename(), "quick.sav") << entry.path();

    // The buttons' texts: white where the button may be clicked, grey where it may not.
    const Screenshot menu = result.screenshot("lost-menu.ppm");
    ASSERT_EQ(menu.width, 800);
    const auto offered = [&](int top) {
        return menu.count(296, top, 502, top + 24, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    };
    EXPECT_GT(offered(178), 20) << "Resume";
    EXPECT_EQ(offered(214), 0) << "Save";
    EXPECT_GT(offered(248), 20) << "Load";
    EXPECT_EQ(offered(324), 0) << "Surrender";
    // The view of the lost mission is black; that of the game loaded from before is drawn.
    const auto drawn = [](const Screenshot& shot) {
        return shot.count(0, 0, 800, 120, [](int r, int g, int b) { return r + g + b > 0; });
    };
    EXPECT_EQ(drawn(menu), 0);
    // The message given as the flagship fell still had most of its minute to run when the mission ended; it goes with
    // the mission's view, and does not stay over the menu, which holds the time it is counted in.
    const auto message = [](const Screenshot& shot) {
        return shot.count(10, 1, 598, 35, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    };
    EXPECT_GT(message(result.screenshot("lost-line.ppm")), 20);
    EXPECT_EQ(message(menu), 0);
    const Screenshot loaded = result.screenshot("loaded.ppm");
    EXPECT_GT(drawn(loaded), 800 * 120 / 2);
    // The menu's frame, a gold line down its left side, is gone with the mission in play again.
    const auto frame = [](const Screenshot& shot) {
        return shot.count(270, 130, 272, 460, [](int r, int g, int b) { return r > 150 && g > 100 && b < 120; });
    };
    EXPECT_GT(frame(menu), 300);
    EXPECT_EQ(frame(loaded), 0);
}
