/*
 * Maps integer cubelet indices to corner positions in a box. The box comes first, then the
 * density, then the current cubelet, because each step computes with what the ones before it
 * stored.
 */
#include "Objects/Mesh/Implicit/MarchingCube.h"

void MarchingCube::setBoundingBox(const vector3& min, const vector3& max) {
    m_min = min;
    m_max = max;
    m_extent = max - min;
}

void MarchingCube::setBoundingBox(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    setBoundingBox({minX, minY, minZ}, {maxX, maxY, maxZ});
}

void MarchingCube::setCubeletDensity(std::uint32_t nx, std::uint32_t ny, std::uint32_t nz) {
    m_count = {nx, ny, nz};
    for (int axis = 0; axis < 3; ++axis) {
        // Counts must be above 0, or the inverse is infinite and no corner gets a usable position.
        m_invCount[axis] = 1.0f / static_cast<float>(m_count[static_cast<std::size_t>(axis)]);
        m_cubeletSize[axis] = m_extent[axis] * m_invCount[axis];
    }
}

void MarchingCube::setCurrentCubelet(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    m_location = {x, y, z};
    for (std::size_t corner = 0; corner < m_corners.size(); ++corner) {
        for (int axis = 0; axis < 3; ++axis) {
            const auto a = static_cast<std::size_t>(axis);
            // From the corner's own grid index, so that every cubelet sharing it samples the very same point. An index
            // read as signed continues the grid below the box.
            const float index = static_cast<float>(static_cast<std::int32_t>(m_location[a])) +
                                static_cast<float>(kCornerOffsets[corner][a]);
            // With a minimum of -2, an extent of 4 and 4 cubelets, a corner at index 1 lies at -2
            // + 4 * 0.25 = -1, and one at index -1 lies at -3.
            m_corners[corner][axis] = m_min[axis] + m_extent[axis] * (index * m_invCount[axis]);
        }
    }
}

void MarchingCube::getLocation(std::uint32_t& x, std::uint32_t& y, std::uint32_t& z) const {
    x = m_location[0];
    y = m_location[1];
    z = m_location[2];
}

void MarchingCube::getNumCubelets(std::uint32_t& nx, std::uint32_t& ny, std::uint32_t& nz) const {
    nx = m_count[0];
    ny = m_count[1];
    nz = m_count[2];
}
