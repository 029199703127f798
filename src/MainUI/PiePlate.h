#pragma once

#include "Math/Vector.h"

/// The disc on which the player picks the destination of a move.
class PiePlate {
public:
    // PENDING(MainUI): all but these entry points
    /// Null without the in-game interface.
    static PiePlate* instance() { return nullptr; }

    bool isActive() const { return false; }
    /// Of the destination above the disc's centre.
    float getMoveHeight() const { return 0.0f; }
    /// While on, the destination stays above or below the point.
    void lockXZ(bool on, const vector3& point) {}
};
