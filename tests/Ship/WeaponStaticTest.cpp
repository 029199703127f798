/*
 * Writes small weapon, shot, model and ship definitions as test data, loads them and checks the
 * values that result. Most tests pass a Config to define(), which writes the script and returns
 * the loaded definition. That reference stays good across reloads, so a test can write the script
 * again under the same name, call WeaponStatic::reloadChanged() and read the new values through
 * it. A changed script has no effect on a loaded weapon until that call.
 */
#include "Ship/Weapon/WeaponStatic.h"

#include "Rules/Players/FamilyList.h"
#include "Ship/MissileStatic.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sob/Animation/JointTree.h"
#include "Support/Game/DefinitionTest.h"
#include "Support/MathMatchers.h"

#include <array>

namespace {

class WeaponDefinition : public DefinitionTest {
protected:
    // The members are pasted into the script as they stand. `timing` and `tail` each hold several
    // arguments, so a value with more or fewer of them shifts or drops what follows.
    struct Config {
        std::string mount = "Fixed";
        std::string look = "Tracer_Small";
        std::string activation = "Normal";
        std::string timing = "1, 0, 0";  // between shots, burst, pause
        std::string tail = "1, 0, 0";    // all after the turn rates
    };

    // The statements run after StartWeaponConfig in the same script, so they add to a weapon that
    // is already configured.
    void writeWeapon(const std::string& name, const Config& config, const std::string& statements = "") {
        write(SobType::Weapon, name, "wepn",
              "StartWeaponConfig(nil, '" + config.mount + "', 'Bullet', '" + config.look + "', '" + config.activation +
                  "', 500, 1000, 0, 0, 0, 0, 0, 1, nil, " + config.timing + ", 0, 0, 90, 45, 1, " + config.tail +
                  ")\n" + statements);
    }

    const WeaponStatic& define(const std::string& name, const Config& config, const std::string& statements = "") {
        writeWeapon(name, config, statements);
        return *WeaponStatic::getOrLoad(name);
    }

    // Rolls from 5 to 15 average 10, the figure that the estimates below count with. The space at
    // the end lets another statement follow on the same line.
    const std::string kTenDamage = "AddWeaponResult(nil, 'Hit', 'DamageHealth', 'Target', 5, 15) ";
};

}  // namespace

// The optional argument is told by its type: a tail that starts with a string names a shield type,
// and one that starts with a number leaves it out. The three values after it must come out the
// same either way.
TEST_F(WeaponDefinition, TheShieldTypeIsOptional) {
    const WeaponStatic& plain = define("Plain", {.tail = "0, 1, 70"});
    const WeaponStatic& piercing = define("Piercing", {.tail = "'Bypass', 0, 1, 70"});

    EXPECT_EQ(plain.shieldDamageFactor, 1.0f);
    EXPECT_EQ(piercing.shieldDamageFactor, -1.0f);
    for (const WeaponStatic* weapon : {&plain, &piercing})
        EXPECT_EQ(std::tuple(weapon->trackOutOfArc, weapon->useCodeRed, weapon->blowThroughHealth),
                  std::tuple(false, true, 70.0f));
    // The turn rate of 90 degrees a second becomes a step of 9, at ten steps a second.
    EXPECT_FLOAT_EQ(plain.azimuthStep, degToRad(9.0f));
    // A count below 1 is reported and raised to 1, and the weapon still loads.
    EXPECT_EQ(plain.maxEffectSpawned, 1u);
    EXPECT_TRUE(game.reports.contains("maxEffectSpawns < 1"));
    // Without a shield type, two values leave the third, blowThroughHealth, without an argument,
    // and the error names it.
    EXPECT_FATAL(define("Short", {.tail = "1, 0"}), "WeaponConfig: Invalid type for blowThroughHealth");
}

