// The tweaks of the main interface and of the selector, as globals that the tweak files and the console may change.
#include "MainUI/MainUIImpl.h"
#include "Platform/InputInterface.h"
#include "Platform/WindowInterface.h"
#include "Script/ScriptGlobals.h"

// Each global is tied to a field of the one MainUITweaks object, under the name that scripts use.
// The names follow no single prefix (muiTwk, selectorTwk, or none for the sensors sphere), so a
// field can be renamed freely, but changing its string cuts off tweak files that set it.
void bindMainUITweaks() {
    // This has to stay a reference: with a copy, the bindings would refer to a local that dies on
    // return, and the drag threshold assigned below would be lost.
    MainUITweaks& t = mainUITweaks();
    sctBindGlobalVar("muiTwkLeftClickCancels", t.leftClickCancels,
                     "if the user clicks the LMB while in move it will cancel the order");
    sctBindGlobalVar("muiTwkLeftClickAcknowledges", t.leftClickAcknowledges,
                     "if the user clicks the LMB while in move mode it will send the order");
    sctBindGlobalVar("muiTwkLeftClickSnaps", t.leftClickSnaps,
                     "if the user clicks the LMB on the foot of a squadron in move mode it will height-snap to that "
                     "squad");
    sctBindGlobalVar("muiTwkMaxDistanceForGroupSelection", t.maxDistanceForGroupSelection,
                     "when converting a sob to a group only include related sobs that are within this distance of the "
                     "original sob");
    // Once bound, this field is overwritten below by the input layer's drag threshold, provided
    // that both the input and the window interface exist. Without either, it keeps the value it
    // had.
    sctBindGlobalVar("muiTwkBandBoxThreshold", t.bandBoxThreshold,
                     "Threshold for a drag to be considered as a drag, and not a click");
    // The system's own drag distance holds where a player set one.
    if (const InputInterface* input = InputInterface::i(); input && WindowInterface::i())
        t.bandBoxThreshold = input->getDragThreshold();
    sctBindGlobalVar("muiTwkCameraDragThreshold", t.cameraDragThreshold,
                     "Threshold for a camera drag to be started, and not a click");
    sctBindGlobalVar("muiTwkMouseClickSpeed", t.mouseClickSpeed, "");
    sctBindGlobalVar("sensorsSphereTexture", t.sensorsSphereTexture,
                     "texture that will be displayed on sensors spheres");
    sctBindGlobalVar("sensorsSphereMesh", t.sensorsSphereMesh, "the sensors sphere mesh .vkm");
    sctBindGlobalVar("selectorTwkMinSelectionCircleRadius", t.minSelectionCircleRadius,
                     "the minimum selection circle radius a ship will have");
    sctBindGlobalVar("selectorTwkSelectionAreaNeeded", t.selectionAreaNeeded,
                     "the amount of area a bandbox has to cover before a ship is 'selecting'");
}
