#pragma once

/// The settings and icons of the tactical overlay.
class TacticalOverlay {
public:
    // PENDING(MainUI): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
