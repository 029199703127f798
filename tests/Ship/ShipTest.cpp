/*
 * Checks what a ship keeps track of as the game steps: its abilities, factors, shields, attackers,
 * damage reports and death. Most tests spawn one or a few ships, change something on them
 * directly, step the game and read the ship again, since many changes take effect or wear off only
 * in a step. Some write their own ship scripts before the game starts. Several save and load on
 * the way, and a ship used after that is looked up anew.
 */
#include "Rules/Players/Player.h"
#include "Ship/GodFlag.h"
#include "Ship/Motion/ShipController.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Save/SaveValue.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Resource/Resource.h"
#include "Support/Game/FlightTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using Combat = GameEvent_Combat;

namespace {

class ShipTest : public FlightTest {
protected:
    // Spawns a squadron of one and returns its ship. After a load the reference must not be used
    // again; the tests then fetch the ship through its squadron.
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

    // Switching an ability on does not grant it: a collector without a cloak still cannot cloak.
    collector.setAbilityActive(AB_Cloak, true);
    EXPECT_FALSE(collector.canDoAbility(AB_Cloak));
    // A temporary loss also blocks the order that depends on the ability, and lasts only until the
    // next step.
    collector.setTempAbilityDisabled(AB_Harvest);
    EXPECT_FALSE(collector.canDoCommand(OrderType::Resource));
    game.step();
    EXPECT_TRUE(collector.canDoCommand(OrderType::Resource));
    // A ship without orders counts as stopping.
    EXPECT_TRUE(collector.isDoingAbility(AB_Stop));
}

TEST_F(ShipTest, AnAuraTakesOrGrantsAnAbilityForTheStepOnShipsOnEitherSideOfItsOwnerInTheList) {
    game.writeCollectorLike("kor_jammer", R"(
        AddShipAbility(ship, "Sensors", 0, "EnemyShipsWithinRadius", 2000)
        AddShipAbility(ship, "UseSpecialWeaponsInNormalAttack", 1, "EnemyShipsWithinRadius", 2000)
    )");
    game.start();
    Ship& before = spawnShip("Kor_Scout", 1, {0, 0, 400});
    Ship& jammer = spawnShip("Kor_Jammer", 0);
    Ship& after = spawnShip("Kor_Scout", 1, {0, 0, -400});
    Ship& faraway = spawnShip("Kor_Scout", 1, {0, 0, 9000});
    const Selection& awake = game.universe().getAwakeTypeList(SobType::Ship);
    const auto place = [&](const Ship& ship) { return std::ranges::find(awake, &ship) - awake.begin(); };
    // The two scouts must lie on either side of the jammer in the list, or the test would not show
    // that an aura works alike on ships handled before and after its owner. The order is asserted
    // because the rest relies on it.
    ASSERT_LT(place(before), place(jammer));
    ASSERT_LT(place(jammer), place(after));

    // The owner comes to see its enemies, and the auras look for their targets once in so many steps.
    ASSERT_TRUE(game.runUntil([&] { return !before.canDoAbility(AB_Sensors); }, 10s));
    // Both scouts 400 away lose their sensors and gain the special weapons. The jammer is not its
    // own enemy, and the scout at 9000 is outside the radius of 2000, so neither changes.
    const struct {
        const Ship* ship;
        bool sees;
        bool usesSpecials;
    } cases[] = {{&before, false, true}, {&after, false, true}, {&jammer, true, false}, {&faraway, true, false}};
    // Looks before each of three steps, because an aura has to hold at every step and not just at
    // the one where it found its targets.
    for (int step = 0; step < 3; ++step, game.step())
        for (const auto& [ship, sees, usesSpecials] : cases) {
            EXPECT_EQ(ship->canDoAbility(AB_Sensors), sees) << place(*ship) << " after step " << step;
            EXPECT_EQ(ship->canDoAbility(AB_UseSpecialWeaponsInNormalAttack), usesSpecials)
                << place(*ship) << " after step " << step;
        }
}

// Auras that push one factor past its cap and then pull it back give a result that depends on their order in the list.
// With the step's loops shared out as in a large game, factors and abilities stay as one thread gives them, step by
// step, for ships on either side of the auras' owners and ships disabled among them.
TEST(ShipModifiers, AurasAndDisabledShipsComeOutAlikeOnAnyNumberOfThreads) {
    constexpr int Steps = 12;
    const EveryLoopShared likeALargeBattle;
    // Plays a whole game of its own on the given number of threads and returns, for each step, the
    // checksum, the speed factors and the abilities. Nothing is carried over from one call to the
    // next.
    const auto play = [](unsigned threads) {
        TestGame game;
        game.writeCollectorLike("kor_booster", R"(
            AddShipMultiplier(ship, "MaxSpeed", "AllShipsWithinRadius", "None", 2, 2, 3000)
            AddShipAbility(ship, "Sensors", 0, "EnemyShipsWithinRadius", 3000)
        )");
        game.writeCollectorLike("kor_damper", R"(
            AddShipMultiplier(ship, "MaxSpeed", "AllShipsWithinRadius", "None", 0.5, 0.5, 3000)
        )");
        game.start();
        std::vector<Ship*> ships;
        const auto spawnScouts = [&](int player, float z) {
            Squadron& squadron = game.spawn("Kor_Scout", player, {0, 0, z}, 10);
            for (Sob* ship : squadron.getShips())
                ships.push_back(ship->asShip());
        };
        // These squadrons stand from z -2400 to 1800 and go into the list ahead of both owners.
        for (int i = 0; i < 8; ++i)
            spawnScouts(i % 2, 600.0f * static_cast<float>(i) - 2400.0f);
        Ship& booster = *game.spawn("Kor_Booster", 0, {0, 0, 0}, 1).getFirstShip();
        // From 2000 down to -1500, spawned between the booster and the damper, so they come after
        // one owner and before the other.
        for (int i = 0; i < 8; ++i)
            spawnScouts(i % 2, 2000.0f - 500.0f * static_cast<float>(i));
        Ship& damper = *game.spawn("Kor_Damper", 1, {0, 0, 1000}, 1).getFirstShip();
        // From 4000 to 7500, beyond the booster's reach of 3000, which leaves ships that it does
        // not blind.
        for (int i = 0; i < 6; ++i)
            spawnScouts(i % 2, 4000.0f + 700.0f * static_cast<float>(i));
        ships.push_back(&booster);
        // The damper goes in last, so back() below is its own factor. It stands 1000 from the
        // booster, inside both auras. The expected 0.75 is half of a cap of 1.5; doubling and
        // halving without a cap, or in the other order, would give 1.
        ships.push_back(&damper);
        // Disables every seventh ship for a time that varies: index 7 gets 1.0, index 14 gets 2.0
        // and index 21 gets 0.5, while index 35 gets 0. The ships thus recover at different steps.
        for (std::size_t i = 0; i < ships.size(); i += 7)
            ships[i]->setDisabledTime(0.5f * static_cast<float>(i % 5));
        // Kept by id, since a ship may be shot down during the run and a pointer to it could not
        // be tested for that.
        std::vector<SobID> ids;
        for (const Ship* ship : ships)
            ids.push_back(ship->getSobID());
        const Threads pool(threads);
        std::vector<std::tuple<std::uint32_t, std::vector<float>, std::vector<int>>> steps;
        for (int step = 0; step < Steps; ++step) {
            game.step();
            std::vector<float> speeds;
            std::vector<int> abilities;
            for (const SobID& id : ids) {
                // A ship shot down counts as neither.
                const Ship* ship = id.getShip();
                speeds.push_back(ship ? ship->getMultiplier(MultiplierType::MaxSpeed) : 0.0f);
                // Packs two abilities into one number: 3 is both, 2 is steering without sensors, 0
                // is neither, and -1 is a ship that no longer exists.
                abilities.push_back(ship ? ship->canDoAbility(AB_Sensors) + 2 * ship->canDoAbility(AB_Steering) : -1);
            }
            steps.emplace_back(game.checksum(), std::move(speeds), std::move(abilities));
        }
        // The booster comes first in the list: what it pushes past the cap is held there before the damper halves it.
        EXPECT_EQ(std::get<1>(steps.back()).back(), 0.75f) << threads << " threads";
        // Among the ships some are disabled, some only blinded by the booster, and some untouched.
        for (const int kind : {0, 2, 3})
            EXPECT_GT(std::ranges::count(std::get<2>(steps.back()), kind), 0) << threads << " threads, " << kind;
        return steps;
    };
    const auto alone = play(1);
    for (const unsigned threads : {2u, 5u}) {
        const auto shared = play(threads);
        // Compares step by step and stops at the first difference, so the message names the step
        // where the runs part.
        for (int step = 0; step < Steps; ++step)
            ASSERT_EQ(shared[step], alone[step]) << threads << " threads, step " << step;
    }
}

TEST_F(ShipTest, AnAbilityTakenFromAShipForTheStepComesBackAtTheStepAfterItWakesHoweverLongItSlept) {
    game.start();
    Ship& scout = spawnShip("Kor_Scout", 0);
    Squadron& squadron = *scout.getSquadron();
    // Some lengths of sleep end just as a count of the steps comes round again.
    for (const int stepsAsleep : {1, 254, 255}) {
        // A step awake before each sleep lets the loss from the round before run out, so each
        // length is tried from the same state.
        game.step();
        squadron.putToSleep();
        game.step(stepsAsleep);
        squadron.wakeUp();
        // Taken away right after waking, before any step has run. It must count at once and be
        // gone after exactly one step, whatever was noted before the sleep.
        scout.setTempAbilityDisabled(AB_Lights);
        EXPECT_FALSE(scout.canDoAbility(AB_Lights)) << stepsAsleep;
        game.step();
        EXPECT_TRUE(scout.canDoAbility(AB_Lights)) << stepsAsleep;
    }
}

TEST_F(ShipTest, ADisabledShipDriftsBlindUntilItRecovers) {
    game.start();
    Ship& ship = spawnShip("Kor_Scout", 0);
    ship.setDisabledTime(3);
    game.step(2);
    // The order is given while the ship is disabled. It must not move the ship now, but must not
    // be lost either: after recovery the ship sets off without a new one.
    ship.getSquadron()->move({0, 0, 3000}, false, kByPlayer);
    game.run(2s);
    EXPECT_LT(ship.getPosition().length(), 5);
    EXPECT_LT(ship.getEffectiveSensorRange(), 1);

    // By now the 3 seconds are well over, with time left to cover the 300.
    game.run(5s);
    EXPECT_GT(ship.getPosition().z, 300);
    EXPECT_EQ(ship.getEffectiveSensorRange(), ship.getShipStatic().secSensorRange);
}

TEST_F(ShipTest, ReportsDamageOnceAsHealthFallsPastEachMark) {
    game.start();
    Ship& ship = spawnShip("Kor_AssaultFrigate", 0);
    // The log starts after the spawn, so it holds only what the changes of health below send.
    EventLog combat(&Combat::combatKind);
    // Five changes of health, one of them a rise, must give just two events in this order.
    for (float share : {0.21f, 0.19f, 0.1f, 0.5f, 0.04f})
        ship.setHealth(share * ship.getMaxHealth());
    EXPECT_THAT(combat.values, ElementsAre(Combat::HealthLow, Combat::HealthCritical));

    combat.values.clear();
    // This event comes from the ship's own steps and not from setHealth, and thirty steps must
    // bring it only once.
    game.step(30);
    EXPECT_THAT(combat.values, ElementsAre(Combat::HeavilyDamaged));
}

TEST_F(ShipTest, RemembersEnemyAttackersAndTellsWhereTheyAre) {
    game.start();
    Ship& ship = spawnShip("Kor_Collector", 0);
    // The ship's own side causes no event. The first enemy is reported as FirstAttacked although
    // it stands in front; later ones are reported by direction. The last is also 500 above, yet
    // still counts as behind.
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
        // A new log for each attack, made after the attacker's spawn, keeps the events of one
        // attack apart from the next.
        EventLog combat(&Combat::combatKind);
        ship.onAttackedBy(attacker);
        EXPECT_EQ(combat.values, events);
    }
    // Three, not four: the attacker of the ship's own player is not remembered.
    EXPECT_EQ(ship.getAttackers().size(), 3u);
    game.run(11s);
    EXPECT_FALSE(ship.isInCombat());

