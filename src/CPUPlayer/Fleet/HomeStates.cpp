// The states of the groups that stay at home.
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "CPUPlayer/Fleet/CpuState.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Sim/RandomStream.h"
#include "Squadron/Squadron.h"

namespace {

constexpr float kIdleWatchRadius = 8000.0f;
constexpr int kSkirmishCount = 5;  // enemies up to this do not hold a defender in place
constexpr float kPlatformGatherRadius = 4000.0f;
constexpr float kPlatformScatter = 1500.0f;

}  // namespace

bool IdleState::update() {
    if (m_group.getKind() != GroupKind::Military || meetThreat())
        return true;

    m_engageTime = CpuCommon::now();
    // gatherAt gives a scattered group no order while the phase is Engaging, so without this the
    // group would stay where the fight ended.
    if (m_phase == Phase::Engaging)
        m_phase = Phase::None;
    if (const auto point = m_common.fleetCommand->targets().gatherPoint(m_group.getPosition(), kIdleWatchRadius))
        gatherAt(*point);
    return true;
}

bool IdleState::meetThreat() {
    CpuFleetCommand& fleet = *m_common.fleetCommand;
    const FleetTarget* threat =
        fleet.isUnderAttack() ? fleet.targets().findThreatNear(m_group.getPosition(), kIdleWatchRadius) : nullptr;
    // A new threat is answered at once, a lasting one again only after the interval. The result is
    // true in between as well, which keeps update from gathering the group in the middle of a
    // fight.
    if (threat && (m_phase != Phase::Engaging || CpuCommon::now() - m_engageTime > kSecondsBetweenAttackOrders)) {
        attackThreatArea(m_common, m_group, *threat);
        m_phase = Phase::Engaging;
        m_engageTime = CpuCommon::now();
    }
    return threat != nullptr;
}

// One fighting move leads from None to Gathering, and one plain move to Regrouping when the group
// is too spread out. Only a group that has closed up returns to Gathering, so the regroup order is
// not repeated on each update.
void IdleState::gatherAt(const vector3& point) {
    const bool scattered = m_group.spreadAround(point) > kGatheredRadius;
    if (m_phase == Phase::None) {
        orderMove(m_group.toGather(point, kGatheredRadius), point, MoveStyle::Fighting);
        m_phase = Phase::Gathering;
    } else if (m_phase == Phase::Gathering && scattered) {
        orderMove(m_group.toRegroup(point, kGatheredRadius), point, MoveStyle::Plain);
        m_phase = Phase::Regrouping;
    } else if (!scattered) {
        m_phase = Phase::Gathering;
    }
}

bool DefendState::update() {
    // Nothing else is ordered until the trip is over. Once the command is gone, the test below
    // clears the phase.
    if (isInGate() && m_group.hasCommandOfType(CommandType::HyperSpaceViaGate))
        return true;

    const FleetTargetTracker& targets = m_common.fleetCommand->targets();
    if (const FleetTarget* last = targets.defend.find(m_targetId);
        isInGate() || !last || last->enemyCount() <= kSkirmishCount)
        m_phase = Phase::None;

    const FleetTarget* target = targets.bestDefendTarget(m_group.getSquadrons());
    // An id of 0 names no target, so the next update starts from None.
    m_targetId = target ? target->id : 0;
    if (!target)
        return true;

    if (!target->isAttacked()) {
        // Quiet updates move this time on, so the first attack order waits until the interval has
        // passed since the last of them. One or two enemies still count as quiet.
        m_engageTime = CpuCommon::now();
        // There is a point to read, since the target itself is on the defend list.
        standGuard(*targets.gatherPoint(target->getPosition(), kHomeRadius));
    } else if (!travelFar(target->getPosition())) {
        if (CpuCommon::now() - m_engageTime > kSecondsBetweenAttackOrders) {
            attackThreatArea(m_common, m_group, *target);
            m_engageTime = CpuCommon::now();
        }
        m_phase = Phase::Engaging;
    }
    return true;
}

bool DefendState::travelFar(const vector3& destination) {
    const Shortcut shortcut = tryHyperspace(m_common, m_group, destination, true);
    // Only a gate trip is marked here; tryHyperspace knows a jump under way by the leader's own
    // command.
    if (shortcut == Shortcut::Gate)
        m_phase = Phase::InGate;
    return shortcut != Shortcut::None;
}

void DefendState::standGuard(const vector3& place) {
    if (m_phase == Phase::Moving)
        return;
    // Only the strays get the move order, yet a shortcut is tried for the whole group.
    const SquadronList away = m_group.toRegroup(place, kGatheredRadius);
    if (!away.empty() && travelFar(place))
        return;
    orderMove(away, place, MoveStyle::Fighting);
    m_phase = Phase::Moving;
}

void DefendState::onSquadronJoined(Squadron& squadron) {
    const FleetTargetTracker& targets = m_common.fleetCommand->targets();
    // A newcomer has missed the move order. Attack orders go to the whole group and reach it
    // without this.
    if (const FleetTarget* target = targets.defend.find(m_targetId); target && m_phase == Phase::Moving)
        orderMove(listOf(squadron), *targets.gatherPoint(target->getPosition(), kHomeRadius), MoveStyle::Fighting);
}

bool OneShotState::update() {
    if (!m_done && m_group.getLeader().canDoCommand(OrderType::Move)) {
        std::optional<vector3> place =
            m_common.fleetCommand->targets().gatherPoint(m_group.getPosition(), kPlatformGatherRadius);
        // The job stays open, and the next update tries again.
        if (!place)
            return true;
        // Each shift is up to 1500 either way, so 10000 ends between 8500 and 11500, and groups
        // sent to the same point spread out.
        place->y += CpuCommon::random().getFloat(-kPlatformScatter, kPlatformScatter);
        place->x += CpuCommon::random().getFloat(-kPlatformScatter, kPlatformScatter);
        orderMove(m_group.getSquadrons(), *place, MoveStyle::Plain);
    }
    m_done = true;
    return true;
}
