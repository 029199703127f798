// Finding a type's static, and making it when it is first asked for.
#include "Orvask/FilePath.h"
#include "Platform/WindowInterface.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Ship/MissileStatic.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Sob/Sob.h"
#include "Sob/SobVis.h"
#include "Sob/Static/SobStatic.h"
#include "Util/Text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::size_t kMaxTypeNameLength = 100;
constexpr float kWaypointRadius = 400.0f;
constexpr int kLargeIconWindowWidth = 1024;

/// How the statics of one SobType are made.
struct StaticKind {
    const char* folder;
    std::unique_ptr<SobStatic> (*create)(std::string_view name);
    bool (*load)(SobStatic&) = nullptr;  // null for the kinds that have no definition files
    const char* failure = nullptr;       // traced, with the name after it
    const char* extension = nullptr;     // of the definition file
};

template <class Static>
std::unique_ptr<SobStatic> make(std::string_view name) {
    return std::make_unique<Static>(name);
}

template <SobType Type, class Static = SobStatic>
std::unique_ptr<SobStatic> makePlain(std::string_view name) {
    return std::make_unique<Static>(name, Type);
}

std::unique_ptr<SobStatic> makeWaypoint(std::string_view name) {
    auto waypoint = makePlain<SobType::Waypoint>(name);
    waypoint->boundingSphere.w = kWaypointRadius;
    return waypoint;
}

template <class Static, auto Loader>
bool run(SobStatic& type) {
    return std::invoke(Loader, static_cast<Static&>(type));
}

template <class Static, auto Loader>
constexpr StaticKind defined(const char* folder, const char* extension, const char* failure) {
    return {folder, make<Static>, run<Static, Loader>, failure, extension};
}

// In the order of SobType.
constexpr std::array<StaticKind, kSobTypeCount> kKinds{{
    defined<ShipStatic, solLoadShipDefinition>("Ship", "ship", "SHIP ERROR: could not load data for"),
    defined<WeaponFireStatic, &WeaponFireStatic::loadDefinition>("Scripts\\WeaponFire", "wf",
                                                                 "WEAPON FIRE ERROR: Could not load weapon fire"),
    {"Volume", makePlain<SobType::Volume>},
    defined<AsteroidStatic, solLoadAsteroidDefinition>("Resource\\Asteroid", "resource",
                                                       "ASTEROID ERROR: Could not load asteroid"),
    defined<SalvageStatic, solLoadSalvageDefinition>("Resource\\Salvage", "resource",
                                                     "SALVAGE ERROR: Could not load salvage"),
    defined<DustCloudStatic, solLoadDustCloudDefinition>("DustCloud", "dustcloud",
                                                         "DUST CLOUD ERROR: Could not load dust cloud"),
    {"Formation", makePlain<SobType::Formation, SobRigidBodyStatic>},
    defined<MissileStatic, solLoadMissileDefinition>("Missile", "miss", "MISSILE ERROR: could not load data for"),
    {"Weapon", makePlain<SobType::Weapon>},
    defined<SubSystemStatic, solLoadSubSystemDefinition>("SubSystem", "subs",
                                                         "SUBSYSTEM ERROR: problem loading the subs file for"),
    defined<NebulaStatic, solLoadNebulaDefinition>("Nebula", "nebula", "NEBULA ERROR: could not load data for"),
    {"DefenseField", makePlain<SobType::DefenseField>},
    {"Waypoint", makeWaypoint},
    defined<PebbleStatic, solLoadPebbleDefinition>("Pebble", "pebble", "PEBBLE ERROR, could not load data for"),
    defined<CloudStatic, solLoadCloudDefinition>("Cloud", "cloud",
                                                 "CLOUD ERROR: Could not load non deterministic cloud"),
}};

/// Hashes a name as any kind of string, so that a lookup makes no string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

/// Each kind's loaded statics by name. The folders of the kinds differ and none lies inside another's, so a name
/// finds here exactly what its key finds among the statics. Objects are made by the thousand in a step, each looking
/// its type up, and a walk down the ordered map compared about twenty pieces of keys. Only ever asked, never walked,
/// so its order cannot reach the game.
using NameIndex = std::unordered_map<std::string, SobStatic*, NameHash, std::equal_to<>>;

/// What a definition that failed was run from. The stamp alone would miss a source mounted or removed since: a file in
/// an archive has no stamp on disk, as a missing one has none.
struct FailedRun {
    std::uint32_t fileStamp = 0;
    std::uint64_t mountChanges = 0;

    bool operator==(const FailedRun&) const = default;
};