TEST_F(WeaponDefinition, AccuracyAndPenetrationGoByFamily) {
    const WeaponStatic& gun = define("Gun", {}, R"(
        setAccuracy(nil, 0.5, {Frigate = 0.9, damage = 1}, {Corvette = 0.25})
        setPenetration(nil, 15, 0.75, {Heavy = 2})
        AddWeaponResult(nil, "Crit", "Push", "Target", 1, 1))");
    const FamilyList& families = FamilyList::instance();

    // Fighter stands in neither table, so it gets the general 0.5.
    EXPECT_EQ(gun.getAccuracy(families.attack.getIndex("Fighter")), 0.5f);
    EXPECT_EQ(gun.getAccuracy(families.attack.getIndex("Frigate")), 0.9f);
    EXPECT_TRUE(gun.getAccuracyDamage(families.attack.getIndex("Frigate")));
    EXPECT_FALSE(gun.getAccuracyDamage(families.attack.getIndex("Corvette")));
    // Heavy has its own entry and Light falls back to the general 0.75, but a target of no family
    // gets 1, not that fallback.
    EXPECT_EQ(gun.getPenetration(families.armour.getIndex("Heavy")), 2.0f);
    EXPECT_EQ(gun.getPenetration(families.armour.getIndex("Light")), 0.75f);
    EXPECT_EQ(gun.getPenetration(kNoFamily), 1.0f);
    // "Crit" is neither a hit nor a miss, so its result is dropped while the rest of the script
    // holds.
    EXPECT_TRUE(gun.hitResults.empty() && gun.missResults.empty());
}

TEST_F(WeaponDefinition, TheDamageEstimateFollowsBurstsAndSpawnedFire) {
    const std::string spawnBurst = "AddWeaponResult(nil, 'Hit', 'SpawnWeaponFire', 'Target', 0, 0, 'Burst')";
    // A burst of 2 s with a shot each 0.5 s makes 4 shots of 10 damage. With the pause of 3 s that
    // is 40 in 5 s, or 8 a second; the weapon's spawning of itself adds nothing.
    EXPECT_FLOAT_EQ(define("Burst", {.timing = "0.5, 2, 3"}, kTenDamage + spawnBurst).getDamagePerSecond(), 8.0f);
    // Shell deals no damage of its own: the 2 is Burst's estimate of 8 divided by the 4 s between
    // shots.
    EXPECT_FLOAT_EQ(define("Shell", {.timing = "4, 0, 0"}, spawnBurst).getDamagePerSecond(), 2.0f);
    EXPECT_EQ(define("Dropped", {.activation = "Dropped"}, kTenDamage).getDamagePerSecond(), 0.0f);
}

TEST_F(WeaponDefinition, AReloadChangesTheWeaponInPlaceUnlessItFails) {
    const WeaponStatic& gun = define("Gun", {}, kTenDamage);
    writeWeapon("Gun", {.timing = "0.25, 0, 0"}, kTenDamage);
    WeaponStatic::reloadChanged();
    // 10 damage every 0.25 s, read through the reference taken before the reload.
    EXPECT_EQ(gun.getDamagePerSecond(), 40.0f);

    // StartWeaponConfig succeeds before the unknown call fails, and this script adds no damage.
    // Had any of it been kept, the estimate would drop to 0.
    writeWeapon("Gun", {}, "oops()");
    WeaponStatic::reloadChanged();
    EXPECT_EQ(gun.getDamagePerSecond(), 40.0f);
}

// Every shot asks its weapon for the definition of what it fires, which the weapon keeps once found: a reload that
// names another must be followed, and a name that does not load must be asked for again. A gun keeps its shot type, a
// launcher its missile type.
TEST_F(WeaponDefinition, ItsShotIsTheOneThatItsScriptNamesLast) {
    struct Kind {
        const char* weapon;
        SobType type;
        const char* extension;
        // Lambdas without captures convert to this plain pointer, and their return type brings
        // both kinds of definition to the common base.
        const SobStatic* (*find)(const WeaponStatic&);
        std::array<const char*, 2> loaded;
    };
    const Kind kinds[] = {{"Gun",
                           SobType::WeaponFire,
                           "wf",
                           [](const WeaponStatic& gun) -> const SobStatic* { return gun.findWeaponFire(); },
                           {"Tracer_Small", "Ion_Beam"}},
                          {"Launcher",
                           SobType::Missile,
                           "miss",
                           [](const WeaponStatic& gun) -> const SobStatic* { return gun.findMissile(); },
                           {"Missile_Light", "Missile_Cluster"}}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.weapon);
        const WeaponStatic& gun = define(kind.weapon, {.look = "Missing_Look"});
        EXPECT_EQ(kind.find(gun), nullptr);
        // Each look differs from the one before, so a definition kept from the previous round
        // would be noticed. The missing one comes last, after a find that succeeded, and must give
        // null again.
        const std::pair<const char*, const SobStatic*> looks[] = {
            {kind.loaded[0], SobStatic::findOrLoad(kind.type, kind.loaded[0])},
            {kind.loaded[1], SobStatic::findOrLoad(kind.type, kind.loaded[1])},
            {"Missing_Look", nullptr}};
        ASSERT_NE(looks[0].second, looks[1].second);
        for (const auto& [look, found] : looks) {
            SCOPED_TRACE(look);
            writeWeapon(kind.weapon, {.look = look});
            WeaponStatic::reloadChanged();
            EXPECT_EQ(kind.find(gun), found);
            // The second call must give the same answer once the first has looked the name up.
            EXPECT_EQ(kind.find(gun), found);
        }
        // The weapon isn't reloaded here: it has to look the name up again by itself after the
        // earlier failures.
        write(kind.type, "Missing_Look", kind.extension, "");
        EXPECT_NE(kind.find(gun), nullptr);
        EXPECT_EQ(kind.find(gun), SobStatic::findOrLoad(kind.type, "Missing_Look"));
    }
}

