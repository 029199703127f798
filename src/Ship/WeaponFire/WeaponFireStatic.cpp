/*
 * Reads the look and sound of a kind of shot from its script file. loadDefinition() goes through
 * the moments of a shot's life and builds the keys of each from a stem, then reads the death and
 * scar types. Keys that are missing leave the defaults in place.
 */
#include "Ship/WeaponFire/WeaponFireStatic.h"

#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Script/ScriptState.h"
#include "Scriptory/Scriptory.h"
#include "Sim/PresentationReaders.h"

namespace {

// The same radius that WeaponFire::onTransformChanged() gives to a shot in the world; change both
// together.
constexpr float kShotRadius = 5.0f;
constexpr std::size_t kMaxEffectNameLength = 255;

// What the keys of each WeaponFireMoment begin with.
constexpr std::array<const char*, WeaponFireMomentCount> kKeyStems{"fire", "bullet",      "hit",        "anticipate",
                                                                   "miss", "nopenetrate", "blowthrough"};

// The effect's key joins the stem directly and the sound's has an underscore: "hit" gives "hitfx"
// and "hit_sfx". The preload hook may be null, and the name is then just stored.
void readNames(const Scriptory& lua, const std::string& stem, WeaponFireEffect& effect) {
    if (lua.GetString(stem + "fx", effect.effectName, kMaxEffectNameLength))
        if (const auto preload = presentationReaders().preloadEffect)
            preload(effect.effectName);

    if (const std::string sound = lua.GetOr(stem + "_sfx", ""); !sound.empty()) {
        effect.soundPath = "data:sound/sfx/etg/" + sound;
        effect.sound = soundPatchID(effect.soundPath);
    }
}

void readScaling(const Scriptory& lua, const std::string& stem, WeaponFireEffect& effect) {
    lua.Get(stem + "_nlips", effect.nlips);
    lua.Get(stem + "_sm", effect.inSensorsManager);
    // The present limits serve as the default, so a file without a clamp leaves the scale as it
    // was.
    const vector2 limits = lua.GetOr(stem + "_clamp", vector2{effect.minScale, effect.maxScale});
    effect.minScale = limits.x;
    effect.maxScale = limits.y;
}

}  // namespace

WeaponFireStatic::WeaponFireStatic(std::string_view name) : SobZeroMassBodyStatic(name, SobType::WeaponFire) {
    boundingSphere.w = kShotRadius;
}

bool WeaponFireStatic::loadDefinition() {
    const std::string path = makeDataPath(type, name, "wf");
    fileStamp = solGetFileStamp(path);

    // Its values are read from a state of their own, where those of other files cannot linger.
    const ScriptStateScope state(ScriptStateID::WeaponFire);
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!sctDoFile(path) || !lua.LoadFile(path))
        return false;

    for (std::size_t moment = 0; moment < WeaponFireMomentCount; ++moment) {
        readNames(lua, kKeyStems[moment], effects[moment]);
        // The firing moment has no scaling keys and keeps the default limits.
        if (static_cast<WeaponFireMoment>(moment) != WeaponFireMoment::Fire)
            readScaling(lua, kKeyStems[moment], effects[moment]);
    }
    lua.Get("deathtype", deathType);
    lua.Get("scartype", scarType);
    if (const auto registerScarType = presentationReaders().registerScarType)
        registerScarType(scarType);
    return true;
}
