/*
 * Gives scripts the controls of the cinematics' debug display: play or stop, step back, pause,
 * free the camera and choose what is drawn. Playing from the origin and playing from a selected
 * object share one toggle and differ only in the placement they hand it. The state being toggled
 * lives in the cinematics manager and the interface, so each call reads it afresh and does nothing
 * when its owner is absent.
 */
#include "ScriptView/Libraries/LuaNISDebugLib.h"

#include "Debug/Debug.h"
#include "MainUI/MainUI.h"
#include "NIS/NIS.h"
#include "NIS/NISDebugView.h"
#include "NIS/NISManager.h"
#include "Scriptory/LuaLibrary.h"
#include "Sob/Sob.h"

namespace {

// Offsets in seconds for seekBy; the negative sign is what makes them go back.
constexpr float kRewind = -1.0f;
constexpr float kRewindLots = -10.0f;

NISManager* manager() {
    return NISManager::instance();
}

void enable2D(unsigned bit, bool on) {
    // A false result means that no view has this number. The trace is the only sign of it, as the
    // script gets nothing back.
    if (!NISDebug::enable2D(bit, on))
        dbTracef("NISDebug::enable2D: there is no view %u\n", bit);
}

void enable3D(unsigned bit, bool on) {
    if (!NISDebug::enable3D(bit, on))
        dbTracef("NISDebug::enable3D: there is no view %u\n", bit);
}

void playOrStop(const vector3& origin, const matrix3& orientation) {
    NISManager* m = manager();
    if (!m)
        return;
    // The manager's own state decides, so one key can both start and stop. While a cinematic is
    // active the placement is ignored; a second call is needed to play at the new place.
    if (m->isActive())
        m->stop();
    else
        m->playByName(m->getDebugName(), origin, orientation);
}

void play() {
    playOrStop({}, matrix3::identity());
}

void playRelative() {
    // The interface is asked for only once it is known to exist.
    const MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr;
    // Exactly one object must be selected, because its position and orientation become the
    // cinematic's frame. With none or several, nothing is played or stopped. This test also makes
    // front() below valid.
    if (!ui || ui->selection().getSelected().size() != 1)
        return;
    const Sob& sob = *ui->selection().getSelected().front();
    playOrStop(sob.getPosition(), sob.getOrientation());
}

void rewind(float seconds) {
    if (NISManager* m = manager())
        m->seekBy(seconds);
}

void cameraRelease() {
    // The new state is the opposite of the manager's present one, so calling twice restores the
    // first state.
    if (NISManager* m = manager())
        m->setCameraReleased(!m->isCameraReleased());
}

void pauseToggle() {
    // There may be a manager with nothing playing, so both are tested before the pause is flipped.
    if (NISManager* m = manager(); m && m->playing())
        m->playing()->setPaused(!m->playing()->isPaused());
}

void showInfo() {
    if (MainUI::exists())
        MainUI::instance()->setNISDebugShown(!MainUI::instance()->isNISDebugShown());
}

}  // namespace

LuaLibrary makeLuaNISDebugLib() {
    LuaLibrary lib("luanisdebug");
    // The constants carry their C++ spelling, with the "::", as part of the script name. V2D_
    // values are meant for enable2D and V3D_ values for enable3D.
    lib.constant("NISDebug::V2D_Followers", NISDebug::V2D_Followers);
    lib.constant("NISDebug::V2D_Leaders", NISDebug::V2D_Leaders);
    lib.constant("NISDebug::V2D_Cameras", NISDebug::V2D_Cameras);
    lib.constant("NISDebug::V2D_Paths", NISDebug::V2D_Paths);
    lib.constant("NISDebug::V2D_MotionNode", NISDebug::V2D_MotionNode);
    lib.constant("NISDebug::V3D_Paths", NISDebug::V3D_Paths);
    lib.constant("NISDebug::V3D_Leaders", NISDebug::V3D_Leaders);
    lib.constant("NISDebug::V3D_Cameras", NISDebug::V3D_Cameras);
    lib.bind("NISDebug::enable2D", &enable2D)
        .does("Shows or hides the flat view of the cinematics' debug display: one of the NISDebug::V2D_ constants.");
    lib.bind("NISDebug::enable3D", &enable3D)
        .does(
            "Shows or hides the view in space of the cinematics' debug display: one of the NISDebug::V3D_ constants.");
    lib.bind("NISDebug_Play", &play)
        .does("Plays the cinematic loaded by NISDebug at the origin, or stops the one playing.");
    lib.bind("NISDebug_PlayRelative", &playRelative)
        .does("Plays the cinematic loaded by NISDebug placed at the one selected object, or stops the one playing.");
    // The step is fixed in the lambda, so the script function takes no argument.
    lib.bind("NISDebug_Rewind", [] { rewind(kRewind); }).does("Moves the playing cinematic back one second.");
    lib.bind("NISDebug_RewindLots", [] { rewind(kRewindLots); }).does("Moves the playing cinematic back ten seconds.");
    lib.bind("NISDebug_CameraRelease", &cameraRelease)
        .does("Frees the camera from the playing cinematic, or gives it back.");
    lib.bind("NISDebug_PauseToggle", &pauseToggle).does("Pauses the playing cinematic, or lets it go on.");
    lib.bind("NISDebug_ShowInfo", &showInfo).does("Shows or hides the cinematics' debug display.");
    return lib;
}
