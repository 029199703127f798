#pragma once

/// Draws the game view.
class GameRender {
public:
    // PENDING(SimVis): all but these entry points
    static bool appStartup() { return true; }
    static bool appShutdown() { return true; }
    /// Takes the default view parameters from the camera settings and the window.
    static void refreshRenderTargetInfo() {}
};
