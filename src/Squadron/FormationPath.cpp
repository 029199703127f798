#include "Squadron/FormationPath.h"

#include "Command/Command.h"
#include "Command/FormationCommands/FormationCommand.h"
#include "Rules/Players/FamilyList.h"
#include "Ship/Ship.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/PathFinding/AvoidanceBoxes.h"
#include "Sob/PathFinding/ObstacleMemory.h"
#include "Sob/PathFinding/PathFinder.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace {

int avoidanceLevelOf(const Sob& sob) {
    return sob.getSobStatic().getAvoidanceFamilyEntry().numParam;
}

/// The levels that a plan reads from the avoidance families: both are fixed while a game runs, but a new game may
/// bring other tuning values or another family list, which are asked again then.
class AvoidanceLevels {
public:
    /// Null for a family number that names no family.
    const Family* lowest(std::int32_t minimalFamily) {
        refresh();
        if (minimalFamily != m_minimalFamily) {
            m_minimalFamily = minimalFamily;
            m_lowest = m_families->avoidance.get(minimalFamily);
        }
        return m_lowest;
    }

    /// From this level up, formations go round whole asteroid fields. As lowest() last found it.
    int field() const { return m_field; }

private:
    void refresh() {
        const FamilyList& families = FamilyList::instance();
        const std::string& name = ITweak::i()->avoidance.familyAvoidanceBoxPriority;
        if (&families == m_families && families.loadNumber() == m_loadNumber && name == m_fieldName)
            return;
        m_families = &families;
        m_loadNumber = families.loadNumber();
        m_fieldName = name;
        m_field = families.avoidance.contains(name) ? families.avoidance.find(name).numParam : 0;
        m_minimalFamily = -1;
        m_lowest = families.avoidance.get(m_minimalFamily);
    }

    const FamilyList* m_families = nullptr;
    std::uint32_t m_loadNumber = 0;
    std::string m_fieldName;
    int m_field = 0;
    std::int32_t m_minimalFamily = -1;
    const Family* m_lowest = nullptr;
};

AvoidanceLevels& avoidanceLevels() {
    thread_local AvoidanceLevels levels;  // one a thread, as the gathering keeps its list
    return levels;
}

const Sob* exemptionOf(const Command* command) {
    return command ? command->getAvoidanceExemptSob() : nullptr;
}

/// What the formation is making for, and what a carrier that it docks with is making for in turn.
std::array<const Sob*, 3> findExemptions(const Formation& formation) {
    const Sob* target = formation.getAvoidanceExemptSob();
    const Ship* carrier = target && formation.isDoing(FormationCommandKind::Dock) ? target->asShip() : nullptr;
    return {target, exemptionOf(formation.getSquadron()->getActiveCommand()),
            carrier ? exemptionOf(carrier->getActiveCommand()) : nullptr};
}

// In a step of move orders most plans go round ships that earlier plans of the step went round.
ObstacleMemory& obstacleMemory() {
    thread_local ObstacleMemory memory;
    return memory;
}

/// The obstacles of the plans of a batch, each listed once a batch, the plans holding their places in the list: the
/// plans of a frame of orders go round the same ships again and again.
struct BatchObstacles {
    std::vector<PathFinderObstacleOBB> listed;
    // By place in the obstacle memory: the batch that last listed its obstacle, and where.
    std::vector<std::uint32_t> listedIn = std::vector<std::uint32_t>(ObstacleMemory::kPlaces, 0);
    std::vector<std::uint32_t> listedAt = std::vector<std::uint32_t>(ObstacleMemory::kPlaces, 0);
    std::uint32_t batch = 0;  // counts batches from 1

    void startBatch() {
        listed.clear();
        forgetListed();
    }

    /// What the memory holds is listed again when next asked for, as a plan outside the batch may have changed it.
    void forgetListed() {
        if (++batch == 0) {
            std::ranges::fill(listedIn, 0);
            batch = 1;
        }
    }
};

BatchObstacles& batchObstacles();

/// Where a plan of a batch gathers its obstacles.
class BatchSink {
public:
    BatchSink(BatchObstacles& obstacles, std::vector<std::uint32_t>& plan) : m_obstacles(obstacles), m_plan(plan) {}

    /// The obstacle remembered at that place of the obstacle memory, made anew there or not.
    void addRemembered(std::size_t place, const PathFinderObstacleOBB& obstacle, bool made) {
        if (made || m_obstacles.listedIn[place] != m_obstacles.batch) {
            m_obstacles.listedIn[place] = m_obstacles.batch;
            m_obstacles.listedAt[place] = static_cast<std::uint32_t>(m_obstacles.listed.size());
            m_obstacles.listed.push_back(obstacle);
        }
        m_plan.push_back(m_obstacles.listedAt[place]);
    }