    // Numbers -1 and 40 belong to no player and must be ignored without disturbing the entry for
    // player 1.
    for (int player : {-1, 1, 40})
        ship.setFiredAtPlayer(player);
    EXPECT_TRUE(ship.hasFiredAtPlayerRecently(1));
    EXPECT_FALSE(ship.hasFiredAtPlayerRecently(-1) || ship.hasFiredAtPlayerRecently(0) ||
                 ship.hasFiredAtPlayerRecently(40));
}

TEST_F(ShipTest, TimesSinceFiringAtEachPlayerCountDownAndLastThroughALoad) {
    game.start();
    spawnShip("Kor_Carrier", 0);
    Ship* ship = game.squadron("Kor_Carrier").getFirstShip();
    ship->setFiredAtPlayer(1);  // the slot before it stays unset
    EXPECT_FALSE(ship->hasFiredAtPlayerRecently(0));
    game.step();
    ship->setFiredAtPlayer(0);  // a step later
    game.saveAndLoad();
    ship = game.squadron("Kor_Carrier").getFirstShip();
    EXPECT_TRUE(ship->hasFiredAtPlayerRecently(0) && ship->hasFiredAtPlayerRecently(1));
    EXPECT_FALSE(ship->hasFiredAtPlayerRecently(2));

    // Player 0 was fired at one step after player 1, so its time must run out exactly one step
    // later. That the gap is still one step shows that both times came through the load unchanged.
    ASSERT_TRUE(game.runUntil([&] { return !ship->hasFiredAtPlayerRecently(1); }, 60s));
    EXPECT_TRUE(ship->hasFiredAtPlayerRecently(0));
    game.step();
    EXPECT_FALSE(ship->hasFiredAtPlayerRecently(0));
}

