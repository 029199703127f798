/*
 * Keeps one shared set of hyperspace window settings, filled from a Lua file, and works out a
 * ship's window from it. Until load has run, windows are computed from the defaults in the struct.
 */
#include "SimVis/HyperspaceWindow.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/Race.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Static/SobStatic.h"

namespace {

constexpr const char* kSettingsFile = "data:effect/hyperspaceeffecttweaks.lua";

HyperspaceEffectSettings s_settings;

}  // namespace

void HyperspaceEffectSettings::load() {
    if (!FilePath::FileExists(kSettingsFile))
        dbFatalf("Unable to load hyperspace effect settings (%s)", kSettingsFile);
    Scriptory lua{{}, Scriptory::kDataBudget};
    if (!lua.LoadFile(kSettingsFile))
        dbFatalf("Unable to load file (%s)", kSettingsFile);
    // All three values must be in the file; a missing one does not fall back on its default.
    if (!lua.Get("effectSize", s_settings.effectSize))
        dbFatalf("unable to get effect size in %s", kSettingsFile);
    if (!lua.Get("effectLead", s_settings.effectLead))
        dbFatalf("unable to get effect lead in %s", kSettingsFile);
    if (!lua.Get("clipSize", s_settings.clipSize))
        dbFatalf("unable to get clip size in %s", kSettingsFile);
    if (s_settings.clipSize == 0.0f)
        dbFatalf("Don't use a clip size of zero in %s", kSettingsFile);
}

const HyperspaceEffectSettings& HyperspaceEffectSettings::get() {
    return s_settings;
}

HyperspaceWindow HyperspaceWindow::of(const Ship& ship) {
    // The box grows with the ship's current scaling: 0 leaves it as it is, 1 doubles it. A half
    // extent of 100 at 0.5 becomes 150, and an effect size of 1.5 makes the window 225 wide.
    const vector3 size = ship.getWorldOBB().halfExtents * (viewOf(ship).currentNlips + 1.0f);
    const SobStatic& type = ship.getSobStatic();
    HyperspaceWindow window{size.x * s_settings.effectSize, size.y * s_settings.effectSize,
                            size.z * s_settings.effectLead, type.alternativeHyperspaceV, type.alternativeHyperspaceA};
    // A ship without an owner or a known race keeps its type's names, even when they are empty.
    if (const Race* race = ship.getOwner() ? Race::get(ship.getOwner()->getRaceID()) : nullptr) {
        // Each name falls back by itself, so a type may set its own sound and still use its race's
        // visual effect.
        if (window.visualEffect.empty())
            window.visualEffect = race->hyperspaceEffectV;
        if (window.sound.empty())
            window.sound = race->hyperspaceEffectA;
    }
    return window;
}
