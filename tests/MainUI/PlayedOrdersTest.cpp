// A person's clicks and keys, played into the real program, reach the game as orders in its order stream.
#include "MainUI/DuelLevel.h"
#include "MainUI/JammerShip.h"
#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/Order.h"
#include "Net/Recorder.h"
#include "Sim/OrderType.h"
#include "Support/Game/RecordedOrders.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"
#include "Support/TextEdits.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

/// The match tool replaying the run's recording, listing its orders and writing its checksums to run/replay.txt;
/// `overlay`, where given, is the data folder that the game laid over its own.
ProgramResult replayListingOrders(const TempFolder& files, const std::string& overlay = "") {
    ProgramRun match("vkr-match");
    match.workIn(files / "run").arguments("--replay game.rec --orders --checksums replay.txt");
    if (!overlay.empty())
        match.arguments("-- -moddatapath").argument(overlay);
    return match.run();
}

/// The orders of player 0 in the match tool's list, each from its " player=" on.
std::vector<std::string> ordersOfPlayerZero(const std::string& output) {
    std::vector<std::string> listed;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" player=0 ") != std::string::npos)
            listed.push_back(line.substr(line.find(" player=")));
    return listed;
}

/// The live game writes its first frame too; from there on each replayed step has the live step's checksum.
void expectTheReplayPlaysTheLiveChecksums(const TempFolder& files) {
    const std::string live = files.read("run/live.txt");
    const std::string replayed = files.read("run/replay.txt");
    ASSERT_FALSE(replayed.empty());
    EXPECT_NE(live.find(replayed), std::string::npos);
    EXPECT_TRUE(live.ends_with(replayed)) << "each replayed step has the live step's checksum";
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
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    std::vector<std::pair<int, OrderType>> orders;
    for (const RecordedOrder& order : recordedOrders(files / "run/game.rec"))
        if (order.player == 0)  // the computer player gives its own
            orders.emplace_back(order.player, order.type);
    EXPECT_THAT(orders, ElementsAre(Pair(0, OrderType::MoveToSob), Pair(0, OrderType::Resource)));
}

