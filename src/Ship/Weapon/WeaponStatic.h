#pragma once

#include "Ship/Weapon/WeaponActivation.h"
#include "Ship/Weapon/WeaponResult.h"
#include "Sim/SoundPatchID.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MissileStatic;
class SobWithMesh;
class Weapon;
class WeaponFireStatic;

/// How a weapon aims.
enum class WeaponType : std::int32_t { Fixed = 0, Gimble = 1, AnimatedTurret = 2 };

/// What a weapon fires.
enum class WeaponFireType : std::int32_t { Bullet = 0, InstantHit = 1, Missile = 2, SphereBurst = 3, Mine = 4 };

/// The definition of a kind of weapon, filled by its ".wepn" script, and the registry that finds or loads it. It stays
/// at its address until the application stops. Times are in seconds and angles in radians.
class WeaponStatic {
public:
    explicit WeaponStatic(std::string_view name);

    /// Never null: a definition that does not load is fatal.
    static WeaponStatic* getOrLoad(std::string_view name);
    /// Null when the definition does not load, for names that come from outside the game's data, such as saved games.
    static WeaponStatic* findOrLoad(std::string_view name);
    /// Runs the scripts that have changed again. One that fails leaves its weapon as it was.
    static void reloadChanged();
    static void shutdownRegistry();

    /// The shieldDamageFactor of "None", "Normal", "Enhanced" or "Bypass". Any other name counts as "Normal".
    static float getShieldDamageFactor(std::string_view shieldType);

    /// The weapon for that slot of a ship or subsystem.
    std::unique_ptr<Weapon> createWeapon(SobWithMesh& owner, std::int32_t index) const;

    // For a target that has no family of the kind these answer 1, false and 1.
    float getAccuracy(std::int32_t attackFamily) const;
    bool getAccuracyDamage(std::int32_t attackFamily) const;
    float getPenetration(std::int32_t armourFamily) const;

    /// An estimate that leaves accuracy and armour out.
    float getDamagePerSecond() const;
    bool firesMissiles() const {
        return weaponFireType == WeaponFireType::Missile || weaponFireType == WeaponFireType::Mine;
    }
    /// The definition of the shot that weaponFireName names, loaded at the first asking; null while it does not load.
    /// Kept once found, as every shot asks for it and definitions stay where they are until the registries go. One that
    /// does not load is asked for again at the next shot, so that a file written or mounted since is fired at once;
    /// the registry runs it again only when it may load. The first asking writes, so it is for the stepping thread,
    /// where shots are made, and never for the pool's jobs.
    const WeaponFireStatic* findWeaponFire() const;
    /// The same for the missile type that weaponFireName names, for a weapon that fires missiles or mines.
    const MissileStatic* findMissile() const;

    std::string name;
    std::uint32_t fileTime = 0;
    WeaponType weaponType = WeaponType::Fixed;
    WeaponActivation activation = WeaponActivation::Normal | WeaponActivation::SpecialAttack;

    // The shot
    WeaponFireType weaponFireType = WeaponFireType::Bullet;
    std::string weaponFireName;  ///< Its ".wf" file and, for a missile or mine, its ".miss" file too.
    float weaponFireSpeed = 0.0f;
    float weaponFireRange = 0.0f;
    float weaponFireRadius = 0.0f;    ///< Of a burst.
    float weaponFireLifetime = 0.0f;  ///< Of a beam or burst.
    float weaponFireMisc1 = 0.0f;     ///< For which a beam charges up and does nothing.
    std::int32_t weaponFireAxis = 0;  ///< Along which a missile leaves: 1 right, 2 up, else forward.
    std::uint32_t maxEffectSpawned = 1;
    float blowThroughHealth = 0.0f;  ///< A beam passes through targets with no more than this.

    // What it does
    std::vector<float> accuracy;       ///< By attack family, from 0 to 1.
    std::vector<bool> accuracyDamage;  ///< By attack family: an inaccurate shot that hits still counts.
    std::vector<float> penetration;    ///< By armour family: a factor on the damage.
    float fieldPenetration = 0.0f;     ///< The chance, in percent, of passing a defense field.
    float shieldDamageFactor = 1.0f;   ///< Below 0 the shot passes shields.
    std::vector<WeaponResult> hitResults;
    std::vector<WeaponResult> missResults;

    // When it fires
    float fireTime = 0.0f;
    float burstFireTime = 0.0f;  ///< 0 for steady fire.
    float burstWaitTime = 0.0f;
    float offsetFireTime = 0.0f;  ///< After the mount that it is slaved to.
    bool doLineOfFireCheck = false;
    bool useCodeRed = false;

    // Aiming
    bool useVelocityPred = false;
    bool shootAtSecondaries = false;
    bool shootAtSurroundings = false;
    bool trackOutOfArc = true;
    float cosMaxAngleFromNorm = 1.0f;

    // Turrets
    float minAzimuth = 0.0f;
    float maxAzimuth = 0.0f;
    float minDeclination = 0.0f;
    float maxDeclination = 0.0f;
    float azimuthStep = 0.0f;  ///< The most that it turns in one step.
    float declinationStep = 0.0f;
    float cosAzimuthStep = 1.0f;
    float cosDeclinationStep = 1.0f;
    float speedMultiplierWhenPointingAtTarget = 1.0f;
    float recoilDistance = 0.0f;
    SoundPatchID turretSound = SoundPatchID::None;

private:
    // Found for weaponFireName, and forgotten when the script is run again, as it may name another.
    mutable const WeaponFireStatic* m_weaponFire = nullptr;
    mutable const MissileStatic* m_missile = nullptr;
};

/// Reads how the four shield types of weapons treat shields. False, keeping the defaults, without the file.
bool loadArmourAndShields();
