/*
 * Drives the jump manager with one refinery that crosses 40000 along z, and asks it directly where
 * a jump would stop and whether one may begin. A test calls start, then leave and comeBack, which
 * wait until the count of ships in hyperspace turns 1 and 0 again; that count is clear because
 * nobody else jumps. Fields that hold ships back come from enemy destroyers and from spheres, and
 * the tests move, wake, put to sleep and load them to see that the answers follow.
 */
#include "Command/Hyperspace/HyperspaceManager.h"

#include "Rules/Players/Player.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

namespace {

class Jumps : public testing::Test {
protected:
    static constexpr vector3 kDestination{0, 0, 40000};

    // Called by the tests and not by SetUp, so that a test can change game.setup before the match
    // begins.
    void start() {
        game.start();
        game.player(0).setResourceUnitsRaw(toFixedRU(10000));
        game.spawn("Kor_Refinery", 0);
    }

    HyperspaceManager& manager() { return game.universe().getHyperspaceManager(); }
    // Found by name at each call, so it stays right after a load.
    Squadron& jumper() { return game.squadron("Kor_Refinery"); }

    void leave() {
        // The refinery may not be ready to jump straight after it spawns.
        ASSERT_TRUE(game.runUntil([&] { return jumper().canHyperspace(); }, 10s));
        ASSERT_TRUE(jumper().hyperspace(kDestination, {0, 0, 1}, {0, 1, 0}, CommandOrigin::Script));
        ASSERT_TRUE(game.runUntil([&] { return manager().countShipsInHyperspace() == 1; }, 60s));
    }
    void comeBack() {
        ASSERT_TRUE(game.runUntil([&] { return manager().countShipsInHyperspace() == 0; }, 60s));
    }

    TestGame game;
};

}  // namespace

TEST_F(Jumps, ASquadronCoversTheWayInItsTimeAtAnyUpdateRate) {
    game.setup.commandLine = {"-updaterate", "20"};
    start();
    ASSERT_EQ(game.universe().getTimeStep(), 0.05f);
    leave();
    // With 20 steps a second, ten steps for each second of the jump make half of it: a jump of 8
    // seconds would take 160 steps and be at z 20000 after 80.
    game.step(toInt(jumper().getFirstShip()->getHyperspaceTime() * 10.0f));
    EXPECT_NEAR(jumper().getPosition().z, kDestination.z / 2, 10.0f);
    game.saveAndLoad();
    comeBack();
    EXPECT_THAT(jumper().getPosition(), IsNear(kDestination, 10.0f));
    EXPECT_EQ(jumper().getTotalHealth(), jumper().getFullHealth());
}

TEST_F(Jumps, TheNearestHostileInhibitorStopsAJumpAtItsEdge) {
    start();
    game.spawn("Kor_Destroyer", 0, {2000, 0, 10000});
    game.spawn("Drk_Destroyer", 1, {0, 0, 25000});
    Sphere* beyond = SobFactory::add(std::make_unique<Sphere>("beyond", vector3(0, 0, 30000), 1000.0f));
    // Switched off and on again, the volume must still stop jumps.
    beyond->setHyperspaceState(false);
    beyond->setHyperspaceState(true);
    // The player's own destroyer at z 10000 is passed by. The enemy's at 25000 stops the jump 4000
    // short of itself, ahead of the sphere's edge at 29000.
    EXPECT_THAT(*manager().findStop({}, kDestination, &game.player(0)), IsNear(vector3(0, 0, 21000), 1.0f));
    // For the other player that destroyer is friendly, so the way leads on to the sphere: 30000
    // less its radius of 1000.
    EXPECT_THAT(*manager().findStop({0, 0, 20000}, kDestination, &game.player(1)), IsNear(vector3(0, 0, 29000), 1.0f));

    leave();
    comeBack();
    EXPECT_NEAR(jumper().getPosition().z, 21000.0f, 10.0f);
    // Being stopped costs health, unlike the full jump in the test before.
    EXPECT_LT(jumper().getTotalHealth(), jumper().getFullHealth());
    // About 2240 from the destroyer, well within its reach of 4000.
    EXPECT_FALSE(manager().canJump(game.spawn("Kor_Collector", 0, {0, 1000, 23000})));
}

