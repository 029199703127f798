#include "ScriptAPI/ScriptLibraries.h"

#include "App/LuaAppLibs.h"
#include "App/Stats/LuaStatLoggingLib.h"
#include "CPUPlayer/LuaCPULib.h"
#include "Objects/Core/DebugRender/LuaDebugRenderLib.h"
#include "ScriptAPI/Libraries/LuaCampaignLibs.h"
#include "ScriptAPI/Libraries/LuaGameIOLib.h"
#include "ScriptAPI/Libraries/LuaGameMiscLib.h"
#include "ScriptAPI/Libraries/LuaLevelLib.h"
#include "ScriptAPI/Libraries/LuaPlayerLib.h"
#include "ScriptAPI/Libraries/LuaSceneLibs.h"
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
    // PENDING(Script): "luasywatcher"
    // PENDING(NIS): "luanis"
    // PENDING(NIS): "luanisdebug"
    makeLuaCPULib,
    makeLuaGameMiscLib,
    makeLuaLoadLevelLib,
    // PENDING(ScriptAPI): "luarender"
    // PENDING(ScriptAPI): "luashipdebug"
    // PENDING(ScriptAPI): "luaATI"
    makeLuaCampaignLib,
    makeLuaPlayerLib,
    makeLuaPlayerConsoleLib,
    // PENDING(ScriptAPI): "luasubtitle"
    makeLuaObjectivesLib,
    makeLuaUniverseLib,
    // PENDING(ScriptAPI): "luaping"
    // PENDING(ScriptAPI): "luasound"
    makeLuaLightLib,
    // PENDING(ScriptAPI): "luasensor"
    makeLuaHyperspaceLib,
    makeLuaCameraLib,
    // PENDING(ScriptAPI): "luafx"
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
    for (const std::string_view name : names)
        state.DeRegisterLibrary(name);
}
