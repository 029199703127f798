// A collector's side of salvage: taking it in tow and handing it over at the dock.
#include "Sob/Resource/Salvage.h"

#include "Command/Dock/DockCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Squadron/Formation.h"

// Attaching latches the ship to this object and starts the return to dock through the ship's
// command, undoing the latch if that cannot start. A ship without a slot point also gets true, but
// is not latched. Serving slows the towing formation in each step and, once the ship is docked,
// pays its owner and destroys this object.
bool Salvage::attachCollector(Ship& ship) {
    if (isLatched())
        return false;
    if (!getSlotPoint(ship))
        return true;
    ship.latchInPlace(*this, false);
    if (ResourceCommand* command = commandOf(ship); command && command->startReturnToDock())
        return true;
    ship.unlatch(*this);
    return false;
}

void Salvage::serve(Ship& ship, float dt) {
    if (getLatchedObject() != &ship)
        return;
    if (Formation* formation = ship.getFormation())
        formation->setMaxSpeedFactor(static_cast<const SalvageStatic&>(getSobStatic()).salvageSpeedFraction);

    const auto* dock = static_cast<const DockCommand*>(ship.getCommandOfType(CommandType::Dock));
    if (!dock || !dock->isDocked())
        return;
    if (Player* owner = ship.getOwner())
        owner->addResourceUnits(getResourceValue(), ResourceReason::Salvaged);
    // Cleared only after the payment above, which reads this value.
    setResourceValue(0);
    releaseShip(ship);
    kill(KillReason::Unspecified);
}
