#include "Debug/Debug.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Ship/WeaponFire/WeaponFireEvent.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Environment/DefenseField.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Support/Game/FiringRange.h"
#include "Support/Game/ResealedSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

float damageTo(const Ship& hulk) {
    return FiringRange::kHulkHealth - hulk.getHealth();
}

void turn(Ship& ship, const vector3& heading) {
    ship.getFormation()->setPositionAndOrientation(ship.getPosition(), orientationFromHeading(heading));
    ship.getFormation()->placeShipsInSlots();
    ship.getSquadron()->stopFormations();
}

/// An ion beam of 2000 m that lasts 3 s, fires every 0.2 s and blows through what has less health than given.
TestWeapon ionBeam(float blowThroughHealth, std::string results) {
    return {.shot = "InstantHit",
            .look = "Ion_Beam",
            .speed = 0,
            .range = 2000,
            .lifetime = 3,
            .fireTime = 0.2f,
            .blowThroughHealth = blowThroughHealth,
            .results = std::move(results)};
}

/// A fighter with twin guns, on passive tactics so that it fires only when told, and a refinery before it at `preyAt`
/// with its turrets off.
struct TwinGunDuel {
    Ship& fighter;
    const Ship& prey;
};

TwinGunDuel twinGunDuel(TestGame& game, const vector3& preyAt) {
    Ship& fighter = *game.spawn("Kor_Fighter", 0, {}, 1).getFirstShip();
    const Ship& prey = *game.spawn("Drk_Refinery", 1, preyAt).getFirstShip();
    fighter.getSquadron()->setTactics(TacticsType::Passive);
    prey.getSquadron()->setWeaponEnabled("RapidTurret", false);
    return {fighter, prey};
}

}  // namespace

TEST(Bullets, OutflyTheirRangeByATenth) {
    FiringRange game;
    game.start({});
    const auto* bullet = game.weapon().fireImmediate(WeaponActivation::Normal, {})->asWeaponFire();
    EXPECT_FLOAT_EQ(bullet->getExpireTime(), 2.2f);
    game.run(2.2s);
    EXPECT_EQ(game.count(SobType::WeaponFire), 1u);
    game.run(0.2s);
    EXPECT_EQ(game.count(SobType::WeaponFire), 0u);
}

TEST(Bullets, DamageDependsOnFacingShieldAndAlliance) {
    const struct {
        const char* shieldType;
        vector3 heading;
        int owner;
        float damage;
        float shieldLeft;
    } cases[] = {
        {"Normal", {0, 0, -1}, 1, 20, 0}, {"Normal", {1, 0, 0}, 1, 70, 0},   {"Normal", {0, 0, 1}, 1, 120, 0},
        {"None", {0, 0, -1}, 1, 20, 30},  {"Bypass", {0, 0, -1}, 1, 50, 30}, {"Normal", {0, 0, -1}, 0, 0, 30},
    };
    for (const auto& hit : cases) {
        SCOPED_TRACE(&hit - cases);
        FiringRange game;
        game.start({.shieldType = hit.shieldType}, R"(addShield(ship, "Bullet", 30, 100000))");
        Ship& hulk = game.hulk(600, hit.owner);
        turn(hulk, hit.heading);
        game.fireAt(hulk);
        game.run(1.5s);
        EXPECT_EQ(game.count(SobType::WeaponFire), 0u);
        EXPECT_NEAR(damageTo(hulk), hit.damage, 0.01f);
        EXPECT_NEAR(hulk.getShield(ShieldType::Bullet), hit.shieldLeft, 0.01f);
    }
}

TEST(Bullets, HitOnlyTheNearerOfTwoShipsAndCanDisableOrPush) {
    FiringRange game;
    game.start({.speed = 9000, .results = R"(AddWeaponResult(nil, "Hit", "Disable", "Target", 200, 200)
                                             AddWeaponResult(nil, "Hit", "Push", "Target", 40, 1000))"});
    Ship& nearer = game.hulk(400);
    Ship& farther = game.hulk(800);
    game.fireAt(farther);
    game.step();
    EXPECT_TRUE(nearer.isDisabled());
    EXPECT_NEAR(nearer.getVelocity().z, 40, 1);
    EXPECT_FALSE(farther.isDisabled());
    EXPECT_FALSE(farther.getAttackers().empty());
}

TEST(Bullets, AShellBurstsOnceOverEverythingNearby) {
    FiringRange game;
    game.writeData("weapon/blast/blast.wepn",
                   TestWeapon{.shot = "SphereBurst", .look = "Flak_Burst", .radius = 400, .lifetime = 1}.toScript());
    game.start({.results = R"(AddWeaponResult(nil, "Hit", "SpawnWeaponFire", "Target", 0, 0, "Blast"))"});
    Ship& struck = game.hulk(800);
    Ship& beside = game.hulk(800, 1, 300);
    Ship& clear = game.hulk(800, 1, -700);
    game.fireAt(struck);
    game.run(4s);
    EXPECT_EQ(damageTo(struck), 100);  // a burst always counts as coming from the side
    EXPECT_EQ(damageTo(beside), 100);
    EXPECT_EQ(damageTo(clear), 0);
}

TEST(Shots, OfEveryKindAreOfTheTypeTheirWeaponNamesAndFindItAgainByThatNameAfterALoad) {
    const TestWeapon kinds[] = {
        {},
        ionBeam(0, R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 50, 50))"),
        {.shot = "SphereBurst", .look = "Flak_Burst", .radius = 400, .lifetime = 1},
    };
    for (const TestWeapon& kind : kinds) {
        SCOPED_TRACE(kind.shot);
        FiringRange game;
        game.start(kind);
        const WeaponStatic& definition = game.weapon().getStatic();
        const Sob* shot = game.weapon().fireImmediate(WeaponActivation::Normal, {});
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(&shot->asWeaponFire()->getWeaponFireStatic(), definition.findWeaponFire());
        EXPECT_EQ(shot->getSobName(), definition.weaponFireName);

        game.saveAndLoad();
        const auto& shots = game.universe().getAwakeTypeList(SobType::WeaponFire);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(&shots.front()->asWeaponFire()->getWeaponFireStatic(), definition.findWeaponFire());
        EXPECT_EQ(shots.front()->getSobName(), kind.look);
    }
}

