#pragma once

/// Every player's statistics for the game in progress.
class StatLogging {
public:
    // PENDING(App/Session): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