    void addObstacle(const OBB& box, const vector3& agentHalfSize, const vector3& sweep, float margin) {
        m_plan.push_back(static_cast<std::uint32_t>(m_obstacles.listed.size()));
        m_obstacles.listed.emplace_back(box, agentHalfSize, sweep, margin);
    }

private:
    BatchObstacles& m_obstacles;
    std::vector<std::uint32_t>& m_plan;
};

/// Gathers what one formation may run into on one move, into a path finder or a batch's plan.
template <class Sink>
class ObstacleGatherer {
public:
    /// With `asked`, a ship may be left out whose obstacle cannot reach into those bounds.
    ObstacleGatherer(Sink& finder, const Formation& formation, const vector3& halfSize, const lineSegment& move,
                     const AABB* asked)
        : m_finder(finder), m_memory(obstacleMemory().forMover(halfSize, 0.0f)), m_formation(formation),
          m_exempt(findExemptions(formation)), m_halfSize(halfSize), m_start(move.start),
          m_reach(move.delta.length() + halfSize.length()), m_asked(asked) {}

    void gatherShips(int lowestLevel) {
        // Good for the whole plan: adding obstacles wakes, moves and removes no ship. Each ship, its body and the place
        // of its remembered obstacle lie a fetch apart: they are asked for some ships ahead, so that the fetches
        // overlap.
        // An obstacle reaches beyond its ship's box by the mover's half size along each of the box's axes.
        const std::span<Ship* const> ships =
            m_asked ? Universe::instance().findShipsToAvoidNear(lowestLevel, m_start, m_reach, *m_asked,
                                                                kMoverGrowth * m_halfSize.length())
                    : Universe::instance().findShipsToAvoidNear(lowestLevel, m_start, m_reach);
        if constexpr (std::is_same_v<Sink, BatchSink>)
            gatherShipsToBatch(ships);
        else
            gatherShipsToFinder(ships);
    }

    void gatherSobs(SobType type, int lowestLevel) {
        const SobStatic* tooSmall = nullptr;  // rocks of one type tend to follow each other in the list
        for (const Sob* sob : Universe::instance().getAwakeTypeList(type)) {
            if (&sob->getSobStatic() == tooSmall)
                continue;
            if (avoidanceLevelOf(*sob) < lowestLevel)
                tooSmall = &sob->getSobStatic();
            else if (!isExempt(*sob))
                addIfReachable(sob->getWorldOBB(), sob->getVelocity());
        }
    }

    void gatherAvoidanceBoxes() {
        for (const OBB& box : AvoidanceBoxes::instance())
            addIfReachable(box, {});
    }

private:
    static constexpr float kMoverGrowth = 2.0f;  // more than the square root of 3, the most of the three axes

    void gatherShipsToFinder(std::span<Ship* const> ships) {
        constexpr std::size_t kShipsAhead = 4;
        constexpr std::size_t kBodiesAhead = 2;
        constexpr std::size_t kPlaces = 8;  // more than kShipsAhead, and a power of two
        static_assert(kBodiesAhead < kShipsAhead);
        const std::size_t count = ships.size();
        const Ship* const* const list = ships.data();
        std::array<ObstacleMemory::ForMover::Place, kPlaces> places;
        for (std::size_t i = 0; i < std::min(count, kShipsAhead); ++i)
            places[i] = m_memory.placeOf(list[i]);
        // Two walks, so that neither asks of each ship whether one lies that far on: the ships that have one, and the
        // last few.
        const std::size_t leading = count > kShipsAhead ? count - kShipsAhead : 0;
        m_finder.addObstacles(
            leading, [&](std::size_t i) __attribute__((always_inline)) {
                const std::size_t ahead = i + kShipsAhead;
                list[ahead]->fetchAsObstacleEarly();
                places[ahead % kPlaces] = m_memory.placeOf(list[ahead]);
                ObstacleMemory::ForMover::fetchEarly(places[ahead % kPlaces]);
                __builtin_prefetch(&list[i + kBodiesAhead]->getVelocity());
                return obstacleIfAvoided(*list[i], places[i % kPlaces]);
            });
        m_finder.addObstacles(
            count - leading, [&](std::size_t turn) __attribute__((always_inline)) {
                const std::size_t i = leading + turn;
                if (i + kBodiesAhead < count)
                    __builtin_prefetch(&list[i + kBodiesAhead]->getVelocity());
                return obstacleIfAvoided(*list[i], places[i % kPlaces]);
            });
    }

