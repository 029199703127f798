/*
 * Builds orders by hand or through the send functions, runs them in a TestGame and checks the
 * bytes, the refusals and the effects. The helpers at the top supply a started three-player game
 * with five squadrons of player 0 and a batch of ship orders for them; the layout, validation and
 * effect tests reuse these where they need many orders at once. An order that has been sent acts
 * only when the game steps, so the effect tests alternate between sending, stepping and looking.
 * Options must be in the setup before the game starts, which spawning the fleet does.
 */
#include "Command/Command.h"
#include "Command/CommandSummary.h"
#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/OrderBuilders.h"
#include "Net/Orders/OrderFactory.h"
#include "Net/Orders/PlayerOrders.h"
#include "Net/Orders/ProductionOrders.h"
#include "Net/Orders/SquadronOrders.h"
#include "Orvask/ByteReader.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "ScriptAPI/SimProxy.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Orders = std::vector<std::unique_ptr<Order>>;

// Gives null when the bytes end before the order does, which the prefix check below relies on.
std::unique_ptr<Order> read(const Bytes& bytes) {
    ByteReader reader(bytes);
    return ReadOrder(reader);
}

// Takes ownership of the raw pointers. The comma fold adds them in argument order, so positions in
// the result match the call; a braced list of unique pointers would not do, as its elements cannot
// be moved out.
template <class... Each>
Orders ordersOf(Each*... each) {
    Orders orders;
    (orders.emplace_back(each), ...);
    return orders;
}

/// One of each kind that commands ships, all for the given ones.
Orders ordersToShips(int player, const SquadronList& list, const SobID& ship) {
    // The targets are ships of the fleet's own first squadron, so attack, guard and repair orders
    // built here are aimed at a member of the very list that carries them out.
    const Selection sobs = list[0]->getShips();
    const vector3 here{100, 200, 300};
    const vector3 there{900, 200, 700};
    return ordersOf(
        new MoveOrder(player, list, there, here, true),
        new MoveWaypointOrder(player, list, here, {here, there}, 1, false, true),
        new MoveTempWaypointOrder(player, list, {here, there}, ship),
        new MoveToSobOrder(player, list, ship, there, here), new HyperspaceOrder(player, list, there, here, false),
        new LayMinesOrder(player, list, here, there, there), new AttackOrder(player, list, sobs, true),
        new GuardOrder(player, list, sobs), new RepairOrder(player, list, sobs), new ResourceOrder(player, list, sobs),
        new DockOrder(player, list, ship), new LaunchOrder(player, list, ship, true),
        new ParadeOrder(player, list, ship), new CaptureOrder(player, list, ship), new SalvageOrder(player, list, ship),
        new FormHyperspaceGateOrder(player, list, ship), new HyperspaceViaGateOrder(player, list, ship),
        new SetRallyPointOrder(player, list, there), new HaltOrder(player, list), new RetireOrder(player, list),
        new DeSpawnOrder(player, list), new KamikazeOrder(player, list), new SensorPingOrder(player, list),
        new CloakOrder(player, list, true), new DefenseFieldOrder(player, list, true),
        new SetTacticsOrder(player, list, TacticsType::Passive), new FormStrikeGroupOrder(player, list, 0),
        new AddToStrikeGroupOrder(player, list, 1), new LeaveStrikeGroupOrder(player, list),
        new BuildOrder(player, ship, 77, ship, true), new PauseQueueOrder(player, ship, 1),
        new MoveToTopOfBuildQueue(player, ship, 300), new RetireSubSystemsOrder(player, sobs),
        new ToggleAutoLaunchOrder(player, ship), new ScuttleOrder(player, sobs),
        new AllianceTransferOrder(player, 2, 0, list));
}

// Starts the game itself, so a test sets its options before calling this. The tests pick squadrons
// by position: 0 is the scout, 2 the field frigate and 4 the carrier, standing 1000 apart from x =
// 1000 to x = 5000.
SquadronList spawnFleet(TestGame& game) {
    game.setup.players = 3;
    game.start();
    SquadronList fleet;
    float x = 0.0f;
    for (const char* type : {"Kor_Scout", "Kor_Minelayer", "Kor_FieldFrigate", "Kor_Collector", "Kor_Carrier"})
        fleet.add(&game.spawn(type, 0, {x += 1000.0f, 0, 0}));
    return fleet;
}