// On a window wider than the sensors view's letterbox the bars are nothing, and the task bar goes out of sight while
// the view is up: a band box begun where the bar would be reaches the view and selects the fleet, which S halts. Back
// in the game the bar shows again and its buttons work.
TEST(PlayedOrders, TheTaskBarOutOfSightInTheSensorsViewTakesNoClicks) {
    TempFolder files;
    files.write("run/play.txt", "1 wheel 1\n"
                                "2 key SPACEKEY\n"          // the sensors view
                                "5 drag 250 590 560 200\n"  // from the bar's place round the fleet
                                "6 key SKEY\n"              // halt
                                "6.5 key SPACEKEY\n"        // back to the game
                                "9 click btnBuild\n"        // the bar again
                                "10 click Kor_Collector\n"
                                "11 quit\n");
    const ProgramResult result =
        ProgramRun::game(files / "run")
            .arguments("-windowed -w 2560 -h 1080 -noWarnings -load outpost -recordTo game.rec")
            .played("play.txt")
            .run();
    ASSERT_TRUE(result.succeeded()) << result;
    std::vector<OrderType> orders;
    for (const RecordedOrder& order : recordedOrders(files / "run/game.rec"))
        if (order.player == 0) {
            orders.push_back(order.type);
            if (order.type == OrderType::Halt)
                EXPECT_EQ(order.squadrons.size(), 5u) << "the whole fleet in the band box";
        }
    EXPECT_THAT(orders, ElementsAre(OrderType::Halt, OrderType::Build));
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
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0),
                ElementsAre(OrderType::MoveToSob, OrderType::Halt, OrderType::Parade));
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
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0), ElementsAre(OrderType::TempWaypointMove));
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
    ASSERT_EQ(runWindowedGame(files, "-load battle200 -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0), ElementsAre(OrderType::Move));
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
    ASSERT_EQ(runWindowedGame(
                  files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec -checksums live.txt"),
              0)
        << files.read("run/errors.txt");
    // The disc is up: its orange stems stand under the selected frigates.
    const ProgramResult shot{.folder = files / "run"};
    const auto orange = [](int r, int g, int b) { return r > 150 && g > 90 && g < 170 && b < 80; };
    EXPECT_GT(shot.screenshot("disc.ppm").count(480, 300, 800, 420, orange), 100);
    EXPECT_EQ(shot.screenshot("moved.ppm").count(480, 300, 800, 420, orange), 0) << "the disc closes with its order";

    const ProgramResult replay = replayListingOrders(files);
    ASSERT_TRUE(replay.succeeded()) << replay;
    const std::vector<std::string> listed = ordersOfPlayerZero(replay.output);
    EXPECT_THAT(listed, ElementsAre(" player=0 type=SetTactics squadrons=2,3", " player=0 type=Guard squadrons=2,3",
                                    " player=0 type=Halt squadrons=2,3", " player=0 type=Move squadrons=2,3",
                                    " player=0 type=Parade squadrons=2,3", " player=0 type=Resource squadrons=4"));

    expectTheReplayPlaysTheLiveChecksums(files);
}

namespace {

// In front of the mothership, seen from behind: a carrier, two assault frigates, fighters, a collector and a boarding
// frigate; two rival frigates close by, one to attack and one to capture, and the rival's mothership far away.
const std::string kDrillLevel = duelLevel("Drill", 3000, R"(
    addSquadron("Carrier0", "Kor_Carrier", {-1400, 500, -8100}, 0, {0, 0, 0}, 0, 0)
    addSquadron("FrigateA", "Kor_AssaultFrigate", {-500, -450, -7500}, 0, {0, 0, 0}, 0, 0)
    addSquadron("FrigateB", "Kor_AssaultFrigate", {500, -450, -7500}, 0, {0, 0, 0}, 0, 0)
    addSquadron("Fighters", "Kor_Fighter", {-1300, -300, -7300}, 0, {0, 0, 0}, 0, 0)
    addSquadron("Collector", "Kor_Collector", {1300, 350, -7900}, 0, {0, 0, 0}, 0, 0)
    addSquadron("Boarder", "Kor_BoardingFrigate", {1500, -300, -7300}, 0, {0, 0, 0}, 0, 0)
    addSquadron("Target", "Drk_AssaultFrigate", {-700, 0, -5600}, 1, {0, 180, 0}, 0, 0)
    addSquadron("Prize", "Drk_AssaultFrigate", {900, 0, -5600}, 1, {0, 180, 0}, 0, 0))");

// The points are canvas units, drawn 960 by 720 between bars of 160 pixels, where the ships are drawn once the
// wheel has brought the camera close. Groups are made while the ships are still where the level put them.
constexpr const char* kDrill = R"(4 click 167 358         # the fighters
4.2 key CTRL+THREEKEY
4.4 click 587 250       # the collector
4.6 key CTRL+FOURKEY
4.8 click 654 358       # the boarding frigate
5 key CKEY              # capture...
5.3 rclick 685 308      # ...the rival frigate on the right
5.6 click 308 381       # one assault frigate
5.8 keydown SHIFTKEY
6 click 473 381         # and the other, added
6.2 keyup SHIFTKEY
6.4 key CTRL+ONEKEY
6.7 rclick 143 308      # attack the rival frigate on the left
7 screenshot attack.ppm
7.2 key THREEKEY        # the fighters
7.5 rclick 200 232      # dock on the carrier
8 key FOURKEY           # the collector
8.3 key YKEY            # repair...
8.6 click 200 232       # ...the carrier
9 key ONEKEY            # the frigates
9.3 key MKEY            # the move disc
9.5 hover 390 400
9.8 keydown SHIFTKEY    # the pointer lifts the destination while Shift is held
10 hover 390 380
10.2 hover 390 360
10.4 hover 390 340
10.6 hover 390 320
10.8 screenshot height.ppm
11 keyup SHIFTKEY       # the pointer is back over the disc's point
11.4 click 390 400
12.5 key ONEKEY
12.8 key TKEY           # a path of waypoints that they follow
13.1 click 300 420
13.4 click 250 450
13.7 key TKEY
14.5 key ONEKEY
14.8 key JKEY           # the hyperspace disc
15.1 hover 500 450
15.6 click 500 450
16.5 quit
)";

/// Lays the level over the game's drill level, in a data folder of the run's own, and returns that folder.
std::string layDrillLevel(const TempFolder& files, const std::string& level = kDrillLevel) {
    files.write("run/overlay/keeper.txt", "");
    files.write("run/overlay/leveldata/multiplayer/deathmatch/drill.level", level);
    return files / "run/overlay";
}

/// The played input's first lines: the wheel's notches that bring the camera close to the drill's fleet, one a frame
/// apart, as a hand turns it.
std::string wheelCloser() {
    std::ostringstream closer;
    for (int notch = 0; notch < 16; ++notch)
        closer << 1 + notch * 0.1 << " wheel 1\n";
    return closer.str();
}

// A played file's events, a fifth of a second apart from 3.5 s, after the events it starts with.
struct PlayedEvents {
    explicit PlayedEvents(const std::string& start) { played << start; }
    void next(const std::string& event) {
        played << at << ' ' << event << "\n";
        at += 0.2;
    }
    std::string str() const { return played.str(); }

private:
    std::ostringstream played;
    double at = 3.5;
};

/// Opens the right-click menu over empty space, where it spans x 400 to 570 of the canvas, with Shift held.
void openTheMenuOverEmptySpace(PlayedEvents& played) {
    for (const char* event : {"hover 400 150", "keydown SHIFTKEY", "rclick 400 150", "keyup SHIFTKEY"})
        played.next(event);
}

/// Plays the input into the drill level laid in the overlay, with a recording of the game and any further options;
/// the program's exit code.
int playTheDrillRecorded(const TempFolder& files, const std::string& overlay, const std::string& played,
                         const std::string& further = "") {
    files.write("run/play.txt", played);
    return runWindowedGame(files, "-moddatapath " + overlay +
                                      " -load drill -playInput play.txt -fixedFrame 30 -recordTo game.rec" + further);
}

/// The types of the orders that player 0 gave in the drill's recording, with their squadrons, in the order given.
std::vector<std::pair<OrderType, std::vector<std::uint32_t>>> ordersOfThePlayer(const TempFolder& files) {
    std::vector<std::pair<OrderType, std::vector<std::uint32_t>>> orders;
    for (const RecordedOrder& order : recordedOrders(files / "run/game.rec"))
        if (order.player == 0)
            orders.emplace_back(order.type, order.squadrons);
    return orders;
}

}  // namespace

// What else a person orders with the mouse and the keys: a capture, an attack, a dock, a repair, a move lifted with
// Shift, a path of waypoints and a jump, each for the squadrons chosen, in the recording and in the match tool's
// list of its replay, which plays the live game's checksums.
TEST(PlayedOrders, CaptureAttackDockRepairALiftedMoveAPathAndAJumpReachTheRecordingAndItsReplay) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    ASSERT_EQ(playTheDrillRecorded(files, overlay, wheelCloser() + kDrill, " -checksums live.txt"), 0)
        << files.read("run/errors.txt");

    const ProgramResult replay = replayListingOrders(files, overlay);
    ASSERT_TRUE(replay.succeeded()) << replay;
    const std::vector<std::string> listed = ordersOfPlayerZero(replay.output);
    // The frigates are squadrons 3 and 4, the fighters 5, the collector 6, the boarding frigate 7.
    EXPECT_THAT(listed,
                ElementsAre(" player=0 type=Capture squadrons=7", " player=0 type=Attack squadrons=3,4",
                            " player=0 type=Dock squadrons=5", " player=0 type=Repair squadrons=6",
                            " player=0 type=Move squadrons=3,4", " player=0 type=TempWaypointMove squadrons=3,4",
                            " player=0 type=Hyperspace squadrons=3,4"));
    expectTheReplayPlaysTheLiveChecksums(files);

    // The move goes where the disc showed it: lifted well above the plane of the frigates it started from.
    Recorder& recorder = *Recorder::instance();
    ASSERT_TRUE(hasLoaded(recorder.loadRecordingFile(files / "run/game.rec", false)));
    std::vector<float> lifts;
    for (std::uint32_t frame = 0; frame <= recorder.getEndFrame(); ++frame)
        if (recorder.playFrame(frame, [&](std::unique_ptr<Order> order) {
                if (const auto* move = dynamic_cast<const MoveOrder*>(order.get()); move && order->getPlayer() == 0)
                    lifts.push_back(move->getDestination().y - move->getOrigin().y);
            }) < 0)
            break;
    ASSERT_EQ(lifts.size(), 1u);
    EXPECT_GT(lifts[0], 500.0f);
}

