#include "Sob/Resource/Salvage.h"

#include "Command/Dock/DockCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Squadron/Formation.h"

#include <algorithm>

const SaveTable Salvage::s_fields{"Salvage", Resource::s_fields, {}};

Salvage* Salvage::spawn(std::string_view type, const vector3& position, const vector3& velocity,
                        const matrix3& orientation, const vector3& angularVelocity, int amount, bool isPercentage,
                        bool canBeToppedUp) {
    auto salvage = std::make_unique<Salvage>(type, canBeToppedUp);
    salvage->place(position, velocity, orientation, angularVelocity);
    if (isPercentage)
        salvage->fillToPercent(amount);
    else
        salvage->setResourceValue(toFixedRU(std::clamp(amount, 0, MaxWholeRU)));
    return SobFactory::add(std::move(salvage));
}

Salvage* Salvage::spawnTumbling(std::string_view type, const vector3& position, const vector3& velocity,
                                const matrix3& orientation, int percent, bool canBeToppedUp) {
    Salvage* salvage = spawn(type, position, velocity, orientation, {}, percent, true, canBeToppedUp);
    salvage->tumble();
    return salvage;
}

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
    setResourceValue(0);
    releaseShip(ship);
    kill(KillReason::Unspecified);
}