TEST_F(WeaponDefinition, AMountTakesItsFrameAndItsSlavesFromTheModel) {
    Assets::ModelData model = tinyModel();
    // Rest less Position gives the forward axis, (5, 0, 0), and Direction less Position the up
    // axis, (0, 3, 0). The offsets checked below are measured in that frame.
    const std::pair<const char*, vector3> joints[] = {{"Gun_Position", {10, 0, 0}}, {"Gun_Direction", {10, 3, 0}},
                                                      {"Gun_Rest", {15, 0, 0}},     {"Gun_Latitude", {10, 2, 0}},
                                                      {"Gun_Muzzle", {16, 2, 0}},   {"GunSlave_Position", {}},
                                                      {"GunSlave1_Position", {}},   {"GunSlave3_Position", {}}};
    for (const auto& [name, position] : joints)
        model.joints.push_back({name, "Root", position});
    writeModel("Armed", Assets::writeModel(model));
    writeWeapon("Turret", {.mount = "AnimatedTurret"}, "setMiscValues(nil, 2, 0)");

    const WeaponStaticInfo& mounts =
        *defineShip("LoadSharedModel(ship, 'Armed') StartShipWeaponConfig(ship, 'Turret', 'Gun', 'Fire')").weaponSlots;
    // The master, GunSlave and GunSlave1 make three. The numbering has a gap at 2, so GunSlave3
    // isn't taken.
    ASSERT_EQ(mounts.slots.size(), 3u);
    const WeaponSlotStatic& master = *mounts.slots[0];
    EXPECT_THAT(master.basis.forward(), IsNear(vector3(1, 0, 0)));
    EXPECT_THAT(master.latitudeOffset, IsNear(vector3(0, 2, 0)));
    // The muzzle lies (6, 0, 0) from the latitude joint in the model, which is 6 along the mount's
    // own forward axis, z.
    EXPECT_THAT(master.muzzleOffset, IsNear(vector3(0, 0, 6)));

    const WeaponSlotStatic& last = *mounts.slots[2];
    // The master has no driver, and the last slave follows the slave before it instead of the
    // master.
    EXPECT_EQ(std::pair(master.slaveDriverIndex, last.slaveDriverIndex), std::pair(-1, 1));
    // This slave has only a position joint, so its frame is the identity and that joint serves as
    // its muzzle.
    EXPECT_EQ(last.basis, matrix3::identity());
    EXPECT_EQ(last.muzzleJoint->getName(), "GunSlave1_Position");
    ASSERT_EQ(mounts.gunJoints.size(), 5u);
    // The distance is the 2 given to setMiscValues.
    EXPECT_EQ(mounts.gunJoints[2].recoilDistance, 2.0f);
    EXPECT_EQ(mounts.gunJoints[4].weaponIndex, 2);
}

TEST_F(WeaponDefinition, AShotDoesNotInheritTheLookOfTheOneBefore) {
    write(SobType::WeaponFire, "Loud", "wf", "hitfx = 'bang' hit_sfx = 'boom' hit_clamp = {1, 3} deathtype = 'fire'");
    write(SobType::WeaponFire, "Quiet", "wf", "");
    // Loud has to be loaded before Quiet, or there would be no earlier look to inherit.
    const WeaponFireEffect& hit = WeaponFireStatic::find("Loud")->getEffect(WeaponFireMoment::Hit);
    EXPECT_EQ(std::tie(hit.effectName, hit.soundPath, hit.maxScale),
              std::tuple("bang", "data:sound/sfx/etg/boom", 3.0f));

    const WeaponFireStatic& quiet = *WeaponFireStatic::find("Quiet");
    EXPECT_EQ(quiet.getEffect(WeaponFireMoment::Hit).effectName, "");
    // An empty script gets the default death type, not the 'fire' that Loud has set.
    EXPECT_EQ(quiet.deathType, "cannon");
}