/// A static is registered before its script runs, which may keep it in its globals, and the script's kind keeps it as
/// the one last defined: one that fails is kept aside, never deleted. So a definition that failed is not run again,
/// making another, until its file or the sources of files change: a broken type that a battle keeps asking for would
/// fill memory.
struct Registry {
    std::map<std::string, std::unique_ptr<SobStatic>> statics;
    std::array<NameIndex, kSobTypeCount> byName;           // the same statics as `statics`
    std::vector<std::unique_ptr<SobStatic>> discarded;     // the globals of their scripts may still point to them
    std::map<std::string, FailedRun, std::less<>> failed;  // by key
} s_registry;

bool hasIdentifier(SobType type) {
    return type == SobType::Ship || type == SobType::SubSystem;
}

SobStatic* findLoaded(SobType type, std::string_view name) {
    const NameIndex& loaded = s_registry.byName[toIndex(type)];
    const auto found = loaded.find(name);
    return found != loaded.end() ? found->second : nullptr;
}

void traceFailure(SobType type, const std::string& name) {
    dbTracef("%s %s", kKinds[toIndex(type)].failure, name.c_str());
}

/// The stamp is zero when there is no such file on disk, and for a name that may not become a path.
FailedRun currentRun(SobType type, const std::string& name) {
    const StaticKind& kind = kKinds[toIndex(type)];
    return {kind.extension && SobStatic::isValidName(name)
                ? solGetFileStamp(SobStatic::makeDataPath(type, name, kind.extension))
                : 0,
            FilePath::GetMountChanges()};
}

/// Whether the definition failed and would run from the same file again. It is reported as a new failure is.
bool failedBefore(SobType type, const std::string& name, const std::string& key) {
    const auto found = s_registry.failed.find(key);
    if (found == s_registry.failed.end() || found->second != currentRun(type, name))
        return false;
    traceFailure(type, name);
    return true;
}

void finish(SobStatic& type) {
    if (type.type != SobType::Nebula)
        type.finishLoad();
}

bool fill(SobStatic& type) {
    const StaticKind& kind = kKinds[toIndex(type.type)];
    if (!kind.load)
        return true;
    if (!SobStatic::isValidName(type.name) || !kind.load(type)) {
        traceFailure(type.type, type.name);
        return false;
    }
    finish(type);
    return true;
}

void discard(SobType type, const std::string& name, const std::string& key) {
    s_registry.byName[toIndex(type)].erase(name);
    s_registry.discarded.push_back(std::move(s_registry.statics.extract(key).mapped()));
}

/// The static is registered before its script runs, so that types may name each other.
SobStatic* loadNew(SobType type, const std::string& name) {
    const std::string key = SobStatic::makeKey(type, name);
    if (failedBefore(type, name, key))
        return nullptr;
    const std::uint64_t mountChanges = FilePath::GetMountChanges();
    SobStatic* loading = (s_registry.statics[key] = kKinds[toIndex(type)].create(name)).get();
    s_registry.byName[toIndex(type)][name] = loading;
    try {
        if (!fill(*loading)) {
            // As they were before the run, with the stamp that the loader read: a file mended while it ran is run
            // again.
            s_registry.failed.insert_or_assign(key, FailedRun{loading->fileStamp, mountChanges});
            discard(type, name, key);
            return nullptr;
        }
    } catch (...) {
        discard(type, name, key);
        throw;
    }
    s_registry.failed.erase(key);
    if (hasIdentifier(type))
        VkrIdentify::registerSob(name, loading);
    return loading;
}

/// What a reload has made of a type.
enum class Reload { Refused, Done, Broken };

/// A trial run comes first, so that a faulty script cannot spoil a type that is in play. The run on the type itself
/// may still fail where the trial passed, when the script reads what the trial left in the globals that the scripts
/// share, or its file changes in between. The type has emptied its lists by then: it keeps what ran, finished as a
/// whole run is, so that it holds together as any definition does and its objects may take anew what they show of it.
Reload loadAgain(SobStatic& type) {
    SobStatic& trial = *s_registry.discarded.emplace_back(kKinds[toIndex(type.type)].create(type.name));
    if (!fill(trial))
        return Reload::Refused;
    type.prepareReload();
    if (fill(type))
        return Reload::Done;
    finish(type);
    return Reload::Broken;
}