// A saved game is outside input: a shot or a missile that names a weapon which the game does not have refuses the file,
// as an object of a type that is not installed does.
TEST(Shots, ThatNameAWeaponWhichIsNotInstalledRefuseTheirSavedGame) {
    const TestWeapon kinds[] = {
        {},
        {.mount = "Gimble", .shot = "Missile", .look = "Missile_Light", .speed = 200, .range = 4000},
    };
    for (const TestWeapon& kind : kinds) {
        SCOPED_TRACE(kind.shot);
        FiringRange game;
        game.expectReport("crafted.sav");
        game.start(kind);
        ASSERT_NE(game.weapon().fireImmediate(WeaponActivation::Normal, {}), nullptr);
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        SaveGameIO::saveTo(data, SaveMode::Full);
        std::vector<std::uint8_t> bytes(data.stream().bytes().begin(), data.stream().bytes().end());

        // The gunship finds its weapon through its type: only the shot names it in the file.
        constexpr std::string_view kName = "TestGun";
        std::size_t renamed = 0;
        for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), kName.begin(), kName.end())) != bytes.end();) {
            at += kName.size();
            at[-1] = 'X';
            ++renamed;
        }
        ASSERT_EQ(renamed, 1u);
        const auto refused = [&] {
            try {
                game.match().load(game.files.write("crafted.sav", resealed(bytes, SaveEncoding::Binary)));
                return false;
            } catch (const FatalError&) {
                throw;  // which ends the program
            } catch (const Match::Error&) {
                return true;
            }
        };
        EXPECT_TRUE(refused());
        EXPECT_FALSE(Universe::exists());
    }
}

TEST(Beams, ChargeUpThenDealTheirDamageOnceAndPassThroughWeakShips) {
    FiringRange game;
    game.start({.shot = "InstantHit",
                .look = "Ion_Beam",
                .speed = 0,
                .range = 2000,
                .lifetime = 3,
                .chargeTime = 1,
                .blowThroughHealth = 500});
    Ship& weak = game.hulk(400);
    Ship& strong = game.hulk(800);
    Ship& sheltered = game.hulk(1200);
    weak.setHealth(400);
    game.universe().addWeaponFireEvent(
        std::make_unique<WeaponFireEvent>(game.gunship().getSobID(), strong.getSobID(), "TestGun"));

    game.fireAt(strong);
    EXPECT_TRUE(game.universe().getWeaponFireEvents().front()->isTriggered());
    game.aimAt(strong, 0.9s);
    EXPECT_EQ(damageTo(strong), 0);
    game.aimAt(strong, 3s);
    EXPECT_NEAR(weak.getHealth(), 350, 0.01f);
    EXPECT_NEAR(damageTo(strong), 50, 0.01f);
    EXPECT_EQ(damageTo(sheltered), 0);
    EXPECT_EQ(game.count(SobType::WeaponFire), 0u);
}

TEST(Weapons, HoldFireOutsideTheirConeOrRangeAndAtWhatTheyCannotHarm) {
    FiringRange game;
    game.start({.fireTime = 0.5f, .results = "setAccuracy(nil, 1, {Fighter = 0})"});
    EXPECT_EQ(game.aimAt(game.hulk(600, 1, 400), 3s), 0);
    EXPECT_EQ(game.aimAt(game.hulk(1300), 3s), 0);
    Ship& ahead = game.hulk(800);
    EXPECT_GT(game.aimAt(ahead, 3s), 3);
    ahead.dieNow();
    EXPECT_EQ(game.aimAt(ahead, 1s), 0);
    EXPECT_EQ(game.aimAt(*game.spawn("Kor_Scout", 1, {0, 0, 600}, 1).getFirstShip(), 1s), 0);
}

// Held on a target that dies at the first hit and leaves the world at once, a weapon fires no more, and nothing reads
// the target once it has gone.
TEST(Weapons, HoldFireOnceTheirTargetHasLeftTheWorld) {
    FiringRange game;
    game.start({.speed = 9000,
                .fireTime = 0.5f,
                .results = R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 5000, 5000))"},
               "ship.sobDieTime = 0");
    const SobID hulk = game.hulk(600).getSobID();
    EXPECT_EQ(game.aimAt(*hulk.getShip(), 3s), 1);
    EXPECT_FALSE(hulk.get());
    EXPECT_EQ(game.count(SobType::Ship), 1u);
}

