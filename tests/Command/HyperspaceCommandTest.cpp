/*
 * Gives squadrons jump orders as a player or a script would, and checks what is paid, what is
 * reported, and where and in what state the ships come out. The jump tests go to kFarAway, on
 * their own, through a pair of gate ships or with a carrier that brings its hold along. A jump has
 * to be affordable and allowed before it starts, so most tests first set the player's funds. Tests
 * that save on the way look squadrons up by name afterwards, as loading replaces them. The last
 * test is about following another ship in normal flight.
 */
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Command/DeSpawnCommand.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"
#include "Rules/Players/Player.h"
#include "Ship/Hold/ShipHold.h"
#include "Support/Game/FlightTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using Status = GameEvent_HyperspaceStatus;

namespace {

class Jumping : public FlightTest {
protected:
    static constexpr vector3 kFarAway{0, 0, 30000};

    void SetUp() override { game.start(); }

    // The ships are to come out facing along x, across the way they travel, so a test can tell the
    // ordered heading from the direction of the jump.
    void jump(Squadron& squadron) { squadron.hyperspace(kFarAway, vector3::unitX(), vector3::unitY(), kByPlayer); }

    /// Opens a gate from the origin to kFarAway, and returns its near end.
    SobID openGate() {
        Squadron& near = game.spawn("Kor_GateShip", 0);
        Squadron& far = game.spawn("Kor_GateShip", 0, kFarAway);
        // Both ends are of one type, and the new name lets a test find the far one by name.
        far.setName("far");
        near.formHyperspaceGate(far, kByPlayer);
        // The two ends are ordered to pair with each other, so the set-up has two orders but must
        // be paid once.
        far.formHyperspaceGate(near, kByPlayer);
        game.step(2);
        return near.getFirstShip()->getSobID();
    }

