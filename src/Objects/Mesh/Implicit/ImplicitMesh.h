// The triangles that tracking an implicit surface produces.
#pragma once

#include "Lumenor/Vertex.h"
#include "Objects/Core/Core.h"

#include <cstdint>
#include <span>
#include <vector>

class VertexArray;

/// An indexed triangle list being built, and the vertex array it is drawn from once built. The built vertices stay
/// readable, so that tools can write them to files.
class ImplicitMesh {
public:
    ImplicitMesh();
    ~ImplicitMesh();
    ImplicitMesh(const ImplicitMesh&) = delete;
    ImplicitMesh& operator=(const ImplicitMesh&) = delete;

    /// Returns the new vertex's index.
    std::uint32_t addVertex(const vector3& position);
    std::uint32_t addVertex(float x, float y, float z) { return addVertex({x, y, z}); }
    /// Sets the normal of the vertices that follow. `endCreate` replaces it with the surface's own.
    int addNormal(const vector3& normal);
    int addNormal(float x, float y, float z) { return addNormal({x, y, z}); }
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void reserve(int count);
    void clear();

    void beginCreate();
    /// Makes smooth normals from the triangles and hands the vertices to the vertex array.
    void endCreate();
    void render(rndTable* table) const;

    VertexArray* getVertexArray() const { return m_vertexArray.get(); }
    std::span<const FatVertex> getVertices() const { return m_vertices; }
    std::span<const std::uint32_t> getIndices() const { return m_indices; }

private:
    void generateNormals();

    std::vector<FatVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    FatVertex m_scratch;  // the next vertex, but for its position
    CorePtr<VertexArray> m_vertexArray;
};
