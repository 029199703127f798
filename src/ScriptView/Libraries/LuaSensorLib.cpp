/*
 * Binds the script calls that open, close and limit the sensors manager, each ending in static
 * calls on SensorsManager. Two things are set separately: whether the view is open, and whether
 * the player may toggle it. Sensors_Toggle changes both at once, Sensors_Switch only the first and
 * Sensors_EnableToggle only the second. The camera's nearest and farthest distances are first held
 * against CameraSettings.
 */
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
    // The player's permission is the reverse of on: opening takes it away, and closing gives it
    // back even if Sensors_EnableToggle(false) had withdrawn it earlier.
    SensorsManager::setToggleAllowed(!on);
}

/// No closer than the main camera may come.
float atLeastCameraMinimum(float distance) {
    const CameraSettings* settings = CameraSettings::instance();
    // Without camera settings there is no limit to apply, so the distance is kept as given.
    return settings ? std::max(distance, settings->minDistance) : distance;
}

// Each end is raised on its own: with a minDistance of 500, the pair 200 and 8000 becomes 500 and
// 8000.
void Sensors_SetCameraMinMax(float minimum, float maximum) {
    SensorsManager::setMinZoomOutDistance(atLeastCameraMinimum(minimum));
    SensorsManager::setMaxZoomOutDistance(atLeastCameraMinimum(maximum));
}

}  // namespace

LuaLibrary makeLuaSensorLib() {
    LuaLibrary lib("luasensor");
    lib.bind(SCRIPT_FUNCTION(Sensors_Toggle, "on"))
        .does("Opens the sensors manager and keeps it open until the script closes it, or closes it.");
    lib.bind(SCRIPT_FUNCTION(Sensors_Switch, "on")).does("Opens or closes the sensors manager.");
    lib.bind(
           "Sensors_EnableToggle", [](bool on) { SensorsManager::setToggleAllowed(on); }, "Sensors_EnableToggle(on)")
        .does("Lets the player open and close the sensors manager, or stops them.");
    lib.bind(
           "Sensors_ManagerIsUp", [] { return SensorsManager::isUp(); }, "Sensors_ManagerIsUp()")
        .does("Whether the sensors manager is open.");
    lib.bind(
           "Sensors_FlashWorldPlane", [](bool on) { SensorsManager::setFlashWorldPlane(on); },
           "Sensors_FlashWorldPlane(on)")
        .does("Makes the sensors manager's plane flash, or stop.");
    // The manager takes a lock while the script gives a permission, hence the negation.
    lib.bind(
           "Sensors_EnableCameraZoom", [](bool on) { SensorsManager::setCameraZoomLocked(!on); },
           "Sensors_EnableCameraZoom(on)")
        .does("Lets the player zoom the sensors manager's camera, or stops them.");
    lib.bind(SCRIPT_FUNCTION(Sensors_SetCameraMinMax, "minimum, maximum"))
        .does("Sets how near and how far the sensors manager's camera may zoom, no nearer than the main camera.");
    lib.bind(
           "Sensors_SetZoomOutDistance", [](float distance) { SensorsManager::setZoomOutDistance(distance); },
           "Sensors_SetZoomOutDistance(distance)")
        .does("Sets how far out the sensors manager's camera is.");
    return lib;
}
