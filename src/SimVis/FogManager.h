#pragma once

#include "Math/Vector.h"

/// The level's distance fog.
class FogManager {
public:
    // PENDING(SimVis): all but these entry points
    static FogManager* instance() { return nullptr; }
    vector4 getFogColourAt(float distance) const { return {}; }
};
