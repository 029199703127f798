/*
 * Leads a group of squadrons through an attack: it plans, advances leg by leg, and strikes once in
 * range, with detours through gates, to the defence of home or back to a refuge. update() asks the
 * urgent questions first, and an answer that gives orders ends the step. The target is kept as an
 * id and looked up each time, because the fleet may drop it between steps. m_time is shared by the
 * defence and by local fights, and spaces out their orders.
 */
#include "CPUPlayer/Fleet/AttackState.h"

#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Net/Orders/OrderBuilders.h"
#include "Ship/Ship.h"
#include "Sim/RandomStream.h"
#include "Squadron/Squadron.h"

namespace {

constexpr float kLegLength = 3000.0f;
constexpr float kStagingDistance = 9000.0f;  // from the target, where the last leg ends
// A little more than the staging distance, so the target may drift up to 500 further from the end
// of the last leg and still be in range.
constexpr float kInRangeDistance = 9500.0f;
constexpr float kJumpShortBy = 3000.0f;
constexpr float kLegArrivalDistance = 800.0f;
constexpr float kLegSpread = 1800.0f;
constexpr float kStragglerPatience = 3.0f;
constexpr int kMostReorders = 2;

constexpr float kLocalFightRadius = 7000.0f;
constexpr float kLocalEnemyFactor = 0.5f;  // it leaves a fight only when it is far the weaker
constexpr float kReluctance = 0.9f;        // against changing its mind
constexpr std::uint32_t kStrikeGroupFormations = 3;

}  // namespace

bool AttackState::update() {
    if (isInGate()) {
        if (m_group.hasCommandOfType(CommandType::HyperSpaceViaGate))
            return true;
        m_phase = Phase::Planning;
    }
    // advance() and engageTarget() use target() without a null test, so these phases must not go
    // on once it is gone.
    const bool onTheWay = m_phase == Phase::Advancing || m_phase == Phase::InRange || m_phase == Phase::Attacking;
    if (onTheWay && (!target() || target()->enemyCount() == 0))
        replan();

    if (answerDefence() || (m_phase != Phase::FallingBack && fallBackWhenOutmatched()))
        return true;

    if (m_phase != Phase::FallingBack && m_phase != Phase::Responding) {
        if (m_group.hasCommandOfType(CommandType::Attack) || m_group.hasEnemiesNear()) {
            m_engaged = engageNearby();
        } else {
            // An attack that has ended with nobody in sight has missed a target that moved.
            const bool missed = m_phase == Phase::Attacking && m_group.hasCommandOfType(CommandType::Idle);
            // The exchange clears the flag and tells whether a fight was on until now. After a
            // fight the old leg no longer fits, so it plans anew.
            if (std::exchange(m_engaged, false) || missed)
                m_phase = Phase::Planning;
            m_time = CpuCommon::now();
        }
    }

    // A group that falls back plans at every step too, which is how it turns round again once the
    // odds allow.
    if ((m_phase == Phase::Planning && !m_engaged) || m_phase == Phase::FallingBack) {
        if (!planAdvance())
            return true;
    } else if (m_phase == Phase::Advancing) {
        advance();
    }
    // A test of its own, not another else: a plan or a finished leg may just have set InRange, and
    // the strike then starts in the same step.
    if (m_phase == Phase::InRange)
        engageTarget();
    return true;
}

FleetTarget* AttackState::target() const {
    FleetTarget* found = m_common.fleetCommand->targets().attack.find(m_targetId);
    return found && found->getSquadron() ? found : nullptr;
}

bool AttackState::isBig() const {
    return m_group.getSquadrons().size() >= m_common.tuning.forceAttackGroupSize;
}