TEST_F(Jumps, AParkedSquadronWaitsAndIsForgottenWhenItDies) {
    start();
    manager().park(jumper());
    game.run(30s);
    // A parked squadron has no arrival of its own; it stays until arriveNow brings it back at
    // once.
    EXPECT_TRUE(jumper().isInHyperspace());
    manager().arriveNow(jumper());
    EXPECT_FALSE(jumper().isInHyperspace() || jumper().isSleeping());

    manager().park(jumper());
    game.player(0).killPlayer();
    game.step(3);
    // The dead must leave the count as well, or the manager would keep a squadron that is gone.
    EXPECT_EQ(manager().countShipsInHyperspace(), 0);
}

TEST_F(Jumps, OnlyAnAwakeHostileFieldWhoseReachHoldsTheSquadronForbidsAJump) {
    start();
    ASSERT_TRUE(game.runUntil([&] { return jumper().canHyperspace(); }, 10s));
    Squadron& hostile = game.spawn("Drk_Destroyer", 1, {0, 0, 20000});
    const vector3 friendly = game.spawn("Kor_Destroyer", 0, {-20000, 0, 0}).getPosition();
    Squadron& asking = game.spawn("Kor_Collector", 0, {0, 0, 10000});
    Ship& ship = *asking.getFirstShip();
    const float reach = hostile.getFirstShip()->getShipStatic().hyperspaceInhibitorStatic->radius;
    // The cases go 10 to either side of the reach, which would mean little for a very short one.
    ASSERT_GT(reach, 100.0f);

    // Each place is asked at once, as ships move within a step.
    struct Case {
        vector3 at;
        bool allowed;
    };
    const vector3 hostileAt{0, 0, 20000};
    // Pairs of places just inside and just outside the edge: a reach of 4000 gives 3990, held, and
    // 4010, free. Near the friendly destroyer both are free.
    const Case cases[] = {
        {hostileAt - vector3(0, 0, reach + 10), true},  {hostileAt - vector3(0, 0, reach - 10), false},
        {hostileAt + vector3(reach - 10, 0, 0), false}, {hostileAt + vector3(0, reach + 10, 0), true},
        {friendly + vector3(0, 0, reach - 10), true},   {friendly + vector3(reach + 10, 0, 0), true},
    };
    for (const Case& c : cases) {
        ship.setPosition(c.at);
        EXPECT_EQ(manager().canJump(asking), c.allowed) << c.at.x << ' ' << c.at.y << ' ' << c.at.z;
    }

    ship.setPosition({0, 0, 20000});
    EXPECT_FALSE(manager().canJump(asking));
    // Now the field moves and the squadron stays, so an answer kept from the hostile ship's old
    // place would be wrong.
    hostile.getFirstShip()->setPosition({0, 0, 20000 + reach + 10});
    EXPECT_TRUE(manager().canJump(asking));
    hostile.getFirstShip()->setPosition({0, 0, 20000 + reach - 10});
    EXPECT_FALSE(manager().canJump(asking));
    // The squadron is still 10 inside the reach, so sleep alone makes the difference.
    hostile.putToSleep();
    EXPECT_TRUE(manager().canJump(asking));
    hostile.wakeUp();
    EXPECT_FALSE(manager().canJump(asking));
    game.saveAndLoad();
    // The field must hold after loading too. From here on the squadron is found by name, as the
    // references above belong to the match before the load.
    EXPECT_FALSE(manager().canJump(game.squadron("Kor_Collector")));

    Sphere* volume = SobFactory::add(std::make_unique<Sphere>("volume", vector3(30000, 0, 0), 1000.0f));
    volume->setHyperspaceState(true);
    // 500 from the centre of a sphere of radius 1000; the second place, at 1500, is outside it.
    game.squadron("Kor_Collector").getFirstShip()->setPosition({30500, 0, 0});
    EXPECT_FALSE(manager().canJump(game.squadron("Kor_Collector")));
    game.squadron("Kor_Collector").getFirstShip()->setPosition({31500, 0, 0});
    EXPECT_TRUE(manager().canJump(game.squadron("Kor_Collector")));
}