SobID firstShipOf(const Squadron& squadron) {
    return squadron.getFirstShip()->getSobID();
}

}  // namespace

TEST(OrderTypes, EachReadsBackWholeOrNotAtAll) {
    TestGame game;
    const SquadronList fleet = spawnFleet(game);
    Orders orders = ordersToShips(0, fleet, firstShipOf(*fleet[4]));
    // The second batch holds the orders that command no ships. Its temporary vector lives until
    // the loop ends, so its elements can be moved out one by one.
    for (auto& order :
         ordersOf(new ResearchOrder(1, 5), new CancelResearchOrder(1, 5), new MoveToTopOfResearchQueue(1, 5),
                  new PauseResearchOrder(1), new AllianceOrder(1, 0, AllianceOrderKind::Break), new SurrenderOrder(1),
                  new ChatOrder({1, 2, ChatMessage::Mode::Team, u"hi"}), new PauseOrder(1), new UnpauseOrder(1, 9),
                  new DropPlayerOrder(1, 9)))
        orders.push_back(std::move(order));

    std::set<OrderType> types;
    for (const auto& order : orders) {
        SCOPED_TRACE(static_cast<int>(order->getType()));
        types.insert(order->getType());
        const Bytes bytes = order->toBytes();
        const auto copy = read(bytes);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->toBytes(), bytes);
        // Tries each proper prefix, from no bytes at all to one byte short of the whole, and none
        // may yield an order.
        for (auto end = bytes.begin(); end != bytes.end(); ++end)
            EXPECT_FALSE(read({bytes.begin(), end}));
    }
    // The set drops duplicates, so two kinds sharing one type number would make it smaller than
    // the 46 orders built above.
    EXPECT_EQ(types.size(), orders.size());
}

TEST(OrderTypes, AMoveHasItsLayout) {
    TestGame game;
    game.start();
    SquadronList list;
    // The ids are part of the bytes, so scouts are spawned until id 64 has been handed out and
    // just the squadrons with ids 7 and 64 join the list.
    for (int id = 1; id <= 64; ++id)
        if (Squadron& squadron = game.spawn("Kor_Scout", 0, {}, 1); squadron.getID() == 7 || squadron.getID() == 64)
            list.add(&squadron);
    Bytes bytes = MoveOrder(5, list, {1000, 0, 0}, {}, true).toBytes();
    EXPECT_EQ(bytes.size(), 30u);
    // The full length is checked before this cut; after it only the first ten bytes are compared.
    bytes.resize(10);
    EXPECT_EQ(bytes, (Bytes{0x03, 0x70, 0x02, 0x07, 0x40, 0x40, 0x00, 0x00, 0x7A, 0x44}));
}

TEST(OrderValidation, OrdersForAnotherPlayersShipsAndOrdersOutOfRangeChangeNothing) {
    // Plays the same short game with or without the bad orders and returns its state as text. Both
    // runs must spawn the same fleet and take the same number of steps, or the texts would differ
    // for other reasons.
    const auto play = [](bool meddle) {
        TestGame game;
        const SquadronList fleet = spawnFleet(game);
        const SobID carrier = firstShipOf(*fleet[4]);
        // Finite in itself, but its square, 9e60, is beyond the largest float of about 3.4e38, so
        // a length computed from it in floats becomes infinite.
        const vector3 huge{0, 3e30f, 0};
        if (meddle) {
            // Player 1 gives the orders here, while the whole fleet and the carrier belong to
            // player 0.
            for (auto& order : ordersToShips(1, fleet, carrier))
                game.order(std::move(order));
            // Apart from the last, these come from the fleet's owner, so ownership cannot be what
            // stops them. Most carry one senseless value: waypoint index 2 for a path of two
            // points, an empty path, player 40 in a game of three. The despawn order has no such
            // value and must still change nothing.
            for (auto& order :
                 ordersOf(new MoveOrder(0, fleet, huge, {}, false), new HyperspaceOrder(0, fleet, {}, huge, false),
                          new MoveWaypointOrder(0, fleet, {}, {{}, {}}, 2, true, false),
                          new MoveTempWaypointOrder(0, fleet, {}, {}),
                          new LayMinesOrder(0, fleet, {}, {0, 0, 1}, {9e6f, 9e6f, 9e6f}), new DeSpawnOrder(0, fleet),
                          new SetTacticsOrder(0, fleet, TacticsType(3)), new FormStrikeGroupOrder(0, fleet, 99),
                          new PauseQueueOrder(0, carrier, 2), new AllianceOrder(0, 40, AllianceOrderKind::Form),
                          new AllianceTransferOrder(0, 1, -500, {}), new SetRallyPointOrder(0, fleet, huge),
                          new FormHyperspaceGateOrder(0, fleet, firstShipOf(*fleet[0])), new ResearchOrder(6, 1)))
                game.order(std::move(order));
        }
        game.step(3);
        return game.stateText();
    };
    EXPECT_TRUE(SameState(play(false), play(true)));
}

