/*
 * Gives scripts the camera: the functions bound here pass orders and questions on to the one
 * CameraCommand, or, for allowing panning and for the letterbox, to the main interface. Names of
 * groups, volumes and camera points are looked up first, on behalf of the script function that
 * asked. One that is not found ends the call with the camera left as it was, or with false or 0
 * for a question. Nothing is stored here between calls.
 */
#include "ScriptView/Libraries/LuaSceneLibs.h"

#include "MainUI/MainUI.h"
#include "ScriptAPI/ScriptLookup.h"
#include "ScriptAPI/ScriptTrace.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

using Name = const std::string&;

// A CameraCommand must exist whenever this is called.
CameraCommand& camera() {
    return *CameraCommand::instance();
}

// Zero passes. A negative time, such as -1, is traced and makes the caller give up before the
// camera is touched.
bool isValidTime(const char* function, float seconds) {
    if (seconds < 0.0f)
        ScriptTrace("%s: Invalid Time value %f:", function, seconds);
    return seconds >= 0.0f;
}

void focusSobGroupWithBuffer(Name name, float distance, float buffer, float seconds) {
    constexpr const char* kFunction = "Camera_FocusSobGroupWithBuffer";
    const SOBGroup* group = findGroup(name.c_str(), Caller(kFunction));
    if (!group || !isValidTime(kFunction, seconds))
        return;
    // Takes the first squadron that has ships and, for a distance above 0, a lead ship; one
    // without is passed over. When none fits, the camera stays and nothing is traced.
    for (const Squadron* squadron : group->getSquadrons()) {
        if (squadron->getShips().empty())
            continue;
        // Tested inside the loop, so a group without ships gets neither this trace nor the
        // fallback. The time and the buffer play no part in the fallback.
        if (distance <= 0.0f) {
            ScriptTrace("%s: Invalid Distance:%.3f", kFunction, distance);
            return camera().focusOnSelection(squadron->getShips(), true, true, true);
        }
        if (const Ship* leader = squadron->getLeadShip())
            return camera().flyToSob(*leader, distance, buffer, seconds);
    }
}

void focusVolumeWithBuffer(Name name, float distance, float buffer, float seconds) {
    constexpr const char* kFunction = "Camera_FocusVolumeWithBuffer";
    Volume* volume = findVolume(name.c_str(), Caller(kFunction));
    // The time is tested even when the distance leads to the fallback, which does not use it: -1
    // seconds stops both ways.
    if (!volume || !isValidTime(kFunction, seconds))
        return;
    if (distance > 0.0f)
        return camera().flyTo(volume->getPosition(), distance, buffer, seconds, {}, false);
    ScriptTrace("%s: Invalid distance: %.3f", kFunction, distance);
    Selection alone;
    alone.add(volume);
    camera().focusOnSelection(alone, true, true, true);
}

// The bool is accepted and ignored. Bad values are traced under the name
// Camera_FocusVolumeWithBuffer, since the work is done there.
void focusVolume(Name name, bool, float distance, float seconds) {
    ScriptTrace("Camera_FocusVolume: Obsolete use Camera_FocusVolumeWithBuffer");
    focusVolumeWithBuffer(name, distance, 0.0f, seconds);
}

void focusVolumeKeepingEyePosition(Name name) {
    if (const Volume* volume = findVolume(name.c_str(), Caller("Camera_FocusVolumeKeepingEyePosition")))
        camera().focusOnPointKeepingEye(volume->getPosition());
}

// An empty volume name means the group alone, which is how Camera_AltFocus calls it. A name that
// is given but not found gives up the whole focus rather than showing the group without the
// volume.
void altFocusWithVolume(Name groupName, bool exact, Name volumeName) {
    constexpr const char* kFunction = "Camera_AltFocusWithVolume";
    const SOBGroup* group = findGroup(groupName.c_str(), Caller(kFunction));
    if (!group)
        return;
    Selection sobs;
    sobs.setFromSquadrons(group->getSquadrons());
    if (!volumeName.empty()) {
        Volume* volume = findVolume(volumeName.c_str(), Caller(kFunction));
        if (!volume)
            return;
        sobs.add(volume);
    }
    camera().focusOnSelection(sobs, false, exact, false);
}