TEST(Weapons, PauseBetweenBursts) {
    FiringRange game;
    game.start({.fireTime = 0.25f, .burstTime = 2, .burstWait = 3, .results = ""});
    Ship& hulk = game.hulk(800);
    EXPECT_GE(game.aimAt(hulk, 2.2s), 6);
    EXPECT_EQ(game.aimAt(hulk, 2.7s), 0);
    EXPECT_GE(game.aimAt(hulk, 2s), 4);
}

TEST(Turrets, TurnToFireAreBlockedOnlyByFriendsAndGoHomeWhenIdle) {
    FiringRange game;
    game.start({.mount = "AnimatedTurret", .fireTime = 0.5f, .checksLineOfFire = true});
    const float z = game.weapon().getMountWorldPosition().z;
    Ship& target = game.hulk(z, 1, 900);
    EXPECT_EQ(game.aimAt(target, 0.7s), 0);
    EXPECT_GT(game.aimAt(target, 4s), 0);
    EXPECT_NEAR(game.weapon().getAzimuth(), -kHalfPi, 0.05f);
    EXPECT_GT(damageTo(target), 0);

    Ship& between = game.hulk(z, 1, 450);
    EXPECT_GT(game.aimAt(target, 2s), 0);
    between.kill(KillReason::Retired);
    game.hulk(z, 0, 450);
    game.step();
    EXPECT_EQ(game.aimAt(target, 10s), 0);
    EXPECT_TRUE(game.gunship().hasTooManyBlockedShots());

    game.run(4s);
    EXPECT_NE(game.weapon().getAzimuth(), 0);
    game.run(4s);
    EXPECT_EQ(game.weapon().getAzimuth(), 0);
}

TEST(Turrets, ThatCameToRestTurnAgainForTheNextTargetAndThenGoHomeAgain) {
    FiringRange game;
    game.start({.mount = "AnimatedTurret", .fireTime = 0.5f});
    const float z = game.weapon().getMountWorldPosition().z;
    Ship& first = game.hulk(z, 1, 900);
    Ship& second = game.hulk(z, 1, -900);
    for (const Ship* target : {&first, &second, &first}) {
        EXPECT_GT(game.aimAt(*target, 4s), 0);
        EXPECT_NEAR(std::abs(game.weapon().getAzimuth()), kHalfPi, 0.05f);
        game.run(8s);
        EXPECT_EQ(game.weapon().getAzimuth(), 0);
        EXPECT_EQ(game.weapon().getDeclination(), 0);
    }
}

// The target stands still, so that only the turn of the ship beneath the turret tells it to aim elsewhere.
TEST(Turrets, FollowAStillTargetRoundAsTheirShipTurns) {
    FiringRange game;
    game.start({.mount = "AnimatedTurret", .fireTime = 0.5f});
    const float z = game.weapon().getMountWorldPosition().z;
    Ship& target = game.hulk(z, 1, 900);
    EXPECT_GT(game.aimAt(target, 4s), 0);
    EXPECT_NEAR(game.weapon().getAzimuth(), -kHalfPi, 0.05f);
    for (const vector3& heading : {vector3::unitX(), vector3::unitZ()}) {
        turn(game.gunship(), heading);
        const float before = game.weapon().getAzimuth();
        EXPECT_GT(game.aimAt(target, 4s), 0);
        const float aim = heading.x > 0.0f ? 0.0f : -kHalfPi;
        EXPECT_NEAR(game.weapon().getAzimuth(), aim, 0.05f) << before;
    }
}

TEST(Turrets, TakeAnyEnemyInRangeWhenTheirTargetIsNot) {
    FiringRange game;
    game.start({.mount = "AnimatedTurret", .fireTime = 0.5f, .picksOwnTargets = true});
    Ship& distant = game.hulk(3000);
    Ship& friendly = game.hulk(0, 0, 500);
    Ship& close = game.hulk(0, 1, -700);
    game.aimAt(distant, 6s);
    EXPECT_GT(damageTo(close), 0);
    EXPECT_TRUE(friendly.getAttackers().empty());
}

// The pick comes from a walk over candidates that only looks at each: the weapon must still hold a handle of its own,
// which reads as nothing once the pick has left the world.
TEST(Turrets, HoldTheEnemyThatTheyPickedThemselvesUntilItHasGone) {
    FiringRange game;
    game.start({.mount = "AnimatedTurret", .fireTime = 0.5f, .picksOwnTargets = true});
    Ship& distant = game.hulk(3000);
    Ship& close = game.hulk(0, 1, -700);
    game.aimAt(distant, 6s);
    ASSERT_EQ(game.weapon().getTarget().getSob(), &close);
    const std::uint32_t pickedId = close.getSobID().getId();

    close.applyDamage(Sob::kInstantKillDamage);
    ASSERT_TRUE(game.runUntil([&] { return !SobID(pickedId).get(); }, 30s));
    game.run(1s);
    game.hulk(0, 1, 700);  // new objects, whose records might take the memory of a record that nobody held
    const WeaponTargetInfo& held = game.weapon().getTarget();
    EXPECT_EQ(held.getSobID().getId(), pickedId);
    EXPECT_EQ(held.getSob(), nullptr);
    EXPECT_EQ(held.getTargetPosition(), vector3{});
}

