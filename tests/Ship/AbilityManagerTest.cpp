/*
 * Runs ship abilities inside a stepping game and checks what they do to the ship and to those
 * around it. A test hands startWith the Lua lines of an ability; these join a frigate's
 * definition, the game starts, and the ship's manager for that ability is then driven directly or
 * by other ships. Boarding tests go on to board, which needs a target whose ability gives it a
 * capture manager. Most expectations are tied to step counts that add up through a test, so a step
 * added early shifts those after it. CaptureManager::anyBoarding is shared by the whole process,
 * unlike the managers, which belong to one ship.
 */
#include "Rules/Players/Player.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Abilities/RepairManager.h"
#include "Ship/Abilities/SensorPingManager.h"
#include "Ship/Motion/ShipController.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Environment/DefenseField.h"
#include "Support/Game/FlightTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using enum DeviceStatus;

namespace {

class Abilities : public FlightTest {
protected:
    /// Starts a game with one unarmed frigate of player 0 that has these abilities.
    Ship& startWith(const std::string& abilities) {
        // The definition is written before the game starts and the ability text comes last in the
        // script, where it can use the local `ship` and set its fields after the frigate's own
        // settings.
        game.writeData("ship/kor_testbed/kor_testbed.ship", R"(
            dofilepath("data:scripts/shipbasics.lua")
            local ship = StartShipConfig()
            setModel(ship, 150, "Kor_AssaultFrigate")
            frigateClass(ship)
            setFlight(ship, 150, 30, 4)
        )" + abilities);
        game.start();
        return *game.spawn("Kor_Testbed", 0).getFirstShip();
    }