// A factor below 1 shifts the balance. With a modifier of 1 and strengths of 100 against 95, the
// group holds; an ownFactor of 0.9 makes it 90 against 95, so a beaten group needs a clear lead to
// set out again. An enemyFactor of 0.9 works the other way and keeps a group that has arrived from
// turning back lightly. Equal strengths are no reason to leave, and a big group never does.
bool AttackState::isOutmatched(const MilitaryValues& own, const MilitaryValues& enemy, float enemyFactor,
                               float ownFactor) const {
    const float theirs =
        static_cast<float>(strengthAgainst(enemy, own)) * m_common.tuning.initThreatModifier * enemyFactor;
    return !isBig() && toInt(theirs) > toInt(static_cast<float>(strengthAgainst(own, enemy)) * ownFactor);
}

void AttackState::replan() {
    m_phase = Phase::Planning;
    m_targetId = 0;
    m_reorderCount = 0;
}

bool AttackState::answerDefence() {
    CpuFleetCommand& fleet = *m_common.fleetCommand;
    if (const FleetTarget* answered = fleet.targets().defend.find(m_responseId);
        m_phase == Phase::Responding && (!answered || answered->enemyCount() == 0))
        m_phase = Phase::Planning;

    const FleetTarget* home =
        fleet.isUnderAttack() ? fleet.targets().bestResponseTarget(m_group.getSquadrons()) : nullptr;
    // While it responds, new orders wait until the interval is over, so that squadrons are not
    // sent elsewhere at every step.
    if (!home || (m_phase == Phase::Responding && CpuCommon::now() - m_time <= kSecondsBetweenAttackOrders))
        return false;

    if (const Shortcut shortcut = tryHyperspace(m_common, m_group, home->getPosition(), false);
        shortcut != Shortcut::None) {
        if (shortcut == Shortcut::Gate)
            m_phase = Phase::InGate;
        return true;
    }
    // If no attack on that area comes about, the answer is dropped and the group goes on with
    // plans of its own in this same step.
    if (!attackThreatArea(m_common, m_group, *home)) {
        m_phase = Phase::Planning;
        m_responseId = 0;
        return false;
    }
    m_phase = Phase::Responding;
    m_responseId = home->id;
    m_time = CpuCommon::now();
    return true;
}

// Only a group that can outrun its enemies tries to.
bool AttackState::fallBackWhenOutmatched() {
    if (m_common.levelOfDifficulty == 0 || isBig() || !m_group.any(&Squadron::isUnderAttack))
        return false;

    const AnalysisArea around = m_common.allianceAnalysis->enemiesNear(m_group.getSquadrons());
    MilitaryValues enemy;
    for (const Sob* ship :
         selectShips(m_common.playerIndex(), m_group.getCentre(), around.enemies, kFloatMax, kLocalFightRadius))
        enemy.add(*ship->asShip()->getSquadron());
    const MilitaryValues own = MilitaryValues::of(around.own);

    // The enemy counts half. Against an own strength of 100, enemies of 180 count 90 and it fights
    // on, while 250 count 125 and it is losing.
    const bool losing =
        toInt(static_cast<float>(strengthAgainst(enemy, own)) * kLocalEnemyFactor) > strengthAgainst(own, enemy);
    if (!losing || slowestSpeed(around.own) <= averageSpeed(around.enemies))
        return false;
    fallBack(m_common.fleetCommand->targets().refugePoint(m_group.getPosition()));
    return true;
}

bool AttackState::engageNearby() {
    // Only a group that is already fighting waits between orders; after a failed try the next step
    // tries again.
    if (m_engaged && CpuCommon::now() - m_time < kSecondsBetweenAttackOrders)
        return true;
    m_time = CpuCommon::now();
    if (engageLocalEnemies(m_common, m_group))
        return true;

    // Nobody near could be engaged, so the group returns to what its phase was about. m_engaged
    // still holds the answer of the last step here, as update() stores the new one only on return.
    if (m_phase == Phase::Attacking && !target())
        replan();
    else if (m_phase == Phase::Attacking)
        orderMove(m_group.getSquadrons(), target()->getPosition(), MoveStyle::Fighting);
    else if (m_phase != Phase::Planning && (m_engaged || m_group.hasCommandOfType(CommandType::Attack)))
        orderMove(m_group.toRegroup(m_destination, kLegSpread), m_destination, MoveStyle::Plain);
    return false;
}

