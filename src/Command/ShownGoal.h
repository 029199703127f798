#pragma once

#include "Math/Vector.h"

class Sob;

/// Where a command is headed as the view shows it: a point, or an object with an offset in world space. The view
/// places the object where it draws it, which differs between machines; the simulation never reads the result.
struct ShownGoal {
    const Sob* sob = nullptr;
    vector3 point{};  ///< The offset from the object, when there is one.
};