// The hangar opened while the fighters fly to dock shows the carrier they dock with, not the mothership, and lists
// them once they are in, with the window left open: a click on their row launches them. The carrier's hold lets them
// out again of its own accord soon after, so the click comes as they have just docked.
TEST(PlayedOrders, TheHangarOpenedWhileTheFightersDockShowsTheirCarrierAndLaunchesThem) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    ASSERT_EQ(playTheDrillRecorded(files, overlay,
                                   wheelCloser() + "4 click 167 358\n"  // the fighters
                                                   "4.5 key DKEY\n"
                                                   "5 click btnLaunch\n"
                                                   "20 click squadron5\n"  // their row, once they are in
                                                   "21 quit\n"),
              0)
        << files.read("run/errors.txt");
    const ProgramResult replay = replayListingOrders(files, overlay);
    ASSERT_TRUE(replay.succeeded()) << replay;
    EXPECT_THAT(ordersOfPlayerZero(replay.output),
                ElementsAre(" player=0 type=Dock squadrons=5", " player=0 type=Launch squadrons=5"));
}

// The strike-group keys give their orders for the selection: Z forms a spearhead and N a bulwark, the first and last
// formations of the list, and K takes the squadrons out of their strike group again.
TEST(PlayedOrders, TheStrikeGroupKeysFormTheSelectionIntoAFormationAndOutOfIt) {
    TempFolder files;
    files.write("run/play.txt", "1 key EKEY\n"  // the fleet in view
                                "1.5 key ZKEY\n"
                                "3 key NKEY\n"
                                "4 key KKEY\n"
                                "5 quit\n");
    ASSERT_EQ(runWindowedGame(files, "-load outpost -playInput play.txt -fixedFrame 30 -recordTo game.rec"), 0)
        << files.read("run/errors.txt");
    std::vector<std::pair<OrderType, int>> orders;
    std::vector<std::uint32_t> fleet;
    for (const RecordedOrder& order : recordedOrders(files / "run/game.rec"))
        if (order.player == 0) {
            orders.emplace_back(order.type, order.formation);
            EXPECT_EQ(order.squadrons, fleet.empty() ? order.squadrons : fleet) << "each order names the selection";
            fleet = order.squadrons;
        }
    EXPECT_THAT(orders, ElementsAre(Pair(OrderType::FormStrikeGroup, 0), Pair(OrderType::FormStrikeGroup, 2),
                                    Pair(OrderType::LeaveStrikeGroup, -1)));
    EXPECT_GT(fleet.size(), 1u);
}

