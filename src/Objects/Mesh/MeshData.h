// What the kinds of mesh share in reading and measuring their vertices.
#pragma once

#include "Lumenor/Vertex.h"
#include "Math/Shapes.h"

#include <algorithm>
#include <cstdint>

/// Red is in the highest byte.
inline vector4 unpackMeshColour(std::uint32_t packed) {
    constexpr float kByteMax = 255.0f;
    const auto channel = [packed](int shift) { return static_cast<std::uint8_t>(packed >> shift) / kByteMax; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

template <class Indices>
bool allIndicesBelow(const Indices& indices, std::size_t count) {
    return std::all_of(indices.begin(), indices.end(), [count](std::size_t index) { return index < count; });
}

/// The sphere round the middle of the points' box; its radius is at least 1. `forEachPoint(visit)` visits them all.
template <class ForEachPoint>
vector4 boundingSphereOf(ForEachPoint forEachPoint) {
    AABB box = AABB::empty();
    forEachPoint([&](const vector3& point) { box.include(point); });
    const vector3 centre = box.centre();  // the origin when there are none
    float radiusSq = 1.0f;
    forEachPoint([&](const vector3& point) { radiusSq = std::max(radiusSq, distanceSq(point, centre)); });
    return {centre, std::sqrt(radiusSq)};
}
