/*
 * Keeps one definition for each weapon name, loaded from script when first asked for, and answers
 * questions about it. Loading a weapon also loads those that its results spawn, so that a whole
 * chain is in the registry before the first shot. The registry hands out pointers to its own
 * entries; a reload overwrites these in place, and the pointers hold until shutdownRegistry(). The
 * shield factors are a separate table, which loadArmourAndShields() fills.
 */
#include "Ship/Weapon/WeaponStatic.h"

#include "Debug/Debug.h"
#include "Rules/Players/FamilyList.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Script/ScriptState.h"
#include "Scriptory/FieldReader.h"
#include "Scriptory/LuaStack.h"
#include "Ship/MissileStatic.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// Times up to this count as zero, which keeps shotsPerSecond() from dividing by them.
constexpr float kShortestTime = 1e-5f;

struct ShieldTreatment {
    const char* name;
    float factor;
};
using ShieldTreatments = std::array<ShieldTreatment, 4>;
constexpr ShieldTreatments kDefaultTreatments{
    {{"None", 0.0f}, {"Normal", 1.0f}, {"Enhanced", 2.0f}, {"Bypass", -1.0f}}};

ShieldTreatments s_treatments = kDefaultTreatments;
// A std::map leaves its entries in place when others are added; the pointers handed out, and the
// loop in reloadChanged(), depend on that.
std::map<std::string, WeaponStatic, std::less<>> s_weapons;

template <class T>
T byFamily(const std::vector<T>& values, std::int32_t family, T fallback) {
    // The cast turns a negative family into a huge index, so it gets the fallback, as does one
    // past the end.
    return static_cast<std::size_t>(family) < values.size() ? values[family] : fallback;
}

/// So that nothing has to be read in the middle of a battle.
void preloadReferences(const WeaponStatic& weapon) {
    for (const auto* results : {&weapon.hitResults, &weapon.missResults}) {
        for (const WeaponResult& result : *results) {
            if (!result.spawnedWeaponFireName.empty())
                WeaponStatic::getOrLoad(result.spawnedWeaponFireName);
        }
    }

    const MissileStatic* missile = weapon.firesMissiles() ? weapon.findMissile() : nullptr;
    if (missile && !missile->subMunitionName.empty()) {
        MissileStatic::find(missile->subMunitionName);
        WeaponFireStatic::find(missile->subMunitionName);
    }
}

float shotsPerSecond(const WeaponStatic& weapon) {
    if (weapon.fireTime <= kShortestTime)
        return 1.0f;
    if (weapon.burstFireTime <= kShortestTime)
        return 1.0f / weapon.fireTime;
    // Whole shots in a burst, spread over the burst and the wait after it: a fireTime of 0.5, a
    // burst of 2 and a wait of 3 give 4 shots in 5 seconds, or 0.8.
    return std::floor(weapon.burstFireTime / weapon.fireTime) / (weapon.burstWaitTime + weapon.burstFireTime);
}

/// `spawners` are the weapons whose results have led here. One that spawns itself counts once.
float damagePerSecond(const WeaponStatic& weapon, std::vector<const WeaponStatic*> spawners) {
    if (!overlaps(weapon.activation, WeaponActivation::Normal | WeaponActivation::SpecialAttack) ||
        std::ranges::count(spawners, &weapon) > 0)
        return 0.0f;
    // The list is passed by value, so it holds just the chain that led here. A weapon spawned by
    // two separate results counts twice; one that comes up again in its own chain adds nothing.
    spawners.push_back(&weapon);

    const float rate = shotsPerSecond(weapon);
    float total = 0.0f;
    // Misses are left out. A hit for 10 to 20 at 2 shots a second adds 15 * 2 = 30.
    for (const WeaponResult& result : weapon.hitResults) {
        if (result.affectee != WeaponResult::Affectee::Target)
            continue;
        if (result.resultType == WeaponResultType::DamageHealth)
            total += (result.parameter1 + result.parameter2) / 2.0f * rate;
        else if (result.resultType == WeaponResultType::SpawnWeaponFire && !result.spawnedWeaponFireName.empty())
            total += damagePerSecond(*WeaponStatic::getOrLoad(result.spawnedWeaponFireName), spawners) * rate;
    }
    return total;
}

}  // namespace

// The family lists must be filled before a weapon is made, as they set the sizes here.
// accuracyDamage reads the size of accuracy, which must therefore be declared before it.
WeaponStatic::WeaponStatic(std::string_view name)
    : name(name), accuracy(FamilyList::instance().attack.size(), 1.0f), accuracyDamage(accuracy.size(), false),
      penetration(FamilyList::instance().armour.size(), 1.0f) {}

