#pragma once

#include <string_view>

/// The scars that weapons leave on hulls.
class BattleScarManager {
public:
    // PENDING(BattleScar): all but these entry points
    static void setScarsAllowed(bool allowed) {}
    static void registerScarType(std::string_view name) {}
    /// Whether scars are drawn at all.
    static void setScarsShown(bool shown) {}
    static void reloadTextures() {}
};
