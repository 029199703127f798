#pragma once

/// The special attacks that the data defines.
class SpecialAttackStore {
public:
    // PENDING(Command): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
