// The shapes that collision works on. A sphere is a vector4: its centre, and its radius in w.
#pragma once

#include "Math/Matrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

/// The points start + t * delta for t from 0 to 1: a ray, a shot or one step of a motion.
struct lineSegment {
    vector3 start;
    vector3 delta;

    static constexpr lineSegment between(const vector3& from, const vector3& to) { return {from, to - from}; }

    constexpr void set(const vector3& newStart, const vector3& newDelta) { *this = {newStart, newDelta}; }
    constexpr vector3 end() const { return start + delta; }
    constexpr vector3 pointAt(float t) const { return start + delta * t; }
};

/// The points within a radius of a segment.
struct capsule {
    lineSegment segment;
    float radius = 0.0f;

    /// The volume that a moving sphere sweeps.
    static constexpr capsule fromSphere(const vector4& sphere, const vector3& motion) {
        return {{sphere.xyz(), motion}, sphere.w};
    }
};

/// A corner and the two edges that leave it.
struct triangle {
    vector3 corner;
    vector3 edge1;
    vector3 edge2;

    static constexpr triangle fromCorners(const vector3& a, const vector3& b, const vector3& c) {
        return {a, b - a, c - a};
    }

    constexpr vector3 pointAt(float s, float t) const { return corner + edge1 * s + edge2 * t; }
};

/// A box with its own orientation.
struct OBB {
    vector3 centre;
    matrix3 axes;
    vector3 halfExtents;

    static OBB fromCorners(const vector3& p, const vector3& q) { return {(p + q) * 0.5f, {}, (q - p).abs() * 0.5f}; }

    /// Round the back face (-Z) from its lowest corner, along X first; then round the front face the same way.
    std::array<vector3, 8> corners() const;
};

/// A box along the world's axes. It starts as a point at the origin; grow one from empty().
struct AABB {
    vector3 min;
    vector3 max;

    static constexpr AABB empty() { return {vector3::all(kFloatMax), vector3::all(-kFloatMax)}; }
    static constexpr AABB fromSphere(const vector3& centre, float radius) {
        return {centre - vector3::all(radius), centre + vector3::all(radius)};
    }
    static constexpr AABB fromSphere(const vector4& sphere) { return fromSphere(sphere.xyz(), sphere.w); }
    /// The box of the OBB's corners, as walking them in their order gives it.
    static AABB fromOBB(const OBB& box) { return fromOBB(box.centre, box.axes, box.halfExtents); }
    /// The same of the OBB's parts. Each bound lies on the corner that every half axis moves out, and that corner's
    /// sum, added in the corners' order, is no further in than any other corner's: rounding keeps the order of sums.
    /// So the box comes without the walk, except where a bound is zero (its sign is that of the first corner to reach
    /// it) or not finite. Inline, as fromCapsule(), so that the box of an OBB just worked out is made from registers.
    VKR_INLINE static AABB fromOBB(const vector3& centre, const matrix3& axes, const vector3& halfExtents) {
        const vector3 u = (axes.right() * halfExtents.x).abs();
        const vector3 v = (axes.up() * halfExtents.y).abs();
        const vector3 w = (axes.forward() * halfExtents.z).abs();
        const AABB bounds{centre - u - v - w, centre + u + v + w};
        const auto sole = [](float bound) { return std::isfinite(bound) && bound != 0.0f; };
        if (sole(bounds.min.x) && sole(bounds.min.y) && sole(bounds.min.z) && sole(bounds.max.x) &&
            sole(bounds.max.y) && sole(bounds.max.z))
            return bounds;
        // Taken bound by bound: returned whole, the two boxes would meet on the stack, where the sums are stored in
        // pieces and read back whole, which the stores cannot forward.
        const AABB walked = fromOBBCorners({centre, axes, halfExtents});
        AABB box = bounds;
        box.min.x = walked.min.x;
        box.min.y = walked.min.y;
        box.min.z = walked.min.z;
        box.max.x = walked.max.x;
        box.max.y = walked.max.y;
        box.max.z = walked.max.z;
        return box;
    }
    /// The walk of the corners.
    static AABB fromOBBCorners(const OBB& box);
    // Inline, so that a box made from a capsule just written is made from registers, not from a reload of the
    // stores, which cannot be forwarded and wait for every store before them to reach memory.
    static constexpr AABB fromCapsule(const capsule& shape) {
        AABB bounds = fromSphere(shape.segment.start, shape.radius);
        bounds.unite(fromSphere(shape.segment.end(), shape.radius));
        return bounds;
    }

    constexpr bool operator==(const AABB&) const = default;
    constexpr vector3 centre() const { return (min + max) * 0.5f; }
    constexpr vector3 halfExtents() const { return (max - min) * 0.5f; }

    // The surface counts as inside.
    constexpr bool contains(const vector3& point) const { return overlaps({point, point}); }
    constexpr bool overlaps(const AABB& b) const {
        return min.x <= b.max.x && max.x >= b.min.x && min.y <= b.max.y && max.y >= b.min.y && min.z <= b.max.z &&
               max.z >= b.min.z;
    }
    /// Whether the other box lies wholly inside, surface included; false where either holds a value that is not a
    /// number.
    constexpr bool encloses(const AABB& b) const {
        return min.x <= b.min.x && min.y <= b.min.y && min.z <= b.min.z && max.x >= b.max.x && max.y >= b.max.y &&
               max.z >= b.max.z;
    }

    /// Grows to hold the other box too.
    constexpr void unite(const AABB& b) {
        min.minComponents(b.min);
        max.maxComponents(b.max);
    }
    constexpr void include(const vector3& point) { unite({point, point}); }
};

/// Square cells across the map's plane (x and z), row after row from a corner; what lies off them falls into their
/// edge cells.
struct PlaneCells {
    float minX = 0.0f;
    float minZ = 0.0f;
    float size = 1.0f;
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;

    constexpr std::size_t count() const { return std::size_t{columns} * rows; }
    std::uint32_t columnOf(float x) const { return lineOf(x - minX, columns - 1); }
    std::uint32_t rowOf(float z) const { return lineOf(z - minZ, rows - 1); }
    /// The row or column for an offset from the corner, never past `last`.
    std::uint32_t lineOf(float offset, std::uint32_t last) const {
        // Clamped before the cast. From one cell on, the cast cuts off what floor() would, and `last` is a whole
        // number, so the line reaches it exactly when the quotient does: no rounding is called for.
        const float line = offset / size;
        if (!(line >= 1.0f))
            return 0;
        return line >= static_cast<float>(last) ? last : static_cast<std::uint32_t>(line);
    }
};

/// The least and greatest x and z of the points that `counts` accepts, where a grid across the map's plane starts and
/// ends; all 0 when it accepts none.
struct PlaneSpread {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
};

template <class Points, class Counts>
constexpr PlaneSpread planeSpreadOf(const Points& points, Counts&& counts) {
    PlaneSpread spread;
    bool any = false;
    for (const vector3& point : points) {
        if (!counts(point))
            continue;
        spread.minX = any ? std::min(spread.minX, point.x) : point.x;
        spread.minZ = any ? std::min(spread.minZ, point.z) : point.z;
        spread.maxX = any ? std::max(spread.maxX, point.x) : point.x;
        spread.maxZ = any ? std::max(spread.maxZ, point.z) : point.z;
        any = true;
    }
    return spread;
}
