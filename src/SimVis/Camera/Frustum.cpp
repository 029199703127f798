/*
 * Tests spheres and boxes against a view volume of five planes, and finds its corners. A plane
 * stores its outward normal and, in w, the normal's dot product with a point on it, so larger
 * products lie outside. There is no far plane, so distance alone rules nothing out.
 */
#include "SimVis/Camera/Frustum.h"

#include <algorithm>

// The determinant is zero when the normals lie in one plane, as with two parallel planes; then
// there is no single point.
std::optional<vector3> intersectThreePlanes(const vector4& a, const vector4& b, const vector4& c) {
    const float determinant = dot(a.xyz(), cross(b.xyz(), c.xyz()));
    if (determinant == 0.0f)
        return std::nullopt;
    return (a.w * cross(b.xyz(), c.xyz()) + b.w * cross(c.xyz(), a.xyz()) + c.w * cross(a.xyz(), b.xyz())) /
           determinant;
}

Frustum::Frustum(const vector3& eye, const matrix3& axes, float halfHeight, float halfWidth) : m_origin(eye) {
    const auto plane = [&](const vector3& localNormal) {
        const vector3 normal = axes * localNormal;
        return vector4(normal, dot(normal, eye));
    };
    m_planes[Top] = plane({0, Math::cos(halfHeight), -Math::sin(halfHeight)});
    m_planes[Left] = plane({-Math::cos(halfWidth), 0, -Math::sin(halfWidth)});
    m_planes[Bottom] = plane({0, -Math::cos(halfHeight), -Math::sin(halfHeight)});
    m_planes[Right] = plane({Math::cos(halfWidth), 0, -Math::sin(halfWidth)});
    m_planes[Back] = plane({0, 0, -1});
}

// Can also accept a sphere just outside an edge, where no single plane rules it out.
bool Frustum::touchesSphere(const vector3& centre, float radius) const {
    return std::ranges::none_of(m_planes,
                                [&](const vector4& plane) { return dot(plane.xyz(), centre) - plane.w > radius; });
}

Frustum::Overlap Frustum::classifyBox(const AABB& box) const {
    Overlap overlap = Overlap::Inside;
    for (const vector4& plane : m_planes) {
        const float centre = dot(plane.xyz(), box.centre());
        // The box's half size along the normal: (0.6, 0.8, 0) with half extents (10, 5, 0) gives
        // 10.
        const float reach = dot(plane.xyz().abs(), box.halfExtents());
        if (centre - reach > plane.w)
            return Overlap::Outside;
        // No early return here, since a later plane may still put the box outside.
        if (centre + reach >= plane.w)
            overlap = Overlap::Straddling;
    }
    return overlap;
}

Frustum::Corners Frustum::getCorners() const {
    constexpr float kFarDistance = 10000.0f;
    constexpr std::pair<Side, Side> kEdges[] = {{Bottom, Left}, {Bottom, Right}, {Top, Right}, {Top, Left}};
    // The back plane turned round and moved forward by kFarDistance, used for the corners only.
    const vector4 farPlane(-m_planes[Back].xyz(), kFarDistance - m_planes[Back].w);

    Corners corners;
    for (std::size_t i = 0; i < std::size(kEdges); ++i) {
        const auto [first, second] = kEdges[i];
        corners.nearCorners[i] = m_origin;
        corners.farCorners[i] = intersectThreePlanes(farPlane, m_planes[first], m_planes[second]).value_or(m_origin);
    }
    return corners;
}
