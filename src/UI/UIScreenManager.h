#pragma once

#include "Math/Vector.h"

#include <functional>
#include <string>
#include <string_view>

/// Owns the interface screens and decides which are shown.
class UIScreenManager {
public:
    // PENDING(UI): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }

    /// Loads a screen of the class from its definition file; false when it cannot.
    static bool loadScreen(std::string_view file, std::string_view className) { return true; }
    /// An empty screen made by the program, in pixels.
    static void addScreen(std::string_view name, const vector2& position, const vector2& size) {}
    static void showScreen(std::string_view name) {}
    static void hideScreen(std::string_view name) {}
    /// Also for a screen that was never loaded.
    static void hideScreenByName(std::string_view name) {}

    // The controls of a screen, by name.
    static void setControlText(std::string_view screen, std::string_view control, std::u16string_view text) {}
    static std::u16string getControlText(std::string_view screen, std::string_view control) { return {}; }
    static void setClickHandler(std::string_view screen, std::string_view control, std::function<void()> onClick) {}
};
