/*
 * Each update follows a chain from the managed ship to the object it is latched to, and on to that
 * ship's dock command. Once the command reports docked, the whole squadron of the managed ship
 * changes owner and is put to sleep.
 */
#include "Ship/Abilities/SalvageManager.h"

#include "Command/Dock/DockCommand.h"
#include "Rules/Players/Player.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Squadron.h"

const SaveTable SalvageManager::s_fields{"SalvageManager", LatchPointManager::s_fields, {}};

SalvageManager::SalvageManager(const Ship& ship) : LatchPointManager(ship, *ship.getShipStatic().salvageStatic) {}

const LatchPointManagerStatic* SalvageManager::getStatic(const ShipStatic& type) const {
    return type.salvageStatic.get();
}

void SalvageManager::update(float dt) {
    LatchPointManager::update(dt);

    const Ship* prize = getManagedShip();
    const Sob* holder = prize && prize->isLatched() ? prize->getLatchedObject() : nullptr;
    const Ship* tug = holder ? holder->asShip() : nullptr;
    const auto* dock = tug ? tug->findCommand<DockCommand>(CommandType::Dock) : nullptr;
    Squadron* squadron = prize ? prize->getSquadron() : nullptr;
    // A null anywhere in the chain ends up here, as does a tug that is still flying.
    if (!dock || !dock->isDocked() || !squadron)
        return;

    // Without an owner on either side the transfer is skipped, but the squadron still goes to
    // sleep.
    if (Player* previous = squadron->getPlayer(); previous && tug->getOwner())
        previous->transferSquadron(*squadron, *tug->getOwner());
    squadron->putToSleep();
    for (Sob* sob : squadron->getShips()) {
        sob->asShip()->removeFromView();
        sob->asShip()->deselect();
    }
}
