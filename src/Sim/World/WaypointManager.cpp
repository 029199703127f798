/*
 * Keeps a list of waypoint paths, edits one of them at a time and finds the path point under a
 * view ray. Each path holds an ordered selection of waypoint Sobs plus an insertion cursor; the
 * manager owns the paths and holds plain pointers to the edited and the last hit one, so
 * deletePath clears those before a path dies. A hit test runs from manager to path to the
 * segment-ray function, and its result stays in the m_remember fields, where getPathInfo later
 * reads it. Waypoints leave the universe through a removal queue, either from deleteWaypoints or
 * from a path's destructor.
 */
#include "Sim/WaypointManager.h"

#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sob/Sob.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDirectionChange = 0.01f;  // of a segment's length that the cursor slides before the arrow turns
constexpr float kNoHit = 999999.0f;

// Does nothing for a null Sob or when no Universe exists, so paths can also be destroyed without
// one.
void removeFromUniverse(Sob* sob) {
    if (sob && Universe::exists())
        Universe::instance().queueSobRemoval(*sob);
}

}  // namespace

// Solves for the closest points of the two lines in units of length, then clamps them to the ends.
// For a segment from (0,0,0) to (10,0,0) and a ray from (4,-3,2) to (4,7,2), uw is -4 and vw is 3,
// giving s = 4, t = 3, closest (4,0,0), fraction 0.4 and distance 2.
float segmentToRayDistance(const vector3& a, const vector3& b, const vector3& rayStart, const vector3& rayEnd,
                           vector3& closest, float& fraction) {
    const vector3 segment = b - a;
    const vector3 ray = rayEnd - rayStart;
    const float segmentLength = segment.length();
    const float rayLength = ray.length();
    // A zero length would divide by zero below, so the distance is measured from a to the ray's
    // start instead.
    if (segmentLength <= 0.0f || rayLength <= 0.0f) {
        closest = a;
        fraction = 0.0f;
        return (a - rayStart).length();
    }
    const vector3 u = segment * (1.0f / segmentLength);
    const vector3 v = ray * (1.0f / rayLength);
    const vector3 w = a - rayStart;
    const float uv = u.dot(v);
    const float uw = u.dot(w);
    const float vw = v.dot(w);
    // The squared sine of the angle between the lines: 1 when perpendicular, near 0 when parallel,
    // where dividing by it would blow up.
    const float det = 1.0f - uv * uv;
    float s = 0.0f;  // along the segment
    float t = 0.0f;  // along the ray
    if (det > 1e-6f) {
        s = (uv * vw - uw) / det;
        t = (vw - uv * uw) / det;
    } else {
        // Parallel: the segment's point nearest the ray's start.
        s = -uw;
    }
    s = std::clamp(s, 0.0f, segmentLength);
    closest = a + u * s;
    // Must follow the clamping of s, because this t depends on the final closest point.
    if (det <= 1e-6f)
        t = v.dot(closest - rayStart);  // the ray's point nearest the segment's
    t = std::clamp(t, 0.0f, rayLength);
    fraction = s / segmentLength;
    return (closest - (rayStart + v * t)).length();
}

// WaypointPath

const SaveTable WaypointPath::s_fields{
    "WaypointPath",
    {saveField<&WaypointPath::m_currentIndex>("currentIndex"), saveField<&WaypointPath::m_path>("m_path"),
     saveField<&WaypointPath::m_pathPoints>("m_pathPoints"), saveField<&WaypointPath::m_name>("m_name")}};

void WaypointPath::postLoad() {
    saveCheck(m_path.hasFlag(Selection::Ordered) && m_path.allOfType(SobType::Waypoint), "waypoint path");
    // The index may equal the size, which is the append position: with three waypoints, 0 to 3
    // pass.
    saveCheck(m_currentIndex >= 0 && m_currentIndex <= int(m_path.size()), "waypoint index");
}

// Queues only waypoints still on the path; those taken off by removeWaypoint or clear are left to
// the caller.
WaypointPath::~WaypointPath() {
    for (Sob* waypoint : m_path)
        removeFromUniverse(waypoint);
}

// Inserts after the cursor's waypoint, except that cursor 0 inserts in front of the first. With
// five waypoints, cursor 2 inserts at position 3 and stays 2, while cursor 5 appends and becomes
// 6, so further points keep appending.
void WaypointPath::insertWaypoint(Sob& waypoint) {
    const int count = int(m_path.size());
    if (m_currentIndex < count) {
        const int at = m_currentIndex == 0 ? 0 : m_currentIndex + 1;
        m_path.insertAt(m_path.begin() + at, &waypoint);
    } else {
        m_path.add(&waypoint);
        m_currentIndex = int(m_path.size());
    }
}

void WaypointPath::appendWaypoint(Sob& waypoint) {
    m_path.add(&waypoint);
}

bool WaypointPath::removeWaypoint(const Sob& waypoint) {
    return m_path.remove(&waypoint);
}

void WaypointPath::clear() {
    m_path.clear();
    m_currentIndex = 0;
}

