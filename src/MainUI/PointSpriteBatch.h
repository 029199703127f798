#pragma once

/// Collects the dots of distant objects and draws them together.
class PointSpriteBatch {
public:
    // PENDING(MainUI): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
