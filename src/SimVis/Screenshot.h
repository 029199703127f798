// Screenshots of the game view, as numbered files in "screen:". A shot can be larger or smoother than the window: the
// view is then drawn as a grid of tiles.
#pragma once

#include <cstdint>
#include <span>

class LuaLibrary;

/// What the application lends the screenshots: the opening of a drawn frame, and the game service that keeps shots of
/// its own while it runs.
class ScreenshotServices {
public:
    /// Opens a frame as the drawing of the screen regions does.
    virtual void beginFrame() = 0;
    virtual bool isServiceActive() const = 0;
    /// Three bytes a pixel, the top row first.
    virtual void sendToService(std::span<const std::uint8_t> rgb, int width, int height) = 0;

protected:
    ~ScreenshotServices() = default;
};

/// Resets the settings, reads the command line and keeps the services, which must outlast every shot.
bool screenshotStartup(ScreenshotServices& services);
/// Adds "screenshot" and the functions of its settings.
void bindScreenshotFunctions(LuaLibrary& lib);

/// Does nothing outside a game, or before the start.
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
