// Two people play a whole network skirmish, each in a real program of their own, from the first start to the
// statistics: they meet through the menus and chat both ways, build, harvest, research and launch, chat again in the
// game while one sends its ships at the other's, and end the game allied.

#include "Net/PlayedMachines.h"
#include "Sim/SobID.h"
#include "Sim/SobType.h"
#include "Support/Game/RecordedOrders.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <thread>

using testing::HasSubstr;

namespace {

/// Both machines have the level of the played files, where the fleets start a short flight apart.
int runProgram(const TempFolder& files, const std::string& options) {
    return ProgramRun::game(files / "run")
        .argument("-windowed")
        .argument("-moddatapath")
        .argument(files / "mod")
        .arguments(options)
        .played("play.txt")
        .arguments("-paceFrames -dumpPlayBalanceStats -recordTo game.rec")
        .timeLimit(std::chrono::minutes(15))  // on a busy machine a paced game of two minutes takes several times that
        .run()
        .exitCode;
}

/// The recording played again: what vkr-match prints, and its "frame value" lines.
std::pair<std::string, std::vector<std::string>> replay(const TempFolder& files) {
    const std::string printed = ProgramRun("vkr-match")
                                    .workIn(files.path())
                                    .argument("--replay")
                                    .argument(files / "run/game.rec")
                                    .argument("--tally")
                                    .argument("--checksums")
                                    .argument(files / "checksums.txt")
                                    .argument("--")
                                    .argument("-moddatapath")
                                    .argument(files / "mod")
                                    .run()
                                    .output;
    return {printed, linesOf(files.read("checksums.txt"))};
}

/// The ships that the level starts each player with: a carrier, two frigates, five fighters and two collectors. The
/// host's come first, so the guest's have the serials after them; the starting fleets follow both.
constexpr std::uint32_t kShipsOfAFleet = 10;

SobType kindOf(std::uint32_t id) {
    return static_cast<SobType>(id & ((1u << SobID::kTypeBits) - 1));
}

bool isGuestsShip(std::uint32_t id) {
    const std::uint32_t serial = id >> SobID::kTypeBits;
    return kindOf(id) == SobType::Ship && serial > kShipsOfAFleet && serial <= 2 * kShipsOfAFleet;
}

}  // namespace

