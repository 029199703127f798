/*
 * Takes a formation out along a launch path: it first rides the door if there is one still to
 * open, then flies leg by leg, setting a goal and waiting for arrival. After the last point
 * flyClear() sends it on past the carrier and the command finishes, leaving that goal with the
 * formation. As in docking, the leg is looked up in every update and the command ends without one.
 */
#include "Command/FormationCommands/FormationLaunchCommand.h"

#include "Debug/Debug.h"
#include "Rules/Players/FamilyList.h"
#include "Ship/Hold/DockPathStatic.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Formation.h"

namespace {

/// How far past the last point a formation is sent, until it is given something else to do.
constexpr float kClearingDistance = 4000.0f;
/// The share of their top speed at which ships leave a last point that gives none.
constexpr float kClearingSpeedShare = 0.3f;

}  // namespace

const SaveTable FormationLaunchCommand::s_fields{
    "FormationLaunchCommand",
    FormationCommand::s_fields,
    {saveField<&FormationLaunchCommand::m_carrier>("m_launchFrom", Deterministic),
     saveField<&FormationLaunchCommand::m_pathIndex>("m_launchPathID", Deterministic),
     saveField<&FormationLaunchCommand::m_pointIndex>("m_currentLaunchPointID", Deterministic),
     saveField<&FormationLaunchCommand::m_movementState, State::Flying>("m_movementState", Deterministic),
     saveField<&FormationLaunchCommand::m_referencePosition>("m_referencePosition", Deterministic)}};

bool FormationLaunchCommand::update(float dt) {
    const std::optional<Leg> leg = findLeg();
    if (!leg)
        return true;
    m_pFormation->matchVelocityOf(leg->carrier);

    switch (m_movementState) {
    case State::Start: start(*leg); break;
    case State::RidingDoor:
        if (!isDoorIn(*leg, MadStateID::DockPathOpen)) {
            rideDoor(*leg);
            break;
        }
        // Ends the ride that start() began with the opposite flag. Falling through sets the first
        // leg's goal in the same step, so the formation does not spend a step off the door with
        // nowhere to go.
        m_pFormation->latchShipsTo(leg->carrier, false);
        [[fallthrough]];
    case State::StartLeg: startLeg(*leg); break;
    case State::Flying:
        if (!hasArrived(*leg))
            break;
        if (leg->isLast) {
            flyClear(*leg);
            return true;
        }
        // The leg in hand still describes the old point, so the new goal is left to the next
        // update, which looks up the leg for the raised index.
        ++m_pointIndex;
        m_movementState = State::StartLeg;
        break;
    }
    return false;
}

void FormationLaunchCommand::start(const Leg& leg) {
    // A door that is already open is treated like a path without one, and the ships are not
    // latched for a ride.
    if (!leg.path.animatesDoor || isDoorIn(leg, MadStateID::DockPathOpen)) {
        m_movementState = State::StartLeg;
        return;
    }
    m_pFormation->latchShipsTo(leg.carrier, true);
    m_referencePosition = getDoorPosition(leg);
    m_movementState = State::RidingDoor;
}

void FormationLaunchCommand::startLeg(const Leg& leg) {
    FormationTargetInfo goal = makeGoal(leg);
    // The limits on angles are enforced on the last leg in any case, and on earlier legs only if
    // makeGoal() asked for it.
    goal.m_enforceMaximumAngles |= leg.isLast;
    goal.m_doPathFinding = avoidsWhileLaunching();
    m_pFormation->setGoal(goal);
    m_movementState = State::Flying;
}

void FormationLaunchCommand::flyClear(const Leg& leg) {
    // The goal is an offset from the carrier, straight ahead of the last point. A point at (0, 0,
    // 100) that faces along +z gives (0, 0, 4100).
    FlyToSpaceObject goal(&leg.carrier, leg.point.position + leg.point.orientation.forward() * kClearingDistance);
    goal.m_doPathFinding = avoidsWhileLaunching();
    goal.m_disableFlightManeuvers = true;
    goal.m_slowDownAtGoal = false;
    goal.m_maxVelocity = leg.point.speed;
    // A speed of zero means that the point gives none: a lead ship with a top speed of 300 then
    // leaves at 90, while a point speed of 120 is used as it stands.
    if (const Ship* lead = m_pFormation->getLeadShip(); lead && leg.point.speed == 0.0f)
        goal.m_maxVelocity = kClearingSpeedShare * lead->getMaxSpeed();
    m_pFormation->setGoal(goal);
}

bool FormationLaunchCommand::avoidsWhileLaunching() const {
    const Ship* ship = m_pFormation->getFirstShip();
    if (!ship)
        return true;
    const std::string& name = ITweak::i()->launching.familyDontAvoidOnLaunch;
    const FamilyList::FamilyKind& families = FamilyList::instance().avoidance;
    if (!families.contains(name))
        dbFatalf("Can't find avoidance family %s (in familylist.lua) defined in tuning.lua "
                 "(Launching::familyDontAvoidOnLaunchPriority)",
                 name.c_str());
    // The tuned family's number is the highest that still avoids, with equality included. If it is
    // 3, ships whose family has 3 or less avoid obstacles and those with 4 do not.
    return families.find(name).numParam >= ship->getSobStatic().getAvoidanceFamilyEntry().numParam;
}