    void runWithSavesUntil(const std::function<bool()>& done) {
        // Loads after every two seconds that leave done unmet, for at most 40 rounds. Because of
        // the loads, done must look its squadrons up by name and not hold a reference. A failed
        // assertion leaves this helper but not the test.
        for (int round = 0; !game.runUntil(done, 2s); ++round) {
            ASSERT_LT(round, 40);
            expectSameAfterLoading(2);
        }
    }
};

TEST_F(Jumping, AJumpIsPaidForAndAnOrderGivenMeanwhileWaits) {
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
    // The frigate starts at the origin, so the z of kFarAway is the whole length of the jump. The
    // price is turned into fixed-point units, which allows funds that fall short by the smallest
    // amount.
    const FixedRU cost = toInt(frigate.getFirstShip()->getHyperspaceCost(kFarAway.z) * kOneRU);
    game.player(0).setResourceUnitsRaw(cost - 1);
    {
        EventLog status(&Status::status);
        jump(frigate);
        game.step();
        game.player(0).setResourceUnitsRaw(cost);
        // The same order with the exact price in hand is taken, and leaves nothing over.
        jump(frigate);
        game.step();
        EXPECT_THAT(status.values, ElementsAre(Status::CannotPay, Status::Entering));
    }
    EXPECT_EQ(game.player(0).getResourceUnitsRaw(), 0);

    // Given during the jump and carried out after it: the Move turns active at the exit, which is
    // why the place and heading below are those of the arrival.
    frigate.move({9000, 0, 30000}, false, kByPlayer);
    runWithSavesUntil([&] { return game.squadron("Kor_AssaultFrigate").isDoing(CommandType::Move); });
    const Squadron& arrived = game.squadron("Kor_AssaultFrigate");
    EXPECT_LT(distance(arrived.getPosition(), kFarAway), 50);
    EXPECT_GT(arrived.getOrientation().forward().x, 0.99f);
}

TEST_F(Jumping, AForbiddenJumpEndsAtOnceWithNothingPaidAndNothingSaid) {
    game.player(0).setResourceUnitsRaw(toFixedRU(5000));
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
    struct Case {
        const char* name;
        std::function<void()> forbid;
        std::function<void()> allow;
    };
    // Filled in by one lambda and used by another, both through a reference, so it has to live as
    // long as the cases.
    Squadron* field = nullptr;
    const Case cases[] = {
        {"the player may not jump", [&] { game.player(0).setCanHyperspace(false); },
         [&] { game.player(0).setCanHyperspace(true); }},
        {"an enemy's field holds the ship",
         [&] {
             field = &game.spawn("Drk_Destroyer", 1, {0, 0, 1500});
         },
         [&] { field->getFirstShip()->kill(KillReason::Retired); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.forbid();
        // Opened after the jump has been forbidden, so that it hears just what the order brings
        // about.
        EventLog status(&Status::status);
        jump(frigate);
        game.step(2);
        EXPECT_FALSE(frigate.isDoing(CommandType::HyperSpace));
        EXPECT_FALSE(frigate.isInHyperspace());
        EXPECT_EQ(game.player(0).getResourceUnits(), 5000);
        EXPECT_TRUE(status.values.empty());
        each.allow();
        game.step();
    }
    jump(frigate);
    game.step(2);
    EXPECT_LT(game.player(0).getResourceUnits(), 5000);  // the same order, allowed, is paid for
}

TEST_F(Jumping, ACollectorParkedOnAPadDoesNotHoldTheCarrierBack) {
    game.player(0).setResourceUnitsRaw(toFixedRU(5000));
    Squadron& carrier = game.spawn("Kor_Carrier", 0);
    ShipHold& hold = *carrier.getFirstShip()->getShipHold();
    // Keeps the collector on its pad, so that the hold has a guest for the whole test.
    hold.setAutoLaunch(AutoLaunchMode::StayDockedAlways);
    Squadron& collector = game.spawn("Kor_Collector", 0, {1000, 0, 0});
    collector.dock({}, kByPlayer);
    ASSERT_TRUE(game.runUntil(
        [&] { return collector.getFirstShip()->isLatched() && hold.getSquadronsDocking().empty(); }, 200s));
    EXPECT_TRUE(hold.isIdle());

    jump(carrier);
    ASSERT_TRUE(game.runUntil([&] { return distance(carrier.getPosition(), kFarAway) < 2500; }, 120s));
}

TEST_F(Jumping, ACarrierWaitsForALaunchAndTakesTheRestOfItsHoldAlong) {
    game.player(0).setResourceUnitsRaw(toFixedRU(5000));
    Squadron& carrier = game.spawn("Kor_Carrier", 0);
    ShipHold& hold = *carrier.getFirstShip()->getShipHold();
    // The scout starts to leave the hold, and the fighters are made only once that has begun, so
    // they are still inside when the carrier gets its order.
    const Squadron& leaving = *hold.createDockedSquadron("Kor_Scout", 0);
    ASSERT_TRUE(game.runUntil([&] { return !hold.isIdle(); }, 10s));
    const Squadron& passenger = *hold.createDockedSquadron("Kor_Fighter", 0);
    jump(carrier);
    game.step();
    // Nothing is paid while the carrier waits for the launch.
    EXPECT_EQ(game.player(0).getResourceUnits(), 5000);

    ASSERT_TRUE(runUntilIdle(carrier));
    // Short of half way, so the scout was left behind, while the fighters come out of the hold
    // near the exit.
    EXPECT_LT(leaving.getPosition().z, 15000);
    ASSERT_TRUE(game.runUntil([&] { return passenger.isDoing(CommandType::Parade); }, 60s));
    EXPECT_LT(distance(passenger.getPosition(), kFarAway), 2500);
}

TEST_F(Jumping, ACancelledJumpDropsOutOnTheWayWithDamage) {
    game.player(0).setResourceUnitsRaw(toFixedRU(5000));
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
    jump(frigate);
    ASSERT_TRUE(game.runUntil([&] { return frigate.isInHyperspace(); }, 30s));
    game.run(1s);
    frigate.deleteAllCommands();
    EXPECT_FALSE(frigate.isInHyperspace() || frigate.isSleeping());
    // Breaking off a jump costs a fifth of full health: a ship with 1000 would be left with 800.
    EXPECT_FLOAT_EQ(frigate.getTotalHealth(), 0.8f * frigate.getFullHealth());
}

TEST_F(Jumping, ScriptsTakeSquadronsOffTheMapAndBringThemBack) {
    game.spawn("Kor_AssaultFrigate", 0).hyperspaceOffMap(kByScript, true);
    game.spawn("Kor_Fighter", 0, {2000, 0, 0}).despawn(kByScript);
    game.run(30s);
    expectSameAfterLoading(5);
    Squadron& frigate = game.squadron("Kor_AssaultFrigate");
    Squadron& fighters = game.squadron("Kor_Fighter");
    // Neither squadron has an awake ship on the map, though both still exist and have a command
    // that waits.
    EXPECT_TRUE(game.universe().getAwakeTypeList(SobType::Ship).empty());

    // A cast to a reference throws if the active command is of another kind, so a command lost in
    // the save would show here.
    dynamic_cast<HyperSpaceCommand&>(*frigate.getActiveCommand()).setExitPosition(kFarAway, false);
    dynamic_cast<DeSpawnCommand&>(*fighters.getActiveCommand()).spawnAt(-kFarAway, true, true);
    ASSERT_TRUE(runUntilIdle(frigate, 1s));
    ASSERT_TRUE(runUntilIdle(fighters, 20s));
    EXPECT_LT(distance(frigate.getPosition(), kFarAway), 50);
    EXPECT_LT(distance(fighters.getPosition(), -kFarAway), 200);
}

TEST_F(Jumping, AGateIsPaidForOnceAndEachPassageAgain) {
    game.player(0).setResourceUnitsRaw(toFixedRU(1000));
    const SobID gate = openGate();
    // One set-up cost is taken off although both ends got an order.
    const FixedRU left = toFixedRU(1000) - FormHyperspaceGateCommand::getSetUpCost(&game.squadron("far"));
    EXPECT_EQ(game.player(0).getResourceUnitsRaw(), left);
    // A gate that is open refuses to move.
    EXPECT_FALSE(game.squadron("far").move({}, false, kByPlayer));

    Squadron& fighters = game.spawn("Kor_Fighter", 0, {-3000, 0, 0});
    const FixedRU fee = HyperSpaceViaGateCommand::getPassageCost(&fighters, &game.squadron("far"));
    ASSERT_GT(fee, 0);
    fighters.hyperspaceViaGate(gate, kByPlayer);
    runWithSavesUntil([&] { return game.squadron("Kor_Fighter").isDoing(CommandType::Idle); });
    // Found by name again, as the saves on the way have replaced the squadron. The fighters must
    // come out in front of the far gate, between 300 and 900 from it.
    const vector3 fromExit = game.squadron("Kor_Fighter").getPosition() - kFarAway;
    EXPECT_GT(fromExit.x, 300);
    EXPECT_LT(fromExit.length(), 900);
    // Just the passage has been added to the bill; neither the open gate nor the loads are charged
    // for.
    EXPECT_EQ(game.player(0).getResourceUnitsRaw(), left - fee);
}

TEST_F(Jumping, AGateThatCannotBePaidForStaysShutAtBothEnds) {
    game.player(0).setResourceUnitsRaw(0);
    EventLog status(&Status::status);
    openGate();
    // One report for the pair, not one from each end.
    EXPECT_THAT(status.values, ElementsAre(Status::CannotPay));
}

TEST_F(Jumping, LosingTheFarGateThrowsTravellersBackIntoSpace) {
    game.player(0).setResourceUnitsRaw(toFixedRU(1000));
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {-2000, 0, 0});
    fighters.hyperspaceViaGate(openGate(), kByPlayer);
    ASSERT_TRUE(game.runUntil([&] { return fighters.isInHyperspace(); }, 60s));
    game.squadron("far").getFirstShip()->kill(KillReason::Retired);
    // Two seconds would not do for the rest of the passage to matter: the travellers must drop out
    // because the far end is gone.
    ASSERT_TRUE(runUntilIdle(fighters, 2s));
    EXPECT_FALSE(fighters.isInHyperspace() || fighters.isSleeping());
    EXPECT_EQ(fighters.getHyperspaceProgress(), 0);
}

class MoveToSob : public FlightTest {};

TEST_F(MoveToSob, CatchesUpWithAMovingShipAndGivesUpOnADeadOne) {
    game.start();
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 2000});
    frigate.move({30000, 0, 2000}, false, kByPlayer);
    const vector3 offset{0, 500, 0};
    const vector3 detour{-2000, 0, 0};
    Squadron& scouts = game.spawn("Kor_Scout", 0);
    // The detour lies to the other side of the frigate's course, so passing close to it shows that
    // the scouts did not fly straight to the ship.
    scouts.moveToSobVia(frigate.getFirstShip()->getSobID(), offset, detour, kByPlayer);
    ASSERT_TRUE(game.runUntil([&] { return distance(scouts.getPosition(), detour) < 300; }, 20s));
    ASSERT_TRUE(
        game.runUntil([&] { return distance(scouts.getPosition(), frigate.getPosition() + offset) < 300; }, 60s));

    // The place is far off, so the scouts are still on their way when the match is saved and the
    // frigate dies.
    scouts.moveToSob(frigate.getFirstShip()->getSobID(), {0, 0, 9000}, kByPlayer);
    game.step(5);
    expectSameAfterLoading(20);
    game.squadron("Kor_AssaultFrigate").setHealth(0);
    EXPECT_TRUE(runUntilIdle(game.squadron("Kor_Scout"), 1s));
}

}  // namespace
