/*
 * Keeps a squadron's claims on a carrier in order: its place in a path's queue, its reservation of
 * the path and its membership of the hold. The path is looked up through the carrier at each use,
 * so the lookups give null once the carrier or its hold is gone. A claim moves from queue to
 * reservation in reservePathInTurn, and leavePath gives up both.
 */
#include "Command/Dock/HoldCommand.h"

#include "Command/Dock/DockPath.h"
#include "Command/FormationCommands/FormationPathCommand.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <array>

ShipHold* HoldCommand::getHold() const {
    const Ship* carrier = getCarrier();
    return carrier ? carrier->getShipHold() : nullptr;
}

DockPath* HoldCommand::getDockPath() const {
    const ShipHold* hold = getHold();
    return hold ? hold->getDockPath(m_pathID) : nullptr;
}

bool HoldCommand::isQueuedFor(const Squadron& squadron, const DockPath& path) {
    // The inactive command counts too, so a squadron whose queueing command is set aside is still
    // found. A missing command fails the cast and is skipped.
    return std::ranges::any_of(std::array{squadron.getActiveCommand(), squadron.getInactiveCommand()},
                               [&](const Command* command) {
                                   const auto* hold = dynamic_cast<const HoldCommand*>(command);
                                   return hold && hold->getDockPath() == &path && hold->isInQueueState();
                               });
}

void HoldCommand::postLoad() {
    Command::postLoad();
    // A command that is yet to join the queue joins it at its next step; one that has joined stays until its turn. A
    // squadron that has lost its last ship has left every list, and goes with its commands at its next update.
    if (const DockPath* path = getDockPath(); path && isWaitingInQueue() && m_pSquadron->hasShips())
        saveCheck(path->getQueue().contains(*m_pSquadron), "dock queue");
}

// Undoes every stage of docking, whichever was reached: the claims on the path go first, then the
// place in the hold, then latches and sleep.
void HoldCommand::cancel() {
    leavePath();
    Ship* carrier = getCarrier();
    if (ShipHold* hold = getHold())
        hold->removeSquadron(*m_pSquadron);

    for (const auto& formation : m_pSquadron->getFormations()) {
        bool inside = formation->isSleeping();
        for (Sob* sob : formation->getShips()) {
            Ship& ship = *sob->asShip();
            // Ships latched to something other than this carrier keep their latch.
            if (carrier && ship.getLatchedObject() == carrier)
                carrier->unlatch(ship);
            // One sleeping ship is enough to have the whole formation woken.
            inside |= ship.isSleeping();
        }
        if (inside)
            m_pSquadron->wakeFormation(*formation);
    }
    if (m_pSquadron->isSleeping())
        m_pSquadron->markAwake();
    Command::cancel();
}

// Needs a valid path. A squadron that is not first gets false even when the path is free.
bool HoldCommand::reservePathInTurn() {
    DockPath& path = *getDockPath();
    if (!path.getQueue().isFirst(*m_pSquadron) || path.isBusy())
        return false;
    // The next squadron becomes first at once, but the new reservation keeps the path busy for it.
    path.getQueue().remove(*m_pSquadron);
    reservePath();
    return true;
}

void HoldCommand::reservePath() {
    getDockPath()->reserve();
    m_IReservedPath = true;
}

void HoldCommand::releasePath() {
    // Without the flag, a command that is still queueing would clear another squadron's
    // reservation and shut the door on it.
    if (DockPath* path = getDockPath(); path && m_IReservedPath)
        path->release();
    m_IReservedPath = false;
}

void HoldCommand::leavePath() {
    if (DockPath* path = getDockPath())
        path->getQueue().remove(*m_pSquadron);
    releasePath();
}

bool HoldCommand::isAnyFormationBefore(std::int32_t pointIndex) const {
    return std::ranges::any_of(m_pSquadron->getFormations(), [&](const auto& formation) {
        // Formations under any other command, or none, are not counted.
        const auto* flight = dynamic_cast<const FormationPathCommand*>(formation->getCommand());
        return flight && flight->getPointIndex() < pointIndex;
    });
}

// Call it once per simulation step, since each call adds a time step.
bool HoldCommand::isNextFormationDue(float interval) {
    m_formationTime += Universe::instance().getTimeStep();
    if (m_formationTime <= interval || m_mainFormationSent)
        return false;
    // Subtracting keeps the remainder: with an interval of 2, a time of 2.1 leaves 0.1 towards the
    // next formation.
    m_formationTime -= interval;
    return true;
}
