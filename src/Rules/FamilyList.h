#pragma once

/// The families that ships are sorted into, for targeting, docking, building and the rest.
class FamilyList {
public:
    // PENDING(Rules): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