bool AttackState::planAdvance() {
    CpuFleetCommand& fleet = *m_common.fleetCommand;
    const FleetTarget* chosen = fleet.chooseAttackTarget(m_group);
    if (!chosen)
        return false;
    m_targetId = chosen->id;

    const vector3 goal = chosen->getPosition();
    // Noted now, because both fallBack() and startLeg() change the phase.
    const bool wasBeaten = m_phase == Phase::FallingBack;
    const MilitaryValues inTheWay = fleet.enemiesAlongPath(m_group.getPosition(), goal);
    if (isOutmatched(fleet.valuesOfAttackers(m_targetId), inTheWay, 1.0f, wasBeaten ? kReluctance : 1.0f)) {
        fallBack(fleet.targets().gatherPoint(m_group.getPosition(), kHomeRadius));
        return false;
    }

    // Too weak by itself, it lets the others get there first.
    if (wasBeaten && isOutmatched(m_group.getValues(), chosen->enemyValues) &&
        fleet.minArrivalOfOtherAttackers(*chosen, m_group) > arrivalTime(m_group.getSquadrons(), goal))
        return false;

    startLeg(goal);
    return true;
}

void AttackState::startLeg(const vector3& goal) {
    const SquadronList& squadrons = m_group.getSquadrons();
    const vector3 position = m_group.getPosition();
    if (const Squadron* jumper = findJumpLeader(m_common, squadrons, goal)) {
        // With a goal 20000 away it comes out after 17000. The phase is Advancing, so advance()
        // notices the arrival as it does for a flown leg.
        m_destination = goal - (goal - position).normalized() * kJumpShortBy;
        orderJump(squadrons, *jumper, m_destination);
        m_phase = Phase::Advancing;
        return;
    }

    const Squadron* gate = findAffordableGate(m_common, m_group, goal);
    const vector3 way = (gate ? gate->getPosition() : goal) - position;
    if (way.length() >= kInRangeDistance) {
        // From 20000 away the leg is 3000; from 10000 it is 1000 and ends at the staging distance.
        // The test above keeps the length at 500 or more. The same holds when the way leads to a
        // gate.
        m_destination = position + way.normalized() * std::min(kLegLength, way.length() - kStagingDistance);
        orderMove(squadrons, m_destination, MoveStyle::Fighting);
        m_phase = Phase::Advancing;
    } else if (gate) {
        orderThroughGate(squadrons, *gate);
        m_phase = Phase::InGate;
    } else {
        m_destination = position;
        m_phase = Phase::InRange;
    }
}

void AttackState::advance() {
    // One member at the destination is enough to ask whether the leg is over. It is when the
    // target is in range, when nobody moves any more, or when the group is close together;
    // otherwise the first to arrive wait.
    if (m_group.any([&](const Squadron& member) {
            return distance(member.getPosition(), m_destination) < kLegArrivalDistance;
        })) {
        const bool inRange = distance(m_destination, target()->getPosition()) <= kInRangeDistance;
        const bool moving =
            m_group.hasCommandOfType(CommandType::AttackMove) || m_group.hasCommandOfType(CommandType::Move);
        if (inRange || !moving || m_group.spreadAround(m_destination) < kLegSpread) {
            m_phase = inRange ? Phase::InRange : Phase::Planning;
            m_reorderCount = 0;
            m_waitStart.reset();
            return;
        }
    }
    urgeStragglers();
}

