// The shapes that models are put together from.
#pragma once

#include "Assets/Modelling/Patch.h"

#include <cstdint>
#include <optional>

namespace Assets {

/// A solid made by drawing a profile along z through a list of sections. Hulls, wings, barrels and nozzles are all
/// lofts. Its outside is where the sections go forward; going back makes a recess.
struct Loft {
    struct Section {
        float z = 0.0f;
        vector2 halfSize;
        vector2 centre;
        std::optional<Surface> surface;  ///< from here to the next section
    };

    std::vector<vector2> profile;  ///< the half at positive x, from top to bottom, within a unit square
    std::vector<Section> sections;
    bool rounded = false;  ///< no creases along the loft
    bool curved = false;   ///< no creases across it: a spline through the sections
    Surface surface = Surface::Hull;
    std::vector<std::optional<Surface>> sides;  ///< for each edge of the profile
    std::optional<Surface> rear;
    std::optional<Surface> front;

    /// The half at positive x for a `side` of 1, and the other for -1.
    std::vector<Patch> buildHalf(float side) const;
};

/// A cratered lump of about the given half size. Each of its six faces is `cells` squares across.
std::vector<Patch> buildRock(const vector3& halfSize, std::uint32_t seed, int cells);

/// A rectangle that faces along z.
Patch buildPlate(const vector2& halfSize, Surface surface);

/// A point on a face (0 to 5) of the cube of side 2, for coordinates from -1 to 1.
vector3 pointOnCube(int face, float u, float v);

}  // namespace Assets
