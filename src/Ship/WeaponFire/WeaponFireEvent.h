/*
 * Keeps a shooter, a target and a beam weapon's name, with a flag that wfSpawnWeaponFire() sets
 * through trigger() when such a beam is fired.
 */
#pragma once

#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"

#include <string>
#include <string_view>

/// A mission's watch for one object firing a certain beam weapon at another.
class WeaponFireEvent final : public SaveObject {
public:
    WeaponFireEvent(const SobID& shooter, const SobID& target, std::string_view weaponName)
        : m_sobFiring(shooter), m_sobBeingShot(target), m_weaponName(weaponName) {}
    WeaponFireEvent() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    const SobID& getSobFiring() const { return m_sobFiring; }
    const SobID& getSobBeingShot() const { return m_sobBeingShot; }
    const std::string& getWeaponName() const { return m_weaponName; }
    bool isTriggered() const { return m_eventTriggered; }
    // Nothing in the class clears the flag, so further beams change nothing.
    void trigger() { m_eventTriggered = true; }

private:
    SobID m_sobFiring;
    SobID m_sobBeingShot;
    // A copy, so the view given to the constructor need not outlive it.
    std::string m_weaponName;
    bool m_eventTriggered = false;
};
