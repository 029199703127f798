// The places of the mines in a field, shared out among the squadrons that are to lay it. Neighbouring places go to the
// same squadron. With more squadrons than places, there are fewer shares than squadrons.
#pragma once

#include "Math/Matrix.h"

#include <vector>

using MinePoints = std::vector<vector3>;

/// False for a box of more mines than any fleet could lay.
bool isMineBoxAllowed(const matrix3& basis, const vector3& halfExtent);

/// A grid along the basis, walked back and forth; nothing for a box that is not allowed. `halfExtent` is in world
/// space.
std::vector<MinePoints> layMineBox(const matrix3& basis, const vector3& centre, const vector3& halfExtent,
                                   std::size_t squadronCount);

/// Rings from pole to pole. A density of 1 adds a ring for each 1000 of the radius.
std::vector<MinePoints> layMineSphere(const vector3& centre, float radius, float density, std::size_t squadronCount);
