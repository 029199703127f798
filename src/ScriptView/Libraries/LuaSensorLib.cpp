#include "ScriptView/Libraries/LuaSensorLib.h"

#include "MainUI/SensorsManager.h"
#include "ScriptAPI/ScriptLookup.h"
#include "Scriptory/LuaLibrary.h"
#include "SimVis/Camera/CameraSettings.h"

#include <algorithm>

namespace {

void Sensors_Switch(bool on) {
    on ? SensorsManager::open() : SensorsManager::close();
}

/// Opened by a script, the view stays until the script closes it.
void Sensors_Toggle(bool on) {
    Sensors_Switch(on);
    SensorsManager::setToggleAllowed(!on);
}

/// No closer than the main camera may come.
float atLeastCameraMinimum(float distance) {
    const CameraSettings* settings = CameraSettings::instance();
    return settings ? std::max(distance, settings->minDistance) : distance;
}

void Sensors_SetCameraMinMax(float minimum, float maximum) {
    SensorsManager::setMinZoomOutDistance(atLeastCameraMinimum(minimum));
    SensorsManager::setMaxZoomOutDistance(atLeastCameraMinimum(maximum));
}

}  // namespace

LuaLibrary makeLuaSensorLib() {
    LuaLibrary lib("luasensor");
    lib.bind(SCRIPT_FUNCTION(Sensors_Toggle, "on"));
    lib.bind(SCRIPT_FUNCTION(Sensors_Switch, "on"));
    lib.bind(
        "Sensors_EnableToggle", [](bool on) { SensorsManager::setToggleAllowed(on); }, "Sensors_EnableToggle(on)");
    lib.bind(
        "Sensors_ManagerIsUp", [] { return SensorsManager::isUp(); }, "Sensors_ManagerIsUp()");
    lib.bind(
        "Sensors_FlashWorldPlane", [](bool on) { SensorsManager::setFlashWorldPlane(on); },
        "Sensors_FlashWorldPlane(on)");
    lib.bind(
        "Sensors_EnableCameraZoom", [](bool on) { SensorsManager::setCameraZoomLocked(!on); },
        "Sensors_EnableCameraZoom(on)");
    lib.bind(SCRIPT_FUNCTION(Sensors_SetCameraMinMax, "minimum, maximum"));
    lib.bind(
        "Sensors_SetZoomOutDistance", [](float distance) { SensorsManager::setZoomOutDistance(distance); },
        "Sensors_SetZoomOutDistance(distance)");
    return lib;
}
