/*
 * Holds what the hyperspace commands share: window progress, room at the exit and placing the
 * squadron there. Progress is stored in the squadron and counts as complete at 1, while the
 * HyperspaceManager runs the effects and the journey. Derived commands decide when each step
 * happens.
 */
#include "Command/Hyperspace/HyperSpaceBaseCommand.h"

#include "Command/Hyperspace/HyperspaceManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

const SaveTable HyperSpaceBaseCommand::s_fields{"HyperSpaceBaseCommand", Command::s_fields, {}};

HyperspaceManager& HyperSpaceBaseCommand::manager() {
    return Universe::instance().getHyperspaceManager();
}

void HyperSpaceBaseCommand::release() {
    manager().stopEffect(*m_pSquadron);
    Command::release();
}

// The drop-out comes before the base class cancels, because the manager puts the squadron back
// into space through this command's exit functions.
void HyperSpaceBaseCommand::cancel() {
    if (m_pSquadron->isInHyperspace())
        manager().dropOut(*m_pSquadron);
    Command::cancel();
}

void HyperSpaceBaseCommand::completeEffect() {
    manager().stopEffect(*m_pSquadron);
}

// Ships without a hold count as idle.
bool HyperSpaceBaseCommand::areShipHoldsIdle() const {
    return m_pSquadron->getShips().all([](const Sob* ship) {
        const ShipHold* hold = ship->asShip()->getShipHold();
        return !hold || hold->isIdle();
    });
}

bool HyperSpaceBaseCommand::advanceWindow(float dt) {
    m_pSquadron->advanceHyperspaceProgress(dt);
    // A step may overshoot the end, for example from 0.98 to 1.03, so the test is not for
    // equality. finishWindow() sets exactly 1, which passes as well.
    return m_pSquadron->getHyperspaceProgress() >= 1.0f;
}

void HyperSpaceBaseCommand::finishWindow() {
    m_pSquadron->setHyperspaceProgress(1.0f);
}

float HyperSpaceBaseCommand::getRecoveryTime() const {
    return m_pSquadron->hasShips() ? m_pSquadron->getFirstShip()->getHyperspaceRecoveryTime() : 0.0f;
}

// The room asked for is half the formation's extent, so an extent of 200 asks for 100. Without a
// formation the wanted point comes back unchanged.
vector3 HyperSpaceBaseCommand::findRoom(const vector3& wanted) const {
    const Formation* formation = m_pSquadron->getFirstFormation();
    return formation ? Universe::instance().findClearPosition(wanted, 0.5f * formation->getExtent()) : wanted;
}

void HyperSpaceBaseCommand::placeSquadron(const vector3& position) {
    if (Formation* formation = m_pSquadron->getFirstFormation()) {
        formation->setPosition(position);
        formation->placeShipsInSlots();
    }
}

void HyperSpaceBaseCommand::placeSquadron(const vector3& position, const vector3& forward, const vector3& up) {
    // The orientation has to be set first, since the call below puts the ships into slots that
    // turn with the formation.
    if (Formation* formation = m_pSquadron->getFirstFormation())
        formation->setOrientation(orientationFromHeadingAndUp(forward, up));
    placeSquadron(position);
}