// The walk over the candidates asks for those further on as it goes: whatever the place of the first in reach, among
// many out of reach and before another in reach, it is the one taken.
TEST(Turrets, TakeTheFirstCandidateInReachWhereverItStands) {
    constexpr int Candidates = 14;
    for (const int first : {0, 1, 5, 9, Candidates - 2}) {
        SCOPED_TRACE(first);
        FiringRange game;
        game.start({.mount = "AnimatedTurret", .fireTime = 0.5f, .picksOwnTargets = true});
        Ship& distant = game.hulk(3000);
        Selection candidates(Selection::Untracked);
        std::vector<Ship*> ships;
        for (int place = 0; place < Candidates; ++place) {
            const bool inReach = place == first || place == first + 1;
            ships.push_back(inReach ? &game.hulk(0, 1, place == first ? -700 : 700) : &game.hulk(2000, 1, 150 * place));
            candidates.append(ships.back());
        }
        for (int step = 0; step < 12; ++step) {
            game.gunship().fireWeapons(WeaponTargetInfo(&distant), candidates);
            game.step();
        }
        EXPECT_EQ(game.weapon().getTarget().getSob(), ships[first]);
    }
}

// A walk over candidates passes over those out of range without reading more of them, where the weapon can tell. A
// fixed gun that reloads, in bursts or not, takes the first living one wherever it stands. Each takes what it would if
// it looked at every candidate in turn.
TEST(Weapons, TakeTheFirstCandidateInReachPastTheDeadAndTheFarOff) {
    struct Case {
        const char* mount;
        const char* shot;
        float burstTime;
        bool reloading;
        const char* taken;
    };
    const Case cases[] = {
        {"Fixed", "InstantHit", 0, false, "ahead"},
        {"Gimble", "InstantHit", 0, false, "ahead"},
        {"Fixed", "Bullet", 0, true, "far"},
        {"Gimble", "Bullet", 2, true, "far"},
        {"AnimatedTurret", "Bullet", 0, false, "aside"},
        {"AnimatedTurret", "Bullet", 0, true, "aside"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.mount << " firing " << test.shot << ", bursts of " << test.burstTime
                                        << " s" << (test.reloading ? ", reloading" : ""));
        FiringRange game;
        game.start({.mount = test.mount,
                    .shot = test.shot,
                    .look = test.shot == std::string_view("InstantHit") ? "Ion_Beam" : "Tracer_Small",
                    .fireTime = 100,
                    .burstTime = test.burstTime,
                    .burstWait = 3,
                    .picksOwnTargets = true});
        if (test.reloading) {
            game.fireAt(game.hulk(300));
            ASSERT_GT(game.weapon().getTimeTillNextFire(), 10);
        }
        const std::pair<const char*, Ship*> named[] = {
            {"far", &game.hulk(2000)},          {"dead", &game.hulk(500)},
            {"aside", &game.hulk(600, 1, 500)}, {"far off", &game.hulk(1800, 1, 100)},
            {"ahead", &game.hulk(700)},         {"ahead too", &game.hulk(850)},
        };
        Selection candidates;
        for (const auto& [name, ship] : named)
            candidates.append(ship);
        named[1].second->applyDamage(Sob::kInstantKillDamage);
        game.step();
        ASSERT_FALSE(named[1].second->getSobID().getLiving());

        // With no target of its own, the weapon searches the candidates within a few steps.
        for (int step = 0; step < 12; ++step) {
            game.gunship().fireWeapons(WeaponTargetInfo(), candidates);
            game.step();
        }
        const Sob* taken = game.weapon().getTarget().getSob();
        const auto found =
            std::ranges::find(named, taken, [](const auto& entry) -> const Sob* { return entry.second; });
        EXPECT_STREQ(found != std::end(named) ? found->first : "another", test.taken);
    }
}

// The weapons of one ship that look around them in one turn share the enemies that they find only where they look
// from the same place as far: between two guns of 1000 m, one of 3000 m takes the first enemy within its own reach,
// which they cannot reach. A search in a later turn finds the enemies as they are then.
TEST(Turrets, ThatLookAroundTakeTheFirstEnemyWithinTheirOwnRange) {
    FiringRange game;
    const TestWeapon nearGun{.mount = "AnimatedTurret", .fireTime = 0.5f, .picksOwnTargets = true};
    TestWeapon farGun = nearGun;
    farGun.range = 3000;
    game.writeData("weapon/fargun/fargun.wepn", farGun.toScript());
    game.start(nearGun, {}, {},
               R"(StartShipWeaponConfig(ship, "FarGun", "Turret3", "")
                  StartShipWeaponConfig(ship, "TestGun", "Turret2", ""))");
    const auto& weapons = game.gunship().getWeapons();
    ASSERT_EQ(weapons.size(), 3u);
    ASSERT_EQ(weapons[1]->getStatic().weaponFireRange, 3000);

    Ship& distant = game.hulk(6000);
    Ship& farOnly = game.hulk(2000);  // gathered before the near one
    Ship& close = game.hulk(0, 1, -700);
    const auto searchAround = [&] {
        for (int step = 0; step < 12; ++step) {
            game.gunship().fireWeapons(WeaponTargetInfo(&distant), {});
            game.step();
        }
    };
    searchAround();
    EXPECT_EQ(weapons[0]->getTarget().getSob(), &close);
    EXPECT_EQ(weapons[1]->getTarget().getSob(), &farOnly);
    EXPECT_EQ(weapons[2]->getTarget().getSob(), &close);

    farOnly.applyDamage(Sob::kInstantKillDamage);
    close.applyDamage(Sob::kInstantKillDamage);
    Ship& next = game.hulk(1500);
    searchAround();
    EXPECT_EQ(weapons[1]->getTarget().getSob(), &next);
}

