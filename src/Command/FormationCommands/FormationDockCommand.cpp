/*
 * Takes a formation along a dock path one leg at a time: a goal is set, the flight is awaited, and
 * arrive() then moves on to the next point, starts the door or finishes. Where the path has a
 * door, the ships are latched to the carrier and ride with it until it has closed. The leg is
 * looked up afresh in every update, and the command ends as soon as there is none.
 */
#include "Command/FormationCommands/FormationDockCommand.h"

#include "Ship/Hold/DockPathStatic.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/MADState.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

/// Stops showing a ship that has gone inside; a camera that was following it follows the carrier.
void hideInside(Ship& ship, Ship& carrier) {
    raiseGameEvent(GameEvent_SobLeftView{ship});
    raiseGameEvent(GameEvent_ShipWentInside{nullptr, &ship, &carrier});
}

}  // namespace

// The table continues FormationCommand's directly, so the members inherited from
// FormationPathCommand are listed here, under names that belong to docking.
const SaveTable FormationDockCommand::s_fields{
    "FormationDockCommand",
    FormationCommand::s_fields,
    {saveField<&FormationDockCommand::m_carrier>("m_dockWith", Deterministic),
     saveField<&FormationDockCommand::m_pathIndex>("m_dockPathID", Deterministic),
     saveField<&FormationDockCommand::m_pointIndex>("m_currentDockPointID", Deterministic),
     saveField<&FormationDockCommand::m_movementState, State::RidingDoor>("m_movementState", Deterministic),
     saveField<&FormationDockCommand::m_referencePosition>("m_referencePosition", Deterministic)}};

bool FormationDockCommand::update(float dt) {
    const std::optional<Leg> leg = findLeg();
    if (!leg)
        return true;
    m_pFormation->matchVelocityOf(leg->carrier);

    switch (m_movementState) {
    case State::StartLeg:
        m_pFormation->setGoal(makeGoal(*leg));
        m_movementState = State::Flying;
        break;
    // The order matters: arrive() advances the path or starts the door, so it may run only once
    // hasArrived() is true. Its result becomes the command's.
    case State::Flying: return hasArrived(*leg) && arrive(*leg);
    case State::RidingDoor:
        if (isDoorIn(*leg, MadStateID::DockPathClosed)) {
            m_pFormation->latchShipsTo(leg->carrier, false);
            finishDocking(*leg);
            return true;
        }
        rideDoor(*leg);
        break;
    }
    return false;
}

bool FormationDockCommand::arrive(const Leg& leg) {
    // This is the state for a further leg, and only the door case below replaces it. With isLast
    // set at index 2, arriving at 0 and 1 raises the index and returns false, and arriving at 2
    // goes on to the door or the end.
    m_movementState = State::StartLeg;
    if (!leg.isLast) {
        ++m_pointIndex;
        return false;
    }
    if (!leg.path.animatesDoor) {
        finishDocking(leg);
        return true;
    }
    if (MADState* states = leg.carrier.getMadState())
        states->setState(MadStateID::DockPathClosed);
    for (Sob* sob : m_pFormation->getShips())
        leg.carrier.latch(*sob->asShip(), leg.point.position, leg.point.orientation, false);
    // The door's position at the start of the ride is noted before RidingDoor begins, just as
    // launching does in its start().
    m_referencePosition = getDoorPosition(leg);
    m_movementState = State::RidingDoor;
    return false;
}

void FormationDockCommand::finishDocking(const Leg& leg) {
    if (!leg.path.isLatchPath)
        getSquadron()->putFormationToSleep(*m_pFormation);
    for (Sob* sob : m_pFormation->getShips()) {
        Ship& ship = *sob->asShip();
        if (leg.path.isLatchPath) {
            leg.carrier.latch(ship, leg.point.position, leg.point.orientation, false);
            // The index is narrowed to one byte, so the paths used for latching must have indices
            // from 0 to 255.
            ship.setLatchPathID(static_cast<std::uint8_t>(m_pathIndex));
        } else {
            hideInside(ship, leg.carrier);
        }
    }
}