// The tactics keys show what they chose: over a selected frigate's health bar, left of its group number, the picture
// of its squadron's stance in that stance's colour, a blue shield while defensive as a squadron starts, then with
// "[" a grey ring for passive, and with "[" again a red chevron for aggressive.
TEST(PlayedOrders, TheTacticsKeysShowTheStanceTheyChoseOverTheSelectedShip) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    std::ostringstream played;
    played << wheelCloser();
    played << "4 click 308 381\n"  // one assault frigate
              "4.5 hover 400 560\n"
              "5 screenshot defensive.ppm\n"
              "5.2 key LBRACK\n"
              "6 screenshot passive.ppm\n"
              "6.2 key LBRACK\n"
              "7 screenshot aggressive.ppm\n"
              "7.1 quit\n";
    files.write("run/play.txt", played.str());
    ASSERT_EQ(runWindowedGame(files, "-moddatapath " + overlay + " -load drill -playInput play.txt -fixedFrame 30"), 0)
        << files.read("run/errors.txt");
    // Up and left of the frigate's health bar, which runs from about (508, 437) to (547, 440) in the window.
    const auto pixels = [&](const std::string& shot, const std::function<bool(int, int, int)>& test) {
        const Screenshot picture(files.read("run/" + shot));
        return picture.width == 1280 ? picture.count(478, 405, 518, 436, test) : -1;
    };
    const auto blue = [](int r, int g, int b) { return b > 200 && g > 150 && r < 160; };
    const auto grey = [](int r, int g, int b) { return r > 160 && g > 160 && b > 160 && std::abs(r - b) < 40; };
    const auto red = [](int r, int g, int b) { return r > 200 && g < 110 && b < 110; };
    const struct {
        const char* shot;
        std::function<bool(int, int, int)> shown;
    } stances[] = {{"defensive.ppm", blue}, {"passive.ppm", grey}, {"aggressive.ppm", red}};
    for (const auto& [shot, shown] : stances) {
        EXPECT_GT(pixels(shot, shown), 15) << shot;
        for (const auto& [other, otherShown] : stances)
            if (other != shot)
                EXPECT_LT(pixels(shot, otherShown), 5) << shot << " shows no sign of " << other;
    }
}

