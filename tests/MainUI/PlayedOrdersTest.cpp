// A person's clicks and keys, played into the real program, reach the game as orders in its order stream.
#include "Net/Orders/Order.h"
#include "Net/Recorder.h"
#include "Sim/OrderType.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::Pair;

// The program keeps its profiles, and the recording it is making, beside its working folder: each test's runs
// work one folder down, so that programs run at the same time never write each other's recording.
int runProgram(const TempFolder& files, const std::string& options) {
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 1280 -h 720 -noWarnings")
        .arguments(options)
        .run()
        .exitCode;
}

struct RecordedOrder {
    std::uint32_t frame;
    int player;
    OrderType type;
};

std::vector<RecordedOrder> ordersOf(const std::string& recording) {
    Recorder& recorder = *Recorder::instance();
    std::vector<RecordedOrder> orders;
    if (!hasLoaded(recorder.loadRecordingFile(recording, false)))
        return orders;
    for (std::uint32_t frame = 0; frame <= recorder.getEndFrame(); ++frame) {
        if (recorder.playFrame(frame, [&](std::unique_ptr<Order> order) {
                orders.push_back({frame, order->getPlayer(), order->getType()});
            }) < 0)
            break;
    }
    return orders;
}

}  // namespace

// On a level with a small fleet in front of its mothership and an asteroid field beside it, seen from behind. The
// points are canvas units of the interface, drawn 960 by 720 between bars of 160 pixels: the view fills the bars too,
// where x lies below 0 or beyond 800.
TEST(PlayedOrders, ClicksAndABandBoxSelectAndRightClicksOrderThroughTheOrderStream) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 1\n"
                                "3 drag 326 312 460 348\n"  // a band box round the two frigates
                                "3.5 rclick 546 308\n"      // next to the nearest rock
                                "4 click 466 283\n"         // a collector
                                "4.5 rclick 626 301\n"      // to harvest the big rock
                                "5 rclick -54 60\n"         // empty space on the bar: the collector keeps its order
                                "6 quit\n");
    ASSERT_EQ(runProgram(files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    std::vector<std::pair<int, OrderType>> orders;
    for (const RecordedOrder& order : ordersOf(files / "run/game.rec"))
        if (order.player == 0)  // the computer player gives its own
            orders.emplace_back(order.player, order.type);
    EXPECT_THAT(orders, ElementsAre(Pair(0, OrderType::MoveToSob), Pair(0, OrderType::Resource)));
}

// The game's own key bindings order the selection, with no script binding them first.
TEST(PlayedOrders, TheGamesKeyBindingsGiveTheirOrders) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 1\n"
                                "3 drag 326 312 460 348\n"  // a band box round the two frigates
                                "3.5 rclick 546 308\n"      // next to the nearest rock
                                "4 key SKEY\n"              // stop
                                "4.5 click 466 283\n"       // a collector
                                "5 key PKEY\n"              // parade
                                "6 quit\n");
    ASSERT_EQ(runProgram(files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    std::vector<OrderType> orders;
    for (const RecordedOrder& order : ordersOf(files / "run/game.rec"))
        if (order.player == 0)
            orders.push_back(order.type);
    EXPECT_THAT(orders, ElementsAre(OrderType::MoveToSob, OrderType::Halt, OrderType::Parade));
}

// The waypoint keys of the default bindings: T lays a path of waypoints that the ships follow once it is closed, Q
// lays a path that stays on the map; neither needs a script to bind it.
TEST(PlayedOrders, TheWaypointKeysLayPathsAndMoveTheShipsAlongThem) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 1\n"
                                "3 drag 326 312 460 348\n"  // a band box round the two frigates
                                "3.5 key TKEY\n"            // waypoints that the ships follow
                                "4 click 266 330\n"
                                "4.5 click 200 360\n"
                                "5 key TKEY\n"
                                "5.5 key QKEY\n"  // a path that stays
                                "6 click 533 330\n"
                                "6.5 click 613 320\n"
                                "7 key QKEY\n"
                                "7.5 quit\n");
    ASSERT_EQ(runProgram(files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    std::vector<OrderType> orders;
    for (const RecordedOrder& order : ordersOf(files / "run/game.rec"))
        if (order.player == 0)
            orders.push_back(order.type);
    EXPECT_THAT(orders, ElementsAre(OrderType::TempWaypointMove));
}

// On the level of two fleets of about a hundred ships each, seen from behind the player's mothership: the whole fleet
// in a band box, sent off with the move disc as one order.
TEST(PlayedOrders, ABandBoxOverAHundredShipsAndAClickOnTheMoveDiscMakeOneMoveOrder) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 1\n"
                                "2 drag 660 245 140 358\n"  // the band box, ending where the fleet is to go
                                "3 key MKEY\n"              // the disc, its destination under the pointer
                                "4 click 140 358\n"
                                "5 quit\n");
    ASSERT_EQ(runProgram(files, "-load battle200 -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    std::vector<OrderType> orders;
    for (const RecordedOrder& order : ordersOf(files / "run/game.rec"))
        if (order.player == 0)
            orders.push_back(order.type);
    EXPECT_THAT(orders, ElementsAre(OrderType::Move));
}

// What a person orders reaches the recording as the orders they meant, and the match tool's replay of it lists them in
// the frames they ran and plays the live game's checksums.
TEST(PlayedOrders, TheMatchToolListsWhatAPersonOrderedAndItsReplayPlaysTheLiveChecksums) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 1\n"
                                "3 drag 326 312 460 348\n"  // a band box round the two frigates
                                "3.5 key RBRACK\n"          // the next tactics
                                "4 key GKEY\n"              // guard...
                                "4.3 click 466 283\n"       // ...a collector
                                "5 key SKEY\n"              // stop
                                "5.5 key MKEY\n"            // the move disc
                                "5.8 screenshot disc.ppm\n"
                                "6 click 300 360\n"
                                "6.3 screenshot moved.ppm\n"
                                "6.8 key PKEY\n"        // parade
                                "7.3 click 466 283\n"   // the collector
                                "7.6 key HKEY\n"        // harvest...
                                "8.2 rclick 626 301\n"  // ...the big rock
                                "9 quit\n");
    ASSERT_EQ(
        runProgram(files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec -checksums live.txt"), 0)
        << files.read("run/errors.txt");
    // The disc is up: its orange stems stand under the selected frigates.
    const ProgramResult shot{.folder = files / "run"};
    const auto orange = [](int r, int g, int b) { return r > 150 && g > 90 && g < 170 && b < 80; };
    EXPECT_GT(shot.screenshot("disc.ppm").count(480, 300, 800, 420, orange), 100);
    EXPECT_EQ(shot.screenshot("moved.ppm").count(480, 300, 800, 420, orange), 0) << "the disc closes with its order";

    const ProgramResult replay = ProgramRun("vkr-match")
                                     .workIn(files / "run")
                                     .arguments("--replay game.rec --orders --checksums replay.txt")
                                     .run();
    ASSERT_TRUE(replay.succeeded()) << replay;
    std::vector<std::string> listed;
    std::istringstream lines(replay.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" player=0 ") != std::string::npos)
            listed.push_back(line.substr(line.find(" player=")));
    EXPECT_THAT(listed, ElementsAre(" player=0 type=SetTactics squadrons=3,4", " player=0 type=Guard squadrons=3,4",
                                    " player=0 type=Halt squadrons=3,4", " player=0 type=Move squadrons=3,4",
                                    " player=0 type=Parade squadrons=3,4", " player=0 type=Resource squadrons=5"));

    // The live game writes its first frame too; from there on each replayed step has the live step's checksum.
    const std::string live = files.read("run/live.txt");
    const std::string replayed = files.read("run/replay.txt");
    ASSERT_FALSE(replayed.empty());
    EXPECT_NE(live.find(replayed), std::string::npos);
    EXPECT_TRUE(live.ends_with(replayed));
}
