#pragma once

#include "Lumenor/Vertex.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class DecalRefMesh;
class SaveGameData;
class VertexPool;

/// The two pairs of texture coordinates of one corner of a decal: the picture's, and the mask's.
struct DecalTexCoords {
    vector2 picture;
    vector2 mask;
};

/// One piece of a battle scar: triangles copied from a decal reference mesh into blocks of the vertex pool, drawn over
/// the hull with the scar's texture.
///
/// The piece remembers which triangles of the mesh it covers and their texture coordinates, which is all that a saved
/// game needs: the positions come back from the mesh, found again by its key.
class DecalObj {
public:
    explicit DecalObj(VertexPool& pool) : m_pool(&pool) {}
    ~DecalObj();
    DecalObj(const DecalObj&) = delete;
    /// Takes the other's triangles into blocks of its own.
    DecalObj& operator=(const DecalObj& other);

    /// Replaces the geometry with the triangles `triangleIds` of `mesh`, three vertices each. False when the pool ran
    /// out: the triangles written so far stay, the ids do not change, and the piece should be discarded.
    bool build(const DecalRefMesh& mesh, std::span<const FatVertex> vertices,
               std::span<const std::uint16_t> triangleIds);
    /// The vertices of saved triangles, from the mesh and the texture coordinates; `outIndices` counts them.
    static void buildVertices(const DecalRefMesh& mesh, std::span<const std::uint16_t> triangleIds,
                              std::span<const DecalTexCoords> texCoords, std::vector<FatVertex>& outVertices,
                              std::vector<std::uint16_t>& outIndices);
    /// The piece's own triangles as buildVertices() makes them.
    void rebuildVertices(std::vector<FatVertex>& outVertices, std::vector<std::uint16_t>& outIndices,
                         std::vector<std::uint16_t>& outTriangleIds) const;

    int getTriangleCount() const { return static_cast<int>(m_triangleIds.size()); }
    const std::vector<std::uint16_t>& getTriangleIds() const { return m_triangleIds; }
    const std::vector<DecalTexCoords>& getTexCoords() const { return m_texCoords; }
    std::span<const std::uint32_t> getVertexIndices() const { return m_vertexIndices; }
    const DecalRefMesh* getRefMesh() const { return m_refMesh; }
    /// Into the scar type's textures; -1 until a build succeeded.
    int getTextureIndex() const { return m_textureIndex; }
    void setTextureIndex(int index) { m_textureIndex = index; }

    /// Draws from the applied vertex pool; the caller has bound the texture and set the colour and the transform.
    void render() const;

    void save(SaveGameData& data) const;
    /// Reads what save() wrote: the piece then knows its mesh by key only, until relink().
    void load(SaveGameData& data);
    /// Finds the mesh again and rebuilds the triangles. False, leaving the piece as it was, for an unknown mesh or
    /// triangles that it does not have.
    bool relink();

private:
    void releaseBlocks();

    VertexPool* m_pool;
    const DecalRefMesh* m_refMesh = nullptr;
    std::vector<std::uint32_t> m_vertexIndices;  // three per triangle: its block and the two vertices after it
    std::vector<std::uint16_t> m_triangleIds;    // of the mesh, in build order
    std::vector<DecalTexCoords> m_texCoords;     // three per triangle, in corner order
    int m_textureIndex = -1;
    std::string m_refMeshKey;  // only between load() and relink()
};