TEST(Turrets, LimitsThatCrossAreFatal) {
    FiringRange game;
    EXPECT_THROW(game.start({.mount = "AnimatedTurret", .results = "setAngles(nil, 0, 40, -40, 0, 0)"}), FatalError);
    EXPECT_TRUE(game.reports.contains("The Min Azimuth for weapon TestGun is bigger than the Max Azimuth."));
}

TEST(Turrets, OneOnASubsystemFiresForItsShipUntilItIsKnockedOut) {
    TestGame game;
    game.start();
    Squadron& destroyers = game.spawn("Kor_Destroyer", 0);
    Ship& destroyer = *destroyers.getFirstShip();
    for (const auto& weapon : destroyer.getWeapons())
        weapon->setEnabled(false);
    SubSystem* turret = destroyer.getSubSystemAtHardPoint("Weapon1");
    ASSERT_TRUE(turret);
    const vector3 overhead = turret->getPosition() + turret->getUp() * 400 + turret->getHeading() * 400;
    Ship& prey = *game.spawn("Drk_Collector", 1, overhead).getFirstShip();
    const auto firesWithin = [&](TestGame::Seconds time) {
        return game.runUntil(
            [&] {
                destroyer.fireWeapons(WeaponTargetInfo(&prey), {});
                return destroyer.haveWeaponsFiredLastTurn();
            },
            time);
    };
    ASSERT_TRUE(firesWithin(10s));
    game.run(1s);
    EXPECT_LT(prey.getHealth(), prey.getMaxHealth());
    EXPECT_TRUE(prey.getAttackers().contains(&destroyer));

    turret->setHealth(0);
    game.step(2);
    EXPECT_FALSE(firesWithin(3s));
}

TEST(Weapons, RangesSpanTheEnabledOnesOfTheShipAndItsSubsystems) {
    TestGame game;
    game.start();
    Ship& destroyer = *game.spawn("Kor_Destroyer", 0).getFirstShip();
    const SubSystem* turret = destroyer.getSubSystemAtHardPoint("Weapon1");
    ASSERT_TRUE(turret);
    const std::vector<std::string_view> ownWeapons{"HeavyTurret", "TorpedoLauncher", "IonBeam"};
    const struct {
        std::vector<std::string_view> disabled;
        bool turretEnabled;
        float shortest;
        float longest;
    } cases[] = {
        {{}, true, 2200, 4500},  // the point defence turret reaches least, the torpedoes most
        {{"TorpedoLauncher"}, true, 2200, 4200},
        {ownWeapons, true, 2200, 2200},                   // the subsystem's alone
        {ownWeapons, false, kFloatMax, 0},                // none at all
        {{"HeavyTurret", "IonBeam"}, false, 4500, 4500},  // one weapon is both
    };
    for (const auto& weapons : cases) {
        SCOPED_TRACE(&weapons - cases);
        for (const std::string_view name : ownWeapons)
            destroyer.setWeaponEnabledByName(name, std::ranges::find(weapons.disabled, name) == weapons.disabled.end());
        for (const auto& weapon : turret->getWeapons())
            weapon->setEnabled(weapons.turretEnabled);
        const Ship::WeaponRanges ranges = destroyer.getWeaponRanges();
        EXPECT_EQ(ranges.shortest, weapons.shortest);
        EXPECT_EQ(ranges.longest, weapons.longest);
        EXPECT_EQ(ranges.longest, destroyer.getMaxWeaponRange());
    }
}

TEST(Weapons, TwinGunsTakeTurns) {
    TestGame game;
    game.start();
    const auto [fighter, prey] = twinGunDuel(game, {0, 0, 1200});
    std::vector<const Weapon*> order;
    SobID last;
    for (int step = 0; step < 30; ++step) {
        fighter.fireWeapons(WeaponTargetInfo(&prey), {});
        game.step();
        int shots = 0;
        for (const Sob* sob : game.universe().getAwakeTypeList(SobType::WeaponFire))
            if (sob->asWeaponFire()->getOwnerShip() == &fighter &&
                (last.isEmpty() || sob->getSobID().getSerial() > last.getSerial())) {
                order.push_back(sob->asWeaponFire()->getFiringWeapon());
                last = sob->getSobID();
                ++shots;
            }
        EXPECT_LE(shots, 1) << step;
    }
    EXPECT_GT(order.size(), 7u);
    EXPECT_EQ(std::ranges::adjacent_find(order), order.end());
}

// A slave gimbal takes its driver's aim along with its target, and points where that one points.
TEST(Weapons, TwinGimbalsPointAlike) {
    TestGame game;
    game.start();
    const auto [fighter, prey] = twinGunDuel(game, {120, 60, 1200});
    const auto& guns = fighter.getWeapons();
    ASSERT_EQ(guns.size(), 2u);
    const auto directionOf = [&](std::size_t gun) {
        return fighter.getOrientation().toLocal(guns[gun]->getFireFrame(FireFrameUp::NotWanted).direction);
    };
    const vector3 rest = directionOf(1);
    for (int step = 0; step < 10; ++step) {
        fighter.fireWeapons(WeaponTargetInfo(&prey), {});
        game.step();
    }
    EXPECT_LT(dot(directionOf(0), rest), 0.9999f);
    EXPECT_GT(dot(directionOf(1), directionOf(0)), 0.9999f);
}

