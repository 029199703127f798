#pragma once

/// The tables that choose an effect by its distance.
class FxLodManager {
public:
    // PENDING(SimVis): all but these entry points
    static bool startUp() { return true; }
    static bool shutDown() { return true; }
};