    /// As gatherShipsToFinder() does.
    void gatherShipsToBatch(std::span<Ship* const> ships) {
        constexpr std::size_t kShipsAhead = 4;
        constexpr std::size_t kBodiesAhead = 2;
        constexpr std::size_t kPlaces = 8;  // more than kShipsAhead, and a power of two
        const std::size_t count = ships.size();
        const Ship* const* const list = ships.data();
        std::array<ObstacleMemory::ForMover::Place, kPlaces> places;
        for (std::size_t i = 0; i < std::min(count, kShipsAhead); ++i)
            places[i] = m_memory.placeOf(list[i]);
        for (std::size_t i = 0; i < count; ++i) {
            if (const std::size_t ahead = i + kShipsAhead; ahead < count) {
                list[ahead]->fetchAsObstacleEarly();
                places[ahead % kPlaces] = m_memory.placeOf(list[ahead]);
                ObstacleMemory::ForMover::fetchEarly(places[ahead % kPlaces]);
            }
            if (i + kBodiesAhead < count)
                __builtin_prefetch(&list[i + kBodiesAhead]->getVelocity());
            const Ship& ship = *list[i];
            if (isExemptShip(ship))
                continue;
            const ObstacleMemory::ForMover::Place place = places[i % kPlaces];
            bool made = false;
            const PathFinderObstacleOBB& obstacle =
                m_memory.obstacleAt(place, &ship, ship.getWorldOBB(), ship.getVelocity(), made);
            m_finder.addRemembered(m_memory.numberOf(place), obstacle, made);
        }
    }

    bool isExempt(const Sob& sob) const {
        return sob.isInHyperspace() || std::ranges::find(m_exempt, &sob) != m_exempt.end() ||
               (sob.asShip() && sob.asShip()->getFormation() == &m_formation);
    }

    bool isReachable(const OBB& box, const vector3& sweep) const {
        return distance(box.centre, m_start) - box.halfExtents.length() - sweep.length() < m_reach;
    }

    /// A ship in reach is an obstacle unless the formation may pass through it. Good until the next call.
    VKR_INLINE const PathFinderObstacleOBB* obstacleIfAvoided(const Ship& ship, ObstacleMemory::ForMover::Place place) {
        if (isExemptShip(ship))
            return nullptr;
        return &m_memory.obstacleAt(place, &ship, ship.getWorldOBB(), ship.getVelocity());
    }

    /// isExempt() for a ship, which is its own asShip().
    bool isExemptShip(const Ship& ship) const {
        return ship.isInHyperspace() || std::ranges::find(m_exempt, &ship) != m_exempt.end() ||
               ship.getFormation() == &m_formation;
    }

    void addIfReachable(const OBB& box, const vector3& sweep) {
        if (isReachable(box, sweep))
            m_finder.addObstacle(box, m_halfSize, sweep, 0.0f);
    }

    Sink& m_finder;
    ObstacleMemory::ForMover m_memory;
    const Formation& m_formation;
    std::array<const Sob*, 3> m_exempt;
    vector3 m_halfSize;
    vector3 m_start;
    float m_reach;
    const AABB* m_asked;
};

/// The obstacles of a plan, into `finder`, which holds none yet.
template <class Sink>
void gatherObstacles(const Formation& formation, float halfWidth, float halfHeight, std::int32_t minimalFamily,
                     const vector3& start, const vector3& end, Sink& finder, const AABB* asked = nullptr) {
    AvoidanceLevels& levels = avoidanceLevels();
    const Family* lowest = levels.lowest(minimalFamily);
    if (lowest && formation.getFirstShip()) {
        ObstacleGatherer<Sink> gatherer(finder, formation, {halfWidth, halfHeight, halfWidth},
                                        lineSegment::between(start, end), asked);
        gatherer.gatherShips(lowest->numParam);
        if (avoidanceLevelOf(*formation.getFirstShip()) < levels.field())
            gatherer.gatherSobs(SobType::Asteroid, lowest->numParam);
        else
            gatherer.gatherAvoidanceBoxes();
    }
}

/// How far round the straight move a plan's search mostly stays: the detours round the ships near it, and the ships
/// near those. A long move's reach holds many ships that lie far to the side of it.
constexpr float kNearMove = 1500.0f;  // m

/// These bounds, grown by kNearMove; nothing where they are not finite.
std::optional<AABB> nearBounds(const AABB& bounds) {
    const AABB grown{bounds.min - vector3::all(kNearMove), bounds.max + vector3::all(kNearMove)};
    const auto finite = [](const vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(grown.min) || !finite(grown.max))
        return std::nullopt;
    return grown;
}

}  // namespace