TEST(Bullets, ShootMissilesDown) {
    FiringRange game;
    game.start({.mount = "AnimatedTurret", .speed = 2000, .fireTime = 0.5f});
    std::vector<Sob*> mines;
    Ship& layer = *game.spawn("Drk_Minelayer", 1, {900, 300, 6000}, 1).getFirstShip();
    layer.dropMines({0, 300, 900}, mines);
    ASSERT_EQ(mines.size(), 1u);
    mines[0]->setPosition({0, 300, 900});
    const SobID mine = mines[0]->getSobID();
    EXPECT_TRUE(game.runUntil(
        [&] {
            game.gunship().fireWeapons(WeaponTargetInfo(mine.get()), {});
            return !mine.getLiving();
        },
        3s));
    EXPECT_EQ(damageTo(game.gunship()), 0);
}

// A shot's hits are looked for ahead of its turn on several threads; what a hit changes must still reach every search
// and strike that follows it in the step.
TEST(Bullets, ThatGetThroughAFieldStrikeTheShipInsideInTheSameStepOnAnyNumberOfThreads) {
    for (const unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        FiringRange game;
        // In one step it flies from outside the field to beyond the ship.
        const std::string results = R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 50, 50)
                                       setPenetration(nil, 100, 1))";
        game.start({.speed = 20000, .range = 2000, .results = results},
                   R"(addAbility(ship, "DefenseFieldAbility", 1, 0, 900, 250, 30, 1, 0.3, 100, "defense_field"))");
        game.fillTheSkyWithShots();
        const Threads pool(threads);
        Ship& guarded = game.hulk(1500);
        guarded.getDefenseFieldManager()->activate();
        game.step();
        const DefenseField* field = guarded.getDefenseFieldManager()->getField();
        ASSERT_TRUE(field);
        ASSERT_GT(distance(field->getPosition(), game.weapon().getFireFrame().position), field->getBoundingRadius());

        game.fireAt(guarded);
        game.run(0.5s);
        EXPECT_NEAR(damageTo(guarded), 50, 0.01f);
        EXPECT_EQ(game.count(SobType::WeaponFire), FiringRange::kShotsThatShareThePool);
    }
}

TEST(Beams, PassThroughAShipThatEarlierBeamsOfTheSameStepWeakenedOnAnyNumberOfThreads) {
    const auto play = [](unsigned threads) {
        FiringRange game;
        game.start(ionBeam(900, R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 30, 30))"));
        game.fillTheSkyWithShots();
        const Threads pool(threads);
        Ship& front = game.hulk(400);
        Ship& behind = game.hulk(800);
        game.aimAt(front, 6s);
        return std::pair(front.getHealth(), behind.getHealth());
    };
    const auto [front, behind] = play(1);
    EXPECT_LT(front, 900);
    EXPECT_LT(behind, FiringRange::kHulkHealth);
    EXPECT_EQ(play(4), std::pair(front, behind));
}

// What each shot's line meets is looked for on the pool's threads before the step's first strike; which of it a shot
// strikes, and what that does, must be as on one thread: lines that graze a hull or pass it by, a ship that shields
// another on the same line, and one that dies to the shots before, so that the later ones fly on to the ship behind.
TEST(Bullets, StrikeAsOnOneThreadWhateverTheirLinesMeetOnAnyNumberOfThreads) {
    const std::string killing = R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 400, 400))";
    const struct {
        const char* name;
        TestWeapon weapon;
        std::vector<std::pair<float, float>> hulks;  // where each stands: ahead, and to the side of the line
    } cases[] = {
        {"grazing",
         {.speed = 9000, .range = 2000, .fireTime = 0.1f},
         {{300, 20}, {600, 35}, {900, 42}, {1200, 50}, {1500, 58}}},
        {"two on a line", {.speed = 9000, .fireTime = 0.1f}, {{400, 0}, {800, 0}}},
        {"slow, two on a line", {.speed = 250, .range = 2000, .fireTime = 0.1f}, {{400, 0}, {800, 0}}},
        {"the nearer dies", {.speed = 500, .range = 2000, .fireTime = 0.1f, .results = killing}, {{400, 0}, {800, 0}}},
        {"beams kill the nearer", ionBeam(500, killing), {{400, 0}, {800, 10}, {1200, -30}}},
    };
    for (const auto& shots : cases) {
        SCOPED_TRACE(shots.name);
        const auto play = [&](unsigned threads) {
            FiringRange game;
            game.start(shots.weapon);
            game.fillTheSkyWithShots();
            const Threads pool(threads);
            std::vector<SobID> hulks;
            for (const auto& [ahead, aside] : shots.hulks)
                hulks.push_back(game.hulk(ahead, 1, aside).getSobID());
            int fired = 0;
            std::vector<float> health;  // of each after each step, none for one that has died
            for (int steps = roundToInt(4.0f * Universe::getUpdateRate()); steps > 0; --steps) {
                const auto living = std::ranges::find_if(hulks, [](const SobID& hulk) { return hulk.getLiving(); });
                if (living != hulks.end())
                    game.gunship().fireWeapons(WeaponTargetInfo(living->getLiving()), {});
                game.step();
                fired += game.gunship().haveWeaponsFiredLastTurn();
                for (const SobID& hulk : hulks)
                    health.push_back(hulk.getLiving() ? hulk.getLiving()->getHealth() : 0.0f);
            }
            return std::tuple(fired, health, game.count(SobType::WeaponFire));
        };
        const auto alone = play(1);
        EXPECT_GT(std::get<0>(alone), 2);
        EXPECT_LT(std::ranges::min(std::get<1>(alone)), FiringRange::kHulkHealth);
        for (const unsigned threads : {2u, 4u})
            EXPECT_EQ(play(threads), alone) << threads << " threads";
    }
}