// Saved files hold the times as the list of players up to the last one fired at that they were once kept in.
TEST_F(ShipTest, TimesSinceFiringAtEachPlayerAreSavedAsTheListOfThePlayersUpToTheLastFiredAt) {
    game.start();
    Ship& ship = spawnShip("Kor_Scout", 0);
    // Finds the field by its saved name, so the test saves this one field and not the whole ship.
    const SaveFieldDesc* field = Ship::s_fields.findField("m_firedAtPlayerTime", nullptr);
    ASSERT_TRUE(field);
    // Runs a write against a fresh binary save in memory and returns a copy of the bytes, as the
    // save itself ends with the call.
    const auto bytesOf = [](const auto& write) {
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        data.beginSave(SaveMode::Full);
        write(data);
        return std::vector<std::uint8_t>(data.stream().bytes().begin(), data.stream().bytes().end());
    };
    // Compares the field's bytes with those of a plain list of floats, which fixes the layout in
    // the file and not just the values read back.
    const auto expectSavedAs = [&](const std::vector<float>& times) {
        EXPECT_EQ(bytesOf([&](SaveGameData& data) { field->save(ship, data); }),
                  bytesOf([&](SaveGameData& data) { data.write(times); }))
            << times.size();
    };
    const float timeOut = ITweak::i()->ship.battleTimeOutTime;
    expectSavedAs({});
    ship.setFiredAtPlayer(1);
    // The list reaches to player 1, the last one fired at, and player 0 before it is filled with
    // 0. No step has run, so the time is still the full one.
    expectSavedAs({0.0f, timeOut});
    ship.setFiredAtPlayer(0);
    expectSavedAs({timeOut, timeOut});
}

