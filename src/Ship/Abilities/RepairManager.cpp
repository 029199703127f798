/*
 * Adds healing and a speed penalty to the latch point bookkeeping of the base class. Healing comes
 * only from craft already latched on, while the penalty starts as soon as one is registered.
 * Interested ships are merely listed and affect neither.
 */
#include "Ship/Abilities/RepairManager.h"

#include "Command/Latch/RepairByLatchingCommand.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"

const SaveTable RepairManager::s_fields{
    "RepairManager",
    LatchPointManager::s_fields,
    {
        saveField<&RepairManager::m_interestedShips>("m_interestedShips", Deterministic),
    }};

// The type must have a repairStatic, since it is dereferenced here unchecked.
RepairManager::RepairManager(const Ship& ship) : LatchPointManager(ship, *ship.getShipStatic().repairStatic) {}

const LatchPointManagerStatic* RepairManager::getStatic(const ShipStatic& type) const {
    return type.repairStatic.get();
}

void RepairManager::update(float dt) {
    LatchPointManager::update(dt);
    for (const Sob* sob : getRegisteredShips()) {
        const Ship& repairer = *sob->asShip();
        const auto* info = repairer.getShipStatic().getCommandInfo<RepairByLatchingCommandStaticInfo>();
        // Craft still flying in add nothing: with three registered and two latched, health is
        // added twice. A latched craft also proves that the managed ship exists.
        if (info && isLatchedOn(repairer)) {
            Ship& patient = *getManagedShip();
            patient.addHealth(info->getRepairRate(patient.getShipStatic().getDockFamily()));
        }
    }
}

void RepairManager::applySlowDown() {
    if (getRegisteredShips().empty())
        return;  // the usual case, known without looking up the patient
    Ship* patient = getManagedShip();
    // Applied once per call, however many craft are registered.
    if (patient && patient->getHealth() < patient->getMaxHealth())
        patient->getMultipliers().applyModifier(MultiplierType::MaxSpeed, ITweak::i()->repairInfo.slowDownFactor);
}

void RepairManager::addInterestedShip(Ship& ship) {
    m_interestedShips.add(&ship);
}

void RepairManager::removeInterestedShip(Ship& ship) {
    m_interestedShips.remove(&ship);
}
