#pragma once

/// The campaign that is open, and the mission that it has reached.
class Campaign {
public:
    // PENDING(Rules): all but these entry points
    static bool create() { return true; }
    static bool destroy() { return true; }
};
