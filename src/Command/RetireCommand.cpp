/*
 * Looks for a carrier to dock inside and passes the squadron on to a dock command, with an event
 * to tell whether the order could be carried out.
 */
#include "Command/RetireCommand.h"

#include "Command/Dock/DockCommand.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Squadron.h"

const SaveTable RetireCommand::s_fields{"RetireCommand", Command::s_fields, {}};

bool RetireCommand::update(float dt) {
    const Ship* ship = m_pSquadron->getFirstShip();
    if (!ship)
        return false;
    Ship* carrier = DockCommand::findDockTarget(*ship, DockMode::Inside);
    // Having no carrier and being unable to dock are reported alike, and either one ends the
    // command.
    if (!carrier || !m_pSquadron->canDoCommand(OrderType::Dock)) {
        raiseGameEvent(GameEvent_CommandCouldNotBeIssued{ship->getOwner(), getType(), m_pSquadron});
        return false;
    }
    const Selection noTargets;
    raiseGameEvent(GameEvent_CommandGiven{ship->getOwner(), getType(), m_pSquadron, noTargets});
    return DockCommand::interruptToDock(*m_pSquadron, *carrier, DockPreference::Inside);
}