namespace {

/// The turns of turrets that the game tells the view while it lives, in order.
class TurretTurnLog final : private GameEventSys::Listener {
public:
    TurretTurnLog() { GameEventSys::instance()->addListener(this); }
    TurretTurnLog(const TurretTurnLog&) = delete;
    ~TurretTurnLog() { GameEventSys::instance()->removeListener(this); }

    std::vector<GameEventKind> kinds;

private:
    void onEvent(const GameEventSys::Event& event) override {
        if (event.kind == GameEventKind::TurretTurning || event.kind == GameEventKind::TurretStill)
            kinds.push_back(event.kind);
    }
};

/// A weapon's state after a step, to the bit.
struct WeaponTrace {
    float azimuth = 0;
    float declination = 0;
    bool targeted = false;
    float reload = 0;
    bool operator==(const WeaponTrace&) const = default;
};

}  // namespace

// On several threads a turret's aim is worked out on the pool before the weapons' update, which takes it; a step with
// it must turn, fire and tell the view as the plain one does, also where the carrier turns, the target changes or a
// step runs on one thread between others.
TEST(Turrets, TurnFireAndTellTheViewAlikeOnAnyNumberOfThreads) {
    const auto play = [](unsigned threads) {
        FiringRange game;
        game.start({.mount = "AnimatedTurret", .range = 2000, .fireTime = 0.5f});
        game.spawnCrowd("Kor_Collector", 0);
        const Threads pool(threads);
        const Ship& aside = game.hulk(300, 1, 700);
        const Ship& ahead = game.hulk(900, 1, -200);
        TurretTurnLog log;
        std::vector<WeaponTrace> trace;
        for (int step = 0; step < 60; ++step) {
            if (step == 25)
                turn(game.gunship(), vector3(1, 0, 1).normalized());
            if (step % 20 < 15)
                game.gunship().fireWeapons(WeaponTargetInfo(step < 40 ? &aside : &ahead), {});
            WorkerPool::setThreads(step % 4 == 3 ? 1 : threads);
            game.step();
            const Weapon& weapon = game.weapon();
            trace.push_back(
                {weapon.getAzimuth(), weapon.getDeclination(), weapon.isTargeted(), weapon.getTimeTillNextFire()});
        }
        return std::pair(trace, log.kinds);
    };
    const auto plain = play(1);
    ASSERT_TRUE(std::ranges::any_of(plain.first, &WeaponTrace::targeted));
    EXPECT_NE(plain.first.front().azimuth, plain.first.back().azimuth);
    EXPECT_FALSE(plain.second.empty());
    for (const unsigned threads : {2u, 4u}) {
        SCOPED_TRACE(threads);
        const auto pooled = play(threads);
        EXPECT_EQ(pooled.first, plain.first);
        EXPECT_EQ(pooled.second, plain.second);
    }
}

// A frame worked out without its up, as the aim and the line-of-fire test ask for it, has the muzzle and its heading of
// the whole one, to the bit, however the mount has turned.
TEST(Weapons, FireFramesWithoutTheirUpKeepTheMuzzleAndHeading) {
    for (const char* mount : {"Fixed", "Gimble", "AnimatedTurret"}) {
        SCOPED_TRACE(mount);
        FiringRange game;
        game.start({.mount = mount, .range = 2000});
        const Ship& aside = game.hulk(500, 1, 600);
        game.aimAt(aside, 2s);
        const FireFrame whole = game.weapon().getFireFrame();
        const FireFrame ray = game.weapon().getFireFrame(FireFrameUp::NotWanted);
        EXPECT_EQ(ray.position, whole.position);
        EXPECT_EQ(ray.direction, whole.direction);
        EXPECT_NE(whole.up, vector3{});
    }
}

namespace {

/// A fixed or gimballed weapon's state and what it did after a step, to the bit.
struct AimTrace {
    bool targeted = false;
    float reload = 0;
    vector3 heading;
    float damage = 0;
    bool operator==(const AimTrace&) const = default;
};

}  // namespace