// The right-click menu, opened with Shift held over a ship, aims its orders at that ship: a capture of the rival
// frigate on the right, an attack on the one on the left, a dock on the carrier and a guard of it, each given by a
// click on the menu's row. Over a ship that its order cannot aim at, the order goes without a target, as its key gives
// it: the collector harvests; its Retire sends the collector home, wherever the menu opened.
TEST(PlayedOrders, TheRightClickMenuAimsItsOrdersAtTheShipItOpenedOver) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    std::ostringstream played;
    played << wheelCloser();
    const auto menuOver = [&](double at, int x, int y, const char* row) {  // the pointer brought there first
        played << at - 0.1 << " hover " << x << ' ' << y << "\n"
               << at << " keydown SHIFTKEY\n"
               << at + 0.2 << " rclick " << x << ' ' << y << "\n"
               << at + 0.4 << " keyup SHIFTKEY\n"
               << at + 0.6 << " click " << row << "\n";
    };
    played << "3.6 click 167 358\n"  // the fighters
              "3.8 key CTRL+THREEKEY\n"
              "4 click 587 250\n"  // the collector
              "4.2 key CTRL+FOURKEY\n"
              "4.4 click 654 358\n";  // the boarding frigate
    menuOver(4.6, 685, 308, "btnCapture");
    played << "5.6 click 308 381\n"  // the assault frigates
              "5.8 keydown SHIFTKEY\n"
              "6 click 473 381\n"
              "6.2 keyup SHIFTKEY\n"
              "6.4 key CTRL+ONEKEY\n";
    menuOver(6.6, 143, 308, "btnAttack");
    played << "7.6 key THREEKEY\n";
    menuOver(7.8, 200, 232, "btnDock");
    played << "8.8 key ONEKEY\n";
    menuOver(9, 200, 232, "btnGuard");
    played << "10 key FOURKEY\n";
    menuOver(10.2, 587, 250, "btnHarvest");  // over the collector itself: the nearest rock, as H gives it
    menuOver(11.2, 400, 150, "btnRetire");   // over empty space
    played << "12.5 quit\n";
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str(), " -checksums live.txt"), 0)
        << files.read("run/errors.txt");

    std::vector<std::pair<OrderType, std::vector<std::uint32_t>>> orders;
    std::map<OrderType, std::vector<std::uint32_t>> aimedAt;
    for (const RecordedOrder& order : recordedOrders(files / "run/game.rec"))
        if (order.player == 0) {
            orders.emplace_back(order.type, order.squadrons);
            aimedAt[order.type] = order.targets;
        }
    // The frigates are squadrons 3 and 4, the fighters 5, the collector 6, the boarding frigate 7.
    using Squadrons = std::vector<std::uint32_t>;
    EXPECT_THAT(orders, ElementsAre(Pair(OrderType::Capture, Squadrons{7}), Pair(OrderType::Attack, Squadrons{3, 4}),
                                    Pair(OrderType::Dock, Squadrons{5}), Pair(OrderType::Guard, Squadrons{3, 4}),
                                    Pair(OrderType::Resource, Squadrons{6}), Pair(OrderType::Retire, Squadrons{6})));
    EXPECT_EQ(aimedAt[OrderType::Attack].size(), 1u) << "the rival frigate under the pointer";
    EXPECT_EQ(aimedAt[OrderType::Guard].size(), 1u) << "the carrier under the pointer";
    EXPECT_NE(aimedAt[OrderType::Attack], aimedAt[OrderType::Guard]);

    // The replay gives the same orders, at what the menu aimed them at, and plays the live game's checksums.
    const ProgramResult replay = replayListingOrders(files, overlay);
    ASSERT_TRUE(replay.succeeded()) << replay;
    const std::vector<std::string> listed = ordersOfPlayerZero(replay.output);
    EXPECT_THAT(listed, ElementsAre(" player=0 type=Capture squadrons=7", " player=0 type=Attack squadrons=3,4",
                                    " player=0 type=Dock squadrons=5", " player=0 type=Guard squadrons=3,4",
                                    " player=0 type=Resource squadrons=6", " player=0 type=Retire squadrons=6"));
    expectTheReplayPlaysTheLiveChecksums(files);
}

// The abilities that no key gives are the right-click menu's too: a cloak, a defense field, a sensor ping, a scuttle,
// mines laid with the box disc and a rally point set with the disc, each for the ship selected by a click.
TEST(PlayedOrders, TheRightClickMenuGivesTheAbilitiesThatHaveNoKey) {
    // The drill's fleet with other ships in the same places: an infiltrator (able to cloak) for the first assault
    // frigate, a scout for the fighters, a field frigate for the collector and a minelayer for the boarding frigate.
    std::string level = kDrillLevel;
    ASSERT_TRUE(replaceFirst(level, {{"\"FrigateA\", \"Kor_AssaultFrigate\"", "\"Sneak\", \"Drk_Infiltrator\""},
                                     {"\"Fighters\", \"Kor_Fighter\"", "\"Scout\", \"Kor_Scout\""},
                                     {"\"Collector\", \"Kor_Collector\"", "\"Field\", \"Kor_FieldFrigate\""},
                                     {"\"Boarder\", \"Kor_BoardingFrigate\"", "\"Miner\", \"Kor_Minelayer\""}}));
    TempFolder files;
    const std::string overlay = layDrillLevel(files, level);
    PlayedEvents played(wheelCloser());
    const auto next = [&](const std::string& event) { played.next(event); };
    const auto menuFor = [&](const std::string& ship, const std::string& row) {  // the menu opened over empty space
        next("click " + ship);
        for (const char* event : {"hover 400 150", "keydown SHIFTKEY", "rclick 400 150", "keyup SHIFTKEY"})
            next(event);
        next("click " + row);
    };
    menuFor("308 381", "btnCloak");
    menuFor("587 250", "btnDefenseField");
    menuFor("167 358", "btnSensorPing");
    menuFor("473 381", "btnScuttle");  // the assault frigate left
    menuFor("654 358", "btnLayMines");
    next("hover 600 420");
    next("click 600 420");
    menuFor("200 232", "btnRallyPoint");  // the carrier
    next("hover 300 180");                // above the plane of the carrier, which lies above the camera
    next("click 300 180");
    for (const char* event : {"hover 400 150", "keydown SHIFTKEY", "rclick 400 150", "keyup SHIFTKEY"})
        next(event);
    next("screenshot open.ppm");
    next("hover 700 500");
    next("click 700 500");  // beside the menu, which closes
    next("screenshot closed.ppm");
    next("quit");
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str()), 0) << files.read("run/errors.txt");
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0),
                ElementsAre(OrderType::Cloak, OrderType::DefenseField, OrderType::SensorPing, OrderType::Scuttle,
                            OrderType::LayMines, OrderType::SetRallyPoint));

    // The menu's rows, where it opened: from (640, 70) in the window, 204 by 610 pixels.
    const auto row = [](int r, int g, int b) {
        return std::abs(r - 27) <= 3 && std::abs(g - 46) <= 3 && std::abs(b - 70) <= 3;
    };
    const ProgramResult shots{.folder = files / "run"};
    EXPECT_GT(shots.screenshot("open.ppm").count(650, 80, 830, 660, row), 20000);
    EXPECT_LT(shots.screenshot("closed.ppm").count(650, 80, 830, 660, row), 500);
}

