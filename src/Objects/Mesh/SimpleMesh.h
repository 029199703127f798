#pragma once

#include "Objects/Mesh/VertexArray.h"
#include "Objects/Texture/TextureProxy.h"

#include <cstdint>

class IFFChunk;

/// A small mesh for the interface, drawn without a shader: as triangles, or as lines when it has no indices.
class SimpleMesh final : public Core {
public:
    static CorePtr<SimpleMesh> create() { return Constructor::create<SimpleMesh>(); }

    /// Reads a SIMP chunk: string name; u32 count, and for each vertex 4 floats of position, 4 of normal and 2 of
    /// texture coordinates; u32 count and the u32 indices. False for a damaged one.
    bool import(IFFChunk& chunk);
    bool loadTexture(const std::string& path) { return m_texture.Load(path); }
    /// For the caller to bind before render().
    Texture* getTexture(float time);

    /// Moves the vertices into the renderer.
    void optimize();
    void render() const;

    const std::string& getName() const { return m_name; }
    /// Empty after optimize().
    std::span<const FatVertex> getFatVertices() const { return m_vertices; }
    std::span<const std::uint32_t> getIndices() const { return m_indices; }

private:
    VertexMask getMask() const;

    std::string m_name;
    std::vector<FatVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    CorePtr<VertexArray> m_vertexArray;
    TextureProxy m_texture;
};

/// Null for a missing file and, with a warning that names it, for a damaged one.
CorePtr<SimpleMesh> loadSimpleMesh(std::string_view path);
