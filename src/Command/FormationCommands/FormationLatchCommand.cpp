/*
 * Brings a formation onto a point of a host object through four states: Start sets a goal above
 * the point, Hovering waits to be in place and turned the right way, Descending closes the gap,
 * and Latched holds. Both goals come from makeGoal() and are given in the host's frame, differing
 * mainly in their clearance. A descent that loses the host goes back to Start. Being latched does
 * not finish the command; update() returns true only when the host or the formation's first ship
 * is gone.
 */
#include "Command/FormationCommands/FormationLatchCommand.h"

#include "Command/CommandSupport.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"

const SaveTable FormationLatchCommand::s_fields{
    "FormationLatchCommand",
    FormationCommand::s_fields,
    {
        saveField<&FormationLatchCommand::m_latchWith>("m_latchWith", Deterministic),
        saveField<&FormationLatchCommand::m_latchPointInBS>("m_latchPointInBS", Deterministic),
        saveField<&FormationLatchCommand::m_latchRotationInBS>("m_latchRotationInBS", Deterministic),
        saveField<&FormationLatchCommand::m_State, State::Latched>("m_State", Deterministic),
        saveField<&FormationLatchCommand::m_salvage>("m_salvage", Deterministic),
    }};

bool FormationLatchCommand::update(float dt) {
    SobWithMesh* host = m_latchWith.getSobWithMesh();
    if (!host || !m_pFormation->getFirstShip())
        return true;

    const ITweak::LatchInfo& tuning = ITweak::i()->latchInfo;
    // The gap is measured to the bare latch point, without the lift that getPlacement() adds, and
    // stays squared to suit the tuning values. With a limit of 250000, a gap of 400 gives 160000
    // and counts as near, while 600 gives 360000 and is too far.
    const float gapSquared = distanceSq(m_pFormation->getPosition(), host->localToWorld(m_latchPointInBS));
    switch (m_State) {
    case State::Start: hoverAbove(*host); break;
    case State::Hovering:
        // Heading and distance must both be right before the descent. Until then the host's
        // velocity is matched only when near, so that a formation still far off can fly at its own
        // speed.
        if (m_pFormation->isOrientedAsGoal() &&
            m_pFormation->isAtFinalGoal(toleranceWhileRiding(tuning.flyingAboveLatchPointDistanceSqr, *host)))
            descend(*host);
        else if (gapSquared < tuning.tooFarFromPointSqr)
            m_pFormation->matchVelocityOf(*host);
        break;
    case State::Descending:
        if (m_pFormation->isAtGoal(true, toleranceWhileRiding(tuning.flyingToLatchPointToleranceSqr, *host))) {
            latchAll(*host);
        } else if (gapSquared > tuning.tooFarFromPointSqr) {
            // Being far away is normal while hovering, but here it means the host has drawn off.
            // The formation stops, and the next update sets a new goal above the point.
            m_pFormation->stopAtCurrentPosition();
            m_State = State::Start;
        } else {
            m_pFormation->matchVelocityOf(*host);
        }
        break;
    case State::Latched: break;
    }
    return false;
}

// The ship's centre is lifted along the latch rotation's up axis by its bounding radius plus the
// clearance. A ship of radius 30 is lifted 130 for a clearance of 100, and 30 for a clearance of
// 0.
FormationLatchCommand::Placement FormationLatchCommand::getPlacement(const Ship& ship, float clearance) const {
    const ShipStatic& type = ship.getShipStatic();
    const vector3 lift = m_latchRotationInBS.up() * (ship.getBoundingRadius() + clearance);
    return {m_latchPointInBS + (m_salvage ? type.salvagePosition : type.latchPosition) + lift,
            m_latchRotationInBS * (m_salvage ? type.salvageOrientation : type.latchOrientation)};
}

FormationTargetInfo FormationLatchCommand::makeGoal(const SobWithMesh& host, float clearance) const {
    // The whole formation is aimed by its first ship, which must exist; update() has checked that
    // before any state sets a goal.
    const Placement placement = getPlacement(*m_pFormation->getFirstShip(), clearance);
    FormationTargetInfo goal;
    goal.m_position.setSob(&host);
    goal.m_position.setOffset(placement.position);
    goal.m_position.setOrientation(placement.orientation);
    goal.m_position.setForceZeroVelocity(true);  // close by, the formation is given the host's motion every step
    goal.m_enforceMaximumAngles = false;
    goal.m_matchGoalHeading = true;
    goal.m_infinitelyClose = true;
    goal.m_disableFlightManeuvers = true;
    return goal;
}

void FormationLatchCommand::hoverAbove(const SobWithMesh& host) {
    m_pFormation->setGoal(makeGoal(host, ITweak::i()->latchInfo.initialOffsetFromLatchPoint));
    m_State = State::Hovering;
}

void FormationLatchCommand::descend(const SobWithMesh& host) {
    FormationTargetInfo goal = makeGoal(host, 0.0f);
    goal.m_doPathFinding = false;
    goal.m_forceBehaviour = ApproachBehaviour::Arrive;
    m_pFormation->setGoal(goal);
    // From this state on getAvoidanceExemptSob() names the host, so the ships can close in without
    // steering round it. That test uses >=, so the order of the State values matters.
    m_State = State::Descending;
}

void FormationLatchCommand::latchAll(SobWithMesh& host) {
    for (Sob* sob : m_pFormation->getShips()) {
        // Worked out anew for each ship, as type and radius may differ from those of the first
        // ship that the goal was made for.
        const Placement placement = getPlacement(*sob->asShip(), 0.0f);
        host.latch(*sob->asShip(), placement.position, placement.orientation, false);
    }
    m_State = State::Latched;
}

void FormationLatchCommand::abort() {
    SobWithMesh* host = m_latchWith.getSobWithMesh();
    // Only ships latched to this very host are released. Before latchAll() has run, or with the
    // host gone, ships are left as they are.
    for (Sob* sob : m_pFormation->getShips())
        if (host && sob->asShip()->getLatchedObject() == host)
            host->unlatch(*sob->asShip());
}

vector3 FormationLatchCommand::getPosition() const {
    return getLatchWith() ? getLatchWith()->getPosition() : vector3{};
}

ShownGoal FormationLatchCommand::getShownPosition() const {
    return {getLatchWith()};
}
