/*
 * Lists an oriented box's corners and walks them to find its bounds along the world's axes.
 */
#include "Math/Shapes.h"

std::array<vector3, 8> OBB::corners() const {
    const vector3& c = centre;
    const vector3 u = axes.right() * halfExtents.x;
    const vector3 v = axes.up() * halfExtents.y;
    const vector3 w = axes.forward() * halfExtents.z;
    return {c - u - v - w, c + u - v - w, c + u + v - w, c - u + v - w,
            c - u - v + w, c + u - v + w, c + u + v + w, c - u + v + w};
}

AABB AABB::fromOBBCorners(const OBB& box) {
    // Starts inside out, so the first corner sets every bound.
    AABB bounds = empty();
    for (const vector3& corner : box.corners())
        bounds.include(corner);
    return bounds;
}
