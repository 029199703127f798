/*
 * Loads a small mesh from a file and draws it without a shader. import() reads into locals and
 * replaces the members only when the whole chunk is sound, so a failed read leaves the old mesh.
 * render() uses the vertex array once optimize() has made one, and the client vertices before
 * that.
 */
#include "Objects/Mesh/SimpleMesh.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Objects/Mesh/MeshData.h"
#include "Orvask/FilePath.h"
#include "Orvask/IFF.h"

bool SimpleMesh::import(IFFChunk& chunk) {
    // Two vectors of 16 bytes and one of 8 make 40 bytes for each vertex in the file.
    constexpr std::size_t kStoredVertexSize = 2 * sizeof(vector4) + sizeof(vector2);
    std::string name;
    std::uint32_t count = 0;
    if (!chunk.read(name) || !chunk.readCount(count, kStoredVertexSize))
        return false;
    std::vector<FatVertex> vertices(count);
    for (FatVertex& vertex : vertices)
        chunk.readAll(vertex.position, vertex.normal, vertex.uv[0]);
    std::vector<std::uint32_t> indices;
    // The vertex reads above are not checked one by one; ok() answers for them here. The indices
    // must lie below the vertex count because drawing uses them unchecked.
    if (!chunk.readArray(indices, chunk.get<std::uint32_t>()) || !chunk.ok() || !allIndicesBelow(indices, count))
        return false;

    m_name = std::move(name);
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    // render() prefers the vertex array, so one left from an earlier import would hide the new
    // vertices.
    m_vertexArray.reset();
    return true;
}

Texture* SimpleMesh::getTexture(float time) {
    m_texture.SetTime(time);
    return m_texture.GetTexture();
}

VertexMask SimpleMesh::getMask() const {
    using namespace VertexComponent;
    return m_indices.empty() ? Position : Position | Normal | TexCoord0;
}

void SimpleMesh::optimize() {
    // A second call ends here, since the first moved the vertices out, and the existing array
    // stays.
    if (m_vertices.empty())
        return;
    m_vertexArray = VertexArray::create();
    // getMask() looks only at the indices, so it does not matter whether the vertices are moved
    // out before or after it runs.
    m_vertexArray->own(std::exchange(m_vertices, {}), getMask());
    m_vertexArray->optimize(true);
}

void SimpleMesh::render() const {
    const int indexCount = static_cast<int>(m_indices.size());
    if (const ScopedVertexArray applied{m_vertexArray.get()}) {
        if (m_indices.empty())
            m_gl->drawArrays(PrimitiveType::Lines, static_cast<int>(m_vertexArray->getNumVertices()));
        else
            m_gl->drawIndexed(PrimitiveType::Triangles, indexCount, m_indices.data());
    } else if (!m_vertices.empty()) {
        if (m_indices.empty())
            m_gl->drawImmediate(PrimitiveType::Lines, static_cast<int>(m_vertices.size()), m_vertices.data(),
                                getMask());
        else
            m_gl->drawImmediateIndexed(PrimitiveType::Triangles, indexCount, m_vertices.data(), m_indices.data(),
                                       getMask());
    }
}

CorePtr<SimpleMesh> loadSimpleMesh(std::string_view path) {
    if (!FilePath::FileExists(path))
        return nullptr;
    CorePtr<SimpleMesh> mesh = SimpleMesh::create();
    IFF iff;
    iff.addHandler("VKMD", ChunkKind::Form, [&mesh](IFF& parser, IFFChunk&) {
        parser.addHandler("SIMP", [&mesh](IFF&, IFFChunk& chunk) { return mesh->import(chunk); });
        return parser.parse();
    });
    if (iff.open(path) && iff.parse())
        return mesh;
    dbWarningf("Unable to load the mesh %s: %s", std::string(path).c_str(), iff.getError().c_str());
    return nullptr;
}
