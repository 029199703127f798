#include "Sob/PathFinding/PathFinder.h"

#include <algorithm>

namespace {

AABB boundsOf(const vector3& a, const vector3& b) {
    AABB bounds{a, a};
    bounds.include(b);
    return bounds;
}

}  // namespace

PathFinder::Path PathFinder::findPath(const vector3& start, const vector3& end) const {
    return findPath(start, end, m_obstacles.size());
}

std::optional<vector3> PathFinder::nextPoint(const vector3& start, const vector3& end) const {
    if (m_obstacles.empty())
        return std::nullopt;
    const Path path = findPath(start, end, 1);
    if (!path.changed)
        return std::nullopt;
    return path.points[std::min<std::size_t>(path.startMoved ? 2 : 1, path.points.size() - 1)];
}

void PathFinder::joinObstaclesInTheWay(const vector3& start, const vector3& end) {
    while (m_obstacles.size() > 1) {
        const std::vector<vector3> straight = findPath(start, end, 0).points;
        std::vector<vector3> way(straight.end() - 2, straight.end());
        const PathFinderObstacleOBB* nearest = findFirstHit(way.front(), way.back(), {});
        if (!nearest)
            return;
        nearest->insertDetour(way, m_margin);
        const auto neighbour = std::ranges::find_if(m_obstacles, [&](const PathFinderObstacleOBB& other) {
            const auto isInside = [&](const vector3& point) { return other.contains(point); };
            return &other != nearest && std::any_of(way.begin() + 1, way.end() - 1, isInside);
        });
        if (neighbour == m_obstacles.end())
            return;

        PathFinderObstacleOBB joined = *nearest;
        joined.enclose(*neighbour);
        if (joined.contains(way.back()))
            return;
        const std::size_t kept = static_cast<std::size_t>(nearest - m_obstacles.data());
        const std::size_t dropped = static_cast<std::size_t>(neighbour - m_obstacles.begin());
        m_obstacles[kept] = joined;
        m_reaches[kept] = joined.getReach();
        m_obstacles.erase(neighbour);
        m_reaches.erase(m_reaches.begin() + static_cast<std::ptrdiff_t>(dropped));
    }
}

PathFinder::Path PathFinder::findPath(const vector3& start, const vector3& end, std::size_t mostDetours) const {
    Path path;
    vector3 from = start;
    vector3 to = end;
    for (std::size_t i = 0; i < m_obstacles.size(); ++i) {
        if (!m_reaches[i].contains(from) && !m_reaches[i].contains(to))
            continue;
        const PathFinderObstacleOBB& obstacle = m_obstacles[i];
        if (obstacle.contains(from)) {
            from = obstacle.pushOut(from, m_margin);
            path.changed = path.startMoved = true;
        }
        if (obstacle.contains(to)) {
            to = obstacle.pushOut(to, m_margin);
            path.changed = true;
        }
    }
    path.points = path.startMoved ? std::vector{start, from, to} : std::vector{start, to};

    std::vector<const PathFinderObstacleOBB*> passed;
    while (passed.size() < mostDetours) {
        const PathFinderObstacleOBB* obstacle = findFirstHit(path.points.end()[-2], path.points.back(), passed);
        if (!obstacle)
            break;
        obstacle->insertDetour(path.points, m_margin);
        passed.push_back(obstacle);
        path.changed = true;
    }
    if (m_smoothing)
        smoothPath(path.points);
    return path;
}

const PathFinderObstacleOBB* PathFinder::findFirstHit(const vector3& a, const vector3& b,
                                                      const std::vector<const PathFinderObstacleOBB*>& ignored) const {
    const PathFinderObstacleOBB* first = nullptr;
    float firstDistance = kFloatMax;
    const AABB segment = boundsOf(a, b);
    for (std::size_t i = 0; i < m_obstacles.size(); ++i) {
        if (!m_reaches[i].overlaps(segment))
            continue;
        const PathFinderObstacleOBB& obstacle = m_obstacles[i];
        const std::optional<float> hit = obstacle.intersectSegment(a, b);
        if (hit && *hit < firstDistance && std::ranges::find(ignored, &obstacle) == ignored.end()) {
            first = &obstacle;
            firstDistance = *hit;
        }
    }
    return first;
}

bool PathFinder::isSegmentBlocked(const vector3& a, const vector3& b) const {
    const AABB segment = boundsOf(a, b);
    for (std::size_t i = 0; i < m_obstacles.size(); ++i) {
        if (!m_reaches[i].overlaps(segment))
            continue;
        const PathFinderObstacleOBB& obstacle = m_obstacles[i];
        if (obstacle.contains(a) || obstacle.contains(b) || obstacle.intersectSegment(a, b))
            return true;
    }
    return false;
}

void PathFinder::smoothPath(std::vector<vector3>& points) const {
    for (std::size_t anchor = 0; anchor + 2 < points.size(); ++anchor) {
        std::size_t farthest = points.size() - 1;
        while (farthest > anchor + 1 && isSegmentBlocked(points[anchor], points[farthest]))
            --farthest;
        points.erase(points.begin() + anchor + 1, points.begin() + farthest);
    }
}