void focusCancel() {
    camera().cancelFocus();
    camera().clearSavedFocus();
}

/// A level's camera point (addCamera); a name that none bears, a misspelt one, is told and leaves the camera be.
std::optional<CameraCommand::Shot> findShot(Name name, Caller caller) {
    if (const FocusPoint* point = Universe::instance().findFocusPoint(name))
        return CameraCommand::Shot{point->target, point->eye};
    caller.trace("could not find camera point (%s)", name.c_str());
    return std::nullopt;
}

void useCameraPoint(Name name) {
    if (const auto shot = findShot(name, Caller("Camera_UseCameraPoint")))
        camera().useCameraPoint(*shot);
}

void interpolate(Name from, Name to, float seconds) {
    const Caller caller("Camera_Interpolate");
    const CameraState& now = camera().getCurrentCamera();
    // Only the start understands "here", in any letter case; as an end it is looked up as a
    // point's name. The current target and eye are taken before the move begins.
    const auto start =
        strEqualNoCase(from, "here") ? CameraCommand::Shot{now.target, now.getEyePosition()} : findShot(from, caller);
    // The end is looked up even when the start has failed, so two misspelt names are both traced
    // in one call. The move starts only with both.
    if (const auto end = findShot(to, caller); start && end)
        camera().startTimedMove(*start, *end, seconds);
}

// Asks about each squadron's ships and the present focus, while playerHasFocused() asks the focus
// history about lead ships. A group without squadrons gives false.
bool isFocused(Name name) {
    const SOBGroup* group = findGroup(name.c_str(), Caller("Camera_IsFocused"));
    return group && std::ranges::any_of(group->getSquadrons(), [](const Squadron* squadron) {
               return camera().isFocusedOn(squadron->getShips());
           });
}

bool playerHasFocused(Name name) {
    const SOBGroup* group = findGroup(name.c_str(), Caller("Camera_PlayerHasFocused"));
    return group && std::ranges::any_of(group->getSquadrons(), [](const Squadron* squadron) {
               return camera().hasFocused(squadron->getLeadShip());
           });
}

// The trace keeps its established wording, the spelling of the name included.
float getDistanceToSobGroup(Name name) {
    const SOBGroup* group = findGroup(name.c_str(), Caller("Camera_GetDisanceToSobGroup"));
    // 0 stands both for a bad name and for a camera at the centre, so a script that waits for a
    // small distance is answered at once when the name is wrong.
    return group ? distance(camera().getCamera().getEyePosition(), group->getAveragePosition()) : 0.0f;
}

}  // namespace

