/*
 * Builds the goals that a formation can be sent to, and lists the fields of a goal for saving.
 * Each constructor starts from the defaults in the class and changes only what its kind of goal
 * needs: what m_position is tied to, the offset and velocity there, and the flags for closing in.
 * The longer FlyToSpaceObject constructors delegate to the shorter ones.
 */
#include "Squadron/FormationTargetInfo.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Squadron.h"

const SaveTable FormationTargetInfo::s_fields{
    "FormationTargetInfo",
    {saveField<&FormationTargetInfo::m_position>("m_position", Deterministic),
     saveField<&FormationTargetInfo::m_minVelocity>("m_minVelocity", Deterministic),
     saveField<&FormationTargetInfo::m_maxVelocity>("m_maxVelocity", Deterministic),
     saveField<&FormationTargetInfo::m_slowDownAtGoal>("m_slowDownAtGoal", Deterministic),
     saveField<&FormationTargetInfo::m_infinitelyClose>("m_infinitelyClose", Deterministic),
     saveField<&FormationTargetInfo::m_enforceMaximumAngles>("m_enforceMaximumAngles", Deterministic),
     saveField<&FormationTargetInfo::m_forceBehaviour>("m_forceBehaviour", Deterministic),
     saveField<&FormationTargetInfo::m_pointToTargetState>("m_pointToTargetState", Deterministic),
     saveField<&FormationTargetInfo::m_pointToTarget>("m_pointToTarget", Deterministic),
     saveField<&FormationTargetInfo::m_angleToTarget>("m_angleToTarget", Deterministic),
     saveField<&FormationTargetInfo::m_matchGoalHeading>("m_matchGoalHeading", Deterministic),
     saveField<&FormationTargetInfo::m_doPathFinding>("m_doPathFinding", Deterministic),
     saveField<&FormationTargetInfo::m_followStrikeGroup>("m_followStrikeGroup", Deterministic),
     saveField<&FormationTargetInfo::m_disableFlightManeuvers>("m_disableFlightManeuvers", Deterministic)}};

FlyToPoint::FlyToPoint(const vector3& point) {
    m_position.setPoint(point);
}

FlyToSpaceObject::FlyToSpaceObject(const Sob* sob) : FlyToSpaceObject(sob, {}) {}

FlyToSpaceObject::FlyToSpaceObject(const Sob* sob, const vector3& offset) {
    m_position.setSob(sob);
    m_position.setOffset(offset);
    // Without an object the velocity keeps its default. It is asked for at the offset, because
    // that is the place to be matched.
    if (sob)
        m_position.setVelocity(sob->getPointVelocity(offset));
}

FlyToSpaceObject::FlyToSpaceObject(const Sob* sob, const vector3& offset, const vector3& forward, const vector3& up)
    : FlyToSpaceObject(sob, offset) {
    // Set after the delegated constructor has tied the point to the object and its offset.
    m_position.setOrientation(orientationFromHeadingAndUp(forward, up));
    // Off by default, and without it the orientation above would not be asked for.
    m_matchGoalHeading = true;
}

FlyToSquadron::FlyToSquadron(const Squadron& squadron, const vector3& offset) {
    m_position.setSquadron(squadron);
    m_position.setOffset(offset);
    // A squadron with no lead ship leaves the velocity at its default.
    if (const Ship* lead = squadron.getLeadShip())
        m_position.setVelocity(lead->getPointVelocity(offset));
    m_matchGoalHeading = true;
    m_infinitelyClose = true;
}

FlyAtSpaceObject::FlyAtSpaceObject(const Sob* sob, const vector3& offset) {
    m_position.setSob(sob);
    m_position.setOffset(offset);
    m_infinitelyClose = true;
    // Replaces the default choice by distance, so the formation flies on however near the goal is.
    m_forceBehaviour = ApproachBehaviour::Fly;
}

IntersectTarget::IntersectTarget(const Sob* sob, const Sob* tracker) {
    // The point depends on both objects, so no offset or velocity is set here.
    m_position.setSobPair(sob, tracker);
    m_infinitelyClose = true;
    m_forceBehaviour = ApproachBehaviour::Fly;
}
