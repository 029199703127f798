/*
 * Turns loose triangles into an indexed mesh and then into drawable geometry. Positions, texture
 * coordinates and normals each have a table with a ValueIndex over it, and triangles refer to
 * table entries by number. Optimize fills the tables from the raw triangles, ComputeVertexNormals
 * can then replace the normal indices, and produceGeometry expands everything again into one
 * vertex per corner. Indices are used unchecked, so a triangle must not refer to an entry its
 * table lacks.
 */
#include "Objects/Mesh/Build/RawMesh.h"

#include "Objects/Mesh/Geometry.h"

#include <algorithm>

namespace {

template <class T>
std::span<const float> floatsOf(const T& value) {
    return {&value.x, sizeof(T) / sizeof(float)};
}

// The key only narrows the search and == decides, so values whose bit patterns add up to the same
// key, such as (1, 2) and (2, 1), still get separate entries. Values pushed straight into a table
// by the AppendOpt methods have no index entry and are not found here.
template <class T>
int merged(std::vector<T>& table, ValueIndex& index, const T& value) {
    const std::uint32_t key = ValueIndex::keyOf(floatsOf(value));
    if (!table.empty()) {
        const int found = index.find(key, [&](std::uint32_t i) { return table[i] == value; });
        if (found >= 0)
            return found;
    }
    table.push_back(value);
    index.add(key, static_cast<int>(table.size() - 1));
    return static_cast<int>(table.size() - 1);
}

// A zero vector comes back unchanged, which avoids a division by zero for a triangle without area.
vector3 unit(const vector3& v) {
    const float length = v.length();
    return length > 0.0f ? v / length : v;
}

}  // namespace

int RawMesh::AppendVert(const vector3& position) {
    return merged(m_verts, m_vertHash, position);
}
int RawMesh::AppendUV(const vector2& uv) {
    return merged(m_uvs, m_uvHash, uv);
}
int RawMesh::AppendNorm(const vector3& normal) {
    return merged(m_norms, m_normHash, normal);
}

void RawMesh::Optimize() {
    m_optPolys.clear();
    m_optPolys.reserve(m_rawPolys.size());
    for (const RawPoly& raw : m_rawPolys) {
        OptPoly poly{.material = raw.material, .smoothing = raw.smoothing};
        for (std::size_t corner = 0; corner < 3; ++corner) {
            poly.positions[corner] = AppendVert(raw.positions[corner]);
            poly.normals[corner] = AppendNorm(raw.normals[corner]);
            poly.uvs[corner] = AppendUV(raw.uvs[corner]);
        }
        const auto& p = poly.positions;
        // Compares indices, so it catches corners that merged into one position; three distinct
        // corners on a line pass. What a dropped triangle added to the tables stays there.
        if (p[0] != p[1] && p[1] != p[2] && p[0] != p[2])
            m_optPolys.push_back(poly);
    }
    std::stable_sort(m_optPolys.begin(), m_optPolys.end(),
                     [](const OptPoly& a, const OptPoly& b) { return a.material > b.material; });
}

void RawMesh::ComputeFaceNormals() {
    m_faceNormals.resize(m_optPolys.size());
    for (std::size_t t = 0; t < m_optPolys.size(); ++t) {
        const auto& p = m_optPolys[t].positions;
        const vector3& p0 = m_verts[static_cast<std::size_t>(p[0])];
        // Unit length gives large and small triangles the same weight when ComputeVertexNormals
        // sums these.
        m_faceNormals[t] =
            unit((m_verts[static_cast<std::size_t>(p[1])] - p0).cross(m_verts[static_cast<std::size_t>(p[2])] - p0));
    }
}

void RawMesh::ComputeVertexNormals() {
    ComputeFaceNormals();
    if (m_optPolys.empty() || m_verts.empty())
        return;
    std::vector<std::vector<std::uint32_t>> users(m_verts.size());
    for (std::uint32_t t = 0; t < m_optPolys.size(); ++t) {
        for (const std::int32_t position : m_optPolys[t].positions)
            users[static_cast<std::size_t>(position)].push_back(t);
    }
    // One sum for each corner: flat triangles take their face normal, the others the face normals of every
    // triangle at that position that shares a smoothing group with them.
    std::vector<vector3> sums(m_optPolys.size() * 3);
    for (std::size_t t = 0; t < m_optPolys.size(); ++t) {
        const OptPoly& poly = m_optPolys[t];
        for (std::size_t corner = 0; corner < 3; ++corner) {
            vector3& sum = sums[t * 3 + corner];
            if (poly.smoothing == 0) {
                sum = m_faceNormals[t];
                continue;
            }
            // The triangle finds itself here too, so its own face normal is part of the sum.
            // Sharing is tested pair by pair: with smoothing 1, 3 and 2 at one position, the first
            // sums two normals, the second three and the third two.
            for (const std::uint32_t other : users[static_cast<std::size_t>(poly.positions[corner])]) {
                if (m_optPolys[other].smoothing & poly.smoothing)
                    sum += m_faceNormals[other];
            }
        }
    }
    for (std::size_t t = 0; t < m_optPolys.size(); ++t) {
        for (std::size_t corner = 0; corner < 3; ++corner)
            m_optPolys[t].normals[corner] = AppendNorm(unit(sums[t * 3 + corner]));
    }
}

// Tables and indexes have to be emptied together, or an index would hand out positions that its
// table no longer has.
void RawMesh::PurgeAll() {
    m_rawPolys = {};
    m_optPolys = {};
    m_vertHash.clear();
    m_uvHash.clear();
    m_normHash.clear();
    m_verts = {};
    m_uvs = {};
    m_faceNormals = {};
    m_norms = {};
}

CorePtr<Geometry> RawMesh::produceGeometry(std::span<const Material* const> materials, bool optimize) const {
    CorePtr<Geometry> geometry = Geometry::create();
    std::vector<FatVertex> vertices;
    vertices.reserve(m_optPolys.size() * 3);
    // Corners are written in triangle order without sharing, which puts triangle t at vertices 3t
    // to 3t + 2. The index lists below rely on this: triangle 2 contributes 6, 7 and 8.
    for (const OptPoly& poly : m_optPolys) {
        for (std::size_t corner = 0; corner < 3; ++corner) {
            FatVertex vertex{};
            vertex.position = {m_verts[static_cast<std::size_t>(poly.positions[corner])], 0.0f};
            vertex.normal = {m_norms[static_cast<std::size_t>(poly.normals[corner])], 0.0f};
            vertex.colour = {};
            vertex.uv[0] = m_uvs[static_cast<std::size_t>(poly.uvs[corner])];
            vertices.push_back(vertex);
        }
    }
    CorePtr<VertexArray> array = VertexArray::create();
    array->own(std::move(vertices), VertexComponent::Position | VertexComponent::Normal | VertexComponent::TexCoord0);
    if (optimize)
        array->optimize(false);
    geometry->setVertexArray(std::move(array));
    for (std::size_t m = 0; m < materials.size(); ++m) {
        std::vector<std::uint32_t> indices;
        for (std::uint32_t t = 0; t < m_optPolys.size(); ++t) {
            if (m_optPolys[t].material == static_cast<std::int32_t>(m))
                indices.insert(indices.end(), {3 * t, 3 * t + 1, 3 * t + 2});
        }
        geometry->addPrimSet(materials[m], PrimSet(PrimitiveType::Triangles, std::move(indices)));
    }
    return geometry;
}

CorePtr<RawMesh> Constructor::createRawMesh() {
    return create<RawMesh>();
}
