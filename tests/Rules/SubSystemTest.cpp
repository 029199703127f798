/*
 * Flies a carrier and checks the modules on its hardpoints: that they keep to the ship's pose,
 * pass damage on to it, change owner with it, can be recycled and lend their modifiers to ships
 * nearby. SetUp() spawns the carrier for player 0 and waits for its engine to become active, so
 * each test begins with a working ship. The helpers find the ship and its modules anew at each
 * call, which lets tests save and load in between. Several tests save while something is under
 * way, such as an animation or a repair, because that state has to survive too.
 */
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/Modifiers/ModifierDisplay.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SubSystems : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        game.spawn("Kor_Carrier", 0, {1000, 0, 0});
        // A module is not active from its first step. Without this wait, tests that read the
        // engine's effects or the player's active types could run too early.
        ASSERT_TRUE(game.runUntil([&] { return engine().getState() == SubSystem::State::Active; }, 20s));
    }

    Squadron& squadron() { return game.squadron("Kor_Carrier"); }
    Ship& carrier() { return *squadron().getFirstShip(); }
    SubSystem& engine() { return *carrier().getSubSystemAtHardPoint("Engine"); }
    // Needs a free hardpoint that fits, as the result is dereferenced unchecked. The module costs
    // the player nothing.
    SubSystem& mount(std::string_view type) {
        return *carrier().getHardPointManager().deployOnFreeHardPoint(VkrIdentify::hash(type));
    }
    bool has(int player, std::string_view kind) {
        return game.player(player).hasActiveSubSystemOfType(VkrIdentify::hash(kind));
    }

    TestGame game;
};

}  // namespace

TEST_F(SubSystems, TheyFollowSleepAndLeaveWithTheirShip) {
    // A reference to the live list, so each check below sees its current content. The carrier's
    // two modules are the only ones in it.
    const Selection& awake = game.universe().getAwakeTypeList(SobType::SubSystem);
    squadron().move({4000, 0, 0}, false, CommandOrigin::Script);
    game.run(10s);
    EXPECT_THAT(engine().getPosition(), IsNear(carrier().localToWorld(engine().getHardPoint()->getStatic().position)));
    EXPECT_TRUE(engine().getVisibility().isSeenBy(0));

    squadron().putToSleep();
    EXPECT_TRUE(awake.empty());
    squadron().wakeUp();
    EXPECT_EQ(awake.size(), 2u);

    carrier().kill(KillReason::Retired);
    // The modules leave the list while the game steps, not within kill() itself.
    game.step(2);
    EXPECT_TRUE(awake.empty());
    EXPECT_FALSE(has(0, "Engine"));
}

// The module takes its hardpoint's pose as its ship flies, is set down elsewhere, turns where it is or rests, also when
// its own body is held fast, and its box and centre lie where that pose puts them, not where an earlier one did.
TEST_F(SubSystems, AModulesShapesFollowItsPoseWhereverItsShipGoes) {
    const auto expectShapedWhereItIs = [this](const char* when) {
        const SubSystem& module = engine();
        EXPECT_THAT(module.getPosition(),
                    IsNear(carrier().localToWorld(module.getHardPoint()->getStatic().position), 0.01f))
            << when;
        // The box centre is worked out afresh from the module's current pose, so a box left behind
        // at an earlier pose shows up as a distance.
        EXPECT_THAT(module.getWorldOBB().centre, IsNear(module.localToWorld(module.getModelOBB().centre), 0.01f))
            << when;
        EXPECT_THAT(module.getWorldBox().centre(), IsNear(module.getWorldOBB().centre, 0.01f)) << when;
    };
    // The cases run in this order on the same ship, each from where the last one ended. The one
    // that latches the engine comes last because nothing releases it again.
    const struct {
        const char* when;
        std::function<void()> move;
    } cases[] = {
        {"flying",
         [this] {
             squadron().move({6000, 0, 2000}, false, CommandOrigin::Script);
         }},
        {"set down", [this] { carrier().setPosition(carrier().getPosition() + vector3(0, 3000, 0)); }},
        {"turned", [this] { carrier().setOrientation(matrix3::rotationY(1.0f)); }},
        {"resting", [] {}},
        {"held fast",  // a body held fast is not simulated, so it never counts as moved
         [this] {
             engine().latchTo(carrier().getSobID());
             carrier().setPosition(carrier().getPosition() + vector3(2000, 0, 0));
             carrier().setOrientation(matrix3::rotationY(2.0f));
         }},
    };
    for (const auto& c : cases) {
        c.move();
        game.step();
        expectShapedWhereItIs(c.when);
        // Checks the first step after the move and again 30 steps later, so a shape that is right
        // once but drifts or goes stale is caught too.
        game.step(30);
        expectShapedWhereItIs(c.when);
    }
}

