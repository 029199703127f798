// Whole errands, each given as orders that have been through their bytes.
#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/PlayerOrders.h"
#include "Net/Orders/SquadronOrders.h"
#include "Rules/Players/Player.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Support/Game/FlightTest.h"

namespace {

// Player 0 starts with a carrier at the origin and 10000 resource units, which the later checks of
// position and funds are measured against. The helpers find squadrons by name on each use, so
// after reloadWhile they give those of the loaded game.
class OrderedFleet : public FlightTest {
protected:
    static constexpr vector3 kFarAway{0, 0, 30000};

    void SetUp() override {
        game.start();
        game.player(0).setResourceUnitsRaw(toFixedRU(10000));
        game.spawn("Kor_Carrier", 0);
    }

    // Gives one squadron an order of type T from player 0; the values go to T's constructor after
    // the player and the list. The single step lets the game take the order up before the test
    // goes on.
    template <class T, class... Values>
    void order(std::string_view squadron, const Values&... values) {
        SquadronList list;
        list.add(&game.squadron(squadron));
        game.order(std::make_unique<T>(0, list, values...));
        game.step();
    }

    Ship& ship(std::string_view squadron) { return *game.squadron(squadron).getFirstShip(); }
    // The id of the squadron's first ship, not of the squadron, which has its own getID(). Orders
    // that aim at a carrier or a gate take this one.
    SobID idOf(std::string_view squadron) { return ship(squadron).getSobID(); }
    int funds() { return game.player(0).getResourceUnits(); }