// A press beside the right-click menu only closes it: a right click on a rival frigate gives the selected fighters no
// attack, and a click on empty space leaves them selected, so that the menu opened a third time sends those same
// fighters home with its Retire.
TEST(PlayedOrders, APressBesideTheRightClickMenuOnlyClosesIt) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    PlayedEvents played(wheelCloser());
    const auto next = [&](const std::string& event) { played.next(event); };
    const auto openMenu = [&] { openTheMenuOverEmptySpace(played); };
    next("click 167 358");  // the fighters
    openMenu();
    next("hover 143 308");  // the rival frigate on the left
    next("rclick 143 308");
    openMenu();
    next("hover 700 500");
    next("click 700 500");
    openMenu();
    next("click btnRetire");
    next("quit");
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str()), 0) << files.read("run/errors.txt");
    const auto orders = ordersOfThePlayer(files);
    // The fighters are squadron 5.
    EXPECT_THAT(orders, ElementsAre(Pair(OrderType::Retire, std::vector<std::uint32_t>{5})));
}

// A right press with Shift held beside the open right-click menu opens it again where it is: the menu that opened over
// empty space, opened again over the rival frigate, aims the fighters' Attack at that frigate.
TEST(PlayedOrders, AShiftRightPressBesideTheRightClickMenuOpensItAgainThere) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    PlayedEvents played(wheelCloser());
    const auto next = [&](const std::string& event) { played.next(event); };
    next("click 167 358");  // the fighters
    for (const char* event : {"hover 400 150", "keydown SHIFTKEY", "rclick 400 150", "hover 143 308", "rclick 143 308",
                              "keyup SHIFTKEY", "click btnAttack", "quit"})
        next(event);
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str()), 0) << files.read("run/errors.txt");
    std::vector<std::pair<OrderType, std::vector<std::uint32_t>>> orders;
    std::vector<std::uint32_t> aimedAt;
    for (const RecordedOrder& order : recordedOrders(files / "run/game.rec"))
        if (order.player == 0) {
            orders.emplace_back(order.type, order.squadrons);
            aimedAt = order.targets;
        }
    // The fighters are squadron 5.
    EXPECT_THAT(orders, ElementsAre(Pair(OrderType::Attack, std::vector<std::uint32_t>{5})));
    EXPECT_EQ(aimedAt.size(), 1u) << "the rival frigate under the pointer";
}