TEST_F(ShipTest, TheEnginesFollowTheSpeedFactorsStepByStep) {
    game.start();
    Ship& ship = spawnShip("Kor_Scout", 0);
    const ShipController& controller = *ship.getController();
    // Compares the limits held by the controller with what the ship works out now. They agree only
    // after a step, so each change of a factor is followed by one before this is called.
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
    // Exact equality: with both factors back at 1 the speed must be the first one again, with no
    // error left over from the changes between.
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
    // Twice the full shield is more than it can lose, and the rest must not take it below zero.
    ship.damageShield(ShieldType::Bullet, 2 * full);
    EXPECT_EQ(ship.getShield(ShieldType::Bullet), 0);

    // Half the recharge time gives half the shield, within one part in a hundred.
    game.run(rechargeTime / 2);
    EXPECT_NEAR(ship.getShield(ShieldType::Bullet), full / 2, full / 100);
    EXPECT_TRUE(ship.isShieldRecentlyHit(ShieldType::Bullet));
    // The extra 2 seconds let the shield reach its top and the mark of a recent hit wear off.
    game.run(rechargeTime / 2 + 2s);
    EXPECT_EQ(ship.getShield(ShieldType::Bullet), full);
    EXPECT_FALSE(ship.isShieldRecentlyHit(ShieldType::Bullet));
}

