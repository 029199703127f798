#pragma once

#include "Sob/PathFinding/PathFinderObstacle.h"
#include "Sob/PathFinding/ReachBlocks.h"

#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// Bends a straight move round boxes. The search is greedy, not complete: it goes round the nearest obstacle that the
/// rest of the way runs into, each at most once, and then drops the points that a straight line can skip.
class PathFinder {
public:
    struct Path {
        std::vector<vector3> points;  ///< From the start to the end, which is moved if it lay in an obstacle.
        bool changed = false;         ///< It is not the straight line.
        bool startMoved = false;      ///< The start lay in an obstacle, and the next point is the way out.
    };
    /// The obstacle that a leg enters first, if any, and where, so that the detour need not work it out again.
    struct FirstHit {
        const PathFinderObstacleOBB* obstacle = nullptr;
        std::optional<PathFinderObstacleOBB::Hit> hit;  ///< where the search kept it
    };

    /// `margin` is how far detours stay off the obstacles.
    explicit PathFinder(float margin = 1.0f, bool smoothing = true);
    ~PathFinder();
    PathFinder(const PathFinder&) = default;
    PathFinder& operator=(const PathFinder&) = default;

    void addObstacle(const OBB& box, const vector3& agentHalfSize, const vector3& sweep, float margin) {
        m_reaches.push_back(m_obstacles.emplace_back(box, agentHalfSize, sweep, margin).getReach());
    }
    /// One made before, of the same box, size, sweep and margin.
    void addObstacle(const PathFinderObstacleOBB& obstacle) {
        m_reaches.push_back(m_obstacles.emplace_back(obstacle).getReach());
    }
    /// Adds obstacles made before: `next(turn)`, for each of `turns` turns from 0 on, gives one or null, and adds none
    /// itself. Each turn adds at most one, in room made for all of them at first, so that adding one asks nothing
    /// about the room.
    template <class Next>
    VKR_INLINE void addObstacles(std::size_t turns, Next&& next) {
        reserveObstacles(m_obstacles.size() + turns);
        for (std::size_t turn = 0; turn < turns; ++turn) {
            if (const PathFinderObstacleOBB* const obstacle = next(turn)) {
                const bool full =
                    m_obstacles.size() == m_obstacles.capacity() || m_reaches.size() == m_reaches.capacity();
                assert(!full && "a turn added an obstacle of its own");
                if (full)
                    __builtin_unreachable();
                // The reach is read where it was made, not back from the copy.
                m_obstacles.push_back(*obstacle);
                m_reaches.push_back(obstacle->getReach());
            }
        }
    }
    /// Room for `count` obstacles in all, so that adding them does not move the ones already added.
    VKR_INLINE void reserveObstacles(std::size_t count) {
        m_obstacles.reserve(count);
        m_reaches.reserve(count);
    }
    void clearObstacles() {
        m_obstacles.clear();
        m_reaches.clear();
    }
    /// Starts afresh with no obstacles and this margin, keeping the room of the lists for the next plan.
    void restart(float margin) {
        clearObstacles();
        m_margin = margin;
    }
    bool hasObstacles() const { return !m_obstacles.empty(); }
    /// What the last findPath() asked of the obstacles lies within these bounds: any obstacle whose reach misses them
    /// could have been left out, and the path would be the same.
    const AABB& askedBounds() const { return m_asked; }

    Path findPath(const vector3& start, const vector3& end) const;
    /// The same, with the points kept in `room`, whose storage may come from an earlier path.
    Path findPath(const vector3& start, const vector3& end, std::vector<vector3> room) const;
    /// The point to steer for to get round the nearest obstacle; nothing when the way is clear.
    std::optional<vector3> nextPoint(const vector3& start, const vector3& end) const;
    /// Where the way round the nearest obstacle leads into its neighbour, makes one obstacle of the two, and so on.
    /// Without this, a row that leaves no gap is a dead end.
    void joinObstaclesInTheWay(const vector3& start, const vector3& end);
    bool isSegmentBlocked(const vector3& a, const vector3& b) const;
    void smoothPath(std::vector<vector3>& points) const;

private:
    friend struct PathFinderProbe;  // tests ask the search's parts directly

    static constexpr std::size_t kAllPoints = ~std::size_t{0};
    /// From this many obstacles on, those near a plan's first leg are listed once instead of walked again.
    static constexpr std::size_t kWorthListing = 16;
    /// The obstacles that the legs of one plan after its first detour may meet, listed once for all of them.
    struct NearPlan {
        std::vector<std::uint32_t> obstacles;  ///< in order, all whose reaches meet `bounds`
        ReachBlocks reaches;                   ///< theirs, in the same order
        AABB bounds = AABB::empty();
        bool listed = false;
    };

