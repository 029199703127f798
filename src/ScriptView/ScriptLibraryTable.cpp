/*
 * Builds each script library from one table of maker functions, guards it and registers it with
 * LuaLibMan. It also hands Vorn a set of callbacks for key names, the key hook, the fade and
 * subtitles, so that script code can reach the interface through function pointers. Adding and
 * removing are a pair: the second takes back the callbacks and the luaATI hook that the first set,
 * then unregisters the libraries by name.
 */
#include "ScriptView/ScriptLibraryTable.h"

#include "App/LuaAppLibs.h"
#include "App/SYWatcher.h"
#include "App/Stats/LuaStatLoggingLib.h"
#include "App/Subtitle/SubtitleManager.h"
#include "CPUPlayer/LuaCPULib.h"
#include "MainUI/KeyBindings.h"
#include "MainUI/MainUI.h"
#include "MainUI/Region.h"
#include "Menus/LuaMenuSupportLib.h"
#include "NIS/LuaNISLib.h"
#include "Objects/Core/DebugRender/LuaDebugRenderLib.h"
#include "ScriptAPI/Libraries/LuaCampaignLibs.h"
#include "ScriptAPI/Libraries/LuaLevelLib.h"
#include "ScriptAPI/Libraries/LuaPlayerLib.h"
#include "ScriptAPI/Libraries/LuaUniverseLib.h"
#include "ScriptAPI/ScriptLibraries.h"
#include "ScriptAPI/Vorn.h"
#include "ScriptView/Libraries/LuaATILib.h"
#include "ScriptView/Libraries/LuaFXLib.h"
#include "ScriptView/Libraries/LuaGameIOLib.h"
#include "ScriptView/Libraries/LuaGameMiscLib.h"
#include "ScriptView/Libraries/LuaLevelViewLib.h"
#include "ScriptView/Libraries/LuaMainUILibs.h"
#include "ScriptView/Libraries/LuaNISDebugLib.h"
#include "ScriptView/Libraries/LuaPingLib.h"
#include "ScriptView/Libraries/LuaRenderLib.h"
#include "ScriptView/Libraries/LuaSceneLibs.h"
#include "ScriptView/Libraries/LuaSensorLib.h"
#include "ScriptView/Libraries/LuaSobGroupViewLibs.h"
#include "ScriptView/Libraries/LuaSoundLib.h"
#include "ScriptView/Libraries/LuaSubTitleLib.h"
#include "ScriptView/Libraries/LuaUniverseViewLib.h"
#include "ScriptView/Libraries/MissionOnlyCalls.h"
#include "Scriptory/LuaLibrary.h"
#include "UI/Script/LuaUserInterfaceLib.h"

#include <utility>

namespace {

/// A line for each library: the function that makes it.
constexpr LuaLibrary (*kLibraries[])() = {
    makeLuaDebugRenderLib,
    makeLuaGameIOLib,
    makeLuaAppMiscLib,
    UI::makeLuaMenuSupportLib,
    makeLuaAppMainUILib,
    makeLuaGameMainUILib,
    UI::makeLuaUserInterfaceLib,
    makeLuaGameSettingsLib,
    makeLuaStatLoggingLib,
    makeLuaSYWatcherLib,
    makeLuaNISLib,
    makeLuaNISDebugLib,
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

/// Asking starts the fade back to clear.
bool isFadeClear() {
    // Without a MainUI there is nothing to fade, so the answer is true at once and a caller that
    // waits for a clear screen is not held up.
    return !MainUI::exists() || MainUI::instance()->endFade();
}

// Adapts the plain integers of the view callback to SubtitleManager. The region is cast without a
// range check, so the caller must pass a value that the enum has.
void showSubtitle(int region, int actor, std::string_view text, float seconds) {
    SubtitleManager::addLine(static_cast<SubtitleManager::Region>(region), actor, text, seconds, {});
}

}  // namespace

void addScriptLibraries() {
    for (const auto make : kLibraries) {
        LuaLibrary library = make();
        // The guard has to go on while the library is still held here: the next line moves it into
        // LuaLibMan and leaves this local with nothing to rely on.
        guardChangesToTheGame(library);
        LuaLibMan::AddLibrary(std::move(library));
    }
    // its overlays are the program's, and go with the state that made them
    setOnDeregister("luaATI", clearScriptOverlays);
    Vorn::setView({.addKeyNames = KeyBindings::registerKeyConstants,
                   .setKeyHook = regSetKeyHook,
                   .isFadeClear = isFadeClear,
                   .showSubtitle = showSubtitle});
}

void removeScriptLibraries() {
    // An empty view replaces the four callbacks, so Vorn keeps no pointer to the functions given
    // in addScriptLibraries.
    Vorn::setView({});
    setOnDeregister("luaATI", nullptr);
    for (const LuaLibrary* library : LuaLibMan::Libraries())
        LuaLibMan::RemLibrary(library->name());
}
