#include "Squadron/FormationPath.h"

#include "Command/Command.h"
#include "Command/FormationCommands/FormationCommand.h"
#include "Rules/Players/FamilyList.h"
#include "Ship/Ship.h"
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
#include <span>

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

/// Gathers what one formation may run into on one move.
class ObstacleGatherer {
public:
    ObstacleGatherer(PathFinder& finder, const Formation& formation, const vector3& halfSize, const lineSegment& move)
        : m_finder(finder), m_memory(obstacleMemory().forMover(halfSize, 0.0f)), m_formation(formation),
          m_exempt(findExemptions(formation)), m_halfSize(halfSize), m_start(move.start),
          m_reach(move.delta.length() + halfSize.length()) {}

    void gatherShips(int lowestLevel) {
        // Good for the whole plan: adding obstacles wakes, moves and removes no ship. Each ship, its body and the place
        // of its remembered obstacle lie a fetch apart: they are asked for some ships ahead, so that the fetches
        // overlap.
        const std::span<Ship* const> ships = Universe::instance().findShipsToAvoidNear(lowestLevel, m_start, m_reach);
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

    PathFinder& m_finder;
    ObstacleMemory::ForMover m_memory;
    const Formation& m_formation;
    std::array<const Sob*, 3> m_exempt;
    vector3 m_halfSize;
    vector3 m_start;
    float m_reach;
};

}  // namespace

void planFormationPath(const Formation& formation, float halfWidth, float halfHeight, std::int32_t minimalFamily,
                       const vector3& start, const vector3& end, std::vector<vector3>& path) {
    // Hundreds of plans a step: the finder's lists keep their room from one plan to the next.
    thread_local PathFinder finder;
    finder.restart(ITweak::i()->avoidance.extraAvoidanceDistance);
    AvoidanceLevels& levels = avoidanceLevels();
    const Family* lowest = levels.lowest(minimalFamily);
    if (lowest && formation.getFirstShip()) {
        ObstacleGatherer gatherer(finder, formation, {halfWidth, halfHeight, halfWidth},
                                  lineSegment::between(start, end));
        gatherer.gatherShips(lowest->numParam);
        if (avoidanceLevelOf(*formation.getFirstShip()) < levels.field())
            gatherer.gatherSobs(SobType::Asteroid, lowest->numParam);
        else
            gatherer.gatherAvoidanceBoxes();
    }
    path = finder.findPath(start, end, std::move(path)).points;
}
