#include "Sob/PathFinding/PathFinderObstacle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBoxGrowth = 1.2f;

// The sides come before the top and the bottom, so that of equal detours a level one wins.
constexpr int kFaceCount = 6;
constexpr int kFaceAxis[kFaceCount] = {0, 0, 2, 2, 1, 1};

constexpr float signOf(int face) {
    return face % 2 == 0 ? 1.0f : -1.0f;
}

constexpr vector3 normalOf(int face) {
    vector3 normal;
    normal[kFaceAxis[face]] = signOf(face);
    return normal;
}

/// The distance from a point to the line through `onEdge` along the unit vector `along`.
float distanceToEdge(const vector3& point, const vector3& onEdge, const vector3& along) {
    const vector3 offset = onEdge - point;
    return (offset - along * dot(offset, along)).length();
}

/// Away from the edge between two faces.
vector3 offEdge(int face, int otherFace, float margin) {
    return (normalOf(face) + normalOf(otherFace)).withLength(margin);
}

}  // namespace

PathFinderObstacleOBB::PathFinderObstacleOBB(const OBB& box, const vector3& agentHalfSize, const vector3& sweep,
                                             float margin)
    : m_box{box.centre + sweep * 0.5f, box.axes, {}} {
    for (int k = 0; k < 3; ++k) {
        const vector3 axis = box.axes.column(k);
        m_box.halfExtents[k] = kBoxGrowth * box.halfExtents[k] + dot(agentHalfSize.abs(), axis.abs()) + margin +
                               0.5f * std::abs(dot(axis, sweep));
    }
    updateReach();
}

// The exact tests below work in the box's frame; a point they call inside can lie beyond the box's corners only by
// rounding, which the slack covers many times over. So a test that this box rules out answers as the exact one would.
void PathFinderObstacleOBB::updateReach() {
    constexpr float kSlackShare = 1e-4f;  // a thousand times the rounding of a float
    constexpr float kSlack = 1.0f;        // m
    const vector3 size = m_box.halfExtents.abs() + m_box.centre.abs();
    const float slack = kSlack + kSlackShare * std::max({size.x, size.y, size.z});
    // How far the box reaches along each world axis, from its centre: the corners' reach without making the corners.
    // Plans make thousands of obstacles a step, most of which no leg comes near.
    vector3 spread;
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k)
            spread[row] += std::abs(m_box.axes(row, k)) * std::abs(m_box.halfExtents[k]);
    m_reach = {m_box.centre - spread - vector3::all(slack), m_box.centre + spread + vector3::all(slack)};
}

void PathFinderObstacleOBB::enclose(const PathFinderObstacleOBB& other) {
    AABB both{-m_box.halfExtents, m_box.halfExtents};
    for (const vector3& corner : other.m_box.corners())
        both.include(toLocal(corner));
    m_box.centre = toWorld(both.centre());
    m_box.halfExtents = both.halfExtents();
    updateReach();
}

bool PathFinderObstacleOBB::contains(const vector3& point) const {
    return mayTouch({point, point}) && containsInReach(point);
}

bool PathFinderObstacleOBB::containsInReach(const vector3& point) const {
    return AABB{-m_box.halfExtents, m_box.halfExtents}.contains(toLocal(point));
}

vector3 PathFinderObstacleOBB::pushOut(const vector3& point, float margin) const {
    vector3 local = toLocal(point);
    const auto depthBelow = [&](int face) {
        return m_box.halfExtents[kFaceAxis[face]] - signOf(face) * local[kFaceAxis[face]];
    };
    int nearest = 0;
    for (int face = 1; face < kFaceCount; ++face)
        if (depthBelow(face) < depthBelow(nearest))
            nearest = face;
    local[kFaceAxis[nearest]] = (m_box.halfExtents[kFaceAxis[nearest]] + margin) * signOf(nearest);
    return toWorld(local);
}

