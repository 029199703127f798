#pragma once

/// The styles of the interface elements.
class StyleSheet {
public:
    // PENDING(UI): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
