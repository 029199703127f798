#pragma once

/// The scars that weapons leave on hulls.
class BattleScarManager {
public:
    // PENDING(BattleScar): all but this entry point
    static void setScarsAllowed(bool allowed) {}
};