    /// With `nextOnly`, the points after the one that nextPoint() steers for may be left unsmoothed.
    /// The path's points are kept in `room`, whose storage may come from an earlier path.
    Path findPath(const vector3& start, const vector3& end, std::size_t mostDetours, bool nextOnly = false,
                  std::vector<vector3> room = {}) const;
    /// Moves the ends that lie in obstacles out of them, asking the obstacles from this one on.
    void moveEndsOut(vector3& from, vector3& to, Path& path, std::size_t firstObstacle) const;
    /// The same, and lists the obstacles whose reaches meet the first leg's bounds. Whether the list holds: it does not
    /// once an end has moved.
    bool moveEndsOutListingNear(vector3& from, vector3& to, Path& path, std::vector<std::uint32_t>& nearFirstLeg) const;
    /// Whether an end moved out of this one.
    bool moveEndsOutOf(std::size_t obstacle, vector3& from, vector3& to, Path& path) const;
    /// The same, where the obstacle's reach has been asked whether it may hold either end.
    bool moveEndsOutOf(std::size_t obstacle, bool mayHoldFrom, bool mayHoldTo, vector3& from, vector3& to,
                       Path& path) const;
    /// Legs that the search found blocked on its way, which smoothing need not ask again.
    struct KnownBlocked {
        /// The path's first point lies inside an obstacle, which every leg from it meets.
        bool fromStart = false;
        /// Bit i: the leg from point i to the last point enters an obstacle. Points from kMarkedPoints on are not
        /// marked.
        std::uint64_t toEnd = 0;

        static constexpr std::size_t kMarkedPoints = 64;
        void markToEnd(std::size_t point) {
            if (point < kMarkedPoints)
                toEnd |= std::uint64_t{1} << point;
        }
        bool isBlockedToEnd(std::size_t point) const { return point < kMarkedPoints && (toEnd >> point & 1) != 0; }
    };
    /// Smooths until the first `settledPoints` points are as they would be at the end, picking its obstacles from the
    /// plan's list where that holds the points.
    void smoothPath(std::vector<vector3>& points, std::size_t settledPoints, const NearPlan* nearPlan,
                    const KnownBlocked& known) const;
    FirstHit findFirstHit(const vector3& a, const vector3& b,
                          const std::vector<const PathFinderObstacleOBB*>& ignored) const;
    /// findFirstHit() among the obstacles at these places, listed in order, whose reaches meet the segment's bounds.
    FirstHit findFirstHitAmong(std::span<const std::uint32_t> candidates, const vector3& a, const vector3& b) const;
    /// Lists the obstacles whose reaches meet the leg's bounds; not when they do not hold its ends.
    bool listNear(const vector3& from, const vector3& to, std::vector<std::uint32_t>& near) const;
    /// Lists the obstacles near the first leg's and those obstacles' reaches, where the detours round them lead.
    void listNearPlan(std::span<const std::uint32_t> nearFirstLeg, const vector3& from, const vector3& to,
                      NearPlan& near) const;
    /// The obstacles that a leg or points within these bounds may meet: all of them unless the plan's list holds.
    static bool holds(const NearPlan& near, const AABB& bounds);
    /// findFirstHit() asking only the listed obstacles, which hold all that the segment may meet.
    /// It keeps only the distance of the hit: keeping its face too costs its loop more than the detour's working the
    /// hit out again.
    const PathFinderObstacleOBB* findFirstHitNear(const NearPlan& listed, const vector3& a, const vector3& b,
                                                  const std::vector<const PathFinderObstacleOBB*>& ignored) const;
    /// An obstacle that smoothing asks about the legs from its anchors, and an anchor in its frame once it is needed.
    struct NearAnchor {
        std::uint32_t obstacle = 0;
        std::uint32_t anchorNumber = 0;  ///< of the anchor that `anchor` was made of; anchors count from 1
        PathFinderObstacleOBB::LegStart anchor;
    };
    /// From this many obstacles on, smoothing asks their reaches four at a time.
    static constexpr std::size_t kWorthBlocks = 8;
    /// The obstacles that smoothing asks, their reaches in the same order where there are enough of them, and the
    /// places among them of the one that blocked the last leg and of the one that blocked a leg before it: a path that
    /// winds round boxes has its next, shorter leg blocked by one of them too. Where the reaches are in blocks, both
    /// are asked first.
    struct SmoothingObstacles {
        std::vector<NearAnchor> near;
        ReachBlocks reaches;
        std::size_t lastBlocking = 0;
        std::size_t blockingBefore = 0;
    };
    /// isSegmentBlocked() among these obstacles only, for legs from the one anchor `a`, whose number tells whether an
    /// obstacle has it in its frame already. The ones that blocked the last legs are asked first.
    bool isSegmentBlockedByAny(SmoothingObstacles& candidates, std::uint32_t anchorNumber, const vector3& a,
                               const vector3& b) const;
    /// The same for the candidates other than the one that blocked the last leg, once those asked first do not block
    /// the leg, whose bounds these are. The one that blocked a leg before it is among them and is asked again.
    bool isSegmentBlockedByOthers(SmoothingObstacles& candidates, std::uint32_t anchorNumber, const vector3& a,
                                  const vector3& b, const AABB& segment) const;
    /// Whether the obstacle blocks the leg from the anchor numbered `anchorNumber`, `a`, to `b`, bringing the anchor
    /// into its frame unless the candidate has it there already.
    static bool blocksLegFrom(NearAnchor& candidate, const PathFinderObstacleOBB& obstacle, std::uint32_t anchorNumber,
                              const vector3& a, const vector3& b);
    static bool blocks(const PathFinderObstacleOBB& obstacle, const vector3& a, const vector3& b);

    /// The lists that a search works in, one set a thread, cleared and filled again by each search: a search starts
    /// no other on its thread before it ends, and smoothing, which a search calls, has lists of its own.
    struct SearchRoom;
    static SearchRoom& searchRoom();

    std::vector<PathFinderObstacleOBB> m_obstacles;
    // The obstacles' reaches side by side, so that the many tests that they rule out walk a short array.
    std::vector<AABB> m_reaches;
    mutable AABB m_asked = AABB::empty();  // see askedBounds()
    float m_margin;
    bool m_smoothing;
};
