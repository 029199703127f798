/*
 * Builds a shooting range out of generated scripts: a gunship with the weapon under test, hulks to
 * shoot at and a battery that fills the sky. start() writes all the definitions before the game
 * starts and then spawns the gunship, so it must come before any other call that needs the game.
 * hulk() places a target relative to the gunship's muzzle. All firing at a target goes through the
 * private aimAt(), which steps the game, and fireAt() repeats it one step at a time.
 */
#include "Support/Game/FiringRange.h"

#include "Debug/Debug.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <gtest/gtest.h>

namespace {

// The gunship, the hulk and the battery all begin with this text. Its last line ends in a newline,
// so that further statements can be appended directly.
const std::string Frigate = R"(
    dofilepath("data:scripts/shipbasics.lua")
    ship = StartShipConfig()
    setModel(ship, 150, "Kor_AssaultFrigate")
    frigateClass(ship)
    setHull(ship, 1000, 0, 100)
    setFlight(ship, 160, 28, 4)
    ship.buildCost = 700
    ship.useTargetRandom = 0
    ship.sideArmourDamage = 2
    ship.rearArmourDamage = 3
)";

}  // namespace

std::string TestWeapon::toScript() const {
    // The arguments must keep the order of the placeholders, and picksOwnTargets fills two of
    // them. The last one takes `results` as bare statements, so it has no quotes around it.
    return strFormat(
        R"(StartWeaponConfig(nil, "%s", "%s", "%s", "%s", %f, %f, %f, %f, %f, 0, 1, 1, %d, %f, %f, %f, %d, %d,
                                          90, 90, 1, "%s", 1, 0, %f)
                        setAccuracy(nil, 1) setPenetration(nil, 0, 1) setAngles(nil, 10, -180, 180, -20, 80) %s)",
        mount.c_str(), shot.c_str(), look.c_str(), activation.c_str(), speed, range, radius, lifetime, chargeTime,
        checksLineOfFire, fireTime, burstTime, burstWait, picksOwnTargets, picksOwnTargets, shieldType.c_str(),
        blowThroughHealth, results.c_str());
}

void FiringRange::start(const TestWeapon& weapon, std::string_view hulkStatements, std::string_view levelStatements,
                        std::string_view gunshipStatements) {
    const char* mount = weapon.mount == "AnimatedTurret" ? "Turret1" : "Launcher";
    writeData("weapon/testgun/testgun.wepn", weapon.toScript());
    writeData("ship/kor_gunship/kor_gunship.ship",
              Frigate + strFormat(R"(StartShipWeaponConfig(ship, "TestGun", "%s", ""))", mount) + "\n" +
                  std::string(gunshipStatements));
    writeData("ship/kor_hulk/kor_hulk.ship", Frigate + std::string(hulkStatements));
    // The battery and its gun are written in every range, whether used or not, because
    // fillTheSkyWithShots() spawns the ship only after the start.
    writeData("weapon/slowgun/slowgun.wepn", TestWeapon{.speed = 1, .range = 100000, .fireTime = 0}.toScript());
    writeData("ship/kor_battery/kor_battery.ship",
              Frigate + R"(StartShipWeaponConfig(ship, "SlowGun", "Launcher", ""))");
    TestGame::start(levelStatements);
    m_gunship = spawn("Kor_Gunship", 0).getFirstShip()->getSobID();
}

Weapon& FiringRange::weapon() {
    return *gunship().getWeapons().front();
}

Ship& FiringRange::hulk(float z, int playerIndex, float x) {
    const vector3 muzzle = weapon().getFireFrame().position;
    // Only `x` counts from the muzzle, while `z` is a coordinate of the world: hulk(800) stands at
    // z = 800, level with the muzzle.
    Squadron& squadron = spawn("Kor_Hulk", playerIndex, {muzzle.x + x, muzzle.y, z});
    Formation& formation = *squadron.getFirstFormation();
    // A spawned squadron faces +Z. The formation is turned round first, and the ships are then put
    // into its slots, so that they take up the new heading.
    formation.setPositionAndOrientation(squadron.getPosition(), orientationFromHeading(-vector3::unitZ()));
    formation.placeShipsInSlots();
    squadron.stopFormations();
    return *squadron.getFirstShip();
}

int FiringRange::aimAt(const Ship& target, Seconds time) {
    return aimAt(SobID::of(&target), time);
}

// By its handle: a target that dies may leave the world meanwhile, and the weapon is then held on nothing.
int FiringRange::aimAt(const SobID& target, Seconds time) {
    int shots = 0;
    // The aim is given anew before each step. The count is rounded to the nearest step, so a time
    // shorter than half a step does nothing and returns 0.
    for (int steps = roundToInt(time.count() * Universe::getUpdateRate()); steps > 0; --steps) {
        gunship().fireWeapons(WeaponTargetInfo(target.get()), {});
        step();
        shots += gunship().haveWeaponsFiredLastTurn();
    }
    return shots;
}

void FiringRange::fireAt(const Ship& target) {
    const Seconds oneStep(universe().getTimeStep());
    const SobID held = SobID::of(&target);
    // Going one step at a time returns control right after the step in which the weapon fired.
    // When the five seconds run out the failure is recorded, but the test goes on.
    for (Seconds waited = 0s; waited < 5s; waited += oneStep)
        if (aimAt(held, oneStep) > 0)
            return;
    ADD_FAILURE() << "The weapon did not fire.";
}

void FiringRange::fillTheSkyWithShots(std::size_t count) {
    Weapon& gun = *spawn("Kor_Battery", 0, {40000, 0, -60000}).getFirstShip()->getWeapons().front();
    // No step is run between the shots, so all of them leave in the same frame. A shot that fails
    // ends this function only, not the test that called it.
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(gun.fireImmediate(WeaponActivation::Normal, {}));
}

std::size_t FiringRange::count(SobType type) {
    return universe().getAwakeTypeList(type).size();
}