TEST_F(SubSystems, AKnockedOutEngineSlowsItsShipAndRecoversUnderANewOwner) {
    const float full = engine().getMaxHealth();
    engine().applyDamage(full / 2);
    game.step();
    EXPECT_NEAR(carrier().getMultiplier(MultiplierType::Speed), 0.7f, 0.001f);

    // The blow is 300 more than the engine has left. The surplus goes into the ship's hull, which
    // must lose exactly that much.
    engine().applyDamage(engine().getHealth() + 300.0f);
    EXPECT_NEAR(carrier().getMaxHealth() - carrier().getHealth(), 300.0f, 0.01f);
    game.step();
    EXPECT_FALSE(has(0, "Engine"));

    game.player(0).transferSquadron(squadron(), game.player(1));
    // The working hangar counts for the new owner at once, without a step, while the knocked out
    // engine counts for neither player.
    EXPECT_TRUE(has(1, "Hangar"));
    EXPECT_FALSE(has(0, "Hangar") || has(1, "Engine"));
    game.saveAndLoad();
    ASSERT_TRUE(game.runUntil([&] { return has(1, "Engine"); }, 60s));
    // The engine repairs itself and becomes active again at a quarter of its full health, not when
    // it is whole.
    EXPECT_NEAR(engine().getHealth(), full * 0.25f, full * 0.01f);
}

TEST_F(SubSystems, RecyclingRefundsOnceAndFreesTheHardpointAfterItsAnimation) {
    const int before = game.player(0).getResourceUnits();
    SubSystem& sensor = mount("Sub_Sensor");
    const int refund = sensor.getSubSystemStatic().costToBuild / 2;
    sensor.recycle(false);
    // The second call must not pay again: the player ends up with half the cost once.
    sensor.recycle(false);
    EXPECT_EQ(game.player(0).getResourceUnits() - before, refund);
    game.step();
    // The module is still playing its animation, so its hardpoint stays taken until that ends,
    // also across a save.
    EXPECT_FALSE(carrier().hasFreeHardPointFor("Sub_Sensor"));
    game.saveAndLoad();
    ASSERT_TRUE(game.runUntil([&] { return carrier().hasFreeHardPointFor("Sub_Sensor"); }, 20s));

    // With true there is no animation: the hardpoint is free at once and the type no longer
    // counts.
    mount("Sub_Sensor").recycle(true);
    EXPECT_TRUE(carrier().hasFreeHardPointFor("Sub_Sensor"));
    EXPECT_FALSE(has(0, "Sensors"));
    game.saveAndLoad();
    game.step(2);
    // Removing the module must not reach the hull as damage.
    EXPECT_EQ(carrier().getHealth(), carrier().getMaxHealth());
}

// The ship's step keeps the recharge factor while no factor is written, so a modifier must reach the shield from the
// step it starts and leave it once its subsystem is gone.
TEST_F(SubSystems, AShieldRechargesFasterOnlyWhileARelayIsNear) {
    Ship& ship = carrier();
    const float full = ship.getMaxShield(ShieldType::Bullet);
    ASSERT_GT(full, 0);
    // Twice the full shield empties it, so what it holds after one step is exactly the recharge of
    // that step.
    const auto gainOfAStep = [&] {
        ship.damageShield(ShieldType::Bullet, 2 * full);
        game.step();
        return ship.getShield(ShieldType::Bullet);
    };
    const float plain = gainOfAStep();
    ASSERT_GT(plain, 0);
    SubSystem& relay = mount("Sub_Field");
    ASSERT_TRUE(game.runUntil([&] { return ship.getMultiplier(MultiplierType::ShieldRegenerationRate) != 1.0f; }, 20s));
    EXPECT_EQ(gainOfAStep(), plain * 1.5f);
    // Measured twice to show that the factor is not applied on top of itself: the second step
    // gains 1.5 times the plain amount again, not 2.25 times.
    EXPECT_EQ(gainOfAStep(), plain * 1.5f);

    relay.applyDamage(relay.getHealth() + 1000.0f);
    ASSERT_TRUE(game.runUntil([&] { return ship.getMultiplier(MultiplierType::ShieldRegenerationRate) == 1.0f; }, 5s));
    EXPECT_EQ(gainOfAStep(), plain);
}

TEST_F(SubSystems, AModifierReachesFriendsInItsRadiusAndOutlivesThem) {
    const auto spawn = [&](int player, float x) {
        return game.spawn("Kor_Collector", player, {x, 0, 0}).getFirstShip();
    };
    const auto factor = [](const Ship* ship) { return ship->getMultiplier(MultiplierType::ShieldRegenerationRate); };
    // The carrier stands at x = 1000, so near and enemy are both 2000 away and far is 5000 away.
    // Near and enemy differ just in their owner, which shows that the factor depends on side as
    // well as distance.
    Ship *near = spawn(0, 3000), *far = spawn(0, 6000), *enemy = spawn(1, -1000);
    const SubSystem& relay = mount("Sub_Field");
    game.step(10);
    EXPECT_EQ(factor(near), 1.5f);
    EXPECT_EQ(factor(&carrier()), 1.5f);
    EXPECT_EQ(factor(far), 1.0f);
    EXPECT_EQ(factor(enemy), 1.0f);

    const auto shown = ModifierDisplay().describe(relay.getSubSystemStatic().modifierEffects);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GT(shown[0].colour.w, 0.0f);

    // A ship that was under the modifier is gone before the save. Loading must cope with that and
    // leave the carrier its own factor.
    near->kill(KillReason::Retired);
    game.step(3);
    game.saveAndLoad();
    game.step();
    EXPECT_EQ(factor(&carrier()), 1.5f);
}
