#pragma once

#include "Assets/Modelling/Design.h"

namespace Assets {

/// Tells how hemmed in a point of a model's surface is, so that creases and corners can be painted darker. It holds
/// the model as a blurred grid of solid and empty cells.
class Occlusion {
public:
    explicit Occlusion(const std::vector<Patch>& patches);

    /// 0 in the open, 1 when buried.
    float at(const vector3& position, const vector3& normal) const;

private:
    vector3 toGrid(const vector3& position) const { return (position - m_origin) / m_cellSize; }
    int indexOf(const vector3& inGrid) const;
    void markTriangle(const vector3& a, const vector3& b, const vector3& c);
    void fillInside();
    void blur(int stride);
    float density(vector3 inGrid) const;

    vector3 m_origin;
    float m_cellSize = 1.0f;
    std::array<int, 3> m_size{};
    std::array<int, 3> m_stride{};
    std::vector<float> m_cells;
};

}  // namespace Assets