std::optional<PathFinderObstacleOBB::Hit> PathFinderObstacleOBB::intersectLocal(const vector3& a,
                                                                                const vector3& b) const {
    const vector3& half = m_box.halfExtents;
    const vector3 way = b - a;
    for (int face = 0; face < kFaceCount; ++face) {
        const int axis = kFaceAxis[face];
        const float outside = signOf(face) * a[axis] - half[axis];
        const float closing = -signOf(face) * way[axis];
        if (outside < 0.0f || closing <= 0.0f)
            continue;
        const vector3 crossing = a + way * (outside / closing);
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        if (std::abs(crossing[u]) <= half[u] && std::abs(crossing[v]) <= half[v])
            return outside <= closing ? std::optional(Hit{face, distance(a, crossing)}) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<float> PathFinderObstacleOBB::intersectSegment(const vector3& a, const vector3& b) const {
    AABB segment{a, a};
    segment.include(b);
    if (!mayTouch(segment))
        return std::nullopt;
    return intersectSegmentInReach(a, b);
}

std::optional<float> PathFinderObstacleOBB::intersectSegmentInReach(const vector3& a, const vector3& b) const {
    const std::optional<Hit> hit = intersectLocal(toLocal(a), toLocal(b));
    return hit ? std::optional(hit->distance) : std::nullopt;
}

bool PathFinderObstacleOBB::blocks(const vector3& a, const vector3& b) const {
    AABB segment{a, a};
    segment.include(b);
    return mayTouch(segment) && blocksInReach(a, b);
}

// Each end is brought into the box's frame once for all three tests.
bool PathFinderObstacleOBB::blocksInReach(const vector3& a, const vector3& b) const {
    return blocksInReach(legStartOf(a), b);
}

PathFinderObstacleOBB::LegStart PathFinderObstacleOBB::legStartOf(const vector3& a) const {
    const vector3 local = toLocal(a);
    return {local, mayTouch({a, a}) && AABB{-m_box.halfExtents, m_box.halfExtents}.contains(local)};
}

bool PathFinderObstacleOBB::blocksInReach(const LegStart& start, const vector3& b) const {
    if (start.inside)
        return true;
    const vector3 localB = toLocal(b);
    if (mayTouch({b, b}) && AABB{-m_box.halfExtents, m_box.halfExtents}.contains(localB))
        return true;
    return intersectLocal(start.local, localB).has_value();
}

void PathFinderObstacleOBB::insertDetour(std::vector<vector3>& path, float margin) const {
    const vector3 a = toLocal(path[path.size() - 2]);
    const vector3 b = toLocal(path.back());
    const vector3 direction = (b - a).normalized();
    const std::optional<Hit> in = intersectLocal(a, b);
    if (!in)
        return;
    const Crossing entry{in->face, a + direction * in->distance};
    const std::optional<Hit> out = intersectLocal(b, a);
    if (!out) {
        path.back() = toWorld(entry.point);
        return;
    }
    if (out->face == in->face)
        return;
    const Crossing exit{out->face, b - direction * out->distance};

    const auto passThrough = [&](const vector3& local) { path.insert(path.end() - 1, toWorld(local)); };
    passThrough(entry.point);
    if (kFaceAxis[entry.face] == kFaceAxis[exit.face]) {
        for (const vector3& corner : cornersOverSide(entry, exit, margin))
            passThrough(corner);
    } else {
        passThrough(cornerOnSharedEdge(entry, exit, margin));
    }
}

vector3 PathFinderObstacleOBB::edgeMiddle(int face, int otherFace) const {
    return (normalOf(face) + normalOf(otherFace)).scaled(m_box.halfExtents);
}

// With the faces unfolded flat, the shortest way over them is a straight line. The corners are where it meets the
// edges.
std::array<vector3, 2> PathFinderObstacleOBB::cornersOverSide(const Crossing& entry, const Crossing& exit,
                                                              float margin) const {
    std::array<vector3, 2> best{};
    float bestCost = kFloatMax;
    for (int side = 0; side < kFaceCount; ++side) {
        if (kFaceAxis[side] == kFaceAxis[entry.face])
            continue;
        const vector3 along = cross(normalOf(entry.face), normalOf(side));
        const vector3 entryEdge = edgeMiddle(entry.face, side);
        const vector3 exitEdge = edgeMiddle(exit.face, side);
        const float toEdge = distanceToEdge(entry.point, entryEdge, along);
        const float fromEdge = distanceToEdge(exit.point, exitEdge, along);
        const float across = toEdge + 2.0f * m_box.halfExtents[kFaceAxis[entry.face]] + fromEdge;
        const float slope = across > 0.0f ? dot(along, exit.point - entry.point) / across : 0.0f;

        const vector3 first =
            entryEdge + along * (dot(along, entry.point) + slope * toEdge) + offEdge(entry.face, side, margin);
        const vector3 second =
            exitEdge + along * (dot(along, exit.point) - slope * fromEdge) + offEdge(exit.face, side, margin);
        const float cost = distance(entry.point, first) + distance(first, second) + distance(second, exit.point);
        if (cost < bestCost) {
            bestCost = cost;
            best = {first, second};
        }
    }
    return best;
}

vector3 PathFinderObstacleOBB::cornerOnSharedEdge(const Crossing& entry, const Crossing& exit, float margin) const {
    const vector3 along = cross(normalOf(entry.face), normalOf(exit.face));
    const vector3 edge = edgeMiddle(entry.face, exit.face);
    const float toEdge = distanceToEdge(entry.point, edge, along);
    const float fromEdge = distanceToEdge(exit.point, edge, along);
    const float entryShare = toEdge + fromEdge > 0.0f ? fromEdge / (toEdge + fromEdge) : 0.0f;
    return edge + along * lerpFloat(dot(along, exit.point), dot(along, entry.point), entryShare) +
           offEdge(entry.face, exit.face, margin);
}
