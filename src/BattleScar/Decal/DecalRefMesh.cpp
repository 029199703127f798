/*
 * Loads a reference mesh from an IFF form through chunk handlers, checks that its parts agree, and
 * finds the triangles that a sphere touches. load() enters the mesh in the registry only after
 * parsing and checking, because the key is made of names that the form supplies; the destructor
 * takes it out again. A query goes from coarse to fine: the bounding sphere, then the grid's cells
 * or, without a grid, all triangles, then an exact test of each.
 */
#include "BattleScar/Decal/DecalRefMesh.h"

#include "BattleScar/Decal/DecalRefMeshRegistry.h"
#include "Math/Intersect.h"
#include "Objects/Mesh/MeshData.h"
#include "Orvask/IFF.h"

#include <numeric>

namespace {

/// Scars name triangles in 16 bits.
constexpr std::size_t kMaxTriangles = 0x10000;
/// How far from everything a triangle without area counts as being.
constexpr float kDegenerateDistanceSq = 1.0e10f;

// Each array follows its own 32-bit length. The indices are checked against the vectors here,
// because getTriangle() and DecalObj::buildVertices() look corners up without a test of their own.
bool readIndexedVectors(IFFChunk& chunk, std::vector<vector3>& vectors, std::vector<std::uint16_t>& indices) {
    return chunk.readArray(vectors, chunk.get<std::uint32_t>()) &&
           chunk.readArray(indices, chunk.get<std::uint32_t>()) && allIndicesBelow(indices, vectors.size()) &&
           std::all_of(vectors.begin(), vectors.end(), [](const vector3& v) { return v.isFinite(); });
}

bool touches(const triangle& face, const vector3& centre, float radius) {
    const vector3 normal = cross(face.edge2, face.edge1);
    // The normal need not have unit length, since its squared length is divided out: with normal
    // (0, 0, 2) and a centre 3 above the plane, 6 * 6 / 4 = 9. A triangle without area would give
    // 0 / 0, so it takes the fixed distance.
    const float planeDistanceSq = normal.lengthSq() == 0.0f
                                      ? kDegenerateDistanceSq
                                      : square(dot(centre - face.corner, normal)) / normal.lengthSq();
    return square(radius) >= planeDistanceSq && sphereIntersectsTriangle({centre, radius}, face);
}

}  // namespace

DecalRefMesh::~DecalRefMesh() {
    if (DecalRefMeshRegistry* registry = DecalRefMeshRegistry::instance())
        registry->remove(*this);
}

bool DecalRefMesh::load(IFF& iff, std::string_view objectName) {
    m_objectName = objectName;
    addChunkHandlers(iff);
    if (!iff.parse())
        return false;
    if (!isConsistent())
        return iff.fail("a battle scar mesh is faulty");
    // While the registry is stopped the mesh still loads, but saved decals cannot find it by key.
    if (DecalRefMeshRegistry* registry = DecalRefMeshRegistry::instance())
        registry->add(*this);
    return true;
}

void DecalRefMesh::addChunkHandlers(IFF& iff) {
    const auto add = [&iff](ChunkID id, auto read) {
        iff.addHandler(id, ChunkKind::Normal, [read](IFF&, IFFChunk& chunk) { return read(chunk); });
    };
    add("DESC",
        [this](IFFChunk& chunk) { return chunk.readAll(m_meshName, m_jointName) && chunk.skip(sizeof(std::int32_t)); });
    add("BSPH", [this](IFFChunk& chunk) { return chunk.read(m_sphere); });
    add("BBOX", [this](IFFChunk& chunk) { return chunk.read(m_box.emplace()); });
    add("TRIS", [this](IFFChunk& chunk) { return readIndexedVectors(chunk, m_positions, m_positionIndices); });
    add("VNRM", [this](IFFChunk& chunk) { return readIndexedVectors(chunk, m_normals, m_normalIndices); });
    // The grid is laid over the box, so BBOX must come before SSUB in the form; otherwise this
    // handler fails.
    add("SSUB", [this](IFFChunk& chunk) { return m_box && m_grid.emplace().read(chunk, *m_box); });
}

bool DecalRefMesh::isConsistent() const {
    // Ids 0 to 65535 allow 65536 triangles. Normals are looked up by the same corner number as
    // positions, so there may be more of them but not fewer. The grid may not list an id past the
    // last triangle.
    return getNumTriangles() <= kMaxTriangles && m_normalIndices.size() >= m_positionIndices.size() &&
           (!m_grid || m_grid->countTrianglesNeeded() <= getNumTriangles());
}

std::string DecalRefMesh::getKey() const {
    return m_objectName + "_" + m_jointName + "_" + m_meshName + "_crc0";
}

triangle DecalRefMesh::getTriangle(std::size_t id) const {
    const auto corner = [&](std::size_t k) { return m_positions[m_positionIndices[3 * id + k]]; };
    return triangle::fromCorners(corner(0), corner(1), corner(2));
}

std::size_t DecalRefMesh::findTriangles(const vector3& centre, float radius, std::vector<std::uint16_t>& out) const {
    if (distanceSq(centre, m_sphere.xyz()) > square(m_sphere.w + radius))
        return 0;
    out.clear();
    if (m_grid) {
        m_grid->collect(centre, radius, out);
    } else {
        out.resize(getNumTriangles());
        std::iota(out.begin(), out.end(), std::uint16_t{0});
    }
    // The cells only narrow the choice: they also yield triangles that lie near the sphere without
    // touching it.
    std::erase_if(out, [&](std::uint16_t id) { return !touches(getTriangle(id), centre, radius); });
    return out.size();
}
