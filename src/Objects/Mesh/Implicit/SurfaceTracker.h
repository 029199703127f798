// Follows an implicit surface through the grid from cubelet to neighbouring cubelet, so that only cubelets next to
// the surface are sampled.
#pragma once

#include "Objects/Mesh/Implicit/CubeletSet.h"

#include <cstdint>

class CubePolygonizer;
class MarchingCube;
class MoleculeList;

class SurfaceTracker {
public:
    void setPolygonizer(CubePolygonizer* polygonizer) { m_polygonizer = polygonizer; }
    void setMarchingCube(MarchingCube* cube) { m_cube = cube; }

    /// Rebuilds the polygoniser's mesh. Each molecule in turn walks up in +y from its own cubelet to the first one
    /// that the surface crosses and floods the surface from there, depth first, across the faces it crosses.
    /// Refuses (and leaves an empty mesh) a cell size or iso value that is not a positive number, where the walk
    /// would never end, and a grid too fine for the cubelet keys.
    bool tesselate(const MoleculeList& molecules, float cellSize, float isoValue);

private:
    struct Cubelet {
        std::uint32_t x = 0, y = 0, z = 0;
    };

    void seed(const Cubelet& start, float isoValue);
    void flood(const Cubelet& start);
    /// Polygonises an unvisited cubelet; the faces to follow, or 0 when it is not to be followed.
    std::uint32_t visit(const Cubelet& cubelet);

    MarchingCube* m_cube = nullptr;
    CubePolygonizer* m_polygonizer = nullptr;
    float m_isoValue = 0.0f;
    CubeletSet m_visited;
};