    /// From here on the command runs in a loaded game.
    void reloadWhile(std::string_view squadron, CommandType type) {
        // The command must outlast these two seconds and the comparison, or the last check finds
        // nothing, so an errand needs a distance or a job that takes longer.
        game.run(2s);
        expectSameAfterLoading(10);
        EXPECT_TRUE(game.squadron(squadron).getCommandOfType(type));
    }
};

TEST_F(OrderedFleet, Repairs) {
    game.spawn("Kor_AssaultFrigate", 0, {3000, 0, 0}).setHealth(2000);
    game.spawn("Kor_Collector", 0, {1500, 0, 0});
    order<RepairOrder>("Kor_Collector", game.squadron("Kor_AssaultFrigate").getShips());
    // Latching has to be seen first: the later wait for the ship to be unlatched would otherwise
    // succeed at once.
    ASSERT_TRUE(game.runUntil([&] { return ship("Kor_Collector").isLatched(); }, 60s));
    reloadWhile("Kor_Collector", CommandType::RepairByLatching);
    EXPECT_TRUE(game.runUntil([&] { return !ship("Kor_Collector").isLatched(); }, 200s));
    EXPECT_EQ(ship("Kor_AssaultFrigate").getHealth(), ship("Kor_AssaultFrigate").getMaxHealth());
}

TEST_F(OrderedFleet, DocksLaunchesParadesAndRetires) {
    const auto fighters = [&]() -> Squadron& { return game.squadron("Kor_Fighter"); };
    // Kept for the end of the test, where the retired squadron is shown to be gone by a lookup
    // that can return nothing; game.squadron() gives a reference.
    const std::int32_t id = game.spawn("Kor_Fighter", 0, {6000, 0, 0}).getID();
    order<ParadeOrder>("Kor_Fighter", idOf("Kor_Carrier"));
    reloadWhile("Kor_Fighter", CommandType::Parade);
    game.run(40s);
    EXPECT_LT(fighters().getPosition().length(), 1500);

    // Comes before docking, since the fighters must still be asleep 90 seconds later. It names no
    // squadron, so it bypasses order() and relies on the step that follows the DockOrder.
    game.order(std::make_unique<ToggleAutoLaunchOrder>(0, idOf("Kor_Carrier")));
    order<DockOrder>("Kor_Fighter", idOf("Kor_Carrier"));
    reloadWhile("Kor_Fighter", CommandType::Dock);
    game.run(90s);
    ASSERT_TRUE(fighters().isSleeping());
    order<LaunchOrder>("Kor_Fighter", idOf("Kor_Carrier"), false);
    reloadWhile("Kor_Fighter", CommandType::Launch);
    ASSERT_TRUE(game.runUntil([&] { return fighters().isDoing(CommandType::Parade); }, 60s));

    order<RetireOrder>("Kor_Fighter");
    reloadWhile("Kor_Fighter", CommandType::Retire);
    EXPECT_TRUE(game.runUntil([&] { return !game.universe().findSquadronByID(id); }, 120s));
    EXPECT_GT(funds(), 10000);
}

TEST_F(OrderedFleet, Jumps) {
    order<HyperspaceOrder>("Kor_Carrier", kFarAway, vector3(), false);
    reloadWhile("Kor_Carrier", CommandType::HyperSpace);
    ASSERT_TRUE(runUntilIdle(game.squadron("Kor_Carrier")));
    EXPECT_LT(distance(ship("Kor_Carrier").getPosition(), kFarAway), 100);
    EXPECT_LT(funds(), 10000);
}

TEST_F(OrderedFleet, OpensAGateAndPassesThrough) {
    game.spawn("Kor_GateShip", 0, {3000, 0, 0});
    // Both gate ships would answer to the same name, so the far one gets its own. The order goes
    // to the near ship alone, yet the command is looked for on the far one: both ends must take
    // part.
    game.spawn("Kor_GateShip", 0, kFarAway).setName("far");
    game.spawn("Kor_Fighter", 0, {6000, 0, 0});
    order<FormHyperspaceGateOrder>("Kor_GateShip", idOf("far"));
    reloadWhile("far", CommandType::FormHyperspaceGate);
    order<HyperspaceViaGateOrder>("Kor_Fighter", idOf("Kor_GateShip"));
    reloadWhile("Kor_Fighter", CommandType::HyperSpaceViaGate);
    ASSERT_TRUE(runUntilIdle(game.squadron("Kor_Fighter")));
    EXPECT_LT(distance(game.squadron("Kor_Fighter").getPosition(), kFarAway), 1000);
}

TEST_F(OrderedFleet, FliesAPathAndThenToAShip) {
    game.spawn("Kor_Scout", 0, {2000, 0, 0});
    const std::vector<vector3> path{{4000, 0, 0}, {4000, 0, 3000}};
    order<MoveWaypointOrder>("Kor_Scout", vector3(), path, 0, true, false);
    reloadWhile("Kor_Scout", CommandType::WaypointMove);
    EXPECT_LT(distance(trackUntilIdle(game.squadron("Kor_Scout")).back(), path.back()), 200);

    const vector3 above{0, 1000, 0};
    order<MoveToSobOrder>("Kor_Scout", idOf("Kor_Carrier"), above, path.back());
    reloadWhile("Kor_Scout", CommandType::MoveToSob);
    // The offset from the carrier is also the point in space, as the carrier is at the origin. The
    // scout sets out from the path's end, about 5100 units away.
    EXPECT_TRUE(game.runUntil([&] { return distance(game.squadron("Kor_Scout").getPosition(), above) < 300; }, 60s));
}

TEST_F(OrderedFleet, StunsOnlyWithASpecialAttack) {
    game.spawn("Kor_Scout", 0, {20000, 0, 0}).setTactics(TacticsType::Passive);
    Squadron& prey = game.spawn("Drk_Fighter", 1, {20000, 0, 2500}, 1);
    prey.setTactics(TacticsType::Passive);
    game.run(2s);
    const auto isStunned = [&] { return ship("Drk_Fighter").isDisabled(); };
    order<AttackOrder>("Kor_Scout", prey.getShips(), false);
    // The plain attack goes first, as a prey already stunned could not show that this attack does
    // not stun.
    EXPECT_FALSE(game.runUntil(isStunned, 6s));
    order<AttackOrder>("Kor_Scout", prey.getShips(), true);
    EXPECT_TRUE(game.runUntil(isStunned, 30s));
}

TEST_F(OrderedFleet, SwitchesCloaksAndFields) {
    game.spawn("Drk_Infiltrator", 0, {3000, 0, 0});
    game.spawn("Kor_FieldFrigate", 0, {-3000, 0, 0});
    game.run(10s);
    // On comes before off, so the second pass has to undo a state that the first one proved.
    for (const bool on : {true, false}) {
        order<CloakOrder>("Drk_Infiltrator", on);
        order<DefenseFieldOrder>("Kor_FieldFrigate", on);
        game.run(4s);
        EXPECT_EQ(ship("Drk_Infiltrator").getCloakManager()->isCloaked(), on);
        EXPECT_EQ(ship("Kor_FieldFrigate").getDefenseFieldManager()->isOn(), on);
    }
}

}  // namespace
