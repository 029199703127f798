#pragma once

// Screenshots of the game view.
// PENDING(SimVis): taking them

class LuaLibrary;

/// Adds "screenshot" and the functions of its settings.
inline void bindScreenshotFunctions(LuaLibrary& lib) {}
inline bool screenshotStartup() {
    return true;
}
inline void takeScreenshot() {}
/// While on, a screenshot goes to Steam and no file is written. Returns the previous value.
inline bool setScreenshotSteamOnly(bool on) {
    return false;
}
/// Whether the camera's 360-degree sequence has asked for a shot since the last call.
inline bool takeScreen360Request() {
    return false;
}
