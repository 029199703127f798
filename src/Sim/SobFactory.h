#pragma once

/// The one creator of space objects.
class SobFactory {
public:
    // PENDING(Sim): all but these entry points
    static bool shutdown() { return true; }
};
