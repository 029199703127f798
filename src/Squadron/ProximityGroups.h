#pragma once

#include "Math/Vector.h"

#include <vector>

class Squadron;
class SquadronList;

/// Sorts squadrons into clusters that lie close together, so that an order can treat each as one body.
/// No cluster is empty. `reference` only decides their order.
std::vector<std::vector<Squadron*>> findProximityGroups(const vector3& reference, const SquadronList& squadrons);