/// Each says a line in the game's chat; the host sends its collectors to a rock, where they fill up and come back to
/// unload, and its ships, sent off with the move disc and along waypoints, attack the guest's: both lose ships.
/// The host offers an alliance on the diplomacy screen and the guest accepts it on its own; with no one else left in
/// the sector the allies have won, and each machine shows the victory and the statistics before its main menu. Both
/// recordings hold each player's own orders and replay to the same checksums at every frame.
TEST(PlayedNetworkSkirmish, TwoPeopleChatBuildFightAllyAndWinTogetherAndBothRecordingsReplayTheSame) {
    const std::string port = freePort();
    TempFolder host;
    TempFolder guest;
    for (TempFolder* machine : {&host, &guest}) {
        machine->write("mod/keeper.txt", "");
        machine->write("mod/leveldata/multiplayer/deathmatch/narrows.level", playedFile("narrows.level"));
    }
    host.write("run/play.txt", playedFile("skirmish-host.txt"));
    std::string join = playedFile("skirmish-guest.txt");
    join.replace(join.find("type ADDRESS"), 12, "type 127.0.0.1:" + port);
    guest.write("run/play.txt", join);

    const auto [hostResult, guestResult] =
        hostThenGuest([&] { return runProgram(host, "-port " + port); }, [&] { return runProgram(guest, ""); });
    ASSERT_EQ(hostResult, 0) << host.read("run/errors.txt");
    ASSERT_EQ(guestResult, 0) << guest.read("run/errors.txt");

    for (const TempFolder* machine : {&host, &guest}) {
        const std::string log = machine->read("LogFiles/Velkaris2.log");
        EXPECT_THAT(log, HasSubstr("Starting Level: narrows"));
        EXPECT_THAT(log, HasSubstr("Chat: Arlen: Good hunting"));
        EXPECT_THAT(log, HasSubstr("Chat: Brisa: Likewise, Arlen"));
        EXPECT_THAT(log, HasSubstr("Chat in the game: player 0: Ships inbound"));
        EXPECT_THAT(log, HasSubstr("Chat in the game: player 1: We see them"));
        for (const char* shown : {"run/result.ppm", "run/stats.ppm"})
            EXPECT_TRUE(std::filesystem::exists(*machine / shown)) << shown;
    }
    EXPECT_TRUE(std::filesystem::exists(host / "run/menu.ppm"));
    // The sensors view draws its bar of filters, orange buttons, low in the window above where the task bar stands;
    // the game view does not.
    const auto filterBar = [](const Screenshot& shot) {
        return shot.count(436, 628, 796, 678,
                          [](int r, int g, int b) { return r > 120 && g > 60 && g < 130 && b < 60; });
    };
    EXPECT_GT(filterBar(Screenshot(host.read("run/sensors.ppm"))), 3000);
    EXPECT_EQ(filterBar(Screenshot(host.read("run/waypoints.ppm"))), 0);

    // Each recording holds what its own player did: a fighter built and the alliance; the host also harvests,
    // researches, sends its ships off with the move disc and along waypoints, has them attack one of the guest's
    // frigates and launches its new fighters.
    const std::vector<OrderType> hostOrders = recordedOrderTypes(host / "run/game.rec", 0);
    const std::vector<OrderType> guestOrders = recordedOrderTypes(guest / "run/game.rec", 1);
    for (const OrderType type : {OrderType::Build, OrderType::Alliance})
        EXPECT_THAT(guestOrders, testing::Contains(type)) << int(type);
    for (const OrderType type :
         {OrderType::Build, OrderType::Resource, OrderType::Research, OrderType::Move, OrderType::TempWaypointMove,
          OrderType::Attack, OrderType::Launch, OrderType::Alliance})
        EXPECT_THAT(hostOrders, testing::Contains(type)) << int(type);
    // The harvest sends the collectors to a rock. The two programs keep to the wall clock, so on a busy machine the
    // game can run a little behind the played file and the band box catch one collector, whose harvest key then
    // sends it to the nearest rock on its own: what the harvest names is a rock whenever it names anything, and the
    // loads counted below show that they gathered. The level makes the host's ships first and the guest's after them,
    // the same fleet each: the attack names ships of the guest's.
    for (const RecordedOrder& order : recordedOrders(host / "run/game.rec")) {
        if (order.type == OrderType::Resource) {
            EXPECT_THAT(order.squadrons, testing::Not(testing::IsEmpty()));
            for (const std::uint32_t target : order.targets)
                EXPECT_EQ(kindOf(target), SobType::Asteroid) << target;
        }
        if (order.type == OrderType::Attack) {
            EXPECT_THAT(order.targets, testing::Not(testing::IsEmpty()));
            for (const std::uint32_t target : order.targets)
                EXPECT_TRUE(isGuestsShip(target)) << target;
        }
    }
    // The guest's statistics, kept when its game ended and before it left, count the ships that it lost in the fight.
    const std::map<int, int> losses = lossesOf(guest);
    EXPECT_GT(losses.count(1) ? losses.at(1) : 0, 0);

    const auto [hostTally, hostSums] = replay(host);
    const auto [guestTally, guestSums] = replay(guest);
    EXPECT_THAT(hostTally, HasSubstr("winner=0")) << hostTally;  // the alliance's first player stands for it
    // The host's collectors came back full and unloaded at the mothership before the end: both, unless the game ran
    // so far behind the played file that the band box caught one or the end came before the second was back.
    int harvested = 0;
    const std::size_t tallied = hostTally.find("player 0 ");
    ASSERT_NE(tallied, std::string::npos) << hostTally;
    ASSERT_EQ(std::sscanf(hostTally.c_str() + hostTally.find("harvested=", tallied), "harvested=%d", &harvested), 1);
    EXPECT_GE(harvested, 500) << hostTally;  // at least one collector's load
    ASSERT_GT(hostSums.size(), 300u) << hostTally;
    ASSERT_EQ(guestSums.size(), hostSums.size()) << guestTally;
    ASSERT_TRUE(agreeWhereBothPlayed(hostSums, guestSums));
}
