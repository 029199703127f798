/*
 * Cuts sampled cubes at an iso value and adds the resulting triangles to a mesh. Calls to
 * polygonize belong between beginTesselation and endTesselation; each samples the corners, looks
 * up the case and gets its vertices from vertexOnEdge. The map of edge vertices is kept from cube
 * to cube, so neighbours share the vertices on common edges.
 */
#include "Objects/Mesh/Implicit/CubePolygonizer.h"

#include "Objects/Mesh/Implicit/CubeTables.h"
#include "Objects/Mesh/Implicit/ImplicitMesh.h"
#include "Objects/Mesh/Implicit/MarchingCube.h"
#include "Objects/Mesh/Implicit/Molecule.h"

void CubePolygonizer::beginTesselation() {
    // The map holds vertex numbers of the mesh that is cleared next, so its entries must not
    // outlive that mesh's contents.
    m_edgeVertices.clear();
    m_mesh->clear();
    m_mesh->beginCreate();
}

void CubePolygonizer::endTesselation() {
    m_mesh->endCreate();
}

CubePolygonizer::CubeletLocation CubePolygonizer::polygonize(const MarchingCube& cube, float iso,
                                                             std::uint32_t* neighbourFlags, bool emitTriangles) {
    std::array<float, 8> values{};
    std::uint32_t outsideMask = 0;
    for (int corner = 0; corner < 8; ++corner) {
        values[static_cast<std::size_t>(corner)] = m_sampler->value(cube.getCorner(corner));
        // Corners 0 and 3 below iso give 1 + 8 = 9; a value equal to iso counts as inside.
        if (iso > values[static_cast<std::size_t>(corner)])
            outsideMask |= 1u << corner;
    }
    const CubeTables::Case& cubeCase = CubeTables::cases()[outsideMask];
    // No edge is cut, so the first corner speaks for all eight; neighbourFlags is left as it was.
    if (cubeCase.edges == 0)
        return iso > values[0] ? Outside : Inside;

    std::array<std::uint32_t, 12> vertices{};
    std::uint32_t flags = 0;
    for (int edge = 0; edge < 12; ++edge) {
        if (cubeCase.edges & (1u << edge)) {
            vertices[static_cast<std::size_t>(edge)] = vertexOnEdge(cube, edge, values, iso);
            flags |= CubeTables::kEdgeFaces[static_cast<std::size_t>(edge)];
        }
    }
    if (emitTriangles) {
        for (const auto& triangle : cubeCase.triangles) {
            m_mesh->addTriangle(vertices[static_cast<std::size_t>(triangle[0])],
                                vertices[static_cast<std::size_t>(triangle[1])],
                                vertices[static_cast<std::size_t>(triangle[2])]);
        }
    }
    if (neighbourFlags)
        *neighbourFlags = flags;
    return Crossed;
}

std::uint32_t CubePolygonizer::vertexOnEdge(const MarchingCube& cube, int edge, const std::array<float, 8>& values,
                                            float iso) {
    const auto [a, b] = CubeTables::kEdgeCorners[static_cast<std::size_t>(edge)];
    const auto& offsetA = MarchingCube::kCornerOffsets[static_cast<std::size_t>(a)];
    const auto& offsetB = MarchingCube::kCornerOffsets[static_cast<std::size_t>(b)];
    std::array<std::uint32_t, 3> location{};
    cube.getLocation(location[0], location[1], location[2]);
    std::array<std::uint32_t, 3> key{};
    // Adds the two corner positions in grid units, so cubes that share the edge get the same key:
    // location 4 with both offsets 1 gives 10, as does location 5 with both offsets 0.
    for (std::size_t axis = 0; axis < 3; ++axis)
        key[axis] = 2 * location[axis] + offsetA[axis] + offsetB[axis];
    if (const auto known = m_edgeVertices.find(key[0], key[1], key[2]))
        return *known;

    const float valueA = values[static_cast<std::size_t>(a)], valueB = values[static_cast<std::size_t>(b)];
    // The weight of corner a: with values 1 and 3 and iso 1.5 it is 0.75, so the vertex lies a
    // quarter of the way to b. A cut edge has its ends on different sides of iso, so the two
    // values differ.
    const float t = (valueB - iso) / (valueB - valueA);
    const std::uint32_t vertex = m_mesh->addVertex(cube.getCorner(a) * t + cube.getCorner(b) * (1.0f - t));
    m_edgeVertices.insert(key[0], key[1], key[2], vertex);
    return vertex;
}
