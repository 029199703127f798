#pragma once

#include "Math/Vector.h"

#include <cstddef>
#include <span>
#include <vector>

/// Sorts spheres into the clusters that chains of overlaps connect; touching is not enough. Each cluster lists indices
/// into `spheres`, and none is empty. The spheres are swept outwards from `reference`, which decides only the order.
std::vector<std::vector<std::size_t>> clusterSpheres(std::span<const vector4> spheres, const vector3& reference);