TEST(OrderValidation, NoOrderToOwnShipsStopsTheGameHoweverLittleSenseItMakes) {
    // The count starts at 1 just to enter the loop; the first pass replaces it with the real
    // number of orders. Each order gets a new game, so that a fleet already scuttled or retired by
    // one cannot hide what the next does.
    for (std::size_t index = 0, count = 1; index < count; ++index) {
        TestGame game;
        const SquadronList fleet = spawnFleet(game);
        Orders orders = ordersToShips(0, fleet, firstShipOf(*fleet[4]));
        count = orders.size();
        // Read before the order is moved into the game, which leaves a null pointer in the vector.
        SCOPED_TRACE(static_cast<int>(orders[index]->getType()));
        game.order(std::move(orders[index]));
        EXPECT_TRUE(game.step(10));
    }
}

TEST(Orders, ShowAtOnceAndActInTheNextStep) {
    TestGame game;
    const SquadronList fleet = spawnFleet(game);
    sendMoveOrder(fleet, {0, 0, 9000}, fleet.getAveragePosition(), 0, true, true);
    // Taken before any step: the summary already shows the attack move while the squadron itself
    // is still idle.
    const CommandSummary shown = fleet[0]->getLastCommandSummary();
    EXPECT_EQ(shown.type, CommandType::AttackMove);
    EXPECT_TRUE(fleet[0]->isDoing(CommandType::Idle));
    game.step();
    EXPECT_TRUE(fleet[0]->isDoing(CommandType::AttackMove));
    EXPECT_THAT(fleet[0]->getCommandDestination(), IsNear(shown.target.getPosition()));
    // One order for the whole fleet still gives its squadrons destinations of their own.
    EXPECT_NE(fleet[0]->getCommandDestination(), fleet[1]->getCommandDestination());

    sendHaltOrder(fleet, 0, true);
    sendFormStrikeGroupOrder(fleet, 0, 0);
    sendSetTacticsOrder(fleet, TacticsType::Passive, 0);
    sendSetRallyPointOrder(fleet, 0, vector3{1, 2, 3});
    sendToggleAutoLaunchOrder(firstShipOf(*fleet[4]), 0);
    game.step();
    // Compares the summary with the command really running, so what is shown agrees with what the
    // ships do once the halt has been carried out.
    EXPECT_EQ(fleet[0]->getLastCommandSummary().type, fleet[0]->getActiveCommand()->getType());
    EXPECT_EQ(fleet[1]->getTactics(), TacticsType::Passive);
    const ShipHold& hold = *fleet[4]->getFirstShip()->getShipHold();
    EXPECT_THAT(hold.getRallyPoint(), IsNear(vector3{1, 2, 3}));
    EXPECT_EQ(hold.getAutoLaunch(), AutoLaunchMode::StayDockedUpToLimit);

    // Still set after the halt and the other orders of the same step; the assertion guards the use
    // of its id below.
    const StrikeGroup* group = fleet[0]->getStrikeGroup();
    ASSERT_TRUE(group);
    SquadronList intruders;
    intruders.add(&game.spawn("Drk_Scout", 1, {0, 0, -50000}));
    sendAddToStrikeGroupOrder(intruders, group->getID(), 1);
    sendLeaveStrikeGroupOrder(fleet, 0);
    game.step();
    // Both must be null: player 1's scout was not let into player 0's group, and the fleet has
    // left it.
    EXPECT_FALSE(intruders[0]->getStrikeGroup() || fleet[0]->getStrikeGroup());
}

