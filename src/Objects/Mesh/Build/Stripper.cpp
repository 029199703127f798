/*
 * Covers a mesh with triangle strips by greedy search. BuildLists turns the corners into shared
 * vertices and records which triangles touch each vertex, so it has to run before GenerateStrips.
 * GenerateStrips tries strips from free triangles under trial marks, rebuilds the best one under
 * final marks and takes its triangles out of the adjacency, until none is left to cover.
 * produceGeometry hands over one set for each strip and one triangle list per material for the
 * singles.
 */
#include "Objects/Mesh/Build/Stripper.h"

#include "Objects/Mesh/Build/RawMesh.h"
#include "Objects/Mesh/Geometry.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr std::array<int, 3> kNextCorner{1, 2, 0};
constexpr std::int32_t kMarked = 1;

int next(int corner) {
    return kNextCorner[static_cast<std::size_t>(corner)];
}

}  // namespace

// The hash covers eight floats, but equality compares every byte, so two vertices that differ only
// in colour share a hash and are still stored apart.
int Stripper::AddVertex(const FatVertex& vertex) {
    const float key[]{vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x,
                      vertex.normal.y,   vertex.normal.z,   vertex.uv[0].x,    vertex.uv[0].y};
    const std::uint32_t hash = ValueIndex::keyOf(key);
    if (!m_vertices.empty()) {
        const int found = m_vertexHash.find(
            hash, [&](std::uint32_t i) { return std::memcmp(&m_vertices[i], &vertex, sizeof(FatVertex)) == 0; });
        if (found >= 0)
            return found;
    }
    m_vertices.push_back(vertex);
    m_vertexHash.add(hash, static_cast<int>(m_vertices.size() - 1));
    return static_cast<int>(m_vertices.size() - 1);
}

void Stripper::BuildLists(const RawMesh& mesh) {
    const auto polys = mesh.getOptPolys();
    m_polys.reserve(polys.size());
    m_vertices.reserve(polys.size() * 3);
    for (const OptPoly& poly : polys) {
        StripPoly strip{.material = poly.material};
        for (std::size_t corner = 0; corner < 3; ++corner) {
            FatVertex vertex;
            // The byte comparison in AddVertex also sees fields not set here and any padding, so
            // all of it must be zeroed for equal corners to merge.
            std::memset(&vertex, 0, sizeof vertex);
            vertex.position = {mesh.getVerts()[static_cast<std::size_t>(poly.positions[corner])], 0.0f};
            vertex.normal = {mesh.getNorms()[static_cast<std::size_t>(poly.normals[corner])], 0.0f};
            vertex.uv[0] = mesh.getUVs()[static_cast<std::size_t>(poly.uvs[corner])];
            strip.vertices[corner] = AddVertex(vertex);
        }
        m_polys.push_back(strip);
    }
    m_adjacency.assign(m_vertices.size(), {});
    for (std::size_t t = 0; t < m_polys.size(); ++t) {
        for (const std::int32_t vertex : m_polys[t].vertices)
            m_adjacency[static_cast<std::size_t>(vertex)].push_back(static_cast<std::int32_t>(t));
    }
    m_trialMarks.assign(m_polys.size(), 0);
    m_finalMarks.assign(m_polys.size(), 0);
}

int Stripper::FindAdjoiningPoly(int poly, int edgeStart, int edgeEnd, int* oppositeCorner) const {
    const std::int32_t material = m_polys[static_cast<std::size_t>(poly)].material;
    for (const std::int32_t other : m_adjacency[static_cast<std::size_t>(edgeStart)]) {
        const auto o = static_cast<std::size_t>(other);
        // BuildStrip calls this before it marks its start triangle, so the marks alone would not
        // keep a triangle from being its own neighbour.
        if (m_trialMarks[o] || m_finalMarks[o] || m_polys[o].material != material || other == poly)
            continue;
        const auto& v = m_polys[o].vertices;
        for (int c = 0; c < 3; ++c) {
            const int a = v[static_cast<std::size_t>(c)], b = v[static_cast<std::size_t>(next(c))];
            if ((a == edgeStart && b == edgeEnd) || (a == edgeEnd && b == edgeStart)) {
                // The edge runs from corner c to the next one, so the corner two steps on is off
                // it: for c = 1 the edge is corners 1 and 2, and the result is 0.
                if (oppositeCorner)
                    *oppositeCorner = next(next(c));
                return other;
            }
        }
    }
    return -1;
}

// Takes the three corners from startCorner on, then extends over the edge of the last two indices,
// adding one index per triangle. Strip 5, 6, 7 leaves over edge 6-7; a neighbour whose third
// vertex is 9 makes it 5, 6, 7, 9, and the next edge is 7-9. The strip grows only at this end, so
// the start corner decides which way it leaves the first triangle.
void Stripper::BuildStrip(StripNode& node, int startPoly, int startCorner, Marks marks) {
    std::vector<std::int32_t>& marked = marksOf(marks);
    auto& indices = node.m_indices;
    indices.clear();
    const auto& start = m_polys[static_cast<std::size_t>(startPoly)].vertices;
    const int c0 = startCorner, c1 = next(c0), c2 = next(c1);
    int opposite = 0;
    int neighbour = FindAdjoiningPoly(startPoly, start[static_cast<std::size_t>(c1)],
                                      start[static_cast<std::size_t>(c2)], &opposite);
    indices.insert(indices.end(), {start[static_cast<std::size_t>(c0)], start[static_cast<std::size_t>(c1)],
                                   start[static_cast<std::size_t>(c2)]});
    const auto mark = [&](int poly) {
        marked[static_cast<std::size_t>(poly)] = kMarked;
        if (marks == Marks::Trial)
            m_trialMarked.push_back(poly);
    };
    mark(startPoly);
    while (neighbour >= 0 && neighbour != startPoly) {
        indices.push_back(m_polys[static_cast<std::size_t>(neighbour)].vertices[static_cast<std::size_t>(opposite)]);
        // Marking before the next search keeps the strip from turning back into a triangle it
        // already holds.
        mark(neighbour);
        neighbour = FindAdjoiningPoly(neighbour, indices[indices.size() - 2], indices.back(), &opposite);
    }
    node.m_score = node.numIndices() + 3;
}