// The step keeps the shield factors while no factor is written, so the shield must follow each change at the next
// step: held to a lowered top at once, recharging towards a raised one at the rate its factor gives. A loaded ship
// must read them afresh.
TEST_F(ShipTest, AShieldFollowsItsFactorsStepByStep) {
    game.start();
    // A pointer, because reload below has to set it to the loaded ship.
    Ship* ship = &spawnShip("Kor_Carrier", 0);
    game.step();
    const float full = ship->getMaxShield(ShieldType::Bullet);
    ASSERT_GT(full, 0);
    ASSERT_EQ(ship->getShield(ShieldType::Bullet), full);
    // Each factor replaces the one before and applies to the first top: 0.25 after 0.5 gives a
    // quarter, not an eighth. Only the raised top is checked as a gain, since the shield needs
    // time to fill it.
    const struct {
        float factor;
        bool lowered;
    } changes[] = {{0.5f, true}, {0.25f, true}, {2.0f, false}, {0.125f, true}};
    for (const auto& [factor, lowered] : changes) {
        SCOPED_TRACE(factor);
        const float before = ship->getShield(ShieldType::Bullet);
        ship->getMultipliers().setUpgradeFactor(MultiplierType::MaxShield, factor);
        game.step();
        EXPECT_EQ(ship->getMaxShield(ShieldType::Bullet), full * factor);
        if (lowered)
            EXPECT_EQ(ship->getShield(ShieldType::Bullet), full * factor);
        else
            EXPECT_GT(ship->getShield(ShieldType::Bullet), before);
        // A step without a change in between, so that the next factor has to be noticed after a
        // step that could keep the old ones.
        game.step();
    }

    // From empty, one step's gain at each recharge factor; a shield that does not recharge stays as it is.
    ship->getMultipliers().setUpgradeFactor(MultiplierType::MaxShield, 0.5f);
    // Empties the shield and returns what one step puts back. Starting from zero each time makes
    // the gains comparable.
    const auto gainOfAStep = [&] {
        ship->damageShield(ShieldType::Bullet, 2 * full);
        game.step();
        return ship->getShield(ShieldType::Bullet);
    };
    const float plain = gainOfAStep();
    ASSERT_GT(plain, 0);
    ship->getMultipliers().setUpgradeFactor(MultiplierType::ShieldRegenerationRate, 2.0f);
    EXPECT_EQ(gainOfAStep(), plain * 2.0f);
    ship->getMultipliers().setUpgradeFactor(MultiplierType::ShieldRegenerationRate, 0.0f);
    EXPECT_EQ(gainOfAStep(), 0);

    // Loaded part full with no recharge, it stays as it is; loaded full at a lowered top, it stays at that top.
    const auto reload = [&] {
        // Steps before saving so that the ship has taken in the latest factors, then again after
        // loading to see whether the shield moves.
        game.step();
        game.saveAndLoad();
        ship = game.squadron("Kor_Carrier").getFirstShip();
        game.step(3);
        return ship->getShield(ShieldType::Bullet);
    };
    // Negative damage charges the shield. From zero this gives a quarter of the first top, below
    // the present top of a half, so there is room in which an unwanted recharge would show.
    ship->damageShield(ShieldType::Bullet, -full / 4);
    EXPECT_EQ(reload(), full / 4);
    ship->getMultipliers().setUpgradeFactor(MultiplierType::ShieldRegenerationRate, 1.0f);
    // Charges by more than the lowered top can hold, so the result must be the top itself: half of
    // the first one.
    ship->damageShield(ShieldType::Bullet, -full);
    EXPECT_EQ(reload(), full * 0.5f);
}

