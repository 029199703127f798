#pragma once

#include "Math/Matrix.h"
#include "Squadron/DestinationFormation.h"

#include <optional>
#include <vector>

/// One squadron's share of a move that several make together.
struct GroupMoveRecord {
    Squadron* squadron = nullptr;
    vector3 slot{};
    vector3 current{};
    /// Where a distant squadron enters its corridor, which runs to its slot parallel to those of its neighbours.
    std::optional<vector3> approach;
};

/// Cluster by cluster, and within one in the order of the destination formation. `heading` is a level unit vector.
std::vector<GroupMoveRecord> layoutGroupMove(const SquadronList& squadrons, const vector3& reference,
                                             const vector3& destination, const vector3& heading,
                                             DestinationFormation::Alignment alignment);

/// The level unit vector along which a group moves from one point to another.
vector3 groupMoveHeading(const vector3& origin, const vector3& destination);

/// The orientation along a leg of a path.
matrix3 legFrame(const vector3& point, const vector3& previousPoint);
