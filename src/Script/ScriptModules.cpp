#include "Script/ScriptModules.h"

#include "Script/ScriptState.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/ModuleList.h"
#include "SimVis/Camera/CameraSettings.h"
#include "Squadron/Tactics.h"

std::span<const Module> sctGlobalVarBindModules() {
    static const Module modules[] = {
        {"UI Tweakables"},  // PENDING(MainUI): sctBindGlobalVar for the tweaks of the interface, subtitles and
                            // waypoints
    };
    return modules;
}

std::span<const Module> sctGlobalVarLoadModules() {
    static const Module modules[] = {
        {"UI Tweakables", [] { sctDoFile("data:UI\\UI.lua", true); }},
        {"Camera Tweakables", [] { CameraSettings::create().load(CameraSettings::kFile); }, CameraSettings::destroy},
        {"Damage Tweaks", loadArmourAndShields},
        {"Tactics Tweaks", Tactics::loadTweaks},
    };
    return modules;
}
