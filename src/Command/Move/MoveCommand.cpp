/*
 * Flies a squadron to its destination in one leg, or in two when a sub-destination is set. The
 * Start state makes update give the formation order for the next leg, and passing the
 * sub-destination returns to Start for the final one. On that last leg a formation without a
 * command ends the move, and until then onMoving lets a subclass step in.
 */
#include "Command/Move/MoveCommand.h"

#include "Command/CommandSupport.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

constexpr float kSubDestinationRadius = 100.0f;

/// Only its forward and up axes are steered by.
matrix3 arrivalOrientation(const vector3& heading) {
    const vector3 across = cross(heading, vector3::unitY());
    // A heading straight up or down is parallel to the Y axis and gives a zero cross product,
    // which cannot be normalized. For (0, 1, 0) the side becomes (1, 0, 0) and the up axis (0, 0,
    // 1).
    const vector3 side = across.isZero() ? vector3::unitX() : across.normalized();
    return matrix3::fromColumns(side, cross(side, heading).normalized(), heading);
}

}  // namespace

const SaveTable MoveCommand::s_fields{
    "MoveCommand",
    Command::s_fields,
    {saveField<&MoveCommand::m_moveState, State::Moving>("m_moveState", Deterministic),
     saveField<&MoveCommand::m_destination>("m_destination", Deterministic),
     saveField<&MoveCommand::m_subDestination>("m_subDestination", Deterministic),
     saveField<&MoveCommand::m_useSubDestination>("m_useSubDestination", Deterministic),
     saveField<&MoveCommand::m_heading>("m_heading", Deterministic),
     saveField<&MoveCommand::m_useHeading>("m_useHeading", Deterministic)}};

const MoveCommandStaticInfo* MoveCommand::getMoveInfo() const {
    return static_cast<const MoveCommandStaticInfo*>(getStaticInfo());
}

// Arrival compares axes, and would never come with one that is not of unit length.
void MoveCommand::setHeading(const vector3& heading) {
    m_heading = heading.normalized();
    m_useHeading = true;
}

void MoveCommand::setSubDestination(const vector3& point) {
    // Also ignored when the ship type has no move record.
    if (const MoveCommandStaticInfo* info = getMoveInfo(); info && !info->moveDeactivatesAbilities) {
        m_subDestination = point;
        m_useSubDestination = true;
    }
}

void MoveCommand::reset() {
    m_pSquadron->stopFormations();
    // The sub-destination flag is left as it is: a point not yet passed is flown to again, and one
    // already passed is not revisited.
    m_moveState = State::Start;
}

bool MoveCommand::update(float dt) {
    if (!m_pSquadron->hasShips())
        return false;
    if (m_moveState == State::Start) {
        startLeg();
        return true;
    }
    const Formation& formation = *m_pSquadron->getFirstFormation();
    if (m_useSubDestination) {
        // In a strike group, or after a regrouping, the formation may finish without having come near.
        if (formation.isAtFinalGoal(square(kSubDestinationRadius)) || !formation.getCommand()) {
            m_useSubDestination = false;
            // The next update sees Start with the flag cleared, and so sets out for the final
            // destination.
            m_moveState = State::Start;
        }
        return true;
    }
    if (!formation.getCommand())
        return false;
    onMoving();
    return true;
}

void MoveCommand::startLeg() {
    if (const MoveCommandStaticInfo* info = getMoveInfo(); info && info->moveDeactivatesAbilities)
        m_pSquadron->deactivateShipAbilities();
    m_pSquadron->setNumFormations(1);

    FormationTargetInfo goal = flyToAndHold(m_useSubDestination ? m_subDestination : m_destination);
    // The heading is asked for only on the last leg; the sub-destination is passed at any heading.
    if (m_useHeading && !m_useSubDestination) {
        goal.m_matchGoalHeading = true;
        goal.m_position.setOrientation(arrivalOrientation(m_heading));
    }
    moveFormations(*m_pSquadron, goal);
    m_moveState = State::Moving;
}
