#pragma once

#include "Math/Shapes.h"

#include <cstdint>
#include <vector>

/// Where a segment meets a hull, in model space. A query only takes hits that beat `t`.
struct MeshHit {
    vector3 point;
    vector3 normal;
    float distanceSq = 0.0f;  ///< From the segment's start.
    float t = kFloatMax;
};

/// Where a segment enters a hull and where it leaves.
struct MeshHitPair {
    MeshHit nearest;
    MeshHit farthest{.t = -kFloatMax};
};

/// The triangle hull of a ship type, for the exact place and facing of a hit.
class CollisionMesh {
public:
    /// Three indices to a triangle, anticlockwise from outside. Triangles that are incomplete or name a missing vertex
    /// are left out.
    CollisionMesh(std::vector<vector3> vertices, std::vector<std::uint16_t> indices, const OBB& box);

    // Both return whether they replaced anything. Of equal hits the earlier triangle's is kept.
    bool nearestHit(const lineSegment& segment, MeshHit& result) const;
    /// The normal of the farthest hit is reversed.
    bool nearestAndFarthestHit(const lineSegment& segment, MeshHitPair& result) const;

    const std::vector<vector3>& getVertices() const { return m_vertices; }
    const std::vector<std::uint16_t>& getIndices() const { return m_indices; }
    const std::vector<triangle>& getTriangles() const { return m_triangles; }
    const OBB& getBox() const { return m_box; }

private:
    /// Four triangles side by side, so that a segment is tested against four at once: each lane does the operations of
    /// segmentIntersectsTriangle() in its order, and so finds what it would. Lanes past the last triangle are empty.
    using Lanes = float __attribute__((ext_vector_type(4)));
    static constexpr std::size_t kLanes = 4;
    struct Block {
        Lanes corner[3];  // along x, y, z
        Lanes edge1[3];
        Lanes edge2[3];
    };
    /// Bit k for lane k: whether the segment meets that triangle, with where along it in `t`.
    static unsigned hitLanes(const Block& block, const lineSegment& segment, Lanes& t);

    std::vector<vector3> m_vertices;
    std::vector<std::uint16_t> m_indices;
    std::vector<triangle> m_triangles;
    std::vector<Block> m_blocks;  // m_triangles[i] in lane i % kLanes of block i / kLanes
    OBB m_box;
};
