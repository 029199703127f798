// What the in-game interface asks of the application above it. The shell fills these in at start-up; a hook left
// empty does nothing.
#pragma once

#include <string_view>

struct MainUIShell {
    /// Finishes each subtitle region that shows a line, hides the screen that waits for input, and stops the
    /// subtitles and their speech.
    void (*finishSubtitles)() = nullptr;
    /// Empties every subtitle region, so that no line of a game that ends shows in the next one.
    void (*resetSubtitleRegions)() = nullptr;
    /// Asks the application to load the saved game; false when there is no such file.
    bool (*requestLoad)(std::string_view path) = nullptr;
    /// Asks the application to start the current level again.
    void (*requestRestart)() = nullptr;
    /// Asks the application to end.
    void (*quit)() = nullptr;
    /// Whether the game has been decided, won or lost.
    bool (*isGameOver)() = nullptr;
    /// Whether the player's options let the screen's edges pan the camera.
    bool (*profileEdgePan)() = nullptr;
    /// The sensors view has switched in (true) or back to the main view (false); its filters show meanwhile.
    void (*sensorsViewSwitched)(bool inSensorsView) = nullptr;
};

MainUIShell& mainUIShell();
