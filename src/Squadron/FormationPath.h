#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <vector>

class Formation;

/// A way from `start` to `end`, both included, for a formation of that size: round the ships and asteroids whose
/// avoidance family is no lower than `minimalFamily`, or straight for NoFamily. Large ships go round whole fields.
/// Replaces the points of `path`, keeping its room.
void planFormationPath(const Formation& formation, float halfWidth, float halfHeight, std::int32_t minimalFamily,
                       const vector3& start, const vector3& end, std::vector<vector3>& path);