/// The objects of a reloaded type keep their place in play, and the joints that the simulation bound them to; what
/// they show of the type they take anew.
void rebindVisuals(const SobStatic& type) {
    if (!Universe::exists())
        return;
    const Universe& universe = Universe::instance();
    for (const Selection* list : {&universe.getAwakeTypeList(type.type), &universe.getSleepingTypeList(type.type)}) {
        for (Sob* sob : *list) {
            SobVis* visual = sob->getSobVis();
            if (visual && &sob->getSobStatic() == &type)
                visual->rebindReloadedType();
        }
    }
}

}  // namespace

bool SobStatic::isValidName(std::string_view name) {
    return name.size() <= kMaxTypeNameLength && FilePath::IsPlainFileName(name);
}

SobStatic* SobStatic::findOrLoad(SobType type, std::string_view name, bool reload) {
    if (toIndex(type) >= kSobTypeCount)
        return nullptr;

    // The names of types with an identifier are kept in capitals, as they are mostly asked for.
    std::string upper;
    std::string_view storedName = name;
    if (hasIdentifier(type) && std::ranges::any_of(name, [](char c) { return asciiUpper(c) != c; })) {
        upper = toUpper(name);
        storedName = upper;
    }
    SobStatic* loaded = findLoaded(type, storedName);
    if (!loaded)
        return loadNew(type, std::string(storedName));
    return !reload || loadAgain(*loaded) == Reload::Done ? loaded : nullptr;
}

SobStatic* SobStatic::findOrLoadById(SobType type, std::uint32_t id, bool reload) {
    if (!VkrIdentify::hasSobId(id))
        return nullptr;
    if (SobStatic* loaded = VkrIdentify::getSobStatic(id); loaded && !reload)
        return loaded->type == type ? loaded : nullptr;
    return findOrLoad(type, VkrIdentify::getSobName(id), reload);
}

SobStatic* SobStatic::findInTypes(std::string_view name, SobTypeMask types) {
    for (std::size_t i = 0; i < kSobTypeCount; ++i) {
        const auto type = static_cast<SobType>(i);
        if (SobStatic* found = (types & sobTypeMask(type)) != 0 ? findLoaded(type, name) : nullptr)
            return found;
    }
    return nullptr;
}

std::vector<SobStatic*> SobStatic::collectMatching(const std::function<bool(const SobStatic&)>& accept) {
    std::vector<SobStatic*> matches;
    for (const auto& [key, type] : s_registry.statics) {
        if (accept(*type))
            matches.push_back(type.get());
    }
    return matches;
}

std::vector<SobStatic*> SobStatic::getAll() {
    return collectMatching([](const SobStatic&) { return true; });
}

void SobStatic::reloadChangedShips() {
    for (SobStatic* ship : collectMatching([](const SobStatic& each) { return each.type == SobType::Ship; })) {
        const std::uint32_t stamp = solGetFileStamp(makeDataPath(SobType::Ship, ship->name, "ship"));
        if (stamp != ship->fileStamp) {
            if (loadAgain(*ship) != Reload::Refused)
                rebindVisuals(*ship);
            ship->fileStamp = stamp;
        }
    }
}

void SobStatic::forgetFailedDefinitions() {
    s_registry.failed.clear();
}

void SobStatic::reloadAllEvents() {
    for (SobStatic* type : getAll())
        type->bindEvents();
}

bool SobStatic::shutdownRegistry() {
    solForgetDefinitions();
    for (SobStatic* type : getAll()) {
        if (hasIdentifier(type->type))
            VkrIdentify::forgetSobStatic(type);
    }
    s_registry = {};
    WeaponStatic::shutdownRegistry();

    setGoblinFading(true);
    setForceLOD(false);
    setForcedLODLevel(0);
    return true;
}

std::string SobStatic::makeKey(SobType type, std::string_view name) {
    return std::string(kKinds[toIndex(type)].folder).append("\\").append(name);
}

std::string SobStatic::makeDataPath(SobType type, std::string_view name, std::string_view extension) {
    return ("data:" + makeKey(type, name)).append("\\").append(name).append(".").append(extension);
}

std::optional<std::string> SobStatic::findDataFile(SobType type, std::string_view name, std::string_view extension) {
    std::string path = makeDataPath(type, name, extension);
    return isValidName(name) && FilePath::FileExists(path) ? std::optional(std::move(path)) : std::nullopt;
}

std::optional<std::string> SobStatic::getBuildIconPath(SobType type, std::string_view name) {
    const bool small = WindowInterface::i()->getWidth() < kLargeIconWindowWidth;
    std::string path = "data:" + makeKey(type, name) + (small ? "\\buildIcon_800.tga" : "\\buildIcon_1024.tga");
    return isValidName(name) && FilePath::FileExists(path) ? std::optional(std::move(path)) : std::nullopt;
}
