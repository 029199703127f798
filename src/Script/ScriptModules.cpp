/*
 * Supplies the two module tables that the script state code starts: one binds variables when the
 * general state opens, the other reads files that set them. The tables are static because callers
 * receive only a span over them.
 */
#include "Script/ScriptModules.h"

#include "Script/ScriptState.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/ModuleList.h"
#include "Sim/PresentationReaders.h"
#include "Squadron/Tactics.h"

std::span<const Module> sctGlobalVarBindModules() {
    static const Module modules[] = {
        {"UI Tweakables",
         [] {
             // The reader is fetched when the module starts, and one that is not set is skipped
             // without an error.
             if (const auto bind = presentationReaders().bindTweaks)
                 bind();
         }},
    };
    return modules;
}

std::span<const Module> sctGlobalVarLoadModules() {
    static const Module modules[] = {
        {"UI Tweakables", [] { sctDoFile("data:UI\\UI.lua", true); }},
        {"Camera Tweakables",
         [] {
             if (const auto load = presentationReaders().loadSettings)
                 load();
         },
         [] {
             if (const auto unload = presentationReaders().unloadSettings)
                 unload();
         }},
        {"Damage Tweaks", loadArmourAndShields},
        {"Tactics Tweaks", Tactics::loadTweaks},
    };
    return modules;
}
