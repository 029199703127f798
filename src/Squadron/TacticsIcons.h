#pragma once

/// The icon of each tactic.
class TacticsIcons {
public:
    // PENDING(Squadron): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