void Stripper::ClearMarks(Marks marks) {
    if (marks == Marks::Trial) {
        // Only the triangles of the last trial carry a mark.
        for (const std::int32_t poly : m_trialMarked)
            m_trialMarks[static_cast<std::size_t>(poly)] = 0;
        m_trialMarked.clear();
        return;
    }
    for (auto& users : m_adjacency)
        std::erase_if(users, [&](std::int32_t poly) { return m_finalMarks[static_cast<std::size_t>(poly)] != 0; });
}

void Stripper::removeFromAdjacency(const StripNode& strip) {
    for (const std::int32_t vertex : strip.m_indices) {
        std::erase_if(m_adjacency[static_cast<std::size_t>(vertex)],
                      [&](std::int32_t poly) { return m_finalMarks[static_cast<std::size_t>(poly)] != 0; });
    }
}

void Stripper::GenerateStrips(int maxStarts) {
    m_strips.clear();
    m_triList.clear();
    m_numStripVerts = 0;
    std::fill(m_trialMarks.begin(), m_trialMarks.end(), 0);
    m_trialMarked.clear();
    std::fill(m_finalMarks.begin(), m_finalMarks.end(), 0);
    int toCover = static_cast<int>(m_polys.size());
    // A trial as long as the previous strip ends the search for the current one. Before the first
    // strip, that takes a trial with as many indices as there are vertices.
    int target = static_cast<int>(m_vertices.size());
    StripNode trial;
    std::size_t firstFree = 0;
    while (toCover > 0) {
        auto best = std::make_unique<StripNode>();
        int bestPoly = -1, bestCorner = 0, tried = 0;
        bool done = false;
        while (firstFree < m_polys.size() && m_finalMarks[firstFree])
            ++firstFree;  // the triangles before it are all covered
        for (int poly = static_cast<int>(firstFree); poly < static_cast<int>(m_polys.size()) && !done; ++poly) {
            if (m_finalMarks[static_cast<std::size_t>(poly)])
                continue;
            for (int corner = 0; corner < 3 && !done; ++corner) {
                BuildStrip(trial, poly, corner, Marks::Trial);
                // A trial scores at least 6 against the initial 0, so the first one always sets
                // bestPoly; on a tie the earlier start stays.
                if (trial.m_score > best->m_score) {
                    best->m_score = trial.m_score;
                    bestPoly = poly;
                    bestCorner = corner;
                    done = trial.numIndices() == target;
                }
                // Marks left from this trial would block triangles for the next one and for the
                // final build, which has to find the same strip again.
                ClearMarks(Marks::Trial);
            }
            // Counts start triangles, not corners. The count is already 1 at the first comparison,
            // so a maxStarts of 0 or less never matches and sets no limit.
            done = done || ++tried == maxStarts;
        }
        BuildStrip(*best, bestPoly, bestCorner, Marks::Final);
        // Single triangles are counted here too, with three indices each.
        m_numStripVerts += best->numIndices();
        best->m_material = m_polys[static_cast<std::size_t>(bestPoly)].material;
        // Two indices open a strip and each further one completes a triangle: 6 indices cover 4.
        toCover -= best->numIndices() - 2;
        target = best->numIndices();
        // Only the triangles just chosen can still be in the tables: the same as ClearMarks(Marks::Final), but
        // without walking every vertex for every strip.
        removeFromAdjacency(*best);
        if (best->numIndices() == 3)
            m_triList.push_back({{best->m_indices[0], best->m_indices[1], best->m_indices[2]}, best->m_material});
        else
            m_strips.push_back(std::move(best));
    }
}

CorePtr<Geometry> Stripper::produceGeometry(std::span<const Material* const> materials) const {
    CorePtr<Geometry> geometry = Geometry::create();
    CorePtr<VertexArray> array = VertexArray::create();
    array->set(m_vertices, VertexComponent::Position | VertexComponent::Normal | VertexComponent::TexCoord0);
    // Taken before the move, since array no longer holds the vertices afterwards; the geometry
    // then keeps them alive.
    VertexArray& vertices = *array;
    geometry->setVertexArray(std::move(array));
    vertices.optimize(true);
    const auto materialOf = [&](std::int32_t number) {
        return number >= 0 && static_cast<std::size_t>(number) < materials.size()
                   ? materials[static_cast<std::size_t>(number)]
                   : nullptr;
    };
    // A material number with no material is not drawn.
    for (const auto& strip : m_strips) {
        if (const Material* material = materialOf(strip->m_material))
            geometry->addPrimSet(
                material, PrimSet(PrimitiveType::TriangleStrip, {strip->m_indices.begin(), strip->m_indices.end()}));
    }
    std::map<std::int32_t, std::vector<std::uint32_t>> singles;
    for (const StripPoly& poly : m_triList)
        singles[poly.material].insert(singles[poly.material].end(), poly.vertices.begin(), poly.vertices.end());
    for (auto& [number, indices] : singles) {
        if (const Material* material = materialOf(number))
            geometry->addPrimSet(material, PrimSet(PrimitiveType::Triangles, std::move(indices)));
    }
    return geometry;
}

std::unique_ptr<Stripper> Constructor::createStripper() {
    return std::make_unique<Stripper>();
}
