// The sampling grid of an implicit surface and the one cubelet of it being looked at.
#pragma once

#include "Math/Vector.h"

#include <array>
#include <cstdint>

/// A box cut into nx x ny x nz cubelets. Neighbouring cubelets compute a shared corner alike. Indices are not
/// clamped, and are read as signed: a blended surface reaches past the box of its molecules, on every side, and the
/// grid goes on there, so 4294967295 is the cubelet just below index 0.
class MarchingCube {
public:
    /// Corners in the order of the cube tables: (0,0,0) (1,0,0) (1,1,0) (0,1,0), then the same at z + 1.
    static constexpr std::array<std::array<std::uint32_t, 3>, 8> kCornerOffsets{
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};

    void setBoundingBox(const vector3& min, const vector3& max);
    void setBoundingBox(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
    /// The box must be set first.
    void setCubeletDensity(std::uint32_t nx, std::uint32_t ny, std::uint32_t nz);
    void setCurrentCubelet(std::uint32_t x, std::uint32_t y, std::uint32_t z);

    const vector3& getCorner(int corner) const { return m_corners[static_cast<std::size_t>(corner)]; }
    void getLocation(std::uint32_t& x, std::uint32_t& y, std::uint32_t& z) const;
    void getNumCubelets(std::uint32_t& nx, std::uint32_t& ny, std::uint32_t& nz) const;

private:
    vector3 m_min;
    vector3 m_max;
    vector3 m_extent;
    vector3 m_invCount;
    vector3 m_cubeletSize;
    std::array<std::uint32_t, 3> m_count{};
    std::array<vector3, 8> m_corners{};
    std::array<std::uint32_t, 3> m_location{};
};
