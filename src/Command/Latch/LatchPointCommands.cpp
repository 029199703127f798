// A ship's latch points and the commands of the ships that latch on: who still comes, and letting all go.
#include "Ship/Abilities/LatchPointManager.h"

#include "Command/Command.h"
#include "Command/FormationCommands/FormationLatchCommand.h"
#include "Ship/Ship.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

void LatchPointManager::prune() {
    m_registeredShips.keepIf([&](const Sob* sob) {
        const Ship& ship = *sob->asShip();
        if (isLatchedOn(ship))
            return true;
        const Formation* formation = ship.getFormation();
        const auto* latch = formation ? dynamic_cast<const FormationLatchCommand*>(formation->getCommand()) : nullptr;
        return latch && latch->getLatchWith() == m_managedShip.get();
    });
}

void LatchPointManager::releaseAll() {
    for (Sob* sob : m_registeredShips.snapshot()) {
        Ship& ship = *sob->asShip();
        if (Command* command = ship.getActiveCommand())
            command->reset();
        if (ship.isLatched() && ship.getSquadron())
            ship.getSquadron()->idle(CommandOrigin::Game);
    }
    m_registeredShips.clear();
}