// On several threads fixed weapons and gimbals work out where their target lies on the pool before the weapons'
// update; they must aim and fire as on one thread, with shots that reload and with beams, which look at their target
// even while they reload, also where the target leaves the cone, the carrier turns or a step runs on one thread.
TEST(Weapons, FixedOnesAimAndFireAlikeOnAnyNumberOfThreads) {
    const TestWeapon bullets{.range = 2000, .fireTime = 0.3f};
    const TestWeapon beams = ionBeam(0, R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 2, 2))");
    for (const char* mount : {"Fixed", "Gimble"})
        for (const auto& [name, shots] : {std::pair("bullets", bullets), std::pair("beams", beams)}) {
            SCOPED_TRACE(std::string(mount) + " " + name);
            TestWeapon weapon = shots;
            weapon.mount = mount;
            const auto play = [&](unsigned threads) {
                FiringRange game;
                game.start(weapon);
                game.spawnCrowd("Kor_Collector", 0);
                const Threads pool(threads);
                const Ship& ahead = game.hulk(800, 1, 20);
                const Ship& aside = game.hulk(600, 1, 400);
                std::vector<AimTrace> trace;
                for (int step = 0; step < 60; ++step) {
                    if (step == 35)
                        turn(game.gunship(), (aside.getPosition() - game.gunship().getPosition()).normalized());
                    if (step % 20 < 15)
                        game.gunship().fireWeapons(WeaponTargetInfo(step < 25 ? &ahead : &aside), {});
                    WorkerPool::setThreads(step % 4 == 3 ? 1 : threads);
                    game.step();
                    const Weapon& aimed = game.weapon();
                    trace.push_back({aimed.isTargeted(), aimed.getTimeTillNextFire(), aimed.getFireFrame().direction,
                                     damageTo(ahead) + 10000 * damageTo(aside)});
                }
                return trace;
            };
            const auto plain = play(1);
            ASSERT_TRUE(std::ranges::any_of(plain, &AimTrace::targeted));
            EXPECT_GT(plain.back().damage, 10000);
            for (const unsigned threads : {2u, 4u})
                EXPECT_EQ(play(threads), plain) << threads << " threads";
        }
}

// A turret on a subsystem aims from the subsystem's orientation, which is made on the pool with the ships' before the
// aim is worked out there.
TEST(Turrets, OnASubsystemTurnAndFireAlikeOnAnyNumberOfThreads) {
    const auto play = [](unsigned threads) {
        TestGame game;
        game.start();
        game.spawnCrowd("Kor_Collector", 0);
        const Threads pool(threads);
        Ship& destroyer = *game.spawn("Kor_Destroyer", 0).getFirstShip();
        for (const auto& weapon : destroyer.getWeapons())
            weapon->setEnabled(false);
        const SubSystem* turret = destroyer.getSubSystemAtHardPoint("Weapon1");
        const vector3 overhead = turret->getPosition() + turret->getUp() * 400 + turret->getHeading() * 400;
        const Ship& prey = *game.spawn("Drk_Collector", 1, overhead).getFirstShip();
        TurretTurnLog log;
        std::vector<WeaponTrace> trace;
        for (int step = 0; step < 80; ++step) {
            destroyer.fireWeapons(WeaponTargetInfo(&prey), {});
            WorkerPool::setThreads(step % 4 == 3 ? 1 : threads);
            game.step();
            const Weapon& weapon = *turret->getWeapons().front();
            trace.push_back(
                {weapon.getAzimuth(), weapon.getDeclination(), weapon.isTargeted(), weapon.getTimeTillNextFire()});
        }
        return std::tuple(trace, log.kinds, prey.getHealth());
    };
    const auto plain = play(1);
    ASSERT_TRUE(std::ranges::any_of(std::get<0>(plain), &WeaponTrace::targeted));
    EXPECT_FALSE(std::get<1>(plain).empty());
    for (const unsigned threads : {2u, 4u})
        EXPECT_EQ(play(threads), plain) << threads << " threads";
}

// On several threads whether a weapon's line of fire is clear is worked out on the pool before the weapons' update,
// from where a turret's turn of the step will leave its muzzle; each kind must hold fire behind a friend, and fire once
// the wreck has gone, as on one thread.
TEST(Weapons, BehindAFriendHoldFireAlikeOnAnyNumberOfThreads) {
    // A turret turns to a target abeam; the others fire ahead.
    for (const auto& [mount, abeam] : {std::pair("Fixed", false), {"Gimble", false}, {"AnimatedTurret", true}}) {
        SCOPED_TRACE(mount);
        const auto play = [&](unsigned threads) {
            FiringRange game;
            game.start({.mount = mount,
                        .speed = 9000,
                        .range = 2000,
                        .fireTime = 0.2f,
                        .checksLineOfFire = true,
                        .results = R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 5, 5))"});
            game.spawnCrowd("Kor_Collector", 0);
            const Threads pool(threads);
            const float z = game.weapon().getMountWorldPosition().z;
            const Ship& enemy = abeam ? game.hulk(z, 1, 900) : game.hulk(900, 1, 20);
            Ship& friendly = abeam ? game.hulk(z, 0, 450) : game.hulk(450, 0, 10);
            std::vector<std::tuple<bool, float, float, bool>> trace;
            for (int step = 0; step < 90; ++step) {
                if (step == 20)
                    friendly.dieNow();
                game.gunship().fireWeapons(WeaponTargetInfo(&enemy), {});
                WorkerPool::setThreads(step % 4 == 3 ? 1 : threads);
                game.step();
                trace.emplace_back(game.weapon().isTargeted(), game.weapon().getTimeTillNextFire(), damageTo(enemy),
                                   game.gunship().hasTooManyBlockedShots());
            }
            return trace;
        };
        const auto plain = play(1);
        EXPECT_EQ(std::get<2>(plain[20]), 0);
        EXPECT_GT(std::get<2>(plain.back()), 0);
        for (const unsigned threads : {2u, 4u})
            EXPECT_EQ(play(threads), plain) << threads << " threads";
    }
}
