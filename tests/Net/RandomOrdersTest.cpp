/*
 * Drives a two-fleet game with a seeded stream of random orders and checks, at the end of each
 * round, that it still matches a game loaded from it. The fixture spawns the fleets, then
 * giveAnyOrder picks squadrons, a target and one order, and the game steps a little before the
 * next. Every choice goes through below(), which draws from one generator, so the seed and the
 * state of the game together decide the run. A draw added or moved anywhere therefore changes
 * everything that follows it for the existing seeds.
 */
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Support/Game/FlightTest.h"

#include <random>

namespace {

/// Two fleets whose players give any order to any of their ships about any object, at any moment.
class RandomOrders : public FlightTest, public testing::WithParamInterface<int> {
protected:
    // Must run before the first draw of an object, since the pickers index into what is spawned
    // here. Each player gets the same mix of ships and enough resources to pay for production. x
    // starts at -3000 and is raised before each use, so the twelve ships stand from -2500 to 3000
    // in steps of 500, with the fleets 5000 apart along z.
    void spawnFleets() {
        game.start(R"(
            addAsteroid("Asteroid_3", {0, 0, 0}, 20, 0, 0, 0, 0)
            addSalvage("Salvage_Large", {1500, 0, 0}, 100, 0, 0, 0, 0))");
        for (int player : {0, 1}) {
            game.player(player).setResourceUnitsRaw(toFixedRU(100000));
            float x = -3000;
            for (const std::string type :
                 {"Carrier", "Scout", "Fighter", "Bomber", "Corvette", "Collector", "Collector", "Refinery",
                  "Minelayer", "BoardingFrigate", "GateShip", "GateShip"})
                game.spawn((player ? "Drk_" : "Kor_") + type, player, {x += 500, 0, player ? 2500.0f : -2500.0f});
        }
        game.spawn("Kor_FieldFrigate", 0, {0, 800, -2500});
        game.spawn("Drk_Infiltrator", 1, {0, 800, 2500});
    }

    // Gives 0 to limit - 1, and the limit must not be 0, as the remainder would be undefined. The
    // plain remainder is used because the standard distributions may give other numbers on another
    // library, while the engine's own output is fixed.
    int below(std::size_t limit) { return static_cast<int>(m_random() % limit); }
    vector3 anyPoint() { return {below(8000) - 4000.0f, below(2000) - 1000.0f, below(8000) - 4000.0f}; }

    // Draws evenly among single objects, not among kinds. Sleeping ships are gathered separately
    // from the awake lists, so that orders can also name a target that is not awake.
    Sob* anySob() {
        Selection sobs;
        for (SobType type : {SobType::Ship, SobType::Asteroid, SobType::Salvage, SobType::SubSystem, SobType::Missile})
            sobs.addSelection(game.universe().getAwakeTypeList(type));
        for (int player : {0, 1})
            sobs.addSelection(game.player(player).getSleepingShips());
        return sobs[below(sobs.size())];
    }

    // The positions 0 to 11 are drawn without a look at the queue's length, so the cancel and the
    // move to the top may name a job that is not there.
    void orderProduction(int player) {
        for (const Squadron* squadron : game.player(player).getBuildQueueSquadrons()) {
            const Ship& builder = *squadron->getFirstShip();
            if (const auto& types = builder.getBuildQueue()->getJobTypes(); !types.empty())
                sendBuildOrder(builder.getSobID(), player, types[below(types.size())]->typeIdToBuild,
                               anySob()->getSobID());
            sendCancelBuildOrder(builder.getSobID(), player, below(12));
            sendMoveToTopOfBuildQueueOrder(builder.getSobID(), player, below(12));
        }
    }

