/*
 * Keeps one patch of scar triangles as blocks in the shared vertex pool, together with the mesh
 * triangle ids and texture coordinates from which those blocks can be rebuilt. A piece takes
 * blocks in build() alone and gives them back before a rebuild, on load and on destruction, so the
 * pool must outlive it. A saved piece comes back in two steps: load() restores ids and coordinates
 * but no blocks, then relink() finds the mesh by its key, checks the ids and calls build() with
 * vertices from buildVertices(). Between the two steps render() draws nothing.
 */
#include "BattleScar/Decal/DecalObj.h"

#include "BattleScar/Decal/DecalRefMesh.h"
#include "BattleScar/Decal/DecalRefMeshRegistry.h"
#include "BattleScar/Decal/VertexPool.h"
#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"
#include "Sim/Save/SaveGameData.h"

#include <algorithm>

namespace {

constexpr std::string_view kSaveTag = "decalObj";
constexpr std::int32_t kSaveVersion = 1000;
static_assert(sizeof(DecalTexCoords) == 4 * sizeof(float), "saved as four floats");

constexpr std::size_t kCorners = VertexPool::kVerticesPerBlock;
// One id and three corners of four floats: with four-byte floats, 2 + 3 * 16 = 50 bytes.
constexpr std::size_t kSavedBytesPerTriangle = sizeof(std::uint16_t) + kCorners * sizeof(DecalTexCoords);

}  // namespace

DecalObj::~DecalObj() {
    releaseBlocks();
}

DecalObj& DecalObj::operator=(const DecalObj& other) {
    if (&other == this)
        return *this;
    std::vector<FatVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::uint16_t> ids;
    // The vertices are worked out again from the other's mesh, ids and texture coordinates, so its
    // pool blocks need not be read.
    other.rebuildVertices(vertices, indices, ids);
    if (other.m_refMesh)
        build(*other.m_refMesh, vertices, ids);
    m_textureIndex = other.m_textureIndex;
    m_pool = other.m_pool;
    return *this;
}

void DecalObj::releaseBlocks() {
    // The first index of each three is also the block's name, so stepping by three frees each
    // block once: indices 6, 7, 8 give back block 6.
    for (std::size_t k = 0; k < m_vertexIndices.size(); k += kCorners)
        m_pool->freeBlock(static_cast<std::int32_t>(m_vertexIndices[k]));
    m_vertexIndices.clear();
}

bool DecalObj::build(const DecalRefMesh& mesh, std::span<const FatVertex> vertices,
                     std::span<const std::uint16_t> triangleIds) {
    // Kept as a pointer, and save() asks it for its key, so the mesh must live as long as the
    // piece refers to it.
    m_refMesh = &mesh;
    releaseBlocks();
    m_texCoords.clear();
    m_texCoords.reserve(vertices.size());
    m_vertexIndices.reserve(vertices.size());
    // The shorter list decides: 5 ids with 12 vertices make min(5, 12 / 3) = 4 triangles.
    const std::size_t triangles = std::min(triangleIds.size(), vertices.size() / kCorners);
    for (std::size_t i = 0; i < triangles; ++i) {
        const std::int32_t block = m_pool->allocBlock();
        if (block == VertexPool::kNoBlock)
            return false;
        const std::span<const FatVertex> corners = vertices.subspan(kCorners * i, kCorners);
        m_pool->writeBlock(block, corners);
        for (std::size_t c = 0; c < kCorners; ++c) {
            m_texCoords.push_back({corners[c].uv[0], corners[c].uv[1]});
            m_vertexIndices.push_back(static_cast<std::uint32_t>(block) + static_cast<std::uint32_t>(c));
        }
    }
    m_triangleIds.assign(triangleIds.begin(), triangleIds.begin() + static_cast<std::ptrdiff_t>(triangles));
    return true;
}

