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

GameRender::Settings& settings() {
    return GameRender::settings();
}

bool isMultiplayer() {
    return GameSettings::exists() && GameSettings::i()->isMultiplayer();
}

/// A debug display, which a multiplayer game keeps as it is.
template <bool GameRender::Settings::*Flag>
void debugSwitch(bool on) {
    if (!isMultiplayer())
        settings().*Flag = on;
}

void ShowAIPaths(unsigned on) {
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
    if (!isMultiplayer() || Recorder::isPlayingBack())
        FogOfWarVis::setEnabled(on);
}

void Wireframe(bool on) {
    if (isMultiplayer())
        return;
    settings().wireframe = on;
    if (const rndTable* gl = Core::getTable(); gl && gl->setFillMode)
        gl->setFillMode(on ? FillMode::Wireframe : FillMode::Solid);
}

/// The size of one pixel as a fraction of the window; 0 without a window.
float pixelFraction(int pixels) {
    return pixels > 0 ? 1.0f / static_cast<float>(pixels) : 0.0f;
}

float PixelWidth() {
    return WindowInterface::i() ? pixelFraction(WindowInterface::i()->getWidth()) : 0.0f;
}

float PixelHeight() {
    return WindowInterface::i() ? pixelFraction(WindowInterface::i()->getHeight()) : 0.0f;
}

void EnableATIDisplay(bool on) {
    if (MainUI* ui = MainUI::instance())
        ui->setATIDisplayEnabled(on);
}

}  // namespace

LuaLibrary makeLuaRenderLib() {
    using S = GameRender::Settings;
    LuaLibrary lib("luarender");
    lib.bind(
        "setForceLOD", [](bool on) { SobStatic::setForceLOD(on); }, "setForceLOD(on)");
    lib.bind(
        "setForcedLODLevel", [](long level) { SobStatic::setForcedLODLevel(static_cast<unsigned>(level)); },
        "setForcedLODLevel(level)");
    lib.bind(SCRIPT_FUNCTION(ShowAIPaths, "on"));
    lib.bind(
        "ShowEngines", [](unsigned mode) { settings().enginesDebugMode = mode; }, "ShowEngines(mode)");
    lib.bind(
        "RenderEffects", [](bool on) { settings().renderEffects = on; }, "RenderEffects(on)");
    lib.bind(
        "RenderShips", [](bool on) { settings().renderShips = on; }, "RenderShips(on)");
    lib.bind(
        "ShowBackground", [](bool on) { settings().showBackground = on; }, "ShowBackground(on)");
    lib.bind(
        "ShowBattleScar", [](bool on) { BattleScarManager::setScarsShown(on); }, "ShowBattleScar(on)");
    lib.bind(SCRIPT_FUNCTION(ReloadBattleScarTextures, ""));
    lib.bind("ShowLevelVolumes", &debugSwitch<&S::showLevelVolumes>, "ShowLevelVolumes(on)");
    lib.bind("ShowShipDebug", &debugSwitch<&S::showShipDebug>, "ShowShipDebug(on)");
    lib.bind("ShowPathTolerance", &debugSwitch<&S::showPathTolerance>, "ShowPathTolerance(on)");
    lib.bind("ShowUnitCaps", &debugSwitch<&S::showUnitCaps>, "ShowUnitCaps(on)");
    lib.bind("ShowResourceDebug", &debugSwitch<&S::showResourceDebug>, "ShowResourceDebug(on)");
    lib.bind("ShowWeaponDebug", &debugSwitch<&S::showWeaponDebug>, "ShowWeaponDebug(on)");
    lib.bind(SCRIPT_FUNCTION(ShowInfo, "on"));
    lib.bind(SCRIPT_FUNCTION(FOWVis, "on"));
    lib.bind(
        "GetFOWVis", [] { return FogOfWarVis::isEnabled(); }, "GetFOWVis()");
    lib.bind(SCRIPT_FUNCTION(Wireframe, "on"));
    lib.bind(SCRIPT_FUNCTION(PixelWidth, ""));
    lib.bind(SCRIPT_FUNCTION(PixelHeight, ""));
    lib.bind(SCRIPT_FUNCTION(EnableATIDisplay, "on"));
    return lib;
}

LuaLibrary makeLuaShipDebugLib() {
    return LuaLibrary("luashipdebug");
}
