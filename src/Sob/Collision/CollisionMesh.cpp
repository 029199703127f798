#include "Sob/Collision/CollisionMesh.h"

#include "Math/Intersect.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

MeshHit describe(const SegmentHit& hit, const lineSegment& segment, const vector3& facing) {
    return {hit.point, facing.normalized(), distanceSq(hit.point, segment.start), hit.t};
}

using Mask = std::int32_t __attribute__((ext_vector_type(4)));

/// Bit k for lane k.
unsigned bitsOf(Mask mask) {
#if defined(__SSE__)
    using Signs = float __attribute__((ext_vector_type(4)));
    return static_cast<unsigned>(__builtin_ia32_movmskps(__builtin_bit_cast(Signs, mask)));
#else
    return static_cast<unsigned>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
}

}  // namespace

CollisionMesh::CollisionMesh(std::vector<vector3> vertices, std::vector<std::uint16_t> indices, const OBB& box)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices)), m_box(box) {
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        const std::uint16_t a = m_indices[i], b = m_indices[i + 1], c = m_indices[i + 2];
        if (std::max({a, b, c}) < m_vertices.size())
            m_triangles.push_back(triangle::fromCorners(m_vertices[a], m_vertices[b], m_vertices[c]));
    }
    m_blocks.resize((m_triangles.size() + kLanes - 1) / kLanes, Block{});
    for (std::size_t i = 0; i < m_triangles.size(); ++i) {
        Block& block = m_blocks[i / kLanes];
        const std::size_t lane = i % kLanes;
        const triangle& face = m_triangles[i];
        for (int axis = 0; axis < 3; ++axis) {
            block.corner[axis][lane] = face.corner[axis];
            block.edge1[axis][lane] = face.edge1[axis];
            block.edge2[axis][lane] = face.edge2[axis];
        }
    }
}

// segmentIntersectsTriangle() with four lanes: what it works out before it gives up is the same in every lane, and a
// lane hits only where each of its tests would have let it through. An empty lane's determinant is nothing, or not a
// number, and neither hits. Most blocks of a large hull lie off the segment's line, where every lane fails at u
// already: v and t are then left unworked, as they could only fail the lanes further.
unsigned CollisionMesh::hitLanes(const Block& block, const lineSegment& segment, Lanes& t) {
    const vector3& d = segment.delta;
    const Lanes* const e1 = block.edge1;
    const Lanes* const e2 = block.edge2;
    // p = cross(delta, edge2), determinant = dot(edge1, p)
    const Lanes px = d.y * e2[2] - d.z * e2[1];
    const Lanes py = d.z * e2[0] - d.x * e2[2];
    const Lanes pz = d.x * e2[1] - d.y * e2[0];
    const Lanes determinant = e1[0] * px + e1[1] * py + e1[2] * pz;
    // |determinant| < kParallelToTriangle, as negation is exact and a value that is not a number fails both
    const Mask parallel = (determinant > -kParallelToTriangle) & (determinant < kParallelToTriangle);
    // offset = start - corner, u = dot(offset, p) / determinant
    const Lanes ox = segment.start.x - block.corner[0];
    const Lanes oy = segment.start.y - block.corner[1];
    const Lanes oz = segment.start.z - block.corner[2];
    const Lanes u = (ox * px + oy * py + oz * pz) / determinant;
    const Mask failsAtU = parallel | (u < 0.0f) | (u > 1.0f);
    if (bitsOf(~failsAtU) == 0)
        return 0;
    // q = cross(offset, edge1), v = dot(delta, q) / determinant, t = dot(edge2, q) / determinant
    const Lanes qx = oy * e1[2] - oz * e1[1];
    const Lanes qy = oz * e1[0] - ox * e1[2];
    const Lanes qz = ox * e1[1] - oy * e1[0];
    const Lanes v = (d.x * qx + d.y * qy + d.z * qz) / determinant;
    t = (e2[0] * qx + e2[1] * qy + e2[2] * qz) / determinant;
    const Mask hit = ~failsAtU & ~((v < 0.0f) | (u + v > 1.0f)) & (t >= 0.0f) & (t <= 1.0f);
    return bitsOf(hit);
}

bool CollisionMesh::nearestHit(const lineSegment& segment, MeshHit& result) const {
    MeshHitPair hits{result, {.t = kFloatMax}};
    const bool replaced = nearestAndFarthestHit(segment, hits);
    result = hits.nearest;
    return replaced;
}

bool CollisionMesh::nearestAndFarthestHit(const lineSegment& asked, MeshHitPair& result) const {
    const lineSegment segment = asked;  // held apart from the result, which the loop writes
    bool replaced = false;
    for (std::size_t first = 0; first < m_triangles.size(); first += kLanes) {
        Lanes along;
        for (unsigned lanes = hitLanes(m_blocks[first / kLanes], segment, along); lanes != 0; lanes &= lanes - 1) {
            const auto lane = static_cast<unsigned>(std::countr_zero(lanes));
            const triangle& face = m_triangles[first + lane];
            const SegmentHit hit{along[lane], segment.pointAt(along[lane])};
            const vector3 facing = cross(face.edge1, face.edge2);
            if (hit.t < result.nearest.t) {
                result.nearest = describe(hit, segment, facing);
                replaced = true;
            }
            if (hit.t > result.farthest.t) {
                result.farthest = describe(hit, segment, -facing);
                replaced = true;
            }
        }
    }
    return replaced;
}
