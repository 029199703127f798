// Turns a triangle mesh into triangle strips, which send about one vertex for each triangle instead of three.
#pragma once

#include "Lumenor/Vertex.h"
#include "Objects/Core/Constructor.h"
#include "Objects/Mesh/Build/ValueIndex.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class Geometry;
class Material;
class RawMesh;

struct StripPoly {
    std::array<std::int32_t, 3> vertices{};
    std::int32_t material = 0;
};

/// One chosen strip: its vertex indices in strip order, every three consecutive ones a triangle.
struct StripNode {
    std::int32_t m_score = 0;  ///< index count + 3: what candidates are ranked by
    std::int32_t m_material = 0;
    std::vector<std::int32_t> m_indices;

    std::int32_t numIndices() const { return static_cast<std::int32_t>(m_indices.size()); }
};

/// Merges the corners of a mesh into unique vertices, then greedily picks the longest strip it can find among the
/// triangles not yet covered, until every triangle is in one. A strip keeps to one material and crosses only edges
/// that two triangles share; triangles that join no other are kept as single triangles.
class Stripper {
public:
    static std::unique_ptr<Stripper> create() { return Constructor::createStripper(); }
    virtual ~Stripper() = default;

    /// The index of an equal vertex (byte for byte), storing the vertex when there is none.
    int AddVertex(const FatVertex& vertex);
    /// Reads the optimised triangles of a mesh; one builder serves one mesh.
    void BuildLists(const RawMesh& mesh);
    /// The first free triangle of `poly`'s material, other than it, that has the edge in either direction; -1 when
    /// there is none. `oppositeCorner` receives its corner off the edge.
    int FindAdjoiningPoly(int poly, int edgeStart, int edgeEnd, int* oppositeCorner) const;
    enum class Marks { Trial = 0, Final = 1 };
    void BuildStrip(StripNode& node, int startPoly, int startCorner, Marks marks);
    /// Trial: forgets the trial marks. Final: takes finally marked triangles out of the adjacency.
    void ClearMarks(Marks marks);
    /// Tries up to `maxStarts` start triangles (all when 0 or less) for each strip.
    void GenerateStrips(int maxStarts);
    /// Material numbers are positions in `materials`; the geometry borrows them.
    CorePtr<Geometry> produceGeometry(std::span<const Material* const> materials) const;

    std::span<const FatVertex> GetVertices() const { return m_vertices; }
    std::span<const StripPoly> GetPolys() const { return m_polys; }
    const std::vector<std::unique_ptr<StripNode>>& GetStripList() const { return m_strips; }
    std::span<const StripPoly> GetTriList() const { return m_triList; }
    int NumStrips() const { return static_cast<int>(m_strips.size()); }
    int NumTris() const { return static_cast<int>(m_triList.size()); }
    int GetNumStripVerts() const { return m_numStripVerts; }

private:
    void removeFromAdjacency(const StripNode& strip);
    std::vector<std::int32_t>& marksOf(Marks marks) { return marks == Marks::Trial ? m_trialMarks : m_finalMarks; }

    std::vector<FatVertex> m_vertices;
    std::vector<StripPoly> m_polys;
    std::vector<std::unique_ptr<StripNode>> m_strips;
    std::vector<StripPoly> m_triList;
    std::vector<std::vector<std::int32_t>> m_adjacency;  // the triangles at each vertex, in triangle order
    ValueIndex m_vertexHash;
    std::vector<std::int32_t> m_trialMarks;
    std::vector<std::int32_t> m_trialMarked;  // the triangles that carry a trial mark
    std::vector<std::int32_t> m_finalMarks;
    int m_numStripVerts = 0;
};
