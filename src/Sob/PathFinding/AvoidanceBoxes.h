#pragma once

#include "Math/Shapes.h"
#include "Sim/Save/Saveable.h"

#include <vector>

/// One box round each cluster of asteroids, for the formations that are too large to thread between them.
/// They are made at the start of a game and stay as they are, whatever becomes of the asteroids.
class AvoidanceBoxes {
public:
    static std::vector<OBB>& instance();

    // The game's module.
    static bool start();
    static bool stop();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);
};
