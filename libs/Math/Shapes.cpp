#include "Math/Shapes.h"

std::array<vector3, 8> OBB::corners() const {
    const vector3& c = centre;
    const vector3 u = axes.right() * halfExtents.x;
    const vector3 v = axes.up() * halfExtents.y;
    const vector3 w = axes.forward() * halfExtents.z;
    return {c - u - v - w, c + u - v - w, c + u + v - w, c - u + v - w,
            c - u - v + w, c + u - v + w, c + u + v + w, c - u + v + w};
}

namespace {

/// A bound that one corner alone gives: finite, and not zero, whose sign depends on which of the corners that reach it
/// comes first.
bool isSoleBound(float bound) {
    return std::isfinite(bound) && bound != 0.0f;
}

}  // namespace

AABB AABB::fromOBB(const OBB& box) {
    // Each bound lies on the corner whose every half axis moves it out, and that corner's sum, added in the corners'
    // order, is no further in than any other corner's: rounding keeps the order of sums. So the box is found without
    // walking the corners, except where a bound is zero or not finite.
    const vector3& c = box.centre;
    const vector3 u = (box.axes.right() * box.halfExtents.x).abs();
    const vector3 v = (box.axes.up() * box.halfExtents.y).abs();
    const vector3 w = (box.axes.forward() * box.halfExtents.z).abs();
    const AABB bounds{c - u - v - w, c + u + v + w};
    if (isSoleBound(bounds.min.x) && isSoleBound(bounds.min.y) && isSoleBound(bounds.min.z) &&
        isSoleBound(bounds.max.x) && isSoleBound(bounds.max.y) && isSoleBound(bounds.max.z))
        return bounds;
    AABB walked = empty();
    for (const vector3& corner : box.corners())
        walked.include(corner);
    return walked;
}
