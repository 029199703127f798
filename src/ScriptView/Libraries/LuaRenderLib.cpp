/*
 * Gives scripts switches over what is drawn: levels of detail, effects, ships, background, debug
 * displays, fog of war and wire frames. Most write a flag into the renderer's shared settings,
 * while the others call the class that owns the feature. Displays that a multiplayer game must
 * keep as they are go through one test for multiplayer, and a refused call changes nothing and
 * reports nothing. A second, empty library is made at the end.
 */
#include "ScriptView/Libraries/LuaRenderLib.h"

#include "BattleScar/BattleScarManager.h"
#include "Lumenor/rndTable.h"
#include "MainUI/MainUI.h"
#include "Net/Recorder.h"
#include "Objects/Core/Core.h"
#include "Platform/WindowInterface.h"
#include "ScriptAPI/ScriptLookup.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/Setup/GameSettings.h"
#include "SimVis/FogOfWarVis.h"
#include "SimVis/GameRender.h"
#include "Sob/Static/SobStatic.h"

namespace {

// Returned by reference, so an assignment through it changes the renderer's own settings and not a
// copy.
GameRender::Settings& settings() {
    return GameRender::settings();
}

bool isMultiplayer() {
    // The settings may not exist yet, so that is tested first; without them the game counts as not
    // multiplayer and the debug switches work.
    return GameSettings::exists() && GameSettings::i()->isMultiplayer();
}

/// A debug display, which a multiplayer game keeps as it is.
template <bool GameRender::Settings::*Flag>
void debugSwitch(bool on) {
    // The flag is a template argument, so each display gets its own plain function taking one
    // bool, which can be bound directly. A new display that multiplayer must not change needs only
    // a flag in Settings and an instance of this.
    if (!isMultiplayer())
        settings().*Flag = on;
}

void ShowAIPaths(unsigned on) {
    // Takes a number rather than a bool: 0 turns the paths off, and 1, 2 or any other value turns
    // them on.
    debugSwitch<&GameRender::Settings::showAIPaths>(on != 0);
}

/// Every info screen but the renderer's extensions and the help.
void ShowInfo(bool on) {
    if (!isMultiplayer())
        GameRender::showInfo(nullptr, on);
}

void ReloadBattleScarTextures() {
    if (!isMultiplayer())
        BattleScarManager::reloadTextures();
}

/// Shows the map as the local player sees it or as it is; in multiplayer only while a recording plays.
void FOWVis(bool on) {
    // Outside multiplayer the call goes through. In a live multiplayer game it is refused, since
    // it could reveal what the player's sensors do not see; during playback the same game may be
    // viewed either way.
    if (!isMultiplayer() || Recorder::isPlayingBack())
        FogOfWarVis::setEnabled(on);
}

void Wireframe(bool on) {
    // Returns before either the setting or the fill mode is touched, so the two stay in step.
    if (isMultiplayer())
        return;
    settings().wireframe = on;
    // The table may be absent, or lack this entry, so both are tested before the call. In either
    // case the setting above is still changed.
    if (const rndTable* gl = Core::getTable(); gl && gl->setFillMode)
        gl->setFillMode(on ? FillMode::Wireframe : FillMode::Solid);
}

/// The size of one pixel as a fraction of the window; 0 without a window.
float pixelFraction(int pixels) {
    // The test keeps a width or height of 0 from being a divisor. A window 1920 pixels wide gives
    // 1/1920, about 0.00052.
    return pixels > 0 ? 1.0f / static_cast<float>(pixels) : 0.0f;
}

float PixelWidth() {
    // The window is asked at each call, so a script sees the new fraction after a resize, and
    // should not keep an old one.
    return WindowInterface::i() ? pixelFraction(WindowInterface::i()->getWidth()) : 0.0f;
}

float PixelHeight() {
    return WindowInterface::i() ? pixelFraction(WindowInterface::i()->getHeight()) : 0.0f;
}

void EnableATIDisplay(bool on) {
    // Not held back in multiplayer, unlike the debug switches; it needs only an interface to act
    // on.
    if (MainUI* ui = MainUI::instance())
        ui->setATIDisplayEnabled(on);
}

}  // namespace

