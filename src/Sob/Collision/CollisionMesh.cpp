#include "Sob/Collision/CollisionMesh.h"

#include "Math/Intersect.h"

#include <algorithm>
#include <utility>

namespace {

MeshHit describe(const SegmentHit& hit, const lineSegment& segment, const vector3& facing) {
    return {hit.point, facing.normalized(), distanceSq(hit.point, segment.start), hit.t};
}

}  // namespace

CollisionMesh::CollisionMesh(std::vector<vector3> vertices, std::vector<std::uint16_t> indices, const OBB& box)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices)), m_box(box) {
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        const std::uint16_t a = m_indices[i], b = m_indices[i + 1], c = m_indices[i + 2];
        if (std::max({a, b, c}) < m_vertices.size())
            m_triangles.push_back(triangle::fromCorners(m_vertices[a], m_vertices[b], m_vertices[c]));
    }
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
    for (const triangle& face : m_triangles) {
        const auto hit = segmentIntersectsTriangle(segment, face);
        if (!hit)
            continue;
        const vector3 facing = cross(face.edge1, face.edge2);
        if (hit->t < result.nearest.t) {
            result.nearest = describe(*hit, segment, facing);
            replaced = true;
        }
        if (hit->t > result.farthest.t) {
            result.farthest = describe(*hit, segment, -facing);
            replaced = true;
        }
    }
    return replaced;
}