// A path with fewer than two waypoints has no segments and returns the default hit. On equal
// distances the earlier segment wins, and the index is that of the segment's start.
PathSegmentHit WaypointPath::closestSegmentToRay(const vector3& rayStart, const vector3& rayEnd) const {
    PathSegmentHit best;
    for (std::size_t k = 1; k < m_path.size(); ++k) {
        const vector3& start = m_path[k - 1]->getPosition();
        const vector3& end = m_path[k]->getPosition();
        vector3 point;
        float fraction = 0.0f;
        const float distance = segmentToRayDistance(start, end, rayStart, rayEnd, point, fraction);
        if (distance < best.distance)
            best = {distance, point, start, end, int(k - 1), fraction};
    }
    return best;
}

// Compares squared distances, which order the same way without a root. An empty path also returns
// 0, so callers must check for that themselves.
int WaypointPath::nearestPointIndex(const vector3& point) const {
    int best = 0;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < m_path.size(); ++i) {
        const float d = (m_path[i]->getPosition() - point).lengthSq();
        if (i == 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

// Rebuilt from the Sobs on every call, so moved waypoints show up; the next call overwrites what
// the returned reference shows.
const std::vector<vector3>& WaypointPath::getPathPoints() {
    m_pathPoints.clear();
    for (const Sob* waypoint : m_path)
        m_pathPoints.push_back(waypoint->getPosition());
    return m_pathPoints;
}

// A waypoint not on the path yields the size, which as a cursor means append.
int WaypointPath::indexOf(const Sob& waypoint) const {
    const auto found = m_path.find(&waypoint);
    return found == m_path.end() ? int(m_path.size()) : int(found - m_path.begin());
}

// WaypointManager

const SaveTable WaypointManager::s_fields{"WaypointManager",
                                          {saveField<&WaypointManager::m_currentSelection>("m_currentSelection"),
                                           saveField<&WaypointManager::m_editingPath>("m_pEditingPath"),
                                           saveField<&WaypointManager::m_pathList>("m_pathList", NotNull),
                                           saveField<&WaypointManager::m_rememberPath>("m_rememberPath"),
                                           saveField<&WaypointManager::m_rememberP0>("m_rememberP0"),
                                           saveField<&WaypointManager::m_rememberT>("m_rememberT"),
                                           saveField<&WaypointManager::m_rememberSign>("m_rememberSign"),
                                           saveField<&WaypointManager::m_arrowDir>("m_arrowDir"),
                                           saveField<&WaypointManager::m_joinPosition>("m_joinPosition"),
                                           saveField<&WaypointManager::m_firstIndex>("m_firstIndex"),
                                           saveField<&WaypointManager::m_currentPath>("m_currentPath")}};

WaypointManager::~WaypointManager() = default;

// The edited and the remembered path must be paths of the list, or the next edit would write into a stranger's.
void WaypointManager::postLoad() {
    const auto listed = [&](const WaypointPath* path) {
        return !path || std::ranges::any_of(m_pathList, [&](const auto& own) { return own.get() == path; });
    };
    saveCheck(listed(m_editingPath) && listed(m_rememberPath), "waypoint path reference");
    saveCheck(m_currentSelection.allOfType(SobType::Waypoint), "waypoint selection");
}

// The raw pointer refers to the path object, not to its slot in the list, so it stays valid as the
// list grows.
void WaypointManager::newEditingPath() {
    m_pathList.push_back(std::make_unique<WaypointPath>());
    m_editingPath = m_pathList.back().get();
}

// Without an edited path, a maker or a made waypoint, the selection comes back unchanged, so the
// return value alone does not tell whether a point was added.
const Selection& WaypointManager::addWaypoint(const vector3& position) {
    if (!m_editingPath || !s_maker)
        return m_currentSelection;
    Sob* waypoint = s_maker(position, *m_editingPath);
    if (!waypoint)
        return m_currentSelection;
    m_editingPath->insertWaypoint(*waypoint);
    m_currentSelection.clear();
    m_currentSelection.add(waypoint);
    return m_currentSelection;
}

void WaypointManager::selectWaypoint(Sob* waypoint) {
    if (!waypoint || waypoint->getSobType() != SobType::Waypoint)
        return;
    for (const auto& path : m_pathList) {
        if (!path->waypoints().contains(waypoint))
            continue;
        // finishEditing may erase an empty path from the list being looped over, so the pointer is
        // taken first and the loop is left right after. The found path itself survives, since it
        // contains the waypoint.
        WaypointPath* found = path.get();
        finishEditing();
        m_editingPath = found;
        found->setCurrentIndex(found->indexOf(*waypoint));
        return;
    }
}

void WaypointManager::deletePath(WaypointPath* path) {
    if (!path)
        return;
    if (m_editingPath == path)
        m_editingPath = nullptr;
    if (m_rememberPath == path)
        m_rememberPath = nullptr;
    // Destroys the path, whose destructor queues its remaining waypoints for removal. A pointer
    // that is not in the list matches nothing.
    std::erase_if(m_pathList, [path](const auto& owned) { return owned.get() == path; });
}

// Ends editing but keeps the path if it has waypoints; dropEditingPath discards it either way.
void WaypointManager::finishEditing() {
    if (m_editingPath && m_editingPath->waypoints().empty())
        deletePath(m_editingPath);
    m_editingPath = nullptr;
}

void WaypointManager::dropEditingPath() {
    deletePath(m_editingPath);
    m_editingPath = nullptr;
}

std::vector<vector3> WaypointManager::getPathPoints() const {
    return m_editingPath ? m_editingPath->getPathPoints() : std::vector<vector3>{};
}

void WaypointManager::deleteWaypoints(const Selection& waypoints) {
    // Loops over a copy, because the argument may be m_currentSelection itself, which shrinks
    // below.
    for (Sob* sob : Selection(waypoints)) {
        if (!sob || sob->getSobType() != SobType::Waypoint)
            continue;
        bool onPath = false;
        // The removal stands before the || so that it runs for every path, even after one has
        // matched. With the waypoint off all paths, no path destructor queues it again.
        for (const auto& path : m_pathList)
            onPath = path->removeWaypoint(*sob) || onPath;
        m_currentSelection.remove(sob);
        if (onPath)
            removeFromUniverse(sob);
    }
    // Gathered first, because deletePath erases from m_pathList and would upset a loop over it.
    std::vector<WaypointPath*> empty;
    for (const auto& path : m_pathList)
        if (path->waypoints().empty())
            empty.push_back(path.get());
    for (WaypointPath* path : empty)
        deletePath(path);
}

const Selection& WaypointManager::collectAllWaypoints() {
    m_currentSelection.clear();
    for (const auto& path : m_pathList)
        m_currentSelection.addSelection(path->waypoints());
    return m_currentSelection;
}

bool WaypointManager::hitTestPaths(const vector3& rayStart, const vector3& rayDirection, vector3& joinPosition) {
    const vector3 rayEnd = rayStart + rayDirection * wayTwkHitTestDistance;
    float best = kNoHit;
    WaypointPath* hitPath = nullptr;
    PathSegmentHit hit;
    for (const auto& path : m_pathList) {
        const PathSegmentHit candidate = path->closestSegmentToRay(rayStart, rayEnd);
        if (candidate.distance < best && candidate.distance < wayTwkSnapDistance) {
            best = candidate.distance;
            hit = candidate;
            hitPath = path.get();
        }
    }
    // A miss clears only this list; the remembered path, position and direction of the last hit
    // remain for getPathInfo.
    m_currentPath.clear();
    if (!hitPath)
        return false;
    m_joinPosition = hit.point;
    joinPosition = hit.point;
    m_rememberPath = hitPath;
    // The direction is judged only when the previous hit had the same segment start. Going from
    // fraction 0.40 to 0.42 turns it forward, 0.42 to 0.40 backward, and 0.40 to 0.405 keeps it.
    if (hit.start == m_rememberP0) {
        const float d = hit.fraction - m_rememberT;
        if (d > kDirectionChange)
            m_rememberSign = 1.0f;
        else if (d < -kDirectionChange)
            m_rememberSign = -1.0f;
        // At the segment's very start the offset would be zero and give no direction, so the whole
        // segment is used.
        const vector3 along = m_joinPosition == hit.start ? hit.end - hit.start : m_joinPosition - hit.start;
        if (along.lengthSq() > 0.0f)
            m_arrowDir = along.normalized() * m_rememberSign;
    }
    m_rememberP0 = hit.start;
    m_rememberT = hit.fraction;
    m_currentPath.push_back(m_joinPosition);
    const Selection& waypoints = hitPath->waypoints();
    if (m_rememberSign > 0.0f) {
        m_firstIndex = hit.index;
        for (std::size_t i = std::size_t(hit.index); i < waypoints.size(); ++i)
            m_currentPath.push_back(waypoints[i]->getPosition());
    } else {
        m_firstIndex = hit.index + 1;
        // The counter is signed because the loop ends by dropping below zero, which an unsigned
        // one never does.
        for (int i = hit.index + 1; i >= 0; --i)
            m_currentPath.push_back(waypoints[std::size_t(i)]->getPosition());
    }
    return true;
}

// Returns the whole path in stored order, replacing the list that hitTestPaths built, with the
// join position, index and direction of the last hit. Fails until a hit has been remembered, and
// again once that path is deleted.
bool WaypointManager::getPathInfo(std::vector<vector3>& points, vector3& joinPosition, int& firstIndex, bool& forward) {
    if (!m_rememberPath)
        return false;
    m_currentPath = m_rememberPath->getPathPoints();
    points = m_currentPath;
    joinPosition = m_joinPosition;
    firstIndex = m_firstIndex;
    forward = m_rememberSign > 0.0f;
    return true;
}

// Moving the Sobs is enough to move the paths, which read their positions from them.
void WaypointManager::offsetWaypoints(const Selection& waypoints, const vector3& offset) {
    for (Sob* sob : waypoints)
        if (sob)
            sob->setPosition(sob->getPosition() + offset);
}