void AttackState::urgeStragglers() {
    if (!m_group.hasCommandOfType(CommandType::Idle))
        return m_waitStart.reset();
    if (!m_waitStart)
        m_waitStart = CpuCommon::now();
    if (CpuCommon::now() - *m_waitStart <= kStragglerPatience)
        return;
    // Starting the clock again gives each repeated order its own spell of patience.
    m_waitStart.reset();

    const bool anyLeftBehind = m_group.any([&](const Squadron& member) {
        return member.getCommandOfType(CommandType::Idle) &&
               distance(member.getPosition(), m_destination) >= kLegSpread;
    });
    const bool allStopped = !m_group.any([](const Squadron& member) { return !member.isDoing(CommandType::Idle); });
    // The whole group gets the order twice at most. After that, or when all have stopped with
    // nobody left behind, it plans from where it stands.
    if (anyLeftBehind && m_reorderCount < kMostReorders) {
        orderMove(m_group.getSquadrons(), m_destination, MoveStyle::Fighting);
        ++m_reorderCount;
    } else if (anyLeftBehind || allStopped) {
        m_phase = Phase::Planning;
        m_reorderCount = 0;
    }
}

void AttackState::engageTarget() {
    CpuFleetCommand& fleet = *m_common.fleetCommand;
    const vector3 goal = target()->getPosition();
    const MilitaryValues inTheWay = fleet.enemiesAlongPath(m_group.getPosition(), goal);
    // Those who have arrived are weighed first, then all who attack this target. If only the full
    // number is enough, the phase stays InRange and the question comes up again at the next step.
    if (isOutmatched(fleet.valuesOfArrivedAttackers(m_targetId), inTheWay, kReluctance)) {
        // It waits for those who are on their way, if they are enough.
        if (isOutmatched(fleet.valuesOfAttackers(m_targetId), inTheWay, kReluctance))
            fallBack(fleet.targets().refugePoint(m_group.getPosition()));
        return;
    }

    if (!m_group.any(isFighting) && target()->threat > 0)
        sendFormStrikeGroupOrder(m_group.getSquadrons(), CpuCommon::random().next() % kStrikeGroupFormations,
                                 m_common.playerIndex());
    orderMove(m_group.getSquadrons(), goal, MoveStyle::Fighting);
    m_time = CpuCommon::now();
    m_phase = Phase::Attacking;
}

void AttackState::fallBack(const std::optional<vector3>& point) {
    // Without a new point the last one stands. A group already gathered there goes straight back
    // to planning, and one on its way gets no second order.
    m_fallbackPoint = point.value_or(m_fallbackPoint);
    if (m_group.spreadAround(m_fallbackPoint) < kGatheredRadius) {
        m_phase = Phase::Planning;
    } else if (m_phase != Phase::FallingBack) {
        orderMove(m_group.toGather(m_fallbackPoint, kGatheredRadius), m_fallbackPoint, MoveStyle::Plain);
        m_phase = Phase::FallingBack;
    }

    FleetTargetTracker& targets = m_common.fleetCommand->targets();
    // The tracker belongs to the whole fleet: the target given up moves to `previous`, and none is
    // chosen until the next choice.
    targets.previous = std::exchange(targets.chosen, 0);
    m_targetId = 0;
}

// Only the newcomer gets an order, to match what the group is doing. In the phases not named here
// it waits for the group's next one.
void AttackState::onSquadronJoined(Squadron& squadron) {
    const SquadronList newcomer = listOf(squadron);
    if (m_phase == Phase::Advancing) {
        orderMove(newcomer, m_destination, MoveStyle::Fighting);
    } else if (m_phase == Phase::Attacking) {
        if (target())
            orderMove(newcomer, target()->getPosition(), MoveStyle::Fighting);
        else
            m_targetId = 0;
    } else if (m_phase == Phase::FallingBack) {
        orderMove(newcomer, m_fallbackPoint, MoveStyle::Plain);
    } else if (m_phase == Phase::Planning && m_engaged) {
        m_time = -kSecondsBetweenAttackOrders;  // the next step gives all of them new targets
    } else if (m_phase == Phase::Planning) {
        m_fallbackPoint =
            m_common.fleetCommand->targets().gatherPoint(m_group.getPosition(), kHomeRadius).value_or(m_fallbackPoint);
        orderMove(newcomer, m_fallbackPoint, MoveStyle::Fighting);
    }
}
