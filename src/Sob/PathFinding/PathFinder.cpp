#include "Sob/PathFinding/PathFinder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ranges>
#include <utility>

namespace {

using Lanes = ReachBlocks::Lanes;

/// AABB{a, a} with b included, worked out three axes at a time: each lane makes the comparison and the choice that
/// minComponents() and maxComponents() make for its axis, so that not-a-number and -0 come out as they do there.
AABB boundsOf(const vector3& a, const vector3& b) {
    Lanes from{};
    Lanes to{};
    std::memcpy(&from, &a, sizeof(a));
    std::memcpy(&to, &b, sizeof(b));
    const Lanes low = to < from ? to : from;
    const Lanes high = to > from ? to : from;
    return {{low.x, low.y, low.z}, {high.x, high.y, high.z}};
}

bool isFinite(const vector3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool sameBits(const vector3& a, const vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

/// Whether the bounds hold the points that they were made of, which they miss when a point is not a number.
bool holdsItsPoints(const AABB& bounds) {
    return bounds.min.x <= bounds.max.x && bounds.min.y <= bounds.max.y && bounds.min.z <= bounds.max.z;
}

/// Bounds made ready to be asked whether many reaches meet them, three axes at a time: the answer is
/// AABB::overlaps()'s, also where a value is not a number, which meets nothing. A reach is read in two runs of four
/// from its start and from its third value; the lane that each run has beyond its three compares with an infinity,
/// which every number passes. Of the obstacles listed near a plan, many meet a leg's bounds along the first axes, so
/// that asking all six at once asks less than asking them one by one. Of all a finder's obstacles, a third pass the
/// first comparison and miss at the second, and many more at a later one, in no order that a branch could foretell:
/// asking all six at once leaves one branch a reach, which the reaches that miss, in long runs, take alike.
class BoundsTest {
public:
    explicit BoundsTest(const AABB& bounds)
        : m_max{bounds.max.x, bounds.max.y, bounds.max.z, kInfinity}, m_min{-kInfinity, bounds.min.x, bounds.min.y,
                                                                            bounds.min.z} {}

    VKR_INLINE bool meets(const AABB& reach) const {
        const ReachBlocks::Runs runs = ReachBlocks::runsOf(reach);
        return __builtin_reduce_and((runs.low <= m_max) & (runs.high >= m_min)) != 0;
    }

private:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Lanes m_max;
    Lanes m_min;
};

/// The first of the reaches from `next` on to `end` that meets the bounds, or `end`. Kept apart from what the walk
/// does with what it finds, so that the walk past the many that miss carries nothing else along.
VKR_INLINE const AABB* findOverlapping(const AABB* next, const AABB* const end, const BoundsTest& bounds) {
    while (next != end && !bounds.meets(*next))
        ++next;
    return next;
}

// Ships steering round their neighbours and formations planning their moves make thousands of finders a step, each
// of which would allocate its lists anew as they grow. The lists of a finished finder keep their room for the next one
// on the same thread, both together, so that a finder takes them and hands them back in one go.
struct SpareLists {
    std::vector<PathFinderObstacleOBB> obstacles;
    std::vector<AABB> reaches;
};

std::vector<SpareLists>& spareLists() {
    thread_local std::vector<SpareLists> spares;
    return spares;
}

}  // namespace

struct PathFinder::SearchRoom {
    std::vector<std::uint32_t> nearFirstLeg;
    std::vector<const PathFinderObstacleOBB*> passed;
    NearPlan nearPlan;
    SmoothingObstacles smoothing;
    std::vector<vector3> steeringPoints;
};

// Ships steering round their neighbours make a search each every step, most among a few obstacles: taking each list
// from the spares and handing it back again was about a tenth of such a search's work.
PathFinder::SearchRoom& PathFinder::searchRoom() {
    thread_local SearchRoom room;
    return room;
}

// Asked even where it has none to give, so that the spares of the thread outlive a finder that is kept there.
PathFinder::PathFinder(float margin, bool smoothing) : m_margin(margin), m_smoothing(smoothing) {
    std::vector<SpareLists>& spares = spareLists();
    if (spares.empty())
        return;
    m_obstacles = std::move(spares.back().obstacles);
    m_reaches = std::move(spares.back().reaches);
    spares.pop_back();
}

PathFinder::~PathFinder() {
    if (m_obstacles.capacity() == 0 && m_reaches.capacity() == 0)
        return;
    m_obstacles.clear();
    m_reaches.clear();
    spareLists().push_back({std::move(m_obstacles), std::move(m_reaches)});
}

PathFinder::Path PathFinder::findPath(const vector3& start, const vector3& end) const {
    return findPath(start, end, m_obstacles.size());
}

PathFinder::Path PathFinder::findPath(const vector3& start, const vector3& end, std::vector<vector3> room) const {
    return findPath(start, end, m_obstacles.size(), false, std::move(room));
}

// Every ship steering round its neighbours asks this every step: the points' storage is kept for the next.
std::optional<vector3> PathFinder::nextPoint(const vector3& start, const vector3& end) const {
    if (m_obstacles.empty())
        return std::nullopt;
    std::vector<vector3>& points = searchRoom().steeringPoints;
    Path path = findPath(start, end, 1, true, std::move(points));
    std::optional<vector3> next;
    if (path.changed)
        next = path.points[std::min<std::size_t>(path.startMoved ? 2 : 1, path.points.size() - 1)];
    points = std::move(path.points);
    return next;
}

void PathFinder::joinObstaclesInTheWay(const vector3& start, const vector3& end) {
    while (m_obstacles.size() > 1) {
        const std::vector<vector3> straight = findPath(start, end, 0).points;
        std::vector<vector3> way(straight.end() - 2, straight.end());
        const FirstHit first = findFirstHit(way.front(), way.back(), {});
        const PathFinderObstacleOBB* const nearest = first.obstacle;
        if (!nearest)
            return;
        nearest->insertDetour(way, m_margin, *first.hit);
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

VKR_INLINE bool PathFinder::moveEndsOutOf(std::size_t i, vector3& from, vector3& to, Path& path) const {
    const bool mayHoldFrom = m_reaches[i].contains(from);
    const bool mayHoldTo = m_reaches[i].contains(to);
    if (!mayHoldFrom && !mayHoldTo)
        return false;
    return moveEndsOutOf(i, mayHoldFrom, mayHoldTo, from, to, path);
}

VKR_INLINE bool PathFinder::moveEndsOutOf(std::size_t i, bool mayHoldFrom, bool mayHoldTo, vector3& from, vector3& to,
                                          Path& path) const {
    const PathFinderObstacleOBB& obstacle = m_obstacles[i];
    bool moved = false;
    if (mayHoldFrom && obstacle.containsInReach(from)) {
        from = obstacle.pushOut(from, m_margin);
        m_asked.include(from);
        path.changed = path.startMoved = moved = true;
    }
    if (mayHoldTo && obstacle.containsInReach(to)) {
        to = obstacle.pushOut(to, m_margin);
        m_asked.include(to);
        path.changed = moved = true;
    }
    return moved;
}

// An obstacle's reach is what its own containment test asks first: asked once here, it is not asked again.
VKR_INLINE void PathFinder::moveEndsOut(vector3& from, vector3& to, Path& path, std::size_t firstObstacle) const {
    const std::size_t count = m_obstacles.size();
    for (std::size_t i = firstObstacle; i < count; ++i)
        moveEndsOutOf(i, from, to, path);
}

// An obstacle that may hold either end reaches into the first leg's bounds, which most reaches miss. The obstacles
// that meet the bounds are the only ones that the first leg can enter, so long as neither end moves.
bool PathFinder::moveEndsOutListingNear(vector3& from, vector3& to, Path& path,
                                        std::vector<std::uint32_t>& nearFirstLeg) const {
    const AABB firstLeg = boundsOf(from, to);
    if (!holdsItsPoints(firstLeg)) {
        moveEndsOut(from, to, path, 0);
        return false;
    }
    const AABB* const reaches = m_reaches.data();
    const AABB* const end = reaches + m_reaches.size();
    // The ends as the walk asks them, apart from the list that it writes, so that they stay at hand.
    vector3 walkFrom = from;
    vector3 walkTo = to;
    const BoundsTest meetsFirstLeg(firstLeg);
    // Few of the reaches near the leg may hold an end: one in seven in the smallest battles, from one in twenty to one
    // in three hundred in larger ones. Asked bound by bound, the others fail at one comparison or another in no order
    // that a branch could foretell.
    const BoundsTest holdsFrom({from, from});
    const BoundsTest holdsTo({to, to});
    for (const AABB* near = findOverlapping(reaches, end, meetsFirstLeg); near != end;
         near = findOverlapping(near + 1, end, meetsFirstLeg)) {
        const auto i = static_cast<std::size_t>(near - reaches);
        nearFirstLeg.push_back(static_cast<std::uint32_t>(i));
        const bool mayHoldFrom = holdsFrom.meets(*near);
        const bool mayHoldTo = holdsTo.meets(*near);
        if ((mayHoldFrom | mayHoldTo) && moveEndsOutOf(i, mayHoldFrom, mayHoldTo, walkFrom, walkTo, path)) {
            from = walkFrom;
            to = walkTo;
            moveEndsOut(from, to, path, i + 1);
            return false;
        }
    }
    return true;
}

bool PathFinder::listNear(const vector3& from, const vector3& to, std::vector<std::uint32_t>& near) const {
    const AABB leg = boundsOf(from, to);
    m_asked.unite(leg);
    if (!holdsItsPoints(leg))
        return false;
    const AABB* const reaches = m_reaches.data();
    const AABB* const end = reaches + m_reaches.size();
    const BoundsTest meetsLeg(leg);
    for (const AABB* reach = findOverlapping(reaches, end, meetsLeg); reach != end;
         reach = findOverlapping(reach + 1, end, meetsLeg))
        near.push_back(static_cast<std::uint32_t>(reach - reaches));
    return true;
}

// A detour leads round an obstacle that the leg before it meets, at most the margin off the obstacle's box, and the
// legs after it mostly run among the same obstacles. So the bounds of the first leg and of the reaches near it hold
// most plans' later legs, and the obstacles that meet them are listed once. A leg that strays beyond them asks all.
void PathFinder::listNearPlan(std::span<const std::uint32_t> nearFirstLeg, const vector3& from, const vector3& to,
                              NearPlan& near) const {
    AABB bounds = boundsOf(from, to);
    for (const std::uint32_t i : nearFirstLeg)
        bounds.unite(m_reaches[i]);
    bounds = {bounds.min - vector3::all(m_margin), bounds.max + vector3::all(m_margin)};
    m_asked.unite(bounds);
    if (!holdsItsPoints(bounds))
        return;
    near.obstacles.clear();
    near.reaches.clear();
    const std::size_t count = m_obstacles.size();
    const AABB* const reaches = m_reaches.data();
    const BoundsTest meetsPlan(bounds);
    for (std::size_t i = 0; i < count; ++i)
        if (meetsPlan.meets(reaches[i]))
            near.obstacles.push_back(static_cast<std::uint32_t>(i));
    near.reaches.pushEach(reaches, near.obstacles.size(), [&](std::size_t k) { return near.obstacles[k]; });
    near.bounds = bounds;
    near.listed = true;
}

// An obstacle whose reach meets bounds within the plan's meets the plan's bounds too, and so is listed.
bool PathFinder::holds(const NearPlan& near, const AABB& bounds) {
    return near.listed && near.bounds.encloses(bounds);
}

PathFinder::Path PathFinder::findPath(const vector3& start, const vector3& end, std::size_t mostDetours, bool nextOnly,
                                      std::vector<vector3> room) const {
    Path path;
    path.points = std::move(room);
    path.points.clear();
    vector3 from = start;
    vector3 to = end;
    // The ends are what moving them out asks first; every test after asks within the bounds noted as it is made.
    m_asked = boundsOf(start, end);
    SearchRoom& work = searchRoom();
    std::vector<std::uint32_t>& nearFirstLeg = work.nearFirstLeg;
    nearFirstLeg.clear();
    bool nearFirstLegListed = false;
    if (m_obstacles.size() >= kWorthListing) {
        nearFirstLegListed = moveEndsOutListingNear(from, to, path, nearFirstLeg);
        if (!nearFirstLegListed) {
            // An end moved: the obstacles near the leg between the ends as they are now.
            nearFirstLeg.clear();
            nearFirstLegListed = listNear(from, to, nearFirstLeg);
        }
    } else {
        moveEndsOut(from, to, path, 0);
    }
    // Room for the start moved out and for one detour round a box, the most that ships steering round their
    // neighbours ask for, so that the detour does not move the points.
    constexpr std::size_t kRoomForOneDetour = 6;
    path.points.reserve(kRoomForOneDetour);
    path.points.push_back(start);
    if (path.startMoved)
        path.points.push_back(from);
    path.points.push_back(to);

    std::vector<const PathFinderObstacleOBB*>& passed = work.passed;
    passed.clear();
    NearPlan& nearPlan = work.nearPlan;
    nearPlan.listed = false;
    // The start was moved out of an obstacle that holds it.
    KnownBlocked known{path.startMoved};
    while (passed.size() < mostDetours) {
        const vector3& a = path.points.end()[-2];
        const vector3& b = path.points.back();
        FirstHit first;
        if (passed.empty() && nearFirstLegListed)
            first = findFirstHitAmong(nearFirstLeg, a, b);
        else if (nearPlan.listed && holds(nearPlan, boundsOf(a, b)))
            first.obstacle = findFirstHitNear(nearPlan, a, b, passed);
        else
            first = findFirstHit(a, b, passed);
        const PathFinderObstacleOBB* const obstacle = first.obstacle;
        if (!obstacle)
            break;
        // The leg that the obstacle blocks ends where the path does, unless the detour cuts the path short.
        const std::size_t blockedLeg = path.points.size() - 2;
        const vector3 end = path.points.back();
        if (first.hit)
            obstacle->insertDetour(path.points, m_margin, *first.hit);
        else
            obstacle->insertDetour(path.points, m_margin);
        if (sameBits(path.points.back(), end))
            known.markToEnd(blockedLeg);
        else
            known.toEnd = 0;
        passed.push_back(obstacle);
        path.changed = true;
        if (nearFirstLegListed && !nearPlan.listed && passed.size() < mostDetours)
            listNearPlan(nearFirstLeg, from, to, nearPlan);
    }
    // A search that stops at its limit leaves its last leg unasked, though the path runs along it, and smoothing may
    // not ask it either when a detour cut the path short. What a search for the next point only asked is not told.
    if (!nextOnly && passed.size() >= mostDetours)
        m_asked.unite(boundsOf(path.points.end()[-2], path.points.back()));
    if (m_smoothing)
        smoothPath(path.points, nextOnly ? (path.startMoved ? 3 : 2) : kAllPoints,
                   nearPlan.listed ? &nearPlan : nullptr, known);
    return path;
}

namespace {

/// The obstacle at one of these places that the segment enters first, asking only those that `mayHit` lets through,
/// in the order of the places; on a tie the first asked.
template <class Places, class MayHit>
PathFinder::FirstHit firstHitAmong(const PathFinderObstacleOBB* obstacles, const Places& places, const vector3& a,
                                   const vector3& b, MayHit&& mayHit) {
    const PathFinderObstacleOBB* first = nullptr;
    PathFinderObstacleOBB::Hit firstHit{0, kFloatMax};
    for (const std::uint32_t i : places) {
        if (!mayHit(i))
            continue;
        const std::optional<PathFinderObstacleOBB::Hit> hit = obstacles[i].hitInReach(a, b);
        if (hit && hit->distance < firstHit.distance) {
            first = &obstacles[i];
            firstHit = *hit;
        }
    }
    return first ? PathFinder::FirstHit{first, firstHit} : PathFinder::FirstHit{};
}

bool isIgnored(const std::vector<const PathFinderObstacleOBB*>& ignored, const PathFinderObstacleOBB& obstacle) {
    return std::ranges::find(ignored, &obstacle) != ignored.end();
}

// The first share of a segment beyond which it cannot enter a box sooner than a hit found this far from its start.
// Only an obstacle that the segment enters sooner than the hit can come first: one entered as soon comes later in the
// list and loses the tie. Such an obstacle's box holds a point of the segment at most that far from its start, up to
// the rounding of the distances and of the box's frame, a few millionths of the distance and of the box's size (the
// box's axes are turned ones, as its reach presumes). Its reach holds the box with a metre and a ten-thousandth of the
// box's size to spare, so that the segment enters the reach before that point, and the tests of the reach find where
// within a few parts in ten million. A thousandth more than the hit's share covers all of this many times over, also
// where the part's bounds are rounded: no reach of an obstacle entered sooner is ruled out. Ends that are not numbers
// or lie far apart, and short segments, whose lengths rounding may spoil, are asked whole.
std::optional<float> shareBeforeHit(const vector3& a, const vector3& b, float distance) {
    constexpr float kBeyondHit = 1.0f + 1.0f / 1024.0f;
    constexpr float kShortest = 1e-3f;  // m
    if (!isFinite(a) || !isFinite(b))
        return std::nullopt;
    const vector3 way = b - a;
    const float length = way.length();
    if (!(length >= kShortest && length <= kFloatMax))
        return std::nullopt;
    const float share = distance * kBeyondHit / length;
    if (!(share < 1.0f))
        return std::nullopt;
    return share;
}

/// That share of the segment, and its bounds within the whole segment's, so that no reach that these miss is asked.
struct PartBeforeHit {
    float share = 1.0f;
    AABB bounds;
};

std::optional<PartBeforeHit> partBeforeHit(const vector3& a, const vector3& b, const AABB& whole, float distance) {
    const std::optional<float> share = shareBeforeHit(a, b, distance);
    if (!share)
        return std::nullopt;
    AABB bounds = boundsOf(a, a + (b - a) * *share);
    bounds.min.maxComponents(whole.min);
    bounds.max.minComponents(whole.max);
    return PartBeforeHit{*share, bounds};
}

}  // namespace

PathFinder::FirstHit PathFinder::findFirstHit(const vector3& a, const vector3& b,
                                              const std::vector<const PathFinderObstacleOBB*>& ignored) const {
    const AABB segment = boundsOf(a, b);
    m_asked.unite(segment);
    const PathFinderObstacleOBB* const obstacles = m_obstacles.data();
    const AABB* const reaches = m_reaches.data();
    const auto places = std::views::iota(std::uint32_t{0}, static_cast<std::uint32_t>(m_obstacles.size()));
    return firstHitAmong(obstacles, places, a, b, [&](std::uint32_t i) {
        return reaches[i].overlaps(segment) && !isIgnored(ignored, obstacles[i]);
    });
}

// As firstHitAmong() would, and once one is hit, the later reaches are asked about the part of the segment before it.
PathFinder::FirstHit PathFinder::findFirstHitAmong(std::span<const std::uint32_t> candidates, const vector3& a,
                                                   const vector3& b) const {
    LegThroughBoxes leg(a, b);
    const AABB* const reaches = m_reaches.data();
    const PathFinderObstacleOBB* const obstacles = m_obstacles.data();
    const PathFinderObstacleOBB* first = nullptr;
    int firstFace = 0;
    float firstDistance = kFloatMax;
    for (const std::uint32_t i : candidates) {
        if (!leg.mayPassThrough(reaches[i]))
            continue;
        const std::optional<PathFinderObstacleOBB::Hit> hit = obstacles[i].hitInReach(a, b);
        if (hit && hit->distance < firstDistance) {
            first = &obstacles[i];
            firstFace = hit->face;
            firstDistance = hit->distance;
            if (const std::optional<float> share = shareBeforeHit(a, b, firstDistance))
                leg.keepFirst(*share);
        }
    }
    return first ? FirstHit{first, PathFinderObstacleOBB::Hit{firstFace, firstDistance}} : FirstHit{};
}

// The reaches are asked four at a time, and the obstacles that they let through are asked in the list's order, as
// firstHitAmong() would. Once one is hit, only one that the segment enters sooner can come first: from then on the
// reaches are asked about the part of the segment that holds all such obstacles' hits.
const PathFinderObstacleOBB*
PathFinder::findFirstHitNear(const NearPlan& listed, const vector3& a, const vector3& b,
                             const std::vector<const PathFinderObstacleOBB*>& ignored) const {
    const PathFinderObstacleOBB* const obstacles = m_obstacles.data();
    const AABB whole = boundsOf(a, b);
    // Made at the first block that meets the segment's bounds, which many segments' bounds meet none of.
    std::optional<LegThroughBoxes> leg;
    BoundsLanes meetsSegment(whole);
    const PathFinderObstacleOBB* first = nullptr;
    float firstDistance = kFloatMax;
    const std::vector<ReachBlocks::Block>& blocks = listed.reaches.blocks();
    const std::uint32_t* const places = listed.obstacles.data();
    for (std::size_t block = 0; block < blocks.size(); ++block) {
        unsigned lanes = meetsSegment.meeting(blocks[block]);
        if (lanes == 0)
            continue;
        if (!leg)
            leg.emplace(a, b);
        lanes &= leg->mayPassThroughEach(blocks[block]);
        for (; lanes != 0; lanes &= lanes - 1) {
            const PathFinderObstacleOBB& obstacle =
                obstacles[places[block * ReachBlocks::kLanes + static_cast<std::size_t>(std::countr_zero(lanes))]];
            if (isIgnored(ignored, obstacle))
                continue;
            const std::optional<float> hit = obstacle.intersectSegmentInReach(a, b);
            if (hit && *hit < firstDistance) {
                first = &obstacle;
                firstDistance = *hit;
                if (const std::optional<PartBeforeHit> part = partBeforeHit(a, b, whole, firstDistance)) {
                    leg->keepFirst(part->share);
                    meetsSegment = BoundsLanes(part->bounds);
                }
            }
        }
    }
    return first;
}

bool PathFinder::isSegmentBlocked(const vector3& a, const vector3& b) const {
    const AABB segment = boundsOf(a, b);
    const std::size_t count = m_obstacles.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_reaches[i].overlaps(segment) && blocks(m_obstacles[i], a, b))
            return true;
    }
    return false;
}

VKR_INLINE bool PathFinder::blocksLegFrom(NearAnchor& candidate, const PathFinderObstacleOBB& obstacle,
                                          std::uint32_t anchorNumber, const vector3& a, const vector3& b) {
    if (candidate.anchorNumber != anchorNumber) {
        candidate.anchor = obstacle.legStartOf(a);
        candidate.anchorNumber = anchorNumber;
    }
    return obstacle.blocksInReach(candidate.anchor, b);
}

// Most legs that smoothing asks about are blocked by the obstacle that blocked the last one, or by the one that blocked
// a leg before it, which are asked first here; the others are asked apart, so that the many legs that these block cost
// no more than their tests. Each is asked its reach first, also where nearly every leg meets it: the exact test,
// worked out in the box's frame, may round a leg whose ends lie far off onto a face that the reach keeps well clear of.
VKR_INLINE bool PathFinder::isSegmentBlockedByAny(SmoothingObstacles& candidates, std::uint32_t anchorNumber,
                                                  const vector3& a, const vector3& b) const {
    if (candidates.near.empty())
        return false;
    const AABB segment = boundsOf(a, b);
    NearAnchor& first = candidates.near[candidates.reaches.size() == 0 ? 0 : candidates.lastBlocking];
    if (m_reaches[first.obstacle].overlaps(segment) &&
        blocksLegFrom(first, m_obstacles[first.obstacle], anchorNumber, a, b))
        return true;
    if (candidates.reaches.size() != 0 && candidates.blockingBefore != candidates.lastBlocking) {
        NearAnchor& second = candidates.near[candidates.blockingBefore];
        if (m_reaches[second.obstacle].overlaps(segment) &&
            blocksLegFrom(second, m_obstacles[second.obstacle], anchorNumber, a, b)) {
            std::swap(candidates.lastBlocking, candidates.blockingBefore);
            return true;
        }
    }
    return isSegmentBlockedByOthers(candidates, anchorNumber, a, b, segment);
}

// Whether a leg is blocked does not depend on the order in which the obstacles are asked. Of the reaches that meet
// the leg's bounds, those that the leg passes beside are ruled out four at a time before the exact tests; a leg with an
// end inside an obstacle passes through its reach, so the test rules out none that the exact ones would find.
bool PathFinder::isSegmentBlockedByOthers(SmoothingObstacles& candidates, std::uint32_t anchorNumber, const vector3& a,
                                          const vector3& b, const AABB& segment) const {
    const PathFinderObstacleOBB* const obstacles = m_obstacles.data();
    NearAnchor* const near = candidates.near.data();
    if (candidates.reaches.size() == 0) {
        // Too few to be worth asking four at a time: one that blocks moves to the front, which was asked first.
        const BoundsTest meetsSegment(segment);
        for (NearAnchor& candidate : std::span(candidates.near).subspan(1)) {
            if (meetsSegment.meets(m_reaches[candidate.obstacle]) &&
                blocksLegFrom(candidate, obstacles[candidate.obstacle], anchorNumber, a, b)) {
                std::swap(candidate, candidates.near.front());
                return true;
            }
        }
        return false;
    }
    const std::size_t last = candidates.lastBlocking;
    const BoundsLanes meetsSegment(segment);
    const LegThroughBoxes leg(a, b);
    const ReachBlocks::Block* const blocks = candidates.reaches.blocks().data();
    const std::size_t blockCount = candidates.reaches.blocks().size();
    // The blocks are asked in order, the one that holds the obstacle asked first without it: the walks before and
    // after that block ask nothing more of each block than its lanes.
    const auto blocksIn = [&](std::size_t block, unsigned askedLanes) __attribute__((always_inline)) {
        unsigned lanes = meetsSegment.meeting(blocks[block]) & askedLanes;
        if (lanes == 0)
            return false;
        lanes &= leg.mayPassThroughEach(blocks[block]);
        for (; lanes != 0; lanes &= lanes - 1) {
            const std::size_t place = block * ReachBlocks::kLanes + static_cast<std::size_t>(std::countr_zero(lanes));
            if (blocksLegFrom(near[place], obstacles[near[place].obstacle], anchorNumber, a, b)) {
                candidates.blockingBefore = candidates.lastBlocking;
                candidates.lastBlocking = place;
                return true;
            }
        }
        return false;
    };
    const std::size_t lastBlock = last / ReachBlocks::kLanes;
    for (std::size_t block = 0; block < lastBlock; ++block)
        if (blocksIn(block, ~0u))
            return true;
    if (blocksIn(lastBlock, ~(1u << (last % ReachBlocks::kLanes))))
        return true;
    for (std::size_t block = lastBlock + 1; block < blockCount; ++block)
        if (blocksIn(block, ~0u))
            return true;
    return false;
}

// The caller has asked the obstacle's reach already.
bool PathFinder::blocks(const PathFinderObstacleOBB& obstacle, const vector3& a, const vector3& b) {
    return obstacle.blocksInReach(a, b);
}

void PathFinder::smoothPath(std::vector<vector3>& points) const {
    smoothPath(points, kAllPoints, nullptr, KnownBlocked{});
}

// The leg from an anchor drops only points after it: the points up to the one after the anchor are settled.
void PathFinder::smoothPath(std::vector<vector3>& points, std::size_t settledPoints, const NearPlan* nearPlan,
                            const KnownBlocked& known) const {
    // Every leg tried lies within the bounds of the points from the first anchor on, so the obstacles whose reach
    // misses those bounds are ruled out once for all the legs instead of once for each. Those that a later anchor's
    // legs cannot meet stay: asking their reaches again costs less than picking the obstacles anew for each anchor.
    // Whether a leg is blocked does not depend on the order in which the obstacles are asked.
    // A start inside an obstacle blocks every leg from it: the first anchor keeps all the points, and smoothing begins
    // at the next.
    const std::size_t firstAnchor = known.fromStart ? 1 : 0;
    if (points.size() < firstAnchor + 3 || firstAnchor + 1 >= settledPoints)
        return;
    // Each obstacle brings the anchor into its own frame at most once, at the first of the anchor's legs that comes
    // within its reach.
    SmoothingObstacles& near = searchRoom().smoothing;
    near.near.clear();
    near.reaches.clear();
    near.lastBlocking = 0;
    near.blockingBefore = 0;
    AABB all = AABB::empty();
    for (std::size_t i = firstAnchor; i < points.size(); ++i)
        all.include(points[i]);
    // The first anchor's obstacles, picked as they are listed.
    if (nearPlan && holds(*nearPlan, all)) {
        const BoundsLanes meetsAllFour(all);
        const std::vector<ReachBlocks::Block>& blocks = nearPlan->reaches.blocks();
        for (std::size_t block = 0; block < blocks.size(); ++block)
            for (unsigned lanes = meetsAllFour.meeting(blocks[block]); lanes != 0; lanes &= lanes - 1)
                near.near.push_back({nearPlan->obstacles[block * ReachBlocks::kLanes +
                                                         static_cast<std::size_t>(std::countr_zero(lanes))]});
    } else {
        m_asked.unite(all);
        const BoundsTest meetsAll(all);
        for (std::uint32_t i = 0; i < m_reaches.size(); ++i)
            if (meetsAll.meets(m_reaches[i]))
                near.near.push_back({i});
    }
    if (near.near.size() >= kWorthBlocks)
        near.reaches.pushEach(m_reaches.data(), near.near.size(), [&](std::size_t k) { return near.near[k].obstacle; });
    // Each point from the anchor on stood this many places further on before smoothing.
    std::size_t dropped = 0;
    for (std::size_t anchor = firstAnchor; anchor + 2 < points.size() && anchor + 1 < settledPoints; ++anchor) {
        // The obstacles that the search found in the way of a leg to the end are among those asked here, and would
        // block it again: it is not asked.
        std::size_t farthest = points.size() - 1;
        if (known.isBlockedToEnd(anchor + dropped))
            --farthest;
        const auto anchorNumber = static_cast<std::uint32_t>(anchor + 1);
        while (farthest > anchor + 1 && isSegmentBlockedByAny(near, anchorNumber, points[anchor], points[farthest]))
            --farthest;
        points.erase(points.begin() + anchor + 1, points.begin() + farthest);
        dropped += farthest - (anchor + 1);
    }
}
