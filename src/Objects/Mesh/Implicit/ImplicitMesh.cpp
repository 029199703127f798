/*
 * Collects vertices and triangle indices, then turns them into a drawable vertex array. A build
 * clears the lists, adds vertices and the triangles that index them, and ends with endCreate,
 * which has to compute the normals before it fills the array. Drawing takes the vertices from the
 * array but the indices from this object, so the two must come from the same build.
 */
#include "Objects/Mesh/Implicit/ImplicitMesh.h"

#include "Lumenor/rndTable.h"
#include "Objects/Mesh/VertexArray.h"

// Each added vertex is a copy of the scratch vertex, so these values give them all w = 1 and
// white.
ImplicitMesh::ImplicitMesh() : m_vertexArray(VertexArray::create()) {
    m_scratch.position.w = 1.0f;
    m_scratch.colour = {1.0f, 1.0f, 1.0f, 1.0f};
}

ImplicitMesh::~ImplicitMesh() = default;

std::uint32_t ImplicitMesh::addVertex(const vector3& position) {
    m_scratch.position.x = position.x;
    m_scratch.position.y = position.y;
    m_scratch.position.z = position.z;
    m_vertices.push_back(m_scratch);
    return static_cast<std::uint32_t>(m_vertices.size() - 1);
}

// No list of normals is kept, so the result is always 0 and not an index.
int ImplicitMesh::addNormal(const vector3& normal) {
    m_scratch.normal = {normal.x, normal.y, normal.z, 0.0f};
    return 0;
}

void ImplicitMesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m_indices.insert(m_indices.end(), {a, b, c});
}

void ImplicitMesh::reserve(int count) {
    if (count <= 0)
        return;
    m_vertices.reserve(static_cast<std::size_t>(count));
    m_indices.reserve(static_cast<std::size_t>(count) * 3);
}

void ImplicitMesh::clear() {
    m_vertices.clear();
    m_indices.clear();
}

void ImplicitMesh::beginCreate() {
    m_vertexArray->clear();
}

void ImplicitMesh::endCreate() {
    generateNormals();
    m_vertexArray->set(m_vertices, VertexComponent::Position | VertexComponent::Normal | VertexComponent::Colour);
    m_vertexArray->optimize(false);  // moves the vertices to the renderer, when there is one
}

void ImplicitMesh::generateNormals() {
    std::vector<vector3> sums(m_vertices.size());
    const auto positionOf = [&](std::uint32_t index) {
        const vector4& p = m_vertices[index].position;
        return vector3{p.x, p.y, p.z};
    };
    for (std::size_t t = 0; t + 2 < m_indices.size(); t += 3) {
        const vector3 p0 = positionOf(m_indices[t]);
        vector3 normal = (positionOf(m_indices[t + 1]) - p0).cross(positionOf(m_indices[t + 2]) - p0);
        const float length = normal.length();
        // Written with a negation so that a NaN length is skipped as well.
        if (!(length > 0.0f))
            continue;  // a corner that lies exactly on the surface makes triangles with no area and no direction
        // At unit length each triangle weighs the same in a vertex's sum, whatever its area.
        normal /= length;
        for (std::size_t corner = 0; corner < 3; ++corner)
            sums[m_indices[t + corner]] += normal;
    }
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const float length = sums[i].length();
        // A sum of zero, from a vertex without a usable triangle or with opposed ones that cancel,
        // must not be divided by.
        m_vertices[i].normal = length > 0.0f ? vector4{sums[i].x / length, sums[i].y / length, sums[i].z / length, 0.0f}
                                             : vector4{0.0f, 0.0f, 0.0f, 1.0f};
    }
}

void ImplicitMesh::render(rndTable* table) const {
    if (!table || m_indices.empty())
        return;
    const ScopedVertexArray applied(m_vertexArray.get(), VertexArray::kOwnMask);
    if (!applied)
        return;
    table->drawIndexed(PrimitiveType::Triangles, static_cast<int>(m_indices.size()), m_indices.data());
}