// The right-click menu offers only what the selection can do and the mission allows: for the fighters its Cloak and
// Lay mines are dimmed and a click on them leaves the menu open, with no order; so is its Retire once the mission has
// switched the retire key off, as that key's own press gives nothing then. Its Stop still halts them.
TEST(PlayedOrders, TheRightClickMenuDimsWhatTheSelectionCannotDoAndWhatTheMissionSwitchedOff) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    files.write("run/console.txt", "MainUI_DisableCommand(eRetire, 1)\n");
    PlayedEvents played("0.3 key TILDEKEY\n0.6 key TILDEKEY\n" + wheelCloser());
    const auto next = [&](const std::string& event) { played.next(event); };
    next("click 167 358");  // the fighters
    for (const char* event : {"hover 400 150", "keydown SHIFTKEY", "rclick 400 150", "keyup SHIFTKEY"})
        next(event);
    for (const char* row : {"btnCloak", "btnLayMines", "btnRetire"})
        next(std::string("click ") + row);
    next("screenshot open.ppm");
    next("click btnStop");
    next("screenshot closed.ppm");
    next("quit");
    files.write("run/play.txt", played.str());
    const ProgramResult result = ProgramRun::game(files / "run")
                                     .arguments("-windowed -w 1280 -h 720 -noWarnings -moddatapath " + overlay +
                                                " -load drill -recordTo game.rec")
                                     .played("play.txt")
                                     .input("console.txt")
                                     .run();
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0), ElementsAre(OrderType::Halt));

    // The menu's rows, where it opened: from (640, 70) in the window, 204 by 610 pixels.
    const auto row = [](int r, int g, int b) {
        return std::abs(r - 27) <= 3 && std::abs(g - 46) <= 3 && std::abs(b - 70) <= 3;
    };
    EXPECT_GT(result.screenshot("open.ppm").count(650, 80, 830, 660, row), 15000) << "still open";
    EXPECT_LT(result.screenshot("closed.ppm").count(650, 80, 830, 660, row), 2000) << "closed by its Stop";
}

// With nothing selected the right-click menu has nothing to stop or retire: its Stop and its Retire are dimmed, and a
// click on them leaves the menu open and gives no order.
TEST(PlayedOrders, WithNothingSelectedTheRightClickMenuDimsItsStopAndRetire) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    PlayedEvents played(wheelCloser());
    const auto next = [&](const std::string& event) { played.next(event); };
    for (const char* event : {"hover 400 150", "keydown SHIFTKEY", "rclick 400 150", "keyup SHIFTKEY", "click btnStop",
                              "click btnRetire", "screenshot open.ppm", "quit"})
        next(event);
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str()), 0) << files.read("run/errors.txt");
    EXPECT_THAT(recordedOrderTypes(files / "run/game.rec", 0), IsEmpty());
    const ProgramResult shots{.folder = files / "run"};
    const auto row = [](int r, int g, int b) {
        return std::abs(r - 27) <= 3 && std::abs(g - 46) <= 3 && std::abs(b - 70) <= 3;
    };
    EXPECT_GT(shots.screenshot("open.ppm").count(650, 80, 830, 660, row), 15000) << "still open";
}

// A press of either button on the right-click menu's own empty area, beside its rows, between two of them or below the
// last, is the menu's and does nothing: neither the events window nor the game view under it takes it, as a click on
// the window's Close or on empty space or as a move order, so the fighters stay selected, the menu stays open and its
// Retire then sends them home, and the events window is still there to be closed.
TEST(PlayedOrders, APressOnTheRightClickMenusEmptyAreaStaysInTheMenu) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    PlayedEvents played(wheelCloser());
    const auto next = [&](const std::string& event) { played.next(event); };
    next("click 167 358");  // the fighters
    next("click btnEvents");
    // Opened above the events window, the menu spans x 600 to 770 and y 58 to 566, over the window's Close button (x
    // 638 to 780, y 424 to 448). Its rows, inside its margin of 8, are 152 wide and 18 high, one apart, from y 84.
    for (const char* event : {"hover 600 150", "keydown SHIFTKEY", "rclick 600 150", "keyup SHIFTKEY"})
        next(event);
    for (const char* at : {"765 300", "765 436", "680 102", "680 429", "680 560"}) {
        next(std::string("hover ") + at);
        next(std::string("click ") + at);
        next(std::string("rclick ") + at);
        next(std::string("dblclick ") + at);
    }
    next("click btnRetire");
    next("click btnClose");  // the events window's
    next("quit");
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str()), 0) << files.read("run/errors.txt");
    // The fighters are squadron 5.
    EXPECT_THAT(ordersOfThePlayer(files), ElementsAre(Pair(OrderType::Retire, std::vector<std::uint32_t>{5})));
}