TEST(Orders, APingIsPaidForOnlyByThoseWhoCan) {
    TestGame game;
    game.setup.gameOptions = {{"resstart", "10000"}};
    const SquadronList fleet = spawnFleet(game);
    sendSensorPingOrder(fleet, 0);
    game.step();
    // All five squadrons are told to ping, yet the expected sum is the starting 10000 less the
    // cost of a single ping, that of the scout. Raw fixed-point units keep the comparison exact.
    EXPECT_EQ(game.player(0).getResourceUnitsRaw(),
              toFixedRU(10000) - toInt(fleet[0]->getFirstShip()->getSensorPingCost() * kOneRU));
}

TEST(Orders, PauseHoldsTheGameUntilItIsLifted) {
    TestGame game;
    game.start();
    sendPauseOrder(true, 0);
    game.step(5);
    // The step that carries out the pause still counts; the other four do not advance the frame.
    // Once the pause is lifted, all five steps count, which gives 1 + 5 = 6.
    EXPECT_EQ(game.frame(), 1);
    game.order(std::make_unique<UnpauseOrder>(0, 0));
    EXPECT_TRUE(game.universe().isPaused()) << "that was meant for an earlier pause";
    sendPauseOrder(false, 0);
    game.step(5);
    EXPECT_EQ(game.frame(), 6);
}

TEST(Orders, ScuttleGiveAndSurrender) {
    TestGame game;
    const SquadronList fleet = spawnFleet(game);
    SquadronList gift;
    gift.add(fleet[2]);
    sendScuttleOrder(fleet[0]->getShips(), 0);
    sendAllianceOrder(AllianceOrderKind::Form, 0, 1);
    sendAllianceOrder(AllianceOrderKind::Form, 1, 0);
    sendAllianceTransferOrder(0, 1, 0, &gift);
    game.run(5s);
    // The list drops a destroyed squadron by itself: the scuttled scout is gone, and the given
    // frigate still counts although it has changed owner. Positions after the scout have moved
    // down by one, so the frigate is reached through its own list.
    EXPECT_EQ(fleet.size(), 4u);
    EXPECT_EQ(gift[0]->getPlayerIndex(), 1);

    sendSurrenderOrder();
    game.run(10s);
    // Player 0's three remaining squadrons go with the surrender, and the frigate that now belongs
    // to player 1 stays.
    EXPECT_EQ(fleet.size(), 1u);
}

TEST(Orders, BuildingCountsFromTheMomentItIsOrderedAndCanBePausedAndCancelled) {
    TestGame game;
    game.setup.gameOptions = {{"resstart", "10000"}};
    game.start();
    const Ship& builder = *game.spawn("Kor_Mothership", 0).getFirstShip();
    const BuildQueue& queue = *builder.getBuildQueue();
    game.run(2s);
    const std::uint32_t collector = VkrIdentify::getSobId("Kor_Collector");
    const BuildOrder order(0, builder.getSobID(), static_cast<std::int32_t>(collector), SobID(), true);

    SimProxy proxy(game.player(0));
    // Sends a copy made from the bytes, because the original is needed again to report the
    // execution.
    proxy.sendOrder(read(order.toBytes()));
    EXPECT_EQ(proxy.numSquadronsQueued(collector), 1u);
    EXPECT_TRUE(queue.getJobs().empty());
    game.step();
    // Until this report the proxy counts the order as pending, though the queue is still empty.
    // Afterwards the job in the queue stands for it, and the count must stay 1 rather than become
    // 2.
    proxy.orderExecuted(order);
    EXPECT_EQ(proxy.numSquadronsQueued(collector), 1u);
    ASSERT_EQ(queue.getJobs().size(), 1u);

    sendPauseQueueOrder(builder.getSobID(), 0, BuildTrack::Ship);
    game.step();
    // Read only after the step that applies the pause, since building may have cost something up
    // to then.
    const int left = game.player(0).getResourceUnits();
    game.run(2s);
    EXPECT_EQ(game.player(0).getResourceUnits(), left);

    sendCancelBuildOrder(builder.getSobID(), 0, queue.getEntries().front().id);
    game.step();
    EXPECT_TRUE(queue.getJobs().empty());
    // Cancelling gives back all that was spent, including what was paid before the pause.
    EXPECT_EQ(game.player(0).getResourceUnits(), 10000);
}
