/*
 * Flies a scouting group from one destination to the next as a state machine that update() steps.
 * A trip is chosen, travelled and finished, and then the next is chosen. Too many enemies on the
 * way make the group hold until they thin out; close ones send it to an evasion point, after which
 * the trip is dropped. m_destination outlives a hold, so that setOut() can resume the same trip.
 */
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "CPUPlayer/Fleet/CpuState.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Net/Orders/OrderBuilders.h"
#include "Sim/RandomStream.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kPassingDistance = 4000.0f;
constexpr float kArrivalDistance = 1500.0f;
// Travelling stops above this count and holding ends below it, so at exactly 10 a group keeps
// doing what it did and does not flicker between the two.
constexpr int kHaltingCount = 10;
constexpr int kAlarmingCount = 3;
constexpr float kAlarmingDistance = 2800.0f;
constexpr float kEvasionDistance = 5000.0f;
constexpr float kEvadedDistance = 1000.0f;

float randomOffset() {
    return CpuCommon::random().getFloat(-kPassingDistance, kPassingDistance);
}

// At right angles to the direction, in the map's plane: (1, 0, 0) gives (0, 0, -1).
vector3 sideways(const vector3& direction) {
    return {direction.z, 0.0f, -direction.x};
}

}  // namespace

bool ScoutState::update() {
    static const AnalysisArea empty;
    const Squadron& scout = m_group.getLeader();
    if (!scout.getFirstShip())
        return false;  // the next military processing makes what is left a scout again
    const AnalysisArea* found = m_common.allianceAnalysis->areaOf(scout);
    const AnalysisArea& area = found ? *found : empty;

    switch (m_phase) {
    case Phase::Choosing: chooseDestination(); break;
    case Phase::Travelling: return evade(area) || travel(area);
    case Phase::Holding:
        // evade() is asked first because it orders the flight and sets the phase itself; setOut()
        // after it would send the group back towards its destination.
        if (!evade(area) && area.enemyValues.count() < kHaltingCount)
            setOut();
        break;
    case Phase::Evading:
        // It also stops short of a point that it cannot reach.
        if (distance(scout.getPosition(), m_evasionPoint) < kEvadedDistance || scout.isDoing(CommandType::Idle)) {
            // A group still under attack runs again from where it is now; if no enemy is close
            // enough for that, the trip ends.
            if (!scout.isUnderAttack() || !evade(area))
                finishTrip();
        }
        break;
    }
    return true;
}

void ScoutState::chooseDestination() {
    if (m_group.getLeader().getTactics() != TacticsType::Passive)
        sendSetTacticsOrder(m_group.getSquadrons(), TacticsType::Passive, m_common.playerIndex());

    CpuFleetCommand& fleet = *m_common.fleetCommand;
    if (const FleetTarget* target = fleet.scoutTarget(m_group)) {
        m_targetId = target->id;
        m_destination = target->getPosition() +
                        sideways((target->getPosition() - m_group.getPosition()).normalized()) * randomOffset();
        // Only the sign is random here: the height always moves by the full 4000, so the
        // destination is never nearer than that to the target. With 3000 to the side it lies 5000
        // away.
        m_destination.y += randomOffset() > 0.0f ? kPassingDistance : -kPassingDistance;
    } else if (const auto point = fleet.scoutPoint(m_group.getPosition())) {
        m_destination = *point;
    } else {
        // The phase stays Choosing, so the next update() asks again.
        return;
    }
    setOut();
}

bool ScoutState::travel(const AnalysisArea& area) {
    if (area.enemyValues.count() > kHaltingCount) {
        orderHalt(m_group.getSquadrons());
        m_phase = Phase::Holding;
    } else if (distance(m_group.getPosition(), m_destination) < kArrivalDistance) {
        finishTrip();
    } else if (m_group.getLeader().isDoing(CommandType::Idle)) {
        return false;
    }
    return true;
}

bool ScoutState::evade(const AnalysisArea& area) {
    const vector3 position = m_group.getPosition();
    Squadrons close = area.enemies;
    std::erase_if(close,
                  [&](const Squadron* enemy) { return distance(enemy->getPosition(), position) >= kAlarmingDistance; });
    // Under attack, one enemy nearer than 2800 is enough to flee from; otherwise it takes a count
    // of 3 among the close ones.
    if (close.empty() || (!m_group.getLeader().isUnderAttack() && MilitaryValues::of(close).count() < kAlarmingCount))
        return false;

    vector3 towardsEnemies;
    // Every enemy of the area turns the flight, not just the close ones that set it off.
    for (const Squadron* enemy : area.enemies)
        towardsEnemies += enemy->getPosition() - position;
    towardsEnemies.normalize();

    m_evasionPoint = position - towardsEnemies * kEvasionDistance + sideways(towardsEnemies) * randomOffset();
    if (Universe::instance().clipToWorldBounds(m_evasionPoint))
        m_evasionPoint = m_common.fleetCommand->scoutPoint(position).value_or(m_evasionPoint);
    m_evasionPoint.y += randomOffset();
    orderMove(m_group.getSquadrons(), m_evasionPoint, MoveStyle::Plain);
    m_phase = Phase::Evading;
    return true;
}

void ScoutState::setOut() {
    orderMove(m_group.getSquadrons(), m_destination, MoveStyle::Plain);
    m_phase = Phase::Travelling;
}

void ScoutState::finishTrip() {
    orderHalt(m_group.getSquadrons());
    m_targetId = 0;
    m_phase = Phase::Choosing;
}
