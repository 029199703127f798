// Whether and where two shapes meet. No tolerance is added, and shapes that touch meet unless it says otherwise.
#pragma once

#include "Math/Shapes.h"

#include <array>
#include <cmath>
#include <optional>

/// A place on a segment.
struct SegmentHit {
    float t = 0.0f;  // 0 at the start, 1 at the end
    vector3 point;
};

/// Where a segment crosses a surface, nearest first.
struct SurfaceCrossings {
    int count = 0;
    std::array<vector3, 2> points;

    explicit operator bool() const { return count > 0; }
};

/// The closest approach of two shapes. For two segments s and t lie along the first and the second; for a triangle,
/// along its two edges.
struct ClosestApproach {
    float distanceSq = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
};

/// Below this size the determinant of a segment and a triangle counts the segment as lying in the triangle's plane.
inline constexpr float kParallelToTriangle = 1e-6f;

/// Hits either face, but never when the segment lies in the triangle's plane. Hulls test four triangles at a time with
/// these operations in this order, and so must find what this finds.
inline std::optional<SegmentHit> segmentIntersectsTriangle(const lineSegment& segment, const triangle& face) {
    const vector3 p = cross(segment.delta, face.edge2);
    const float determinant = dot(face.edge1, p);
    if (std::abs(determinant) < kParallelToTriangle)
        return std::nullopt;

    const vector3 offset = segment.start - face.corner;
    const float u = dot(offset, p) / determinant;
    if (u < 0.0f || u > 1.0f)
        return std::nullopt;

    const vector3 q = cross(offset, face.edge1);
    const float v = dot(segment.delta, q) / determinant;
    if (v < 0.0f || u + v > 1.0f)
        return std::nullopt;

    const float t = dot(face.edge2, q) / determinant;
    if (t >= 0.0f && t <= 1.0f)
        return SegmentHit{t, segment.pointAt(t)};
    return std::nullopt;
}

/// A segment that starts inside always gives the point where its line leaves, even beyond its end.
SurfaceCrossings segmentIntersectsSphere(const lineSegment& segment, const vector4& sphere);

// These two look for the surface, and so miss a segment that is wholly inside.
/// The distance from the start to where the segment enters; 0 when it starts inside.
std::optional<float> segmentEntersOBB(const lineSegment& segment, const OBB& box);
SurfaceCrossings segmentIntersectionsOBB(const lineSegment& segment, const OBB& box);

bool obbIntersectsSegment(const OBB& box, const lineSegment& segment);
bool obbIntersectsSphere(const OBB& box, const vector4& sphere);
bool obbIntersectsOBB(const OBB& a, const OBB& b);
bool capsuleIntersectsCapsule(const capsule& a, const capsule& b);

/// Touching is not enough.
bool sphereIntersectsTriangle(const vector4& sphere, const triangle& face);

/// The test on the three axes square to both a segment and an edge of a box: whether the segment's line passes the box
/// on one of them. All in the box's frame, and absolute: the box's half extents, half the segment, and its cross
/// product with the offset of its middle; or all of them twice. A product that is not a number separates nothing.
inline bool separatedAcrossSegment(const vector3& extents, const vector3& half, const vector3& moment) {
    return moment.x > extents.y * half.z + extents.z * half.y || moment.y > extents.x * half.z + extents.z * half.x ||
           moment.z > extents.x * half.y + extents.y * half.x;
}

bool segmentIntersectsAABB(const AABB& box, const lineSegment& segment);

/// Generous: accepts boxes up to twice the radius away. Follow it with an exact test.
bool sphereIntersectsAABB(const AABB& box, const vector4& sphere);

/// The faces that a point lies beyond: two bits to an axis from X, the lower for the minimum. 0 is inside.
unsigned aabbOutcode(const AABB& box, const vector3& point);

ClosestApproach distanceSqSegmentSegment(const lineSegment& a, const lineSegment& b);
ClosestApproach distanceSqPointTriangle(const vector3& point, const triangle& face);
