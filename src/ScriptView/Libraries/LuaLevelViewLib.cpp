/*
 * Binds the functions with which a level's script sets up what the player sees and hears: camera
 * points, background, sensors distances, wind and ambient sound. The helpers in the unnamed
 * namespace pass the script's values on to the universe, the renderer, the interface or the sound
 * manager, and keep no state of their own. A camera or background name that begins with
 * kFromCommandLine is special: the command line is then consulted for the real value.
 */
#include "ScriptView/Libraries/LuaLevelViewLib.h"

#include "FX/FXDynamics.h"
#include "MainUI/MainUI.h"
#include "MainUI/SensorsManager.h"
#include "Platform/CmdLine.h"
#include "Script/ScriptPath.h"
#include "ScriptAPI/Libraries/LuaLevelLib.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/GameRender.h"
#include "Sound/SoundManager.h"
#include "Util/Text.h"

namespace {

Universe& universe() {
    return Universe::instance();
}

// The parameters are copies because the command line may overwrite them. The prefix test ignores
// case and whatever follows the prefix, and the name is then cut to exactly kFromCommandLine, so
// all such names share one focus point.
void addCamera(std::string name, vector3 target, vector3 eye) {
    if (startsWithNoCase(name, kFromCommandLine)) {
        name = kFromCommandLine;
        readVectorOption("Camera_Eye", eye);
        readVectorOption("Camera_Target", target);
        // The camera is placed before the lookup below, so it moves even when the point is already
        // in the universe.
        CameraCommand::instance()->useCameraPoint({target, eye});
    }
    if (!universe().findFocusPoint(name))  // a loaded game has its points already
        universe().addFocusPoint({name, target, eye});
}

void loadBackground(std::string name) {
    if (startsWithNoCase(name, kFromCommandLine))
        CmdLine::Get("Spawn_Back", name);
    GameRender::loadBackground(name);
}

void setSensorsThreshold(float distanceA, float distanceB, float fraction) {
    // Without an interface the distances are dropped, not kept for a later one.
    if (MainUI* ui = MainUI::instance())
        ui->setSensorsDistances(distanceA, distanceB, fraction);
}

void setSensorsManagerCameraDistances(float nearest, float farthest) {
    SensorsManager::setMinZoomOutDistance(nearest);
    SensorsManager::setMaxZoomOutDistance(farthest);
}

void addAmbientSound(std::string_view name, const vector3& position) {
    // A name that mayNameDataFile refuses never becomes a patch handle, and no sound is added.
    if (mayNameDataFile("addAmbientSound", name))
        SoundManager::instance()->addWorldSound(PatchHandle(name), position);
}

}  // namespace

LuaLibrary makeLuaLoadLevelLib() {
    LuaLibrary lib("lualoadlevel");
    // The bindLevel helpers receive this same library, so what they bind is found under
    // "lualoadlevel" beside the functions below.
    bindLevelObjects(lib);

    lib.bind("addCamera", &addCamera).does("Adds a camera point of that name, looking from the eye at the target.");
    lib.bind("loadBackground", &loadBackground).does("Loads the level's background of that name.");
    lib.bind("setMaxCameraDistance", [](float) {}).does("Does nothing.");
    lib.bind("setSensorsThreshold", &setSensorsThreshold)
        .does("Sets the near and far distances at which the view passes into the sensors manager, and the fraction "
              "from 0 to 1 between them.");
    lib.bind("setSensorsManagerCameraDistances", &setSensorsManagerCameraDistances)
        .does("Sets how near and how far the sensors manager's camera may zoom.");
    bindLevelWorld(lib);
    lib.bind("setFXWind", &FXDynamicsNewton::setWind).does("Sets the wind that blows the effects' particles.");
    lib.bind("addAmbientSound", &addAmbientSound)
        .does("Plays the sound patch of that name at the position, for as long as the level lasts.");

    bindLevelReactiveFleet(lib);
    return lib;
}
