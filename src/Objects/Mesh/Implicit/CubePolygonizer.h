// Classifies one cubelet of the grid against an implicit surface and adds the surface's triangles inside it.
#pragma once

#include "Objects/Mesh/Implicit/CubeletSet.h"

#include <array>
#include <cstdint>

class ImplicitMesh;
class ImplicitSurfaceSampler;
class MarchingCube;

class CubePolygonizer {
public:
    /// How a cubelet lies to the surface; inside is where the field is at or above the iso value.
    enum CubeletLocation : std::int32_t { Crossed = 0, Inside = 1, Outside = 2 };

    void setSampler(const ImplicitSurfaceSampler* sampler) { m_sampler = sampler; }
    void setImplicitMesh(ImplicitMesh* mesh) { m_mesh = mesh; }

    /// Forgets the vertices on cubelet edges and empties the mesh.
    void beginTesselation();
    void endTesselation();

    /// For a crossed cubelet, `neighbourFlags` receives the faces (CubeTables::Face) whose neighbours the surface
    /// continues into. Vertices on edges that a neighbour already cut are shared with it.
    CubeletLocation polygonize(const MarchingCube& cube, float iso, std::uint32_t* neighbourFlags, bool emitTriangles);

private:
    std::uint32_t vertexOnEdge(const MarchingCube& cube, int edge, const std::array<float, 8>& values, float iso);

    const ImplicitSurfaceSampler* m_sampler = nullptr;
    ImplicitMesh* m_mesh = nullptr;
    CubeletSet m_edgeVertices;  // keyed by the doubled coordinates of an edge's midpoint
};