    /// Puts a collector of player 1 onto one of the target's capture points.
    Ship& board(Ship& target) {
        // The boarder takes no part in a capture until registerShip accepts it. The latch point is
        // looked up after that, as it is the place given to this very ship. When no place is left,
        // the boarder is still returned, but not latched, so a caller that depends on the latch
        // has to check it.
        Ship& boarder = *game.spawn("Kor_Collector", 1, {0, 400, 0}).getFirstShip();
        CaptureManager& capture = *target.getCaptureManager();
        if (capture.registerShip(boarder))
            target.latch(boarder, capture.getLatchPoint(boarder)->position + vector3{0, 300, 0}, {}, true);
        return boarder;
    }
};

TEST_F(Abilities, ACloakHidesItsShipUntilItsChargeIsSpent) {
    Ship& ship = startWith(R"(addAbility(ship, "CloakAbility", 1, 5, 0, 100, 3, 10, 1, 50))");
    game.spawn("Kor_Collector", 1, {1000, 0, 0});
    CloakManager& cloak = *ship.getCloakManager();
    // The log must listen before the cloak is activated, or it would miss the first SwitchedOn.
    // ElementsAre below then wants exactly three changes in this order, with none repeated.
    EventLog status(&GameEvent_CloakingStatusChange::status);
    cloak.activate();
    game.step(20);
    EXPECT_FALSE(ship.getVisibility().isSeenBy(1));
    EXPECT_TRUE(ship.getVisibility().isSeenBy(0));
    EXPECT_FLOAT_EQ(cloak.getChargeFraction(), 0.7f);

    game.step(30);
    EXPECT_THAT(status.values, ElementsAre(SwitchedOn, NearlyExhausted, Exhausted));
    EXPECT_TRUE(ship.getVisibility().isSeenBy(1));
    EXPECT_FALSE(cloak.canActivate());

    // Thirty-five steps give the spent cloak enough charge to start again. It is then the loss of
    // the ability, not a call to deactivate, that has to switch it off, and the change is told by
    // the next step.
    game.step(35);
    cloak.activate();
    ship.setAbilityActive(AB_Cloak, false);
    game.step();
    EXPECT_EQ(status.values.back(), SwitchedOff);
}

TEST_F(Abilities, ACloakGeneratorCoversFriendsInRangeWhoHoldTheirFire) {
    startWith(R"(addAbility(ship, "CloakAbility", 1, 5, 1000, 1000, 1, 0, 1, 0))").getCloakManager()->activate();
    const auto collector = [&](int player, float x) {
        return game.spawn("Kor_Collector", player, {x, 0, 0}).getFirstShip();
    };
    // The ships differ in one respect at a time: 500 to either side is within range, 1500 is
    // beyond it, and the one at 800 belongs to the other player. The enemy also gives player 1 a
    // ship near the others.
    const Ship* covered = collector(0, 500);
    Ship* shooting = collector(0, -500);
    const Ship* outside = collector(0, 1500);
    const Ship* enemy = collector(1, 800);
    // This ship stands as near as the covered one, so its having fired at player 1 is what must
    // leave it in sight.
    shooting->setFiredAtPlayer(1);
    game.step(20);
    EXPECT_FALSE(covered->getVisibility().isSeenBy(1));
    EXPECT_TRUE(shooting->getVisibility().isSeenBy(1));
    EXPECT_TRUE(outside->getVisibility().isSeenBy(1));
    EXPECT_TRUE(enemy->getVisibility().isSeenBy(0));
    expectSameAfterLoading(20);
}

TEST_F(Abilities, ADefenseFieldFollowsItsShipAndStaysOnForItsMinimumUse) {
    Ship& ship =
        startWith(R"(addAbility(ship, "DefenseFieldAbility", 1, 1, 400, 1000, 50, 1, 1, 20, "defense_field"))");
    DefenseFieldManager& manager = *ship.getDefenseFieldManager();
    ship.getSquadron()->move({0, 0, 2000}, false, kByPlayer);
    // After 40 steps a request to switch off must leave the field standing. The same request ten
    // steps later is obeyed, and the field is gone from the universe within 20 more.
    game.step(40);
    manager.deactivate();
    ASSERT_TRUE(manager.getField());
    EXPECT_LT(distance(manager.getField()->getGeometricCentre(), ship.getPosition()), 1);

    game.step(10);
    manager.deactivate();
    game.step(20);
    EXPECT_TRUE(game.universe().getAwakeTypeList(SobType::DefenseField).empty());
    EXPECT_FALSE(manager.canActivate());

    game.step(10);
    manager.activate();
    // The field has to be on at this point, or the empty list after the ship's death would prove
    // nothing.
    ASSERT_TRUE(manager.isOn());
    ship.applyDamage(Sob::kInstantKillDamage);
    game.run(10s);
    EXPECT_TRUE(game.universe().getAwakeTypeList(SobType::DefenseField).empty());
}

TEST_F(Abilities, APingGrowsHoldsAndEnds) {
    Ship& ship = startWith(
        R"(ship.prmSensorRange = 3000  ship.secSensorRange = 5000  addAbility(ship, "SensorPing", 1, 0, 10, 2))");
    ship.getSensorPingManager()->startPing();
    // The secondary range of 5000 grows to twice its size: after 15 steps it is halfway, at 7500,
    // and after 95 it holds at 10000. After 105 steps it is back at exactly 5000, and a new ping
    // is allowed, which was refused while this one ran.
    game.step(15);
    EXPECT_NEAR(ship.getEffectiveSensorRange(), 7500, 1);
    game.step(80);
    EXPECT_NEAR(ship.getEffectiveSensorRange(), 10000, 1);
    EXPECT_FALSE(ship.canDoAbility(AB_SensorPing));
    game.step(10);
    EXPECT_EQ(ship.getEffectiveSensorRange(), 5000);
    EXPECT_TRUE(ship.canDoAbility(AB_SensorPing));
}

// Searches over many ships skip asking each whom it is boarded by while no ship anywhere is: the count must hold
// through leaving, dying, loading and the boarded ship's own end.
TEST_F(Abilities, BoardingIsCountedWhileAnyShipIsRegisteredToBoard) {
    Ship& target = startWith(R"(addAbility(ship, "CanBeCaptured", 10, 0.5))");
    CaptureManager& capture = *target.getCaptureManager();
    EXPECT_FALSE(CaptureManager::anyBoarding());
    Ship& first = board(target);
    Ship& second = board(target);
    EXPECT_TRUE(CaptureManager::anyBoarding());
    // One of two boarders leaves, so a plain flag cleared by any departure would fail here.
    capture.unregisterShip(first);
    EXPECT_TRUE(CaptureManager::anyBoarding());
    // The second boarder is never unregistered by the test: its death alone must take it off both
    // the ship's list and the count.
    second.applyDamage(Sob::kInstantKillDamage);
    ASSERT_TRUE(game.runUntil([&] { return !CaptureManager::anyBoarding(); }, 10s));
    EXPECT_TRUE(capture.getRegisteredShips().empty());

    board(target);
    EXPECT_TRUE(CaptureManager::anyBoarding());
    game.saveAndLoad();
    EXPECT_TRUE(CaptureManager::anyBoarding());
    // After the load the ships are looked up again through their player, not through the
    // references taken before. Player 0 owns the boarded ship and not its boarder, so this is the
    // target's end. The snapshot keeps the loop apart from the list that dying ships leave.
    for (Sob* ship : game.player(0).getOwnedShips().snapshot())
        ship->applyDamage(Sob::kInstantKillDamage);
    ASSERT_TRUE(game.runUntil([&] { return !CaptureManager::anyBoarding(); }, 10s));
}

// The count is kept for the whole process: a capture that changes the owner lets its boarders go, and a game that ends
// with ships still registered, replaced by a new run or simply stopped, must not leave it counted for the next one.
TEST_F(Abilities, BoardingIsNoLongerCountedOnceTheCaptureOrTheGameEnds) {
    Ship& captured = startWith(R"(addAbility(ship, "CanBeCaptured", 1, 0.5))");
    board(captured);
    ASSERT_TRUE(game.runUntil([&] { return captured.getOwnerIndex() == 1; }, 10s));
    EXPECT_FALSE(CaptureManager::anyBoarding());

    // The first pass replaces the running game by a new start, the second stops it. Both leave two
    // boarders registered on a ship whose capture is far from done, so nothing but the end of the
    // game can clear the count.
    for (const bool stopped : {false, true}) {
        Ship& target = startWith(R"(addAbility(ship, "CanBeCaptured", 10, 0.5))");
        board(target);
        board(target);
        game.step();
        ASSERT_TRUE(CaptureManager::anyBoarding()) << stopped;
        if (stopped)
            game.stop();
        else
            game.start();
        EXPECT_FALSE(CaptureManager::anyBoarding()) << stopped;
    }
}

TEST_F(Abilities, BoardersTakeAShipFasterTogetherAndLoseAllWhenTheyLeave) {
    Ship& target = startWith(R"(addAbility(ship, "CanBeCaptured", 10, 0.5))");
    CaptureManager& capture = *target.getCaptureManager();
    const float fullSpeed = target.getMaxSpeed();
    Ship& first = board(target);
    game.step(60);
    // Sixty steps bring one boarder to 0.6, which is 0.01 a step, so alone it would need about a
    // hundred.
    EXPECT_NEAR(capture.getProgress(), 0.6f, 0.001f);
    EXPECT_FLOAT_EQ(target.getMaxSpeed(), fullSpeed / 2);
    // The engines follow the slowdown, and are freed at the step after it ends.
    const ShipController& engines = *target.getController();
    EXPECT_EQ(engines.getMainEngineMaxSpeed(), target.getMaxSpeed());
    EXPECT_FALSE(target.canDoAbility(AB_Hyperspace));
    capture.unregisterShip(first);
    game.step();
    EXPECT_EQ(capture.getProgress(), 0);
    EXPECT_EQ(engines.getMainEngineMaxSpeed(), fullSpeed);

    // Four boarders fill the ship. The first one was let go above and is free to register again,
    // so its refusal shows that the places have run out.
    for (int boarder = 0; boarder < 4; ++boarder)
        EXPECT_TRUE(board(target).isLatched());
    EXPECT_FALSE(capture.registerShip(first));
    // Four together need 77 steps in place of about a hundred: faster, but far from four times as
    // fast. The count also shows that the earlier 0.6 was lost, as with it the ship would have
    // fallen much sooner.
    game.step(76);
    EXPECT_EQ(target.getOwnerIndex(), 0);
    game.step();
    EXPECT_EQ(target.getOwnerIndex(), 1);
    EXPECT_TRUE(capture.getRegisteredShips().empty());
}

// A ship that asks again is given another place while it keeps its first; letting it go frees them all, so that no
// place is left held by a ship that has gone.
TEST_F(Abilities, AShipThatRegistersTwiceLeavesEveryPlaceFreeOnceItIsLetGo) {
    Ship& patient = startWith(R"(addAbility(ship, "CanBeRepaired"))");
    RepairManager& repair = *patient.getRepairManager();
    const auto newcomer = [&]() -> Ship& { return *game.spawn("Kor_Collector", 0, {0, 400, 0}).getFirstShip(); };
    // Counts the free places by filling them with new ships until one is refused, then lets them
    // all go, so that counting changes nothing for the next count. The limit of 32 ends the loop
    // should registering never fail.
    const auto placesTaken = [&] {
        std::vector<Ship*> taken;
        for (Ship* ship = &newcomer(); taken.size() < 32 && repair.registerShip(*ship); ship = &newcomer())
            taken.push_back(ship);
        for (Ship* ship : taken)
            repair.unregisterShip(*ship);
        return taken.size();
    };
    const std::size_t places = placesTaken();
    // The repairer below holds two places at once, so with a single one its second request would
    // be refused.
    ASSERT_GE(places, 2u);

    Ship& repairer = newcomer();
    ASSERT_TRUE(repair.registerShip(repairer));
    const LatchPoint* first = repair.getLatchPoint(repairer);
    ASSERT_TRUE(repair.registerShip(repairer));
    EXPECT_EQ(repair.getLatchPoint(repairer), first) << "it flies on to the place that it was given first";
    EXPECT_EQ(repair.getRegisteredShips().size(), 1u);

    repair.unregisterShip(repairer);
    EXPECT_EQ(repair.getLatchPoint(repairer), nullptr);
    EXPECT_TRUE(repair.getRegisteredShips().empty());
    // A place still held for the repairer would make this count one lower than the first.
    EXPECT_EQ(placesTaken(), places);
}

TEST_F(Abilities, AShipIsSlowedOnlyWhileItIsHurtAndARepairerHoldsOn) {
    Ship& patient = startWith(R"(addAbility(ship, "CanBeRepaired"))");
    RepairManager& repair = *patient.getRepairManager();
    const float fullSpeed = patient.getMaxSpeed();
    Ship& repairer = *game.spawn("Kor_Collector", 0, {0, 400, 0}).getFirstShip();
    ASSERT_TRUE(repair.registerShip(repairer));
    patient.latch(repairer, repair.getLatchPoint(repairer)->position + vector3{0, 300, 0}, {}, true);
    // The repairer already holds on here, but the patient is unhurt and keeps its full speed.
    // Halving its health brings the slowdown, and letting the repairer go ends it without the test
    // restoring that health.
    game.step();
    EXPECT_EQ(patient.getMaxSpeed(), fullSpeed);

    patient.setHealth(patient.getMaxHealth() / 2);
    game.step();
    EXPECT_FLOAT_EQ(patient.getMaxSpeed(), fullSpeed * ITweak::i()->repairInfo.slowDownFactor);

    repair.unregisterShip(repairer);
    game.step();
    EXPECT_EQ(patient.getMaxSpeed(), fullSpeed);
}

TEST_F(Abilities, ACaptureThatMayNotChangeTheOwnerDisablesInstead) {
    Ship& target = startWith(R"(addAbility(ship, "CanBeCaptured", 1, 1))");
    target.getCaptureManager()->setCaptureAlwaysDisables(true);
    board(target);
    // By now the capture is complete: the owner stays the same and steering is lost instead. The
    // loss is temporary, and 25 steps later the ship steers again.
    game.step(15);
    EXPECT_EQ(target.getOwnerIndex(), 0);
    EXPECT_FALSE(target.canDoAbility(AB_Steering));
    game.step(25);
    EXPECT_TRUE(target.canDoAbility(AB_Steering));
}

}  // namespace
