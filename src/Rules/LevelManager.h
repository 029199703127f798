#pragma once

/// Finds the level files and describes them.
class LevelManager {
public:
    // PENDING(Rules): all but these entry points
    static bool shutdown() { return true; }
};