// A press on the task bar beside the open right-click menu closes the menu and does nothing more: the Objectives button
// under it opens no window, and clicked once more it opens the objectives. The fighters, still selected, go home with
// the Retire of the menu opened again.
TEST(PlayedOrders, APressOnTheTaskBarBesideTheRightClickMenuOnlyClosesIt) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    PlayedEvents played(wheelCloser());
    const auto next = [&](const std::string& event) { played.next(event); };
    const auto openMenu = [&] { openTheMenuOverEmptySpace(played); };
    next("click 167 358");  // the fighters
    next("screenshot before.ppm");
    openMenu();
    next("screenshot open.ppm");
    next("click btnObjectives");
    next("screenshot closed.ppm");
    next("click btnObjectives");
    next("screenshot objectives.ppm");
    next("click btnObjectives");
    openMenu();
    next("click btnRetire");
    next("quit");
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str()), 0) << files.read("run/errors.txt");
    const auto orders = ordersOfThePlayer(files);
    // The fighters are squadron 5.
    EXPECT_THAT(orders, ElementsAre(Pair(OrderType::Retire, std::vector<std::uint32_t>{5})));

    const ProgramResult shots{.folder = files / "run"};
    const auto row = [](int r, int g, int b) {
        return std::abs(r - 27) <= 3 && std::abs(g - 46) <= 3 && std::abs(b - 70) <= 3;
    };
    EXPECT_GT(shots.screenshot("open.ppm").count(650, 80, 830, 660, row), 15000);
    EXPECT_LT(shots.screenshot("closed.ppm").count(650, 80, 830, 660, row), 2000) << "the menu closed";
    // The objectives' title, beside the menu over the sky, from (340, 108) in the window: the panel shows only after
    // the second click.
    const Screenshot before = shots.screenshot("before.ppm");
    const auto changedFromBefore = [&](const std::string& shot) {
        const Screenshot picture = shots.screenshot(shot);
        int changed = 0;
        for (int y = 112; y < 140; ++y)
            for (int x = 345; x < 635; ++x)
                changed += picture.rgb(x, y) != before.rgb(x, y);
        return changed;
    };
    EXPECT_LT(changedFromBefore("closed.ppm"), 200) << "no objectives";
    EXPECT_GT(changedFromBefore("objectives.ppm"), 2000);
}

// The right-click menu's Special attack sends each selected ship with its own: a scout with its stun pulse and a
// jammer, a scout of the overlay's whose special attack is another pulse, both at the rival frigate on the left.
TEST(PlayedOrders, TheRightClickMenusSpecialAttackSendsEachShipWithItsOwn) {
    std::string level = kDrillLevel;
    ASSERT_TRUE(replaceFirst(level, {{"\"Fighters\", \"Kor_Fighter\"", "\"Scout\", \"Kor_Scout\""},
                                     {"\"Collector\", \"Kor_Collector\"", "\"Jammer\", \"Kor_Jammer\""}}));
    TempFolder files;
    const std::string overlay = layDrillLevel(files, level);
    files.write("run/overlay/scripts/specialattacks.lua", kTwoSpecialAttacks);
    files.write("run/overlay/ship/kor_jammer/kor_jammer.ship", kJammerShip);
    PlayedEvents played(wheelCloser());
    for (const char* event :
         {"click 167 358", "keydown SHIFTKEY", "click 587 250", "keyup SHIFTKEY",  // both
          "hover 143 308", "keydown SHIFTKEY", "rclick 143 308", "keyup SHIFTKEY", "click btnSpecialAttack", "quit"})
        played.next(event);
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str()), 0) << files.read("run/errors.txt");
    std::vector<std::pair<OrderType, std::vector<std::uint32_t>>> orders;
    std::vector<std::vector<std::uint32_t>> aimedAt;
    for (const RecordedOrder& order : recordedOrders(files / "run/game.rec"))
        if (order.player == 0) {
            orders.emplace_back(order.type, order.squadrons);
            aimedAt.push_back(order.targets);
        }
    // The scout is squadron 5, the jammer 6: an order for each kind of special attack.
    using Squadrons = std::vector<std::uint32_t>;
    EXPECT_THAT(orders, ElementsAre(Pair(OrderType::Attack, Squadrons{5}), Pair(OrderType::Attack, Squadrons{6})));
    ASSERT_EQ(aimedAt.size(), 2u);
    EXPECT_EQ(aimedAt[0].size(), 1u) << "the rival frigate under the pointer";
    EXPECT_EQ(aimedAt[0], aimedAt[1]);
}

// The menu of the game, opened by its key over the right-click menu, takes its own clicks: its Resume closes it at the
// first click, and the right-click menu left open under it sends the fighters home with its Retire.
TEST(PlayedOrders, TheGamesMenuOpenedOverTheRightClickMenuTakesItsOwnClicks) {
    TempFolder files;
    const std::string overlay = layDrillLevel(files);
    PlayedEvents played(wheelCloser());
    for (const char* event : {"click 167 358", "hover 400 150", "keydown SHIFTKEY", "rclick 400 150", "keyup SHIFTKEY",
                              "key F10KEY", "click btnResume", "click btnRetire", "quit"})
        played.next(event);
    ASSERT_EQ(playTheDrillRecorded(files, overlay, played.str()), 0) << files.read("run/errors.txt");
    const auto orders = ordersOfThePlayer(files);
    // The fighters are squadron 5.
    EXPECT_THAT(orders, ElementsAre(Pair(OrderType::Retire, std::vector<std::uint32_t>{5})));
}
