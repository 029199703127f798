/*
 * Turns a model into a grid of cells and reads from it how much solid matter stands in front of a
 * surface point. The constructor marks the cells that the triangles touch, fills what they
 * enclose, then blurs along each axis. The order matters: the flood tests for cells that are
 * exactly zero, which a blur would spoil. Queries afterwards only read the grid.
 */
#include "Assets/Modelling/Occlusion.h"

#include "Assets/Modelling/Noise.h"

namespace Assets {
namespace {

constexpr float kCellsAlongDiagonal = 130.0f;
/// Empty cells round the model. They keep the blur and the flood from running over the end of a row into the model.
constexpr int kMargin = 6;

}  // namespace

Occlusion::Occlusion(const std::vector<Patch>& patches) {
    const Bounds bounds = boundsOf(patches);
    // Cells scale with the model, so shadows reach equally far in proportion on small and large
    // ones.
    m_cellSize = bounds.size().length() / kCellsAlongDiagonal;
    m_origin = bounds.min - vector3::all(m_cellSize * kMargin);
    for (int axis = 0; axis < 3; ++axis)
        m_size[axis] = static_cast<int>(bounds.size()[axis] / m_cellSize) + 2 * kMargin + 1;
    m_stride = {1, m_size[0], m_size[0] * m_size[1]};
    m_cells.resize(m_stride[2] * m_size[2]);

    for (const Patch& patch : patches) {
        const auto corner = [&](int index) { return toGrid(patch.points[index].position); };
        for (const auto& [a, b, c] : patch.triangles())
            markTriangle(corner(a), corner(b), corner(c));
    }
    fillInside();
    for (const int stride : m_stride)
        blur(stride);
}

float Occlusion::at(const vector3& position, const vector3& normal) const {
    constexpr float kNear = 2.2f, kFar = 4.5f;
    const vector3 start = toGrid(position);
    // Samples lie in front of the surface, counted in cells, so the normal should have unit
    // length. Starting at 0.1 discounts faint density such as the surface's own blur. Near and far
    // densities of 0.5 and 0.25 give 0.55 + 0.15 = 0.7.
    return saturate(1.1f * smoothStep(0.1f, 0.9f, density(start + normal * kNear)) +
                    0.6f * density(start + normal * kFar));
}

int Occlusion::indexOf(const vector3& inGrid) const {
    return int(inGrid.x) + int(inGrid.y) * m_stride[1] + int(inGrid.z) * m_stride[2];
}

void Occlusion::markTriangle(const vector3& a, const vector3& b, const vector3& c) {
    // At least two steps per cell, so the flood finds no gap: an edge of 3.2 cells takes 7. Adding
    // one also avoids a division by zero for a degenerate triangle.
    const auto stepsAlong = [](const vector3& edge) { return static_cast<int>(edge.length() * 2.0f) + 1; };
    const int lines = std::max(stepsAlong(b - a), stepsAlong(c - a));
    for (int line = 0; line <= lines; ++line) {
        const float along = float(line) / float(lines);
        const vector3 from = vector3::lerp(a, b, along), to = vector3::lerp(a, c, along);
        const int steps = stepsAlong(to - from);
        for (int step = 0; step <= steps; ++step)
            m_cells[indexOf(vector3::lerp(from, to, float(step) / float(steps)))] = 1.0f;
    }
}

/// Whatever a flood from the grid's corner cannot reach is solid.
void Occlusion::fillInside() {
    std::vector<float> filled(m_cells.size(), 1.0f);
    std::vector<int> front{0};
    while (!front.empty()) {
        const int cell = front.back();
        front.pop_back();
        for (const int stride : m_stride) {
            for (const int next : {cell - stride, cell + stride}) {
                // A filled value of 0 also means visited, so the flood ends. The corner itself is
                // cleared when a neighbour looks back at it.
                if (next >= 0 && next < std::ssize(m_cells) && m_cells[next] == 0.0f && filled[next] != 0.0f) {
                    filled[next] = 0.0f;
                    front.push_back(next);
                }
            }
        }
    }
    m_cells = std::move(filled);
}

void Occlusion::blur(int stride) {
    // Reads from a copy, since cells already blurred would otherwise feed into the next ones. The
    // weights 1, 2, 2, 2, 1 add up to 8.
    const std::vector<float> sharp = m_cells;
    for (int i = 2 * stride; i + 2 * stride < std::ssize(sharp); ++i) {
        m_cells[i] = (sharp[i - 2 * stride] + sharp[i + 2 * stride] + 2.0f * (sharp[i - stride] + sharp[i + stride]) +
                      2.0f * sharp[i]) *
                     0.125f;
    }
}

float Occlusion::density(vector3 inGrid) const {
    vector3 blend;
    for (int axis = 0; axis < 3; ++axis) {
        // Values belong to cell centres, hence the half: 7.75 becomes 7.25, a quarter of the way
        // from cell 7 to cell 8. The upper limit leaves room for the neighbour at + 1.
        inGrid[axis] = std::clamp(inGrid[axis] - 0.5f, 0.0f, float(m_size[axis] - 2));
        blend[axis] = inGrid[axis] - float(int(inGrid[axis]));
    }
    const auto alongX = [&](int cell) { return lerpFloat(m_cells[cell], m_cells[cell + 1], blend.x); };
    const auto alongY = [&](int cell) { return lerpFloat(alongX(cell), alongX(cell + m_stride[1]), blend.y); };
    const int first = indexOf(inGrid);
    return lerpFloat(alongY(first), alongY(first + m_stride[2]), blend.z);
}

}  // namespace Assets
