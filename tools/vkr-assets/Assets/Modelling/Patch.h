#pragma once

#include "Math/Matrix.h"

#include <array>
#include <vector>

namespace Assets {

/// What a surface is made of, which decides how it is painted.
enum class Surface {
    None,     ///< left open
    Hull,     ///< plating, which takes the model's markings
    Trim,     ///< plating in the second colour
    Team,     ///< plating in the team's base colour
    Stripe,   ///< plating in the team's stripe colour
    Windows,  ///< dark, with rows of lit windows
    Machine,  ///< pipes and grilles
    Glass,
    Light,
    Bay,  ///< the lit inside of a hangar
    Rock,
    Thruster,  ///< shines with the throttle
    Badge,     ///< shows the player's badge
};

/// A smooth piece of surface: a grid of points that lies flat in one piece of the model's texture. Coarser levels of
/// detail leave out rows and columns, so that every level wears the same texture.
struct Patch {
    /// The distance to a side where the surface carries on smoothly.
    static constexpr float kNoEdge = 1e5f;

    struct Point {
        vector3 position;
        vector3 normal;
        vector2 flat;                                         ///< where it lies with the patch unrolled, in model units
        vector4 toEdges{kNoEdge, kNoEdge, kNoEdge, kNoEdge};  ///< its distance from each side
        vector2 uv;                                           ///< set when the texture is laid out
    };
    using Triangle = std::array<int, 3>;

    Surface surface = Surface::Hull;
    int columns = 0;
    std::vector<Point> points;  ///< row by row

    int rows() const { return static_cast<int>(points.size()) / columns; }
    Point& at(int row, int column) { return points[row * columns + column]; }

    /// Over every `step`th row and column, anticlockwise seen from outside, and without those that have no area.
    std::vector<Triangle> triangles(int step = 1) const;

    /// `placement` may mirror, but not scale.
    void transform(const matrix4& placement);
};

inline constexpr matrix4 kMirrorX = matrix4::fromMatrix3({{-1, 0, 0, 0, 1, 0, 0, 0, 1}});

/// Turns right-handed about x, then y, then z, as joints do.
inline matrix4 placementOf(const vector3& position, const vector3& radians) {
    return matrix4::fromMatrix3(matrix3::fromEuler(-radians), position);
}

}  // namespace Assets
