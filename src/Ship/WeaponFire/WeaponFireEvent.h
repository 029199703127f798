#pragma once

#include "Sim/Save/SaveTable.h"
#include "Sob/SobID.h"

#include <string>

/// A mission's watch for one object shooting another with a certain weapon.
class WeaponFireEvent final : public SaveObject {
public:
    // PENDING(Ship/WeaponFire): its construction, its trigger and its saved members
    static inline const SaveTable s_fields{"WeaponFireEvent", {}};
    const SaveTable& saveTable() const override { return s_fields; }

    const SobID& getSobFiring() const { return m_sobFiring; }
    const SobID& getSobBeingShot() const { return m_sobBeingShot; }
    const std::string& getWeaponName() const { return m_weaponName; }

private:
    SobID m_sobFiring;
    SobID m_sobBeingShot;
    std::string m_weaponName;
};