WeaponStatic* WeaponStatic::getOrLoad(std::string_view name) {
    WeaponStatic* weapon = findOrLoad(name);
    if (!weapon) {
        // Asked for by a ship's or a subsystem's file, the report also names the line that asked, as a modder's
        // misspelt weapon name most often is.
        lua_State* const asking = sctLua();
        dbFatalf("Warning! WeaponStatic file '%s' not loaded!%s\n", std::string(name).c_str(),
                 asking ? luaTraceback(asking).c_str() : "");
    }
    return weapon;
}

WeaponStatic* WeaponStatic::findOrLoad(std::string_view name) {
    if (const auto found = s_weapons.find(name); found != s_weapons.end())
        return &found->second;

    // Loaded outside the registry, so that a failure leaves no entry behind and the next request
    // tries again.
    WeaponStatic loading(name);
    if (!SobStatic::isValidName(name) || !solLoadWeaponDefinition(loading))
        return nullptr;

    // Registered first, since its results may lead back to it.
    WeaponStatic& weapon = s_weapons.emplace(name, std::move(loading)).first->second;
    preloadReferences(weapon);
    return &weapon;
}

void WeaponStatic::reloadChanged() {
    for (auto& [name, weapon] : s_weapons) {
        const std::uint32_t stamp = solGetFileStamp(SobStatic::makeDataPath(SobType::Weapon, name, "wepn"));
        if (stamp == weapon.fileTime)
            continue;
        // Stamped before loading, so a file that fails to load is not tried again until it changes
        // once more. The weapon keeps its old definition meanwhile.
        weapon.fileTime = stamp;

        WeaponStatic changed = weapon;
        changed.hitResults.clear();
        changed.missResults.clear();
        // The names may change with the file, so what was found under the old ones is forgotten
        // and looked up again.
        changed.m_weaponFire = nullptr;
        changed.m_missile = nullptr;
        if (solLoadWeaponDefinition(changed)) {
            weapon = std::move(changed);
            // This may add weapons to the map during the loop, which its iterators survive.
            preloadReferences(weapon);
        }
    }
}

const WeaponFireStatic* WeaponStatic::findWeaponFire() const {
    // Only a find is remembered; while there is none, each call searches again.
    if (!m_weaponFire)
        m_weaponFire = WeaponFireStatic::find(weaponFireName);
    return m_weaponFire;
}

const MissileStatic* WeaponStatic::findMissile() const {
    if (!m_missile)
        m_missile = MissileStatic::find(weaponFireName);
    return m_missile;
}

// Ends the life of every definition, so no pointer to one may be used afterwards.
void WeaponStatic::shutdownRegistry() {
    s_weapons.clear();
}

float WeaponStatic::getShieldDamageFactor(std::string_view shieldType) {
    const auto found = std::ranges::find(s_treatments, shieldType, &ShieldTreatment::name);
    // The call for "Normal" cannot recurse further: loading changes factors but not names, so that
    // entry is there.
    return found != s_treatments.end() ? found->factor : getShieldDamageFactor("Normal");
}

float WeaponStatic::getAccuracy(std::int32_t attackFamily) const {
    return byFamily(accuracy, attackFamily, 1.0f);
}

bool WeaponStatic::getAccuracyDamage(std::int32_t attackFamily) const {
    return byFamily(accuracyDamage, attackFamily, false);
}

float WeaponStatic::getPenetration(std::int32_t armourFamily) const {
    return byFamily(penetration, armourFamily, 1.0f);
}

float WeaponStatic::getDamagePerSecond() const {
    return damagePerSecond(*this, {});
}

bool loadArmourAndShields() {
    // Starts from the defaults, so that a failed load leaves these and not the factors of an
    // earlier one.
    s_treatments = kDefaultTreatments;
    Scriptory lua{{}, Scriptory::kDataBudget};
    if (!lua.LoadFile("data:scripts\\ArmourAndShields.lua")) {
        dbTracef("Warning: problem loading armourandshields.lua");
        return false;
    }

    constexpr const char* kTable = "WeoponStatic";
    const auto table = lua.Enter(kTable);
    const FieldReader fields(lua, kTable);
    // A name that the script does not give keeps its default factor.
    for (ShieldTreatment& treatment : s_treatments)
        treatment.factor = fields.orDefault(treatment.name, treatment.factor);
    return true;
}
