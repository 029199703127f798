#pragma once

class Selection;

/// The view of the whole battlefield.
class SensorsManager {
public:
    // PENDING(MainUI): all but these entry points
    static bool isUp() { return false; }
    /// From 0 in the normal view to 1 in this one.
    static float getTransition() { return 0.0f; }

    /// Each runs only from the closed, respectively the open, state.
    static void open() {}
    static void close() {}
    /// Whether the player's key may open and close it.
    static void setToggleAllowed(bool allowed) {}
    static void setFlashWorldPlane(bool on) {}
    static void setCameraZoomLocked(bool locked) {}
    // These set a bound of the camera's distance, and put the camera between the bounds at the share of the way
    // that the main view zooms.
    static void setMinZoomOutDistance(float distance) {}
    static void setMaxZoomOutDistance(float distance) {}
    /// Within the bounds.
    static void setZoomOutDistance(float distance) {}
    /// Switches to the other view.
    static void toggle() {}
    /// False while a script holds its camera's zoom: the view then stays on the map whatever the distance.
    static bool isCameraZoomEnabled() { return true; }
    /// The blink of the selected objects' marks in this view.
    static bool isBlinkOn() { return false; }
    /// Whether its camera may focus on these objects, and the focus itself.
    static bool acceptsFocus(const Selection& sobs) { return false; }
    static void focusOn(const Selection& sobs) {}
};
