// Screenshots of the game view, as numbered files in "screen:". A shot can be larger or smoother than the window: the
// view is then drawn as a grid of tiles.
#pragma once

class LuaLibrary;

/// Resets the settings, and reads the command line.
bool screenshotStartup();
/// Adds "screenshot" and the functions of its settings.
void bindScreenshotFunctions(LuaLibrary& lib);

/// Does nothing outside a game.
void takeScreenshot();
/// While on, a screenshot goes to Steam and no file is written. Returns the previous value.
bool setScreenshotSteamOnly(bool on);

// The series of shots for which the camera turns once round its target.

void startScreen360();
bool isScreen360Running();
/// The degrees by which the camera should turn now: 0 until the last shot has been taken.
float advanceScreen360();
/// Whether the series has asked for a shot since the last call.
bool takeScreen360Request();
