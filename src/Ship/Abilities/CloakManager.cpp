/*
 * Runs a ship's cloak as a charge that fills with use and empties at rest. The ship's animation
 * state says whether it is on, so the manager keeps nothing but the owner's ID and the usage.
 * update recharges or drains and switches off a cloak that is exhausted or no longer allowed,
 * while applyCloak passes the strength on to the visibility of what is covered.
 */
#include "Ship/Abilities/CloakManager.h"

#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Abilities/DeviceCharge.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sob/MadStateID.h"

namespace {

void announce(Ship& ship, DeviceStatus status) {
    raiseGameEvent(GameEvent_CloakingStatusChange{ship.getOwner(), status, &ship});
}

}  // namespace

const SaveTable CloakManager::s_fields{"CloakManager",
                                       {
                                           saveField<&CloakManager::m_owner>("m_owner", Deterministic),
                                           saveField<&CloakManager::m_usage>("m_usage", Deterministic),
                                       }};

CloakManager::CloakManager(const Ship& ship) : m_owner(ship.getSobID()) {}

const CloakStatic* CloakManager::getStatic() const {
    const Ship* ship = m_owner.getShip();
    return ship ? ship->getShipStatic().cloakStatic.get() : nullptr;
}

// True implies that the ship and its cloak figures exist, which is why callers then use both
// without a null test.
bool CloakManager::isCloaked() const {
    return getStatic() && m_owner.getShip()->isInAnimationState(MadStateID::DefenseFieldActivate);
}

// The reserve is measured against the charge left: with a capacity of 100 and a reserve of 25, a
// usage of 70 leaves 30 and may start, while 80 leaves 20 and may not.
bool CloakManager::canActivate() const {
    const CloakStatic* cloak = getStatic();
    return cloak && !isCloaked() && cloak->capacity - m_usage >= cloak->reserve;
}

void CloakManager::activate() {
    if (!canActivate())
        return;
    Ship& ship = *m_owner.getShip();
    // canActivate does not count this cost, so the usage can pass the capacity here; the next
    // update then caps it.
    m_usage += getStatic()->activationCost;
    announce(ship, DeviceStatus::SwitchedOn);
    ship.setAnimationState(MadStateID::DefenseFieldActivate);
    ship.startVisualEvent("Cloaking");
}

void CloakManager::deactivate() {
    if (!isCloaked())
        return;
    Ship& ship = *m_owner.getShip();
    announce(ship, statusOnSwitchingOff(m_usage, getStatic()->capacity));
    ship.setAnimationState(MadStateID::DefenseFieldDeActivate);
    ship.stopVisualEvent("Cloaking");
}

float CloakManager::getChargeFraction() const {
    const CloakStatic* cloak = getStatic();
    return cloak && cloak->capacity > 0.0f ? m_usage / cloak->capacity : 0.0f;
}

void CloakManager::update() {
    const CloakStatic* cloak = getStatic();
    if (!cloak)
        return;
    Ship& ship = *m_owner.getShip();
    const float multiplier = ship.getMultiplier(MultiplierType::CloakingTime);
    if (!isCloaked()) {
        m_usage = rechargedUsage(m_usage, cloak->recharge, multiplier);
        return;
    }
    // A ship that has lost the ability uncloaks at once and pays no drain for this step.
    if (!ship.canDoAbility(AB_Cloak)) {
        deactivate();
        return;
    }

    const float drain = multiplier * cloak->drain;
    // Asked before the drain is added, since the check needs the usage from before the step
    // together with what the step will add.
    if (passesUsageWarning(m_usage, drain, cloak->capacity))
        announce(ship, DeviceStatus::NearlyExhausted);
    m_usage += drain;
    if (m_usage > cloak->capacity) {
        m_usage = cloak->capacity;
        deactivate();
    }
}

void CloakManager::applyCloak() {
    // A ship without an owner hides nothing, as both ways below need a player to apply the cloak
    // for.
    if (!isCloaked() || !m_owner.getShip()->getOwner())
        return;
    Ship& ship = *m_owner.getShip();
    const CloakStatic& cloak = *getStatic();
    const float strength = ship.getMultiplier(MultiplierType::CloakingStrength) * cloak.strength;
    const int player = ship.getOwnerIndex();
    if (cloak.radius <= 0.0f) {
        ship.getVisibility().applyCloak(player, strength);
        return;
    }

    // Ships and subsystems in reach get the cloaking ship's strength and player, not figures of
    // their own.
    Selection covered(Selection::Untracked);
    Universe::instance().collectSobsInRadius(covered, Relation::Friendly, SobList::AwakeShips | SobList::SubSystems,
                                             ship.getPosition(), cloak.radius, player, false);
    for (Sob* sob : covered)
        sob->getVisibility().applyCloak(player, strength);
}