TEST_F(ShipTest, AttackersAimAtTheSideThatFacesThem) {
    game.start();
    const Ship& ship = spawnShip("Kor_Carrier", 0);
    const OBB& box = ship.getModelOBB();
    // The point is chosen at random, so several are drawn.
    for (int shot = 0; shot < 20; ++shot) {
        // Scales the offset along z to the box, where -1 is the rear face and 1 the front. The
        // attacker is behind, so each point must lie within about 0.2 of the rearmost value the
        // ship type allows.
        const float share = (ship.getTargetPoint({0, 0, -5000}, 0).offset.z - box.centre.z) / box.halfExtents.z;
        EXPECT_NEAR(share, ship.getShipStatic().targetRandomPointZMin + 0.1f, 0.101f);
    }
}

TEST_F(ShipTest, GodModeSparesHumanPlayers) {
    // The option has to be set before start, which is when the game gets its command line.
    game.setup.commandLine = {"-god"};
    game.start();
    Ship& ship = spawnShip("Kor_Fighter", 0);
    ship.applyDamage(10);
    EXPECT_EQ(ship.getHealth(), ship.getMaxHealth());
}

TEST_F(ShipTest, ADeadShipTumblesThenLeavesItsSalvageAndItsWreck) {
    game.writeCollectorLike("kor_hulk", R"(
        ship.buildCost = 1000
        ship.sobDieTime = 2
        ship.tumbleStaticY = 40
        ship.spawnShipOnDeath = "Kor_Collector"
        leaveSalvage(ship, "Salvage_Small", 4, 50)
    )");
    game.start();
    Ship& ship = spawnShip("Kor_Hulk", 0, {2000, 0, 0});
    // The id can be asked whether the ship still exists; the reference cannot. It is tested below
    // before the reference is used again.
    const SobID id = ship.getSobID();
    ship.applyDamage(Sob::kInstantKillDamage);
    // Halfway through the die time of 2 the ship must still exist and be turning. The save and
    // load that follow therefore fall in the middle of its death.
    game.run(1s);
    ASSERT_TRUE(id.get());
    EXPECT_FALSE(ship.getAngularVelocity().isZero());
    expectSameAfterLoading(20);

    // Read from the universe and not through the ship, which is gone by now. The script asks for
    // four pieces worth 50 each.
    const Selection& salvage = game.universe().getAwakeTypeList(SobType::Salvage);
    ASSERT_EQ(salvage.size(), 4u);
    for (const Sob* piece : salvage) {
        EXPECT_EQ(Resource::from(piece)->getResourceValue(), toFixedRU(50));
        EXPECT_LT(distance(piece->getPosition(), {2000, 0, 0}), 100);
    }
    game.run(10s);
    // The wreck is a ship in a squadron of its own, left where the old one died and not open to
    // selection.
    const Ship& wreck = *game.squadron("skeletonShip").getFirstShip();
    EXPECT_FALSE(wreck.isSelectable());
    EXPECT_LT(distance(wreck.getPosition(), {2000, 0, 0}), 100);
}

}  // namespace
