// What the in-game interface asks of the menu screens.
#pragma once

#include <string>
#include <string_view>

class Texture;

namespace UI {

/// The task bar along the bottom of the game screen.
class NewTaskbar {
public:
    // PENDING(Menus): the screen; while none exists its entry points are not reached
    static NewTaskbar* instance() { return nullptr; }
    /// Modes 0 to 3, then 0 again.
    void cycleDisplayMode() {}
    /// The alpha of the bar's letterbox colour becomes amount (0 to 1) times 255.
    void setLetterboxAlpha(float amount) {}
};

/// The screen on which the subtitle regions write their lines.
class SubtitleScreen {
public:
    // PENDING(Menus): the screen; it records itself here when it is built
    static SubtitleScreen* instance() { return nullptr; }
    bool isShown() const { return false; }
    void show() {}
    void hide() {}
    /// Whether none of its regions shows anything.
    bool isEmpty() const { return true; }
    /// The main element stays, but takes no clicks.
    void disableMainElement() {}
    void setElementShown(std::string_view element, bool shown) {}
    bool isElementShown(std::string_view element) const { return false; }
    /// The colour is red, green, blue and alpha; the progress runs from 0 to 1 over the line's time.
    void writeText(std::string_view element, std::u16string_view text, const float (&colour)[4], float progress) {}
    void showIcon(std::string_view element, const Texture* icon) {}
};

/// The list of the lines spoken so far, which the player may read again.
class SpeechRecall {
public:
    // PENDING(Menus): the screen and its list
    static SpeechRecall* instance() { return nullptr; }
    void addLine(std::u16string_view text, int icon) {}
};

// PENDING(Menus): the pause screen
inline void showPauseScreen(bool show) {}

/// The chat line of a multiplayer game.
namespace ChatScreen {
// PENDING(Menus): the screen
/// What the chat key does while the screen is shown.
inline void keyAction() {}
}  // namespace ChatScreen

/// The menu of the ships that carriers launch.
namespace LaunchMenu {
// PENDING(Menus): the menu
/// The next ship while the menu is shown.
inline void next() {}
}  // namespace LaunchMenu

}  // namespace UI

/// The build menu of the game screen.
namespace FinalBuildMenu {

// PENDING(Menus): the menu
inline void Toggle() {}
/// Moves to the next ship while the menu is shown, and otherwise opens it.
inline void NextShip() {}

}  // namespace FinalBuildMenu