void DecalObj::buildVertices(const DecalRefMesh& mesh, std::span<const std::uint16_t> triangleIds,
                             std::span<const DecalTexCoords> texCoords, std::vector<FatVertex>& outVertices,
                             std::vector<std::uint16_t>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    outVertices.reserve(kCorners * triangleIds.size());
    outIndices.reserve(kCorners * triangleIds.size());
    const auto& positions = mesh.getPositions();
    const auto& normals = mesh.getNormals();
    const auto& positionIndices = mesh.getPositionIndices();
    const auto& normalIndices = mesh.getNormalIndices();
    std::size_t record = 0;
    for (const std::uint16_t id : triangleIds) {
        for (std::size_t c = 0; c < kCorners; ++c) {
            // Corner 2 of triangle 5 is entry 3 * 5 + 2 = 17 of both index lists. The id is not
            // checked here, so it must be below the mesh's triangle count; relink() sees to that
            // for loaded pieces.
            const std::size_t k = kCorners * id + c;
            FatVertex vertex;
            vertex.position = vector4::fromVector3(positions[positionIndices[k]], 1.0f);
            vertex.normal = vector4::fromVector3(normals[normalIndices[k]], 1.0f);
            // Coordinates follow the order of triangleIds and not that of the mesh, hence the
            // separate counter. A list that is too short is allowed, and the corners past its end
            // take nothing from it.
            if (record < texCoords.size()) {
                vertex.uv[0] = texCoords[record].picture;
                vertex.uv[1] = texCoords[record].mask;
            }
            ++record;
            outVertices.push_back(vertex);
            outIndices.push_back(static_cast<std::uint16_t>(outIndices.size()));
        }
    }
}

void DecalObj::rebuildVertices(std::vector<FatVertex>& outVertices, std::vector<std::uint16_t>& outIndices,
                               std::vector<std::uint16_t>& outTriangleIds) const {
    if (m_refMesh) {
        buildVertices(*m_refMesh, m_triangleIds, m_texCoords, outVertices, outIndices);
    } else {
        outVertices.clear();
        outIndices.clear();
    }
    outTriangleIds = m_triangleIds;
}

void DecalObj::render() const {
    if (!m_vertexIndices.empty())
        Core::getTable()->drawIndexed(PrimitiveType::Triangles, static_cast<int>(m_vertexIndices.size()),
                                      m_vertexIndices.data());
}

void DecalObj::save(SaveGameData& data) const {
    SaveStream& stream = data.stream();
    stream.writeTag(kSaveTag);
    stream.writeInt(kSaveVersion);
    // A piece that was loaded but not relinked has no mesh pointer, so it writes the key it was
    // loaded with.
    stream.writeCString(m_refMesh ? m_refMesh->getKey() : m_refMeshKey);
    stream.writeInt(m_textureIndex);
    stream.writeCount(m_triangleIds.size());
    std::vector<DecalTexCoords> texCoords = m_texCoords;
    // load() works out the number of coordinates from the number of ids, so exactly three per id
    // must be written. After a relink() in which the pool ran out at 4 of 10 triangles, 12 are
    // held and the list is filled up to 30.
    texCoords.resize(kCorners * m_triangleIds.size());
    stream.writeBytes(m_triangleIds.data(), m_triangleIds.size() * sizeof(std::uint16_t));
    stream.writeBytes(texCoords.data(), texCoords.size() * sizeof(DecalTexCoords));
}

void DecalObj::load(SaveGameData& data) {
    // The reads below must keep the order in which save() writes.
    data.checkField(data.seekTag(kSaveTag));
    SaveStream& stream = data.stream();
    stream.readInt();  // the version: there has only been one
    releaseBlocks();
    m_refMesh = nullptr;
    m_refMeshKey = stream.readString();
    m_textureIndex = stream.readInt();
    const std::size_t count = stream.readCount(kSavedBytesPerTriangle);
    m_triangleIds.resize(count);
    m_texCoords.resize(kCorners * count);
    stream.readBytes(m_triangleIds.data(), count * sizeof(std::uint16_t));
    stream.readBytes(m_texCoords.data(), m_texCoords.size() * sizeof(DecalTexCoords));
}

bool DecalObj::relink() {
    const DecalRefMeshRegistry* registry = DecalRefMeshRegistry::instance();
    const DecalRefMesh* mesh = registry ? registry->find(m_refMeshKey) : nullptr;
    if (!mesh)
        return false;
    const std::size_t triangles = mesh->getNumTriangles();
    // buildVertices() uses the ids unchecked, so a mesh of 40 triangles is refused when an id is
    // 40 or more. Both tests come before the first change, so that a refused piece keeps its key
    // and can be tried again.
    if (std::ranges::any_of(m_triangleIds, [&](std::uint16_t id) { return id >= triangles; }))
        return false;
    m_refMeshKey.clear();
    std::vector<FatVertex> vertices;
    std::vector<std::uint16_t> indices;
    buildVertices(*mesh, m_triangleIds, m_texCoords, vertices, indices);
    // build() assigns the ids to m_triangleIds, and a vector must not be assigned from a range of
    // its own elements, so it gets a copy.
    const std::vector<std::uint16_t> ids = m_triangleIds;
    build(*mesh, vertices, ids);  // a pool that runs out leaves the piece short, which is only a look
    return true;
}
