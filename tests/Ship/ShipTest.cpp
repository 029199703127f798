#include "Rules/Players/Player.h"
#include "Ship/GodFlag.h"
#include "Ship/Motion/ShipController.h"
#include "Sob/Resource/Resource.h"
#include "Support/Game/FlightTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using Combat = GameEvent_Combat;

namespace {

class ShipTest : public FlightTest {
protected:
    Ship& spawnShip(std::string_view type, int player, const vector3& position = {}) {
        return *game.spawn(type, player, position, 1).getFirstShip();
    }
};

TEST_F(ShipTest, AbilitiesNeedTheirEquipmentAndYieldToWhatTakesThemAway) {
    game.start();
    Ship& collector = spawnShip("Kor_Collector", 0);
    EXPECT_TRUE(collector.canDoCommand(OrderType::Resource));
    EXPECT_TRUE(collector.canDoCommand(OrderType::Launch));
    EXPECT_FALSE(collector.canDoCommand(OrderType::Attack));

    collector.setAbilityActive(AB_Cloak, true);
    EXPECT_FALSE(collector.canDoAbility(AB_Cloak));
    collector.setTempAbilityDisabled(AB_Harvest);
    EXPECT_FALSE(collector.canDoCommand(OrderType::Resource));
    game.step();
    EXPECT_TRUE(collector.canDoCommand(OrderType::Resource));
    EXPECT_TRUE(collector.isDoingAbility(AB_Stop));
}

TEST_F(ShipTest, ADisabledShipDriftsBlindUntilItRecovers) {
    game.start();
    Ship& ship = spawnShip("Kor_Scout", 0);
    ship.setDisabledTime(3);
    game.step(2);
    ship.getSquadron()->move({0, 0, 3000}, false, kByPlayer);
    game.run(2s);
    EXPECT_LT(ship.getPosition().length(), 5);
    EXPECT_LT(ship.getEffectiveSensorRange(), 1);

    game.run(5s);
    EXPECT_GT(ship.getPosition().z, 300);
    EXPECT_EQ(ship.getEffectiveSensorRange(), ship.getShipStatic().secSensorRange);
}

TEST_F(ShipTest, ReportsDamageOnceAsHealthFallsPastEachMark) {
    game.start();
    Ship& ship = spawnShip("Kor_AssaultFrigate", 0);
    EventLog combat(&Combat::combatKind);
    for (float share : {0.21f, 0.19f, 0.1f, 0.5f, 0.04f})
        ship.setHealth(share * ship.getMaxHealth());
    EXPECT_THAT(combat.values, ElementsAre(Combat::HealthLow, Combat::HealthCritical));

    combat.values.clear();
    game.step(30);
    EXPECT_THAT(combat.values, ElementsAre(Combat::HeavilyDamaged));
}

TEST_F(ShipTest, RemembersEnemyAttackersAndTellsWhereTheyAre) {
    game.start();
    Ship& ship = spawnShip("Kor_Collector", 0);
    const struct {
        int player;
        vector3 position;
        std::vector<Combat::CombatKind> events;
    } attacks[] = {{0, {0, 0, -900}, {}},
                   {1, {0, 100, 900}, {Combat::FirstAttacked}},
                   {1, {900, 0, 0}, {Combat::AttackedFromSide}},
                   {1, {0, 500, -900}, {Combat::AttackedFromBehind}}};
    for (const auto& [player, position, events] : attacks) {
        Ship& attacker = spawnShip("Kor_Collector", player, position);
        EventLog combat(&Combat::combatKind);
        ship.onAttackedBy(attacker);
        EXPECT_EQ(combat.values, events);
    }
    EXPECT_EQ(ship.getAttackers().size(), 3u);
    game.run(11s);
    EXPECT_FALSE(ship.isInCombat());

    for (int player : {-1, 1, 40})
        ship.setFiredAtPlayer(player);
    EXPECT_TRUE(ship.hasFiredAtPlayerRecently(1));
    EXPECT_FALSE(ship.hasFiredAtPlayerRecently(-1) || ship.hasFiredAtPlayerRecently(0) ||
                 ship.hasFiredAtPlayerRecently(40));
}

TEST_F(ShipTest, TheEnginesFollowTheSpeedFactorsStepByStep) {
    game.start();
    Ship& ship = spawnShip("Kor_Scout", 0);
    const ShipController& controller = *ship.getController();
    const auto expectLimitsOfNow = [&](std::string_view when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(controller.getMainEngineMaxSpeed(), ship.getMaxSpeed());
        EXPECT_EQ(controller.getThrusterMaxSpeed(), ship.getThrusterMaxSpeed());
        EXPECT_EQ(controller.getRotationMaxSpeed(), ship.getRotationMaxSpeed());
    };
    game.step();
    expectLimitsOfNow("at first");
    const float firstSpeed = ship.getMaxSpeed();

    // Each factor alone, and back to where it started: the limits are worked out again whenever one differs from
    // what they were last worked out from.
    const struct {
        MultiplierType type;
        float factor;
    } changes[] = {{MultiplierType::Speed, 1.5f},
                   {MultiplierType::MaxSpeed, 0.5f},
                   {MultiplierType::Speed, 1.0f},
                   {MultiplierType::MaxSpeed, 1.0f}};
    for (const auto& change : changes) {
        ship.getMultipliers().setUpgradeFactor(change.type, change.factor);
        game.step();
        expectLimitsOfNow(change.type == MultiplierType::Speed ? "speed" : "top speed");
    }
    EXPECT_EQ(controller.getMainEngineMaxSpeed(), firstSpeed);
    ship.getMultipliers().setUpgradeFactor(MultiplierType::MaxSpeed, 2.0f);
    game.step();
    EXPECT_EQ(controller.getMainEngineMaxSpeed(), 2.0f * firstSpeed);
}

TEST_F(ShipTest, AShieldRechargesInItsTime) {
    game.start();
    Ship& ship = spawnShip("Kor_Carrier", 0);
    const float full = ship.getMaxShield(ShieldType::Bullet);
    const TestGame::Seconds rechargeTime(ship.getShipStatic().shieldRechargeTime[0]);
    ship.damageShield(ShieldType::Bullet, 2 * full);
    EXPECT_EQ(ship.getShield(ShieldType::Bullet), 0);

    game.run(rechargeTime / 2);
    EXPECT_NEAR(ship.getShield(ShieldType::Bullet), full / 2, full / 100);
    EXPECT_TRUE(ship.isShieldRecentlyHit(ShieldType::Bullet));
    game.run(rechargeTime / 2 + 2s);
    EXPECT_EQ(ship.getShield(ShieldType::Bullet), full);
    EXPECT_FALSE(ship.isShieldRecentlyHit(ShieldType::Bullet));
}

TEST_F(ShipTest, AttackersAimAtTheSideThatFacesThem) {
    game.start();
    const Ship& ship = spawnShip("Kor_Carrier", 0);
    const OBB& box = ship.getModelOBB();
    for (int shot = 0; shot < 20; ++shot) {
        const float share = (ship.getTargetPoint({0, 0, -5000}, 0).offset.z - box.centre.z) / box.halfExtents.z;
        EXPECT_NEAR(share, ship.getShipStatic().targetRandomPointZMin + 0.1f, 0.101f);
    }
}

TEST_F(ShipTest, GodModeSparesHumanPlayers) {
    game.setup.commandLine = {"-god"};
    game.start();
    Ship& ship = spawnShip("Kor_Fighter", 0);
    ship.applyDamage(10);
    EXPECT_EQ(ship.getHealth(), ship.getMaxHealth());
}

TEST_F(ShipTest, ADeadShipTumblesThenLeavesItsSalvageAndItsWreck) {
    game.writeData("ship/kor_hulk/kor_hulk.ship", R"(
        dofilepath("data:scripts/shipbasics.lua")
        local ship = StartShipConfig()
        setModel(ship, 56, "Kor_Collector")
        collectorClass(ship)
        setFlight(ship, 200, 60, 3)
        ship.buildCost = 1000
        ship.sobDieTime = 2
        ship.tumbleStaticY = 40
        ship.spawnShipOnDeath = "Kor_Collector"
        leaveSalvage(ship, "Salvage_Small", 4, 50)
    )");
    game.start();
    Ship& ship = spawnShip("Kor_Hulk", 0, {2000, 0, 0});
    const SobID id = ship.getSobID();
    ship.applyDamage(Sob::kInstantKillDamage);
    game.run(1s);
    ASSERT_TRUE(id.get());
    EXPECT_FALSE(ship.getAngularVelocity().isZero());
    expectSameAfterLoading(20);

    const Selection& salvage = game.universe().getAwakeTypeList(SobType::Salvage);
    ASSERT_EQ(salvage.size(), 4u);
    for (const Sob* piece : salvage) {
        EXPECT_EQ(Resource::from(piece)->getResourceValue(), toFixedRU(50));
        EXPECT_LT(distance(piece->getPosition(), {2000, 0, 0}), 100);
    }
    game.run(10s);
    const Ship& wreck = *game.squadron("skeletonShip").getFirstShip();
    EXPECT_FALSE(wreck.isSelectable());
    EXPECT_LT(distance(wreck.getPosition(), {2000, 0, 0}), 100);
}

}  // namespace