// The search asks only about obstacles whose reaches meet the bounds of what it asks: one that stayed within the bounds
// near the move found what it would have found among all the ships, and one that strayed beyond is made again.
void planFormationPath(const Formation& formation, float halfWidth, float halfHeight, std::int32_t minimalFamily,
                       const vector3& start, const vector3& end, std::vector<vector3>& path) {
    // Hundreds of plans a step: the finder's lists keep their room from one plan to the next.
    thread_local PathFinder finder;
    const float margin = ITweak::i()->avoidance.extraAvoidanceDistance;
    if (PathPlanBatch::open())
        batchObstacles().forgetListed();
    // First among the ships near the move, then among those near what the first search asked, then among all.
    AABB move{start, start};
    move.include(end);
    std::optional<AABB> near = nearBounds(move);
    for (int search = 0;; ++search) {
        finder.restart(margin);
        gatherObstacles(formation, halfWidth, halfHeight, minimalFamily, start, end, finder, near ? &*near : nullptr);
        path = finder.findPath(start, end, std::move(path)).points;
        if (!near || near->encloses(finder.askedBounds()))
            return;
        if (search == 0) {
            AABB asked = finder.askedBounds();
            asked.unite(*near);
            near = nearBounds(asked);
        } else {
            near.reset();
        }
    }
}

// PathPlanBatch

struct PathPlanBatch::Plan {
    std::vector<std::uint32_t> obstacles;  // places in the batch's list
    float margin = 0.0f;
    vector3 start;
    vector3 end;
    std::vector<vector3> path;
    FollowedPose followed;
    Formation* formation = nullptr;  // while it has yet to take the path
    bool searched = false;
};

namespace {

/// The stepping thread's plans, kept from batch to batch for the room of their lists; `used` of them in this one.
struct BatchPlans {
    std::vector<std::unique_ptr<PathPlanBatch::Plan>> plans;
    std::size_t used = 0;
    BatchObstacles obstacles;
    PathPlanBatch* open = nullptr;
};

BatchPlans& batchPlans() {
    static BatchPlans plans;
    return plans;
}

BatchObstacles& batchObstacles() {
    return batchPlans().obstacles;
}

}  // namespace

PathPlanBatch::PathPlanBatch() {
    BatchPlans& plans = batchPlans();
    if (plans.open || WorkerPool::threads() == 1)
        return;
    plans.open = this;
    plans.used = 0;
    plans.obstacles.startBatch();
    m_taking = true;
}

PathPlanBatch::~PathPlanBatch() {
    if (!m_taking)
        return;
    searchAll();
    batchPlans().open = nullptr;
}

PathPlanBatch* PathPlanBatch::open() {
    return batchPlans().open;
}

std::uint32_t PathPlanBatch::add(Formation& formation, float halfWidth, float halfHeight, std::int32_t minimalFamily,
                                 const vector3& start, const vector3& end, const FollowedPose& followed) {
    BatchPlans& plans = batchPlans();
    if (plans.used == plans.plans.size())
        plans.plans.push_back(std::make_unique<Plan>());
    Plan& plan = *plans.plans[plans.used];
    plan.obstacles.clear();
    plan.margin = ITweak::i()->avoidance.extraAvoidanceDistance;
    BatchSink sink(plans.obstacles, plan.obstacles);
    gatherObstacles(formation, halfWidth, halfHeight, minimalFamily, start, end, sink);
    plan.start = start;
    plan.end = end;
    plan.followed = followed;
    plan.formation = &formation;
    plan.searched = false;
    return static_cast<std::uint32_t>(plans.used++);
}

namespace {

/// What planFormationPath() finds among the plan's obstacles.
void search(PathPlanBatch::Plan& plan, const std::vector<PathFinderObstacleOBB>& listed) {
    thread_local PathFinder finder;  // one a thread, keeping its room
    finder.restart(plan.margin);
    const std::uint32_t* const places = plan.obstacles.data();
    finder.addObstacles(plan.obstacles.size(), [&](std::size_t turn) { return &listed[places[turn]]; });
    plan.path = finder.findPath(plan.start, plan.end, std::move(plan.path)).points;
}

}  // namespace

PathPlanBatch::Settled PathPlanBatch::settle(std::uint32_t number) {
    BatchPlans& plans = batchPlans();
    Plan& plan = *plans.plans[number];
    if (!std::exchange(plan.searched, true))
        search(plan, plans.obstacles.listed);
    plan.formation = nullptr;
    return {plan.path, plan.end, plan.followed};
}

void PathPlanBatch::forget(std::uint32_t number) {
    batchPlans().plans[number]->formation = nullptr;
}

// Each search reads only its own plan and writes only its path. The formations take their paths after all are found:
// a formation's goals are its own, and nothing that taking them reads changes in between.
void PathPlanBatch::searchAll() {
    BatchPlans& plans = batchPlans();
    const std::size_t count = plans.used;
    std::unique_ptr<Plan>* const list = plans.plans.data();
    const std::vector<PathFinderObstacleOBB>& listed = plans.obstacles.listed;
    WorkerPool::forEach(count, [list, &listed](std::size_t number) {
        Plan& plan = *list[number];
        if (plan.formation && !plan.searched) {
            search(plan, listed);
            plan.searched = true;
        }
    });
    for (std::size_t number = 0; number < count; ++number)
        if (Formation* formation = list[number]->formation)
            formation->settlePlan();
}
