/*
 * Finds a definition's file from the type and name of its static, makes that static the current
 * one, and runs the script in the objects' or the weapons' script state. The script reaches the
 * static through currentDefinitions(), so the pointer must be set before the script starts. Loads
 * can nest, because a script may cause another static to load; the outer one is then put back. The
 * static's type and name must be filled in beforehand.
 */
#include "Script/ObjectDefinitions/DefinitionLoader.h"

#include "Orvask/FilePath.h"
#include "Platform/SysUtilInterface.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Script/ObjectDefinitions/Vocabulary.h"
#include "Script/ScriptState.h"
#include "Ship/MissileStatic.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Sob/Resource/ResourceStatic.h"

#include <utility>

namespace {

CurrentDefinitions s_current;

/// Makes a static the current one of its kind. It stays so afterwards, unless this load interrupts another of that
/// kind, or it is a weapon, which is filled in a temporary place.
template <class Static>
class CurrentScope {
public:
    // Swaps the pointer and remembers the old one in a single step.
    explicit CurrentScope(Static& type) : m_outer(std::exchange(std::get<Static*>(s_current), &type)) { ++s_depth; }
    CurrentScope(const CurrentScope&) = delete;
    ~CurrentScope() {
        // If ship A's script loads ship B, the depth falls from 2 to 1 when B ends and A is
        // current again. When A ends the depth is 0, and A stays.
        if (--s_depth > 0 || std::is_same_v<Static, WeaponStatic>)
            std::get<Static*>(s_current) = m_outer;
    }

private:
    // A member of the template, so each kind counts its own depth: a missile loaded inside a
    // ship's script is not nested.
    static inline int s_depth = 0;
    Static* m_outer;
};

template <class Static>
bool runScript(Static& type, const std::string& path, ScriptStateID stateID) {
    const CurrentScope current(type);
    const ScriptStateScope state(stateID);
    return sctDoFile(path);
}

template <class Static>
bool runDefinition(Static& type, std::string_view extension, ScriptStateID state = ScriptStateID::Objects) {
    const std::string path = SobStatic::makeDataPath(type.type, type.name, extension);
    // Taken before the script runs, so a file that fails has its stamp too.
    type.fileStamp = solGetFileStamp(path);
    if (!runScript(type, path, state))
        return false;
    // Decided at compile time, since the other kinds need not have this function.
    if constexpr (std::is_base_of_v<SobWithMeshStatic, Static>)
        type.loadMadState();
    return true;
}

/// For the kinds whose scripts need not ask for their model.
template <class Static>
bool runDefinitionWithModel(Static& type, std::string_view extension) {
    // Comes first, so the script already finds the model.
    type.loadModel();
    return runDefinition(type, extension);
}

template <class Static>
bool loadResource(Static& resource) {
    const bool loaded = runDefinitionWithModel(resource, "resource");
    // Searched even if the script failed; the model is loaded by then.
    resource.latchPoints = findLatchPoints("Latch", resource);
    return loaded;
}

}  // namespace

CurrentDefinitions& currentDefinitions() {
    return s_current;
}

bool solLoadShipDefinition(ShipStatic& ship) {
    if (!runDefinition(ship, "ship"))
        return false;
    // Not in the middle of the script: the two would share their globals.
    if (!ship.spawnShipOnDeath.empty())
        ShipStatic::find(ship.spawnShipOnDeath);
    return true;
}

bool solLoadSubSystemDefinition(SubSystemStatic& subSystem) {
    return runDefinition(subSystem, "subs");
}

bool solLoadMissileDefinition(MissileStatic& missile) {
    return runDefinition(missile, "miss", ScriptStateID::Weapons);
}

// Does not use runDefinition, because a weapon has its own stamp member and a fixed type.
bool solLoadWeaponDefinition(WeaponStatic& weapon) {
    const std::string path = SobStatic::makeDataPath(SobType::Weapon, weapon.name, "wepn");
    weapon.fileTime = solGetFileStamp(path);
    return runScript(weapon, path, ScriptStateID::Weapons);
}

bool solLoadAsteroidDefinition(AsteroidStatic& asteroid) {
    return loadResource(asteroid);
}

bool solLoadSalvageDefinition(SalvageStatic& salvage) {
    return loadResource(salvage);
}

bool solLoadDustCloudDefinition(DustCloudStatic& dustCloud) {
    return runDefinitionWithModel(dustCloud, "dustcloud");
}

bool solLoadCloudDefinition(CloudStatic& cloud) {
    return runDefinitionWithModel(cloud, "cloud");
}

bool solLoadPebbleDefinition(PebbleStatic& pebble) {
    return runDefinitionWithModel(pebble, "pebble");
}

bool solLoadNebulaDefinition(NebulaStatic& nebula) {
    return runDefinitionWithModel(nebula, "nebula");
}

void solReloadChangedDefinitions() {
    SobStatic::forgetFailedDefinitions();
    WeaponStatic::reloadChanged();
    SobStatic::reloadChangedShips();
}

// Gives 0 when the path cannot be resolved.
std::uint32_t solGetFileStamp(std::string path) {
    return FilePath::ConvertFromAlias(path, StreamMode::Read) ? SysUtilInterface::i()->getFileStamp(path) : 0;
}

// Needed because the current pointers outlive their loads; it deletes nothing.
void solForgetDefinitions() {
    s_current = {};
}
