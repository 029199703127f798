/*
 * Keeps a squadron near a moving object through a small state machine that trail() advances by one
 * step per call. Deciding compares the distance with the trail distance, fixes an offset from the
 * target, and orders the formation either to follow the target or to fly to a point near it. The
 * two flying states watch for that choice to become outdated and then return to deciding, so the
 * new order goes out one step later. Once there is a target, the squadron must have at least one
 * ship.
 */
#include "Command/Move/TrailTargetCommand.h"

#include "Command/CommandSupport.h"
#include "Command/ParadeCommand.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

// Between these shares of the trail distance, a target counts as far only while it is not coming closer.
constexpr float kNearShare = 0.9f;
constexpr float kFarShare = 1.1f;
constexpr int kStepsForAvoidance = 20;
constexpr int kStepsBetweenAims = 10;

bool isStuckAvoiding(const Sob* ship) {
    const ShipController* controller = ship->asShip()->getController();
    return controller && controller->isAvoidingForALongTime();
}

}  // namespace

bool isTargetWorkingWith(const Sob& target, const Squadron& squadron) {
    const Command* command = target.asShip() ? target.asShip()->getActiveCommand() : nullptr;
    if (!command)
        return false;
    const auto* parade = dynamic_cast<const ParadeCommandBase*>(command);
    // A parade is asked for the ship it belongs to; other commands name their partner as the
    // object they need not avoid.
    return squadron.getShips().contains(parade ? parade->getParadeShip() : command->getAvoidanceExemptSob());
}

const SaveTable TrailTargetCommand::s_fields{
    "TrailTargetCommand",
    Command::s_fields,
    {
        saveField<&TrailTargetCommand::m_wsOffsetFromTarget>("m_wsOffsetFromTarget", Deterministic),
        saveField<&TrailTargetCommand::m_timeForAvoidanceToWork>("m_timeForAvoidanceToWork", Deterministic),
        saveField<&TrailTargetCommand::m_movementState, Movement::Following>("m_movementState", Deterministic),
    }};

float TrailTargetCommand::getClearanceFrom(const Sob& target) const {
    const Ship* ship = target.asShip();
    const Formation* theirs = ship ? ship->getFormation() : nullptr;
    // With an own extent of 400, a lone target of radius 50 and a host of radius 300, the result
    // is 200 + 50 + 300 = 550.
    float clearance = theirs && theirs->getShips().size() > 1 ? 0.5f * theirs->getExtent() : target.getBoundingRadius();
    if (const Sob* host = ship ? ship->getLatchedObject() : nullptr)
        clearance += host->getBoundingRadius();
    return 0.5f * m_pSquadron->getFirstFormation()->getExtent() + clearance;
}

bool TrailTargetCommand::isFar(const Sob& target, float range) const {
    const vector3 toTarget = target.getPosition() - m_pSquadron->getPosition();
    // Only the target's velocity counts, not the squadron's. At a range of 1000, an approaching
    // target is far beyond 1100 and any other beyond 900, which keeps the state from flickering
    // around the limit.
    const bool closing = dot(target.getVelocity(), toTarget) < 0.0f;
    return toTarget.lengthSq() > square(range * (closing ? kFarShare : kNearShare));
}

void TrailTargetCommand::trail() {
    const Sob* target = getTrailTarget();
    if (!target)
        return;
    const Ship& ship = *m_pSquadron->getFirstShip();
    const vector3 presentOffset = ship.getPosition() - target->getPosition();
    const float range = getTrailDistance();
    const bool far = isFar(*target, range);
    const bool related = isTargetWorkingWith(*target, *m_pSquadron);

    switch (m_movementState) {
    case Movement::SetUpOffset:
        if (m_wsOffsetFromTarget.isZero())
            m_wsOffsetFromTarget = presentOffset.withLength(range);
        m_wsOffsetFromTarget.clampMaxLength(range);
        m_movementState = Movement::Decide;
        break;
    case Movement::Decide:
        if (related)
            break;
        m_wsOffsetFromTarget = far ? presentOffset.withLength(range) : presentOffset;
        far ? followTarget(*target) : flyNearTarget(*target);
        m_movementState = far ? Movement::Following : Movement::FlyingNear;
        break;
    case Movement::FlyingNear:
        if (far || related)
            m_movementState = Movement::Decide;
        else
            waitForAvoidance(*target);
        break;
    case Movement::Following:
        if (!far || related) {
            // Deciding gives no order while the target works with the squadron, so without this
            // stop the formation would go on chasing it.
            m_pSquadron->getFirstFormation()->stopAtCurrentPosition();
            m_movementState = Movement::Decide;
        } else if (isScanDue(ship, kStepsBetweenAims)) {
            flyNearTarget(*target);
        }
        break;
    }
}

void TrailTargetCommand::waitForAvoidance(const Sob& target) {
    // The counter runs down only on steps with a stuck ship. From 0 it acts at once; after being
    // set to 20 it lets 20 such steps pass and acts on the next.
    if (m_pSquadron->getShips().none(isStuckAvoiding) || m_timeForAvoidanceToWork-- > 0)
        return;
    // This makes the formation's present position the new goal, so it gives up the spot it could
    // not reach.
    m_wsOffsetFromTarget = m_pSquadron->getFirstFormation()->getPosition() - target.getPosition();
    m_timeForAvoidanceToWork = kStepsForAvoidance;
    flyNearTarget(target);
}

void TrailTargetCommand::flyNearTarget(const Sob& target) {
    FormationTargetInfo goal;
    goal.m_position.setPoint(target.getPosition() + m_wsOffsetFromTarget);
    m_pSquadron->getFirstFormation()->setMoveCommand(goal);
}

void TrailTargetCommand::followTarget(const Sob& target) {
    FormationTargetInfo goal;
    goal.m_position.setSob(&target);
    goal.m_position.setOffset(m_wsOffsetFromTarget);
    // The offset is in world space, so a turning target does not swing the squadron round it.
    goal.m_position.setOffsetInBodySpace(false);
    goal.m_matchGoalHeading = true;
    goal.m_infinitelyClose = true;
    m_pSquadron->getFirstFormation()->setMoveCommand(goal);
}
