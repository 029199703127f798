/*
 * Switches a ship's defense field on and off and keeps its charge. Activating creates a separate
 * DefenseField object, which is held by ID and moved along with the ship by update; deactivating
 * kills it. The ship's animation state tells whether the field is on, and the usage decides
 * whether it may be switched either way.
 */
#include "Ship/Abilities/DefenseFieldManager.h"

#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Abilities/DeviceCharge.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sob/Environment/DefenseField.h"
#include "Sob/MadStateID.h"

namespace {

void announce(Ship& ship, DeviceStatus status) {
    raiseGameEvent(GameEvent_DefenseFieldStatusChange{ship.getOwner(), status, &ship});
}

}  // namespace

const SaveTable DefenseFieldManager::s_fields{"DefenseFieldManager",
                                              {
                                                  saveField<&DefenseFieldManager::m_owner>("m_owner", Deterministic),
                                                  saveField<&DefenseFieldManager::m_field>("m_field", Deterministic),
                                                  saveField<&DefenseFieldManager::m_usage>("m_usage", Deterministic),
                                              }};

// The figures are read without a test, so the ship's type must have a defenseFieldStatic.
DefenseFieldManager::DefenseFieldManager(const Ship& ship) : m_owner(ship.getSobID()) {
    if (ship.getShipStatic().defenseFieldStatic->startActive)
        activate();
}

DefenseFieldManager::~DefenseFieldManager() = default;

const DefenseFieldStatic* DefenseFieldManager::getStatic() const {
    const Ship* ship = m_owner.getShip();
    return ship ? ship->getShipStatic().defenseFieldStatic.get() : nullptr;
}

bool DefenseFieldManager::isOn() const {
    return getStatic() && m_owner.getShip()->isInAnimationState(MadStateID::DefenseFieldActivate);
}

bool DefenseFieldManager::canActivate() const {
    return getStatic() && !isOn() && m_usage <= getStatic()->reactivationLimit;
}

// The smaller of the two limits counts, because update caps the usage at the capacity: with a
// minimumUse of 120 and a capacity of 100, a field at 100 could otherwise never be switched off.
bool DefenseFieldManager::canDeactivate() const {
    return isOn() && m_usage >= std::min(getStatic()->minimumUse, getStatic()->capacity);
}

void DefenseFieldManager::activate() {
    if (!canActivate() || !m_owner.getLiving())
        return;
    Ship& ship = *m_owner.getShip();
    // Any earlier field goes first, since m_field can name just one and is overwritten below.
    removeField();
    DefenseField* field = SobFactory::createDefenseField(ship.getPosition(), getStatic()->radius, m_owner);
    if (field && ship.getOwner())
        field->setPlayerIndex(ship.getOwnerIndex());
    m_field = SobID::of(field);
    ship.setAnimationState(MadStateID::DefenseFieldActivate);
    announce(ship, DeviceStatus::SwitchedOn);
}

void DefenseFieldManager::deactivate() {
    if (!canDeactivate())
        return;
    Ship& ship = *m_owner.getShip();
    // The status is worked out from the usage at the moment of switching off, which update has set
    // to exactly the capacity when the charge ran out.
    announce(ship, statusOnSwitchingOff(m_usage, getStatic()->capacity));
    removeField();
    ship.setAnimationState(MadStateID::DefenseFieldDeActivate);
}

void DefenseFieldManager::removeField() {
    if (DefenseField* field = getField())
        field->kill(KillReason::Unspecified);
    m_field.clear();
}

// The ID is checked for a living object and for its type before the cast, so a dead or foreign
// object counts as no field.
DefenseField* DefenseFieldManager::getField() const {
    Sob* sob = m_field.getLiving();
    return sob && sob->getSobType() == SobType::DefenseField ? static_cast<DefenseField*>(sob) : nullptr;
}

// This is the share left, the reverse of the cloak's getChargeFraction: a usage of 25 out of 100
// gives 0.75 here.
float DefenseFieldManager::getRemainingFraction() const {
    const DefenseFieldStatic* data = getStatic();
    return data && data->capacity > 0.0f ? 1.0f - m_usage / data->capacity : 0.0f;
}

void DefenseFieldManager::update() {
    const DefenseFieldStatic* data = getStatic();
    if (!data || !m_owner.getLiving())
        return;
    Ship& ship = *m_owner.getShip();
    // The field does not follow the ship by itself, so its sphere is set anew in each step.
    if (DefenseField* field = getField())
        field->setSphere(ship.getPosition(), data->radius);

    const float multiplier = ship.getMultiplier(MultiplierType::DefenseFieldTime);
    if (!isOn()) {
        m_usage = rechargedUsage(m_usage, data->recharge, multiplier);
        return;
    }
    // A field short of its minimum use refuses to switch off. It then goes on draining below,
    // which raises the usage until a later step can end it.
    if (!ship.canDoAbility(AB_DefenseField))
        deactivate();

    const float drain = multiplier * data->drain;
    if (passesUsageWarning(m_usage, drain, data->capacity))
        announce(ship, DeviceStatus::NearlyExhausted);
    m_usage += drain;
    if (m_usage > data->capacity) {
        // Capping before the call keeps the usage within the capacity and still satisfies
        // canDeactivate, whose limit is never above the capacity.
        m_usage = data->capacity;
        deactivate();
    }
}
