/*
 * Turns a patch's grid of points into triangles at a chosen coarseness and moves the grid into
 * place. Triangles index the full set of points, so coarser levels add no points of their own.
 */
#include "Assets/Modelling/Patch.h"

#include <algorithm>

namespace Assets {

std::vector<Patch::Triangle> Patch::triangles(int step) const {
    constexpr float kNoArea = 1e-9f;
    std::vector<Triangle> result;
    const auto add = [&](int a, int b, int c) {
        const vector3 facing = (points[b].position - points[a].position).cross(points[c].position - points[a].position);
        if (facing.lengthSq() < kNoArea)
            return;
        // The normals, not the order of the grid, decide the winding, so a mirrored patch still
        // faces outwards.
        const bool outward = facing.dot(points[a].normal + points[b].normal + points[c].normal) >= 0.0f;
        result.push_back(outward ? Triangle{a, b, c} : Triangle{a, c, b});
    };

    // However coarse the level, a curved patch keeps its middle.
    const auto limited = [&](int count) { return std::clamp((count - 1) / 2, 1, step); };
    // `step` must be at least 1, the lower bound of the clamp.
    const int rowStep = limited(rows()), columnStep = limited(columns);
    for (int row = 0; row + 1 < rows(); row += rowStep) {
        const int near = row * columns, far = std::min(row + rowStep, rows() - 1) * columns;
        for (int left = 0; left + 1 < columns; left += columnStep) {
            // The last column is kept whatever the step: six columns with a step of 2 give 0, 2, 4
            // and 5.
            const int right = std::min(left + columnStep, columns - 1);
            add(near + left, far + left, far + right);
            add(near + left, far + right, near + right);
        }
    }
    return result;
}

void Patch::transform(const matrix4& placement) {
    for (Point& point : points) {
        point.position = placement * point.position;
        point.normal = placement.transformDirection(point.normal);
    }
}

}  // namespace Assets
