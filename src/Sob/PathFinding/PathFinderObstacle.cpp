#include "Sob/PathFinding/PathFinderObstacle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Plans make thousands of obstacles a step, most of which no leg comes near, so making one is mostly working out its
// box and reach. Both are worked out three axes at a time: each lane does the very operations, in the very order, that
// the sum for its axis written out alone would do, so the results are the same to the bit. The fourth lane is unused.
using Lanes = float __attribute__((ext_vector_type(4)));

VKR_INLINE Lanes lanesOf(const vector3& v) {
    return Lanes{v.x, v.y, v.z, 0.0f};
}

VKR_INLINE vector3 vectorOf(Lanes lanes) {
    return {lanes.x, lanes.y, lanes.z};
}

VKR_INLINE Lanes absOf(Lanes lanes) {
    return __builtin_elementwise_abs(lanes);
}

/// A box's axes two ways: `columns[k]` holds axis k along the lanes, `rows[r]` holds component r of each axis, axis k
/// in lane k. The matrix is read in two runs of four and its last element; the fourth lanes hold whatever comes with
/// them, and nothing reads those.
struct AxisLanes {
    explicit AxisLanes(const matrix3& axes) {
        Lanes first;   // elements 0 to 3
        Lanes second;  // elements 4 to 7
        std::memcpy(&first, axes.data(), sizeof(first));
        std::memcpy(&second, axes.data() + 4, sizeof(second));
        const Lanes last = Lanes(axes[8]);
        columns[0] = first;
        columns[1] = __builtin_shufflevector(first, second, 3, 4, 5, -1);
        columns[2] = __builtin_shufflevector(second, last, 2, 3, 4, -1);
        rows[0] = __builtin_shufflevector(first, second, 0, 3, 6, -1);
        rows[1] = __builtin_shufflevector(first, second, 1, 4, 7, -1);
        rows[2] = __builtin_shufflevector(__builtin_shufflevector(first, second, 2, 5, -1, -1), last, 0, 1, 4, -1);
    }

    Lanes columns[3];
    Lanes rows[3];
};

/// `dot(a, axis k)` in lane k: (a.x * axis.x + a.y * axis.y) + a.z * axis.z, with the axis in the second place.
VKR_INLINE Lanes dotWithEachAxis(const vector3& a, const Lanes (&rows)[3]) {
    return Lanes(a.x) * rows[0] + Lanes(a.y) * rows[1] + Lanes(a.z) * rows[2];
}

/// `dot(axis k, a)` in lane k, with the axis in the first place.
VKR_INLINE Lanes dotOfEachAxisWith(const Lanes (&rows)[3], const vector3& a) {
    return rows[0] * Lanes(a.x) + rows[1] * Lanes(a.y) + rows[2] * Lanes(a.z);
}

// The exact tests below work in the box's frame; a point they call inside can lie beyond the box's corners only by
// rounding, which the slack covers many times over. So a test that this box rules out answers as the exact one would.
AABB reachOf(const vector3& boxCentre, const AxisLanes& axes, Lanes halfExtents) {
    constexpr float kSlackShare = 1e-4f;  // a thousand times the rounding of a float
    constexpr float kSlack = 1.0f;        // m
    const Lanes centre = lanesOf(boxCentre);
    const vector3 size = vectorOf(absOf(halfExtents) + absOf(centre));
    const float slack = kSlack + kSlackShare * std::max({size.x, size.y, size.z});
    // How far the box reaches along each world axis, from its centre: the corners' reach without making the corners.
    // Along world axis r, the sum over k of |axis k|[r] * |half extent k|. It starts at the first product rather than
    // at zero: a product of magnitudes is never -0, so adding it to zero would change no bit.
    const Lanes absHalf = absOf(halfExtents);
    const Lanes spread = absOf(axes.columns[0]) * Lanes(absHalf.x) + absOf(axes.columns[1]) * Lanes(absHalf.y) +
                         absOf(axes.columns[2]) * Lanes(absHalf.z);
    return {vectorOf(centre - spread - Lanes(slack)), vectorOf(centre + spread + Lanes(slack))};
}

}  // namespace

