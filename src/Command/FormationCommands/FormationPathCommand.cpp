/*
 * Works out which path point a formation is flying to, turns it into a flight goal in the
 * carrier's frame, tests for arrival and carries the formation along with a moving door. findLeg()
 * has to succeed first, because the other functions take the Leg it returns. A Leg holds
 * references into the carrier and its static data, so it must not outlive them.
 */
#include "Command/FormationCommands/FormationPathCommand.h"

#include "Command/CommandSupport.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sob/Animation/MADState.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Squadron/Formation.h"

std::optional<FormationPathCommand::Leg> FormationPathCommand::findLeg() const {
    Ship* carrier = m_carrier.getShip();
    if (!carrier || carrier->isDead() || !carrier->getShipHold())
        return std::nullopt;
    const DockPathStatic* path = carrier->getShipStatic().shipHoldStatic->getDockPath(m_pathIndex);
    // The cast turns a negative index into a huge one, so the single size check rejects both ends:
    // of 4 points, 3 is the last leg, while 4 and -1 give nothing.
    const auto index = static_cast<std::size_t>(m_pointIndex);
    if (!path || index >= path->points.size())
        return std::nullopt;
    return Leg{*carrier, *path, path->points[index], index + 1 == path->points.size()};
}

FormationTargetInfo FormationPathCommand::makeGoal(const Leg& leg) {
    const DockPathPointStatic& point = leg.point;
    FormationTargetInfo goal =
        point.useOrientation
            ? FlyToSpaceObject(&leg.carrier, point.position, point.orientation.forward(), point.orientation.up())
            : FlyToSpaceObject(&leg.carrier, point.position);
    goal.m_position.setForceZeroVelocity(true);  // the formation is given the carrier's every step
    goal.m_disableFlightManeuvers = true;
    goal.m_maxVelocity = point.speed;
    goal.m_slowDownAtGoal = point.speed == 0.0f;
    goal.m_infinitelyClose = true;
    goal.m_enforceMaximumAngles = !point.useOrientation;
    if (point.forceBehaviour)
        goal.m_forceBehaviour = ApproachBehaviour::Arrive;
    return goal;
}

bool FormationPathCommand::hasArrived(const Leg& leg) const {
    return m_pFormation->isAtGoal(leg.point.matchOrientation,
                                  toleranceWhileRiding(leg.point.toleranceSquared, leg.carrier));
}

bool FormationPathCommand::isDoorIn(const Leg& leg, MadStateID state) {
    // A carrier without animation states counts as being in whichever state is asked for, so
    // waiting for its door cannot last forever.
    return !leg.carrier.getMadState() || leg.carrier.getMadState()->isStateSet(state);
}

vector3 FormationPathCommand::getDoorPosition(const Leg& leg) {
    // Where the carrier's animations have moved the joint by the last step, as it closes the door on the ships.
    if (leg.path.animationRoot)
        if (const std::optional<matrix4> pose = leg.carrier.getMeshAnimation().getJointMatrix(leg.path.animationRoot))
            return pose->translation();
    return leg.carrier.getSimJointPosition(leg.path.animationRoot, JointSpace::Model).value_or(vector3());
}

// The door's shift since the last step is in the carrier's frame, so it is rotated into the world
// before the formation moves by it. m_referencePosition must hold the door's position before the
// first call: left at zero, the first step would add the door's whole offset from the carrier's
// origin.
void FormationPathCommand::rideDoor(const Leg& leg) {
    const vector3 door = getDoorPosition(leg);
    m_pFormation->moveBy(leg.carrier.getOrientation() * (door - m_referencePosition));
    m_referencePosition = door;
}
