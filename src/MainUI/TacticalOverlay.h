#pragma once

#include <cstdint>
#include <string_view>

/// The settings and icons of the tactical overlay.
class TacticalOverlay {
public:
    // PENDING(MainUI): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
    /// Loads the icon on first use. Case is ignored.
    static int getIconIndex(std::string_view name) { return 0; }
    /// The "TO_" bits of scripts.
    static std::uint32_t getSettings() { return 0; }
    static void setSettings(std::uint32_t bits) {}
    /// The next stage of settings, wrapping to the first after the last.
    static void nextStage() {}
};