LuaLibrary makeLuaRenderLib() {
    using S = GameRender::Settings;
    LuaLibrary lib("luarender");
    // The level drawn at and the switch that forces it are set by separate calls; this one carries
    // no level.
    lib.bind(
           "setForceLOD", [](bool on) { SobStatic::setForceLOD(on); }, "setForceLOD(on)")
        .does("Draws every object at one level of detail, or at the level its distance calls for again.");
    lib.bind(
           "setForcedLODLevel", [](long level) { SobStatic::setForcedLODLevel(static_cast<unsigned>(level)); },
           "setForcedLODLevel(level)")
        .does("Sets the level of detail that setForceLOD draws at.");
    lib.bind(SCRIPT_FUNCTION(ShowAIPaths, "on")).does("Draws the level's paths, or stops; not in a multiplayer game.");
    // The mode is a number and not a switch, and is stored as given. This function and the three
    // Render and Background switches below it write the settings without the multiplayer test.
    lib.bind(
           "ShowEngines", [](unsigned mode) { settings().enginesDebugMode = mode; }, "ShowEngines(mode)")
        .does("Sets how the engines' debug display is drawn.");
    lib.bind(
           "RenderEffects", [](bool on) { settings().renderEffects = on; }, "RenderEffects(on)")
        .does("Draws the effects, or leaves them out.");
    lib.bind(
           "RenderShips", [](bool on) { settings().renderShips = on; }, "RenderShips(on)")
        .does("Draws the ships, or leaves them out.");
    lib.bind(
           "ShowBackground", [](bool on) { settings().showBackground = on; }, "ShowBackground(on)")
        .does("Draws the background, or leaves it out.");
    lib.bind(
           "ShowBattleScar", [](bool on) { BattleScarManager::setScarsShown(on); }, "ShowBattleScar(on)")
        .does("Draws the ships' battle scars, or leaves them out.");
    lib.bind(SCRIPT_FUNCTION(ReloadBattleScarTextures, ""))
        .does("Loads the battle scars' textures again from the data; not in a multiplayer game.");
    // Instances of debugSwitch have no name of their own that a script could use, so the script
    // name and signature are spelled out here and in the five similar bindings below.
    lib.bind("ShowLevelVolumes", &debugSwitch<&S::showLevelVolumes>, "ShowLevelVolumes(on)")
        .does("Draws the level's volumes, or stops; not in a multiplayer game.");
    lib.bind("ShowShipDebug", &debugSwitch<&S::showShipDebug>, "ShowShipDebug(on)")
        .does("Draws debug marks on the ships, or stops; not in a multiplayer game.");
    lib.bind("ShowPathTolerance", &debugSwitch<&S::showPathTolerance>, "ShowPathTolerance(on)")
        .does("Draws how closely ships keep to their paths, or stops; not in a multiplayer game.");
    lib.bind("ShowUnitCaps", &debugSwitch<&S::showUnitCaps>, "ShowUnitCaps(on)")
        .does("Shows the players' unit caps, or stops; not in a multiplayer game.");
    lib.bind("ShowResourceDebug", &debugSwitch<&S::showResourceDebug>, "ShowResourceDebug(on)")
        .does("Draws debug marks on the resources, or stops; not in a multiplayer game.");
    lib.bind("ShowWeaponDebug", &debugSwitch<&S::showWeaponDebug>, "ShowWeaponDebug(on)")
        .does("Draws debug marks on the weapons, or stops; not in a multiplayer game.");
    lib.bind(SCRIPT_FUNCTION(ShowInfo, "on"))
        .does("Shows or hides every info screen but the renderer's and the help; not in a multiplayer game.");
    lib.bind(SCRIPT_FUNCTION(FOWVis, "on"))
        .does("Shows the map as the player's sensors see it, or as it is; in a multiplayer game only while a recording "
              "plays.");
    // Reading the state is open in multiplayer too, even where FOWVis would refuse to change it.
    lib.bind(
           "GetFOWVis", [] { return FogOfWarVis::isEnabled(); }, "GetFOWVis()")
        .does("Whether the map is shown as the player's sensors see it.");
    lib.bind(SCRIPT_FUNCTION(Wireframe, "on"))
        .does("Draws everything as wire frames, or solid again; not in a multiplayer game.");
    lib.bind(SCRIPT_FUNCTION(PixelWidth, ""))
        .does("The width of one pixel as a fraction of the window's; 0 without a window.");
    lib.bind(SCRIPT_FUNCTION(PixelHeight, ""))
        .does("The height of one pixel as a fraction of the window's; 0 without a window.");
    lib.bind(SCRIPT_FUNCTION(EnableATIDisplay, "on")).does("Shows or hides the overlays drawn from templates.");
    return lib;
}

// The library has a name but no functions or constants, so a script that asks for "luashipdebug"
// gets a library with nothing bound here.
LuaLibrary makeLuaShipDebugLib() {
    return LuaLibrary("luashipdebug");
}
