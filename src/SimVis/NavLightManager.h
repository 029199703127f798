#pragma once

/// Blinks and draws the ships' navigation lights.
class NavLightManager {
public:
    // PENDING(SimVis): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
    static void setEnabled(bool enabled) {}
};

inline void setNavLightsCastLight(bool on) {}