LuaLibrary makeLuaCameraLib() {
    LuaLibrary lib("luacamera");
    lib.bind("Camera_FocusSobGroupWithBuffer", &focusSobGroupWithBuffer)
        .does("Flies the camera over that many seconds to the group's first lead ship, at the distance plus the "
              "buffer; a distance of 0 or less just focuses on the squadron.");
    // Passes no buffer and ignores the bool; bad values are traced as
    // Camera_FocusSobGroupWithBuffer.
    lib.bind("Camera_FocusSobGroup", [](Name group, bool, float distance,
                                        float seconds) { focusSobGroupWithBuffer(group, distance, 0.0f, seconds); })
        .does("Flies the camera over that many seconds to the group's first lead ship, at the distance.");
    lib.bind("Camera_FocusVolumeWithBuffer", &focusVolumeWithBuffer)
        .does("Flies the camera over that many seconds to the volume, at the distance plus the buffer; a distance of 0 "
              "or less just focuses on it.");
    lib.bind("Camera_FocusVolume", &focusVolume)
        .does("Flies the camera to the volume, as Camera_FocusVolumeWithBuffer without a buffer; it writes a line to "
              "the log that it is old.");
    lib.bind("Camera_FocusVolumeKeepingEyePosition", &focusVolumeKeepingEyePosition)
        .does("Turns the camera to look at the volume without moving it.");
    lib.bind("Camera_AltFocusWithVolume", &altFocusWithVolume)
        .does("Focuses the camera on the group's squadrons and the volume together, exactly or loosely.");
    lib.bind("Camera_AltFocus", [](Name group, bool exact) { altFocusWithVolume(group, exact, {}); })
        .does("Focuses the camera on the group's squadrons, exactly or loosely.");
    lib.bind("Camera_FocusCancel", &focusCancel).does("Stops the camera's focus, and forgets the saved one.");
    lib.bind("Camera_FocusSave", [] { camera().saveFocus(); }).does("Keeps the camera's focus to come back to.");
    lib.bind("Camera_FocusRestore", [] { camera().restoreFocus(); })
        .does("Brings back the focus that Camera_FocusSave kept.");
    lib.bind("Camera_UseCameraPoint", &useCameraPoint)
        .does("Puts the camera at the level's camera point of that name.");
    lib.bind("Camera_Interpolate", &interpolate)
        .does("Moves the camera between two camera points of the level over that many seconds; \"here\" starts where "
              "it is.");
    lib.bind("Camera_ZoomClose", [](bool in) { camera().zoomClose(in); })
        .does("Zooms the camera close in, or back out.");

    // The panned amount is compared as a squared distance, so the limit is squared: 100 is passed
    // when the amount exceeds 10000. The sign is lost, and -100 asks the same as 100.
    lib.bind("Camera_PlayerHasPanned", [](float distance) { return camera().getPannedAmount() > square(distance); })
        .does("Whether the player has panned the camera further than the distance since the last reset.");
    lib.bind("Camera_ResetPanned", [] { camera().resetPanned(); })
        .does("Starts counting the player's panning again from nothing.");
    // The amount is compared in radians: 90 degrees become about 1.571, and turning by exactly the
    // limit is not yet enough.
    lib.bind("Camera_PlayerHasRotated", [](float degrees) { return camera().getRotatedAmount() > degToRad(degrees); })
        .does("Whether the player has turned the camera by more than that many degrees since the last reset.");
    lib.bind("Camera_ResetRotated", [] { camera().resetRotated(); })
        .does("Starts counting the player's turning of the camera again from nothing.");
    lib.bind("Camera_IsFocused", &isFocused).does("Whether the camera is focused on a squadron of the group.");
    lib.bind("Camera_PlayerHasFocused", &playerHasFocused)
        .does("Whether the player has focused the camera on a lead ship of the group since the last reset.");
    lib.bind("Camera_ResetFocused", [] { camera().resetFocusHistory(); })
        .does("Forgets what the player has focused on.");
    lib.bind("Camera_GetDistanceToSobGroup", &getDistanceToSobGroup)
        .does("The distance from the camera to the centre of the group; 0 for a bad name.");
    lib.bind("Camera_GetLastZoomAmount", [] { return camera().getLastZoomAmount(); })
        .does("How far the player last zoomed the camera.");
    lib.bind("Camera_AllowControl", [](bool on) { camera().allowControl(on); })
        .does("Lets the player move the camera, or stops them.");
    // Without a main interface the answer is false and nothing is set; exists() comes first, so
    // that instance() is used only when there is one.
    lib.bind("Camera_UsePanning", [](bool on) { return MainUI::exists() && MainUI::instance()->setPanningAllowed(on); })
        .does("Lets the player pan the camera, or stops them; whether it could be set.");
    lib.bind("Camera_SetLetterboxState",
             [](bool on, float seconds) {
                 // Without a main interface the call does nothing. The last argument makes the
                 // interface hide along with the bars; the variant below passes false.
                 if (MainUI::exists())
                     MainUI::instance()->setLetterbox(on, seconds, true);
             })
        .does("Shows or hides the black bars of a cinematic over that many seconds, hiding the interface with them.");
    lib.bind("Camera_SetLetterboxStateNoUI",
             [](bool on, float seconds) {
                 if (MainUI::exists())
                     MainUI::instance()->setLetterbox(on, seconds, false);
             })
        .does("Shows or hides the black bars of a cinematic over that many seconds, leaving the interface as it is.");
    return lib;
}
