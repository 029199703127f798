#pragma once

#include "Math/Vector.h"

/// The shape by which an object is picked on screen.
class SelTarg {
public:
    /// In the unit square of the screen.
    struct Rect {
        vector2 min;
        vector2 max;
    };

    // PENDING(MainUI): all but this entry point
    Rect screenRect() const { return {}; }
};
