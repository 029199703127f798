#include "ScriptAPI/ScriptLibraries.h"

#include "App/LuaAppLibs.h"
#include "App/Stats/LuaStatLoggingLib.h"
#include "CPUPlayer/LuaCPULib.h"
#include "Objects/Core/DebugRender/LuaDebugRenderLib.h"
#include "Script/SYWatcher.h"
#include "ScriptAPI/Libraries/LuaATILib.h"
#include "ScriptAPI/Libraries/LuaCampaignLibs.h"
#include "ScriptAPI/Libraries/LuaFXLib.h"
#include "ScriptAPI/Libraries/LuaGameIOLib.h"
#include "ScriptAPI/Libraries/LuaGameMiscLib.h"
#include "ScriptAPI/Libraries/LuaLevelLib.h"
#include "ScriptAPI/Libraries/LuaPingLib.h"
#include "ScriptAPI/Libraries/LuaPlayerLib.h"
#include "ScriptAPI/Libraries/LuaRenderLib.h"
#include "ScriptAPI/Libraries/LuaSceneLibs.h"
#include "ScriptAPI/Libraries/LuaSensorLib.h"
#include "ScriptAPI/Libraries/LuaSoundLib.h"
#include "ScriptAPI/Libraries/LuaSubTitleLib.h"
#include "ScriptAPI/Libraries/LuaUniverseLib.h"
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"

namespace {

/// A line for each library: the function that makes it.
constexpr LuaLibrary (*kLibraries[])() = {
    makeLuaDebugRenderLib,
    makeLuaGameIOLib,
    makeLuaAppMiscLib,
    // PENDING(Menus): "LuaMenuSupport"
    // PENDING(MainUI): "luaappmainui"
    // PENDING(MainUI): "luagamemainui"
    // PENDING(UI): "luauserinterface"
    makeLuaGameSettingsLib,
    makeLuaStatLoggingLib,
    makeLuaSYWatcherLib,
    // PENDING(NIS): "luanis"
    // PENDING(NIS): "luanisdebug"
    makeLuaCPULib,
    makeLuaGameMiscLib,
    makeLuaLoadLevelLib,
    makeLuaRenderLib,
    makeLuaShipDebugLib,
    makeLuaATILib,
    makeLuaCampaignLib,
    makeLuaPlayerLib,
    makeLuaPlayerConsoleLib,
    makeLuaSubTitleLib,
    makeLuaObjectivesLib,
    makeLuaUniverseLib,
    makeLuaPingLib,
    makeLuaSoundLib,
    makeLuaLightLib,
    makeLuaSensorLib,
    makeLuaHyperspaceLib,
    makeLuaCameraLib,
    makeLuaFXLib,
    makeLuaFogLib,
    makeLuaShadowLib,
    makeLuaTeamQueryLib,
    makeLuaTeamActionsLib,
};

}  // namespace

void addScriptLibraries() {
    for (const auto make : kLibraries)
        LuaLibMan::AddLibrary(make());
}

void removeScriptLibraries() {
    for (const LuaLibrary* library : LuaLibMan::Libraries())
        LuaLibMan::RemLibrary(library->name());
}

void registerLibraries(Scriptory& state, std::span<const std::string_view> names) {
    for (const std::string_view name : names)
        state.RegisterLibrary(name);
}

void deregisterLibraries(Scriptory& state, std::span<const std::string_view> names) {
    for (const std::string_view name : names) {
        state.DeRegisterLibrary(name);
        if (name == "luaATI")  // its overlays are the program's, and go with the state that made them
            clearScriptOverlays();
    }
}
