#pragma once

/// The view of the whole battlefield.
class SensorsManager {
public:
    // PENDING(MainUI): all but these entry points
    static bool isUp() { return false; }
    /// From 0 in the normal view to 1 in this one.
    static float getTransition() { return 0.0f; }
};