    // Sends one order for the player. The squadrons are the player's own, but the target can be
    // anything in the game, including an enemy or one of the ordered ships, so many of the orders
    // make no sense and the game has to cope with them.
    void giveAnyOrder(int player) {
        SquadronList all = game.player(player).getOwnedSquadrons();
        all.addList(game.player(player).getSleepingSquadrons());
        if (all.empty())
            return;
        SquadronList list;
        // Runs once more than the number drawn: 0 to 4 gives one to five picks, so the list is
        // never left without a pick. The same squadron can be picked twice.
        for (int count = below(5); count >= 0; --count)
            list.add(all[below(all.size())]);
        Selection targets;
        targets.add(anySob());
        const SobID target = targets[0]->getSobID();
        const vector3 here = list.getAveragePosition();
        const vector3 there = anyPoint();
        // Two coin tosses shared by all the orders below, where each means something different: a
        // flag passed on, a target left out, or which of two orders is sent.
        const bool option = below(2);
        const bool split = below(2);

        // Only the chosen entry is called, so capturing the locals by reference is fine within
        // this call. The choice goes by the array's size: a new kind of order needs just another
        // entry, though it shifts what the existing seeds pick.
        const std::function<void()> orders[] = {
            [&] { sendMoveOrder(list, there, here, player, option, split); },
            [&] {
                sendMoveToSobOrder(list, target, {0, 300, 0}, here, player, split);
            },
            [&] {
                sendMoveWaypointOrder(list, here, {there, -there}, below(2), option, split, player, split);
            },
            [&] {
                sendMoveTempWaypointOrder(list, {there, here}, target, player, split);
            },
            [&] { sendHyperspaceOrder(list, there, here, false, player, split); },
            [&] { sendHyperspaceViaGateOrder(list, target, player); },
            [&] { sendFormHyperspaceGateOrder(list, target, player); },
            [&] { sendHaltOrder(list, player, split); },
            [&] { sendAttackOrder(list, targets, option, player, split); },
            [&] { sendGuardOrder(list, targets, player, split); },
            [&] { sendRepairOrder(list, targets, player, split); },
            [&] { sendResourceOrder(list, option ? targets : Selection(), player, split); },
            [&] { sendDockOrder(list, option ? target : SobID(), player, split); },
            [&] { sendCaptureOrder(list, target, player, split); },
            [&] { sendParadeOrder(list, option ? target : SobID(), player, split); },
            [&] { sendSalvageOrder(list, target, player, split); },
            [&] { sendLaunchOrder(list, target, player, option, split); },
            [&] {
                option ? sendSetRallyPointOrder(list, player, target) : sendSetRallyPointOrder(list, player, there);
            },
            [&] { sendLayMinesOrder(list, there, here, there + vector3(300, 0, 300), player); },
            [&] { option&& split ? sendRetireOrder(list, player) : sendKamikazeOrder(list, player); },
            [&] { option ? sendScuttleOrder(targets, player) : sendRetireSubSystemsOrder(targets, player); },
            [&] { option ? sendCloakOrder(list, split, player) : sendDefenseFieldOrder(list, split, player); },
            [&] { sendSetTacticsOrder(list, TacticsType(below(3)), player); },
            [&] { sendFormStrikeGroupOrder(list, 0, player); },
            [&] {
                option ? sendAddToStrikeGroupOrder(list, below(6), player) : sendLeaveStrikeGroupOrder(list, player);
            },
            [&] { orderProduction(player); }};
        orders[below(std::size(orders))]();
    }

private:
    // Seeded as the fixture is constructed, so each test instance starts its own sequence from its
    // parameter.
    std::mt19937 m_random = std::mt19937(GetParam());
};

// Ten rounds of thirty orders make 300 in all, with the players taking turns: player 0 on even
// turns, player 1 on odd ones. A failed step leaves the test at once, while HasFailure() stops the
// loop after a failure that did not return from here, so later rounds do not bury the first
// report.
TEST_P(RandomOrders, NeverStopTheGameNorMakeALoadedOneDiffer) {
    spawnFleets();
    for (int round = 0; round < 10 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        for (int turn = 0; turn < 30; ++turn) {
            giveAnyOrder(turn % 2);
            // Steps of 1 to 8 let some orders arrive while earlier ones have barely begun and
            // others after they have got under way.
            ASSERT_TRUE(game.step(1 + below(8)));
        }
        // Compared after every round and not just at the end, so a difference is narrowed down to
        // the thirty orders before it.
        expectSameAfterLoading(15);
    }
}

// The values are seeds, one run each. A failing run is repeated by running the instance with the
// same seed.
INSTANTIATE_TEST_SUITE_P(, RandomOrders, testing::Values(1, 8));

}  // namespace