PathFinderObstacleOBB::PathFinderObstacleOBB(const OBB& box, const vector3& agentHalfSize, const vector3& sweep,
                                             float margin)
    : m_box{box.centre + sweep * 0.5f, box.axes, {}} {
    // Along axis k: kBoxGrowth * half extent + dot(|agent half size|, |axis|) + margin + 0.5 * |dot(axis, sweep)|.
    const AxisLanes axes(box.axes);
    const Lanes absRows[3] = {absOf(axes.rows[0]), absOf(axes.rows[1]), absOf(axes.rows[2])};
    const Lanes halfExtents = Lanes(kBoxGrowth) * lanesOf(box.halfExtents) +
                              dotWithEachAxis(agentHalfSize.abs(), absRows) + Lanes(margin) +
                              Lanes(0.5f) * absOf(dotOfEachAxisWith(axes.rows, sweep));
    m_box.halfExtents = vectorOf(halfExtents);
    m_reach = reachOf(m_box.centre, axes, halfExtents);
}

void PathFinderObstacleOBB::updateReach() {
    m_reach = reachOf(m_box.centre, AxisLanes(m_box.axes), lanesOf(m_box.halfExtents));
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

VKR_INLINE std::optional<PathFinderObstacleOBB::FaceCrossing>
PathFinderObstacleOBB::firstFaceCrossing(const vector3& a, const vector3& b) const {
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
            return FaceCrossing{face, crossing, outside <= closing};
    }
    return std::nullopt;
}

std::optional<PathFinderObstacleOBB::Hit> PathFinderObstacleOBB::intersectLocal(const vector3& a,
                                                                                const vector3& b) const {
    const std::optional<FaceCrossing> crossing = firstFaceCrossing(a, b);
    if (!crossing || !crossing->withinSegment)
        return std::nullopt;
    return Hit{crossing->face, distance(a, crossing->point)};
}

// Smoothing asks only whether its legs enter, many times for each obstacle.
bool PathFinderObstacleOBB::entersLocal(const vector3& a, const vector3& b) const {
    const std::optional<FaceCrossing> crossing = firstFaceCrossing(a, b);
    return crossing && crossing->withinSegment;
}

std::optional<float> PathFinderObstacleOBB::intersectSegment(const vector3& a, const vector3& b) const {
    AABB segment{a, a};
    segment.include(b);
    if (!mayTouch(segment))
        return std::nullopt;
    return intersectSegmentInReach(a, b);
}

std::optional<float> PathFinderObstacleOBB::intersectSegmentInReach(const vector3& a, const vector3& b) const {
    const std::optional<Hit> hit = hitInReach(a, b);
    return hit ? std::optional(hit->distance) : std::nullopt;
}

std::optional<PathFinderObstacleOBB::Hit> PathFinderObstacleOBB::hitInReach(const vector3& a, const vector3& b) const {
    return intersectLocal(toLocal(a), toLocal(b));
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

void PathFinderObstacleOBB::insertDetour(std::vector<vector3>& path, float margin) const {
    const vector3 a = toLocal(path[path.size() - 2]);
    const vector3 b = toLocal(path.back());
    if (const std::optional<Hit> in = intersectLocal(a, b))
        insertDetourLocal(path, margin, a, b, *in);
}

// The search has found where the segment enters: that is not worked out again.
void PathFinderObstacleOBB::insertDetour(std::vector<vector3>& path, float margin, const Hit& in) const {
    insertDetourLocal(path, margin, toLocal(path[path.size() - 2]), toLocal(path.back()), in);
}

void PathFinderObstacleOBB::insertDetourLocal(std::vector<vector3>& path, float margin, const vector3& a,
                                              const vector3& b, const Hit& in) const {
    const vector3 direction = (b - a).normalized();
    const Crossing entry{in.face, a + direction * in.distance};
    const std::optional<Hit> out = intersectLocal(b, a);
    if (!out) {
        path.back() = toWorld(entry.point);
        return;
    }
    if (out->face == in.face)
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
