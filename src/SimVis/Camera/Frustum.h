#pragma once

#include "Math/Shapes.h"

#include <array>
#include <optional>

/// A plane is its unit normal, and in w its distance from the origin along that normal.
std::optional<vector3> intersectThreePlanes(const vector4& a, const vector4& b, const vector4& c);

/// The volume that a camera sees. It is open at the far end, and all five planes pass through the eye.
class Frustum {
public:
    enum class Overlap { Outside = 0, Inside = 1, Straddling = 2 };

    /// Each from the bottom left, anticlockwise.
    struct Corners {
        std::array<vector3, 4> nearCorners;
        std::array<vector3, 4> farCorners;
    };

    Frustum() = default;
    /// The angles are in radians from the view's axis. The columns of `axes` are right, up and forward.
    Frustum(const vector3& eye, const matrix3& axes, float halfHeight, float halfWidth);

    const vector3& getOrigin() const { return m_origin; }
    bool containsPoint(const vector3& point) const { return touchesSphere(point, 0.0f); }
    bool touchesSphere(const vector3& centre, float radius) const;
    Overlap classifyBox(const AABB& box) const;
    Corners getCorners() const;

private:
    enum Side { Top, Left, Bottom, Right, Back, SideCount };

    vector3 m_origin;
    std::array<vector4, SideCount> m_planes;  // normals point outward
};
