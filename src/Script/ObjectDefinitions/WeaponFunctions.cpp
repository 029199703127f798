// The functions of ".wepn" scripts. Each fills the weapon that is being loaded, and ignores its first argument.
#include "Rules/Players/FamilyList.h"
#include "Script/ObjectDefinitions/Vocabulary.h"
#include "Script/ScriptState.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sim/Universe.h"
#include "Util/NameLists.h"

#include <algorithm>

namespace {

// The spellings that scripts use. startWeaponConfig takes a name that is not listed as Fixed.
constexpr NamedValue<WeaponType> kWeaponTypes[] = {
    {"Fixed", WeaponType::Fixed},
    {"Gimble", WeaponType::Gimble},
    {"AnimatedTurret", WeaponType::AnimatedTurret},
};

// A name that is not listed counts as Bullet.
constexpr NamedValue<WeaponFireType> kFireTypes[] = {
    {"Bullet", WeaponFireType::Bullet},   {"InstantHit", WeaponFireType::InstantHit},
    {"Missile", WeaponFireType::Missile}, {"SphereBurst", WeaponFireType::SphereBurst},
    {"Mine", WeaponFireType::Mine},
};

// "Normal" sets two flags, so such a weapon also takes part in special attacks; "Normal Only"
// leaves that flag out. A name that is not listed keeps the activation that the weapon already
// has.
constexpr NamedValue<WeaponActivation> kActivations[] = {
    {"Normal", WeaponActivation::Normal | WeaponActivation::SpecialAttack},
    {"Special Attack", WeaponActivation::SpecialAttack},
    {"Normal Only", WeaponActivation::Normal},
    {"Dropped", WeaponActivation::Dropped},
};

// addWeaponResult takes a name that is not listed as DamageHealth.
constexpr NamedValue<WeaponResultType> kResultTypes[] = {
    {"DamageHealth", WeaponResultType::DamageHealth},
    {"Push", WeaponResultType::Push},
    {"Disable", WeaponResultType::Disable},
    {"SpawnWeaponFire", WeaponResultType::SpawnWeaponFire},
    {"LatchWithTarget", WeaponResultType::LatchWithTarget},
};

// Reads seven arguments by position, so the order of the lines is the order in the script. The
// names in quotes serve the error messages and are not looked up.
void readShot(Arguments& arguments, WeaponStatic& weapon) {
    weapon.weaponFireSpeed = arguments.number("weaponFireSpeed");
    weapon.weaponFireRange = arguments.number("weaponFireRange");
    weapon.weaponFireRadius = arguments.number("weaponFireRadius");
    weapon.weaponFireLifetime = arguments.number("weaponFireLifetime");
    weapon.weaponFireMisc1 = arguments.number("weaponFireMisc1");
    weapon.weaponFireAxis = arguments.integer("weaponFireAxis");
    weapon.maxEffectSpawned = static_cast<std::uint32_t>(arguments.integer("maxEffectSpawned"));
    // A zero is raised to 1 and traced, so the script still loads.
    if (weapon.maxEffectSpawned == 0) {
        dbTracef("Weapon fire loading, maxEffectSpawns < 1, setting to 1 for weapon %s", weapon.weaponFireName.c_str());
        weapon.maxEffectSpawned = 1;
    }
}

// The switches may be nil, which reads as off, while the three times must be numbers: a nil there
// is fatal.
void readFiring(Arguments& arguments, WeaponStatic& weapon) {
    weapon.useVelocityPred = arguments.onOff("useVelocityPred");
    weapon.doLineOfFireCheck = arguments.onOff("doLineOfFireCheck");
    weapon.fireTime = arguments.number("fireTime");
    weapon.burstFireTime = arguments.number("burstFireTime");
    weapon.burstWaitTime = arguments.number("burstWaitTime");
    weapon.shootAtSecondaries = arguments.onOff("shootAtSecondaries");
    weapon.shootAtSurroundings = arguments.onOff("shootAtSurroundings");
}

void readTurnRates(Arguments& arguments, WeaponStatic& weapon) {
    // Whatever the argument names say, the script's angles are divided by the update rate. At a
    // rate of 10, a value of 90 degrees becomes 9 degrees a step, stored as about 0.157 radians.
    const float step = 1.0f / Universe::getUpdateRate();
    weapon.azimuthStep = arguments.angle("AzimuthPerStep") * step;
    weapon.declinationStep = arguments.angle("DeclinationPerSteponspeed") * step;
    // Worked out once here from the steps above, so the cosines must be set again whenever a step
    // changes.
    weapon.cosAzimuthStep = Math::cos(weapon.azimuthStep);
    weapon.cosDeclinationStep = Math::cos(weapon.declinationStep);
    weapon.speedMultiplierWhenPointingAtTarget = arguments.number("speedMultiplierWhenPointingAtTarget");
}

// Fills the weapon from one long list of arguments, read strictly by position. The three helpers
// each take their share of the same Arguments object, so their order is part of the script's
// format.
int startWeaponConfig(lua_State*) {
    auto& weapon = currentDefinition<WeaponStatic>();
    Arguments arguments(2, "WeaponConfig: Invalid type for ");
    weapon.weaponType = findByName(kWeaponTypes, arguments.text("weaponType")).value_or(WeaponType::Fixed);
    weapon.weaponFireType = findByName(kFireTypes, arguments.text("weaponFireType")).value_or(WeaponFireType::Bullet);
    weapon.weaponFireName = arguments.text("weaponFireName");
    weapon.activation = findByName(kActivations, arguments.text("activation")).value_or(weapon.activation);
    // Must come after weaponFireName is set, as readShot names it in its trace.
    readShot(arguments, weapon);
    readFiring(arguments, weapon);
    readTurnRates(arguments, weapon);
    // An optional argument in the middle of the list. If it is not a text nothing is consumed, and
    // trackOutOfArc reads the same argument instead.
    if (arguments.nextIsText())
        weapon.shieldDamageFactor = WeaponStatic::getShieldDamageFactor(arguments.text());
    weapon.trackOutOfArc = arguments.onOff("trackOutOfArc");
    weapon.useCodeRed = arguments.onOff("useCodeRed");
    weapon.blowThroughHealth = arguments.number("blowThroughHealth");

    // The result is dropped: the weapon itself holds the name, not a pointer.
    WeaponFireStatic::find(weapon.weaponFireName);
    return 0;
}

// Adds one result per call, so a script calls it once for each effect of a hit or a miss. The
// results keep the order of the calls.
int addWeaponResult(lua_State*) {
    auto& weapon = currentDefinition<WeaponStatic>();
    Arguments arguments(2, "AddWeaponResult: Invalid type for ");
    const std::string event = arguments.text("onEvent");

    WeaponResult result;
    result.resultType = findByName(kResultTypes, arguments.text("resultType")).value_or(WeaponResultType::DamageHealth);
    // The comparison is exact. Another text leaves the affectee at its default, and a value that
    // is not a text is fatal.
    if (arguments.text("affectee") == "Owner")
        result.affectee = WeaponResult::Affectee::Owner;
    result.parameter1 = arguments.number("Parameter1");
    result.parameter2 = arguments.number("Parameter2");
    // May be left out or nil, and then the spawned name keeps its default. If it is given, it must
    // be a text.
    if (!arguments.atEnd())
        result.spawnedWeaponFireName = arguments.text("spawned weapon fire name 1");

    // The event is read first but used last, once the result is complete. A result for an event
    // other than these two is not kept.
    if (event == "Hit")
        weapon.hitResults.push_back(result);
    else if (event == "Miss")
        weapon.missResults.push_back(result);
    return 0;
}

/// From a table such as {Fighter = 0.4, damage = 1}.
void setFamilyAccuracy(WeaponStatic& weapon, const std::vector<NamedEntry>& table) {
    std::size_t family = 0;
    float accuracy = 1.0f;
    bool damage = false;
    // The entries come sorted by name, so "damage" may stand before or after the family. Both are
    // therefore held until the loop ends. {Fighter = 0.4, damage = 1} gives Fighter an accuracy of
    // 0.4 and sets its damage flag.
    for (const NamedEntry& entry : table) {
        if (strEqualNoCase(entry.name, "damage")) {
            damage = entry.number != 0.0f;
        } else {
            family = FamilyList::instance().attack.getIndex(entry.name);
            accuracy = entry.number;
        }
    }
    // Keeps an index beyond the table from being written to.
    if (family < weapon.accuracy.size()) {
        weapon.accuracy[family] = accuracy;
        weapon.accuracyDamage[family] = damage;
    }
}

// The default goes to all families first and the tables then override single ones; the other way
// round, the default would wipe them out. With 0.5 and {Fighter = 0.4}, Fighter gets 0.4 and the
// rest 0.5. The fill leaves accuracyDamage alone, so it changes just for the families that a table
// names.
int setAccuracy(lua_State*) {
    auto& weapon = currentDefinition<WeaponStatic>();
    Arguments arguments(2);
    std::ranges::fill(weapon.accuracy,
                      arguments.number("\nsolSetAccuracy - Second parm should be the default accuracy for the ship"));
    while (!arguments.atEnd())
        setFamilyAccuracy(weapon, arguments.table());
    return 0;
}

int setPenetration(lua_State*) {
    auto& weapon = currentDefinition<WeaponStatic>();
    Arguments arguments(2);
    // These two reads take no message, so a missing value counts as 0 instead of being fatal.
    weapon.fieldPenetration = arguments.number();
    std::ranges::fill(weapon.penetration, arguments.number());
    // Each table gives one family, the first by name, so a script writes a separate table for
    // each. An index out of range is skipped.
    for (const NamedEntry& entry : arguments.remainingEntries()) {
        if (const std::size_t family = FamilyList::instance().armour.getIndex(entry.name);
            family < weapon.penetration.size())
            weapon.penetration[family] = entry.number;
    }
    return 0;
}

int setAngles(lua_State*) {
    constexpr const char* kComplaint = "\nsolSetAngles - angles for the weapons are not filled in correctly";
    auto& weapon = currentDefinition<WeaponStatic>();
    Arguments arguments(2);
    // Stored as a cosine, so a wider angle gives a smaller number: 60 degrees becomes 0.5 and 90
    // degrees 0. The four limits after it stay angles, in radians.
    weapon.cosMaxAngleFromNorm = Math::cos(arguments.angle(kComplaint));
    // The order of this list is the order of the script's arguments: the azimuth limits first,
    // then the declination limits, each with its minimum before its maximum.
    for (float* limit : {&weapon.minAzimuth, &weapon.maxAzimuth, &weapon.minDeclination, &weapon.maxDeclination})
        *limit = arguments.angle(kComplaint);
    return 0;
}

// Both values must be numbers. They share one message, so an error does not tell which of them was
// wrong.
int setMiscValues(lua_State*) {
    constexpr const char* kComplaint = "\nsolSetMiscValues - angles for the weapons are not filled in correctly";
    auto& weapon = currentDefinition<WeaponStatic>();
    Arguments arguments(2);
    weapon.recoilDistance = arguments.number(kComplaint);
    weapon.offsetFireTime = arguments.number(kComplaint);
    return 0;
}

int addAnimTurretSound(lua_State*) {
    auto& weapon = currentDefinition<WeaponStatic>();
    // Relies on the type that StartWeaponConfig has set, so the script must call that first. For
    // other weapon types the argument is not even checked.
    if (weapon.weaponType == WeaponType::AnimatedTurret)
        weapon.turretSound = soundPatchID(Arguments(2).text("AddAnimTurretSound: couldn't find patch name"));
    return 0;
}

}  // namespace

// These functions work on the weapon that currentDefinition finds. Called before there is one,
// they end in a definitionError.
void solRegisterWeaponFunctions() {
    sctRegisterFunction("StartWeaponConfig", startWeaponConfig);
    sctRegisterFunction("AddWeaponResult", addWeaponResult);
    sctRegisterFunction("setAccuracy", setAccuracy);
    sctRegisterFunction("setPenetration", setPenetration);
    sctRegisterFunction("setAngles", setAngles);
    sctRegisterFunction("setMiscValues", setMiscValues);
    sctRegisterFunction("addAnimTurretSound", addAnimTurretSound);
}
