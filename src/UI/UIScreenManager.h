#pragma once

/// Owns the interface screens and decides which are shown.
class UIScreenManager {
public:
    // PENDING(UI): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
