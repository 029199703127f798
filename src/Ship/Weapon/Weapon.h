#pragma once

#include "Math/Vector.h"
#include "Ship/Weapon/WeaponActivation.h"
#include "Sim/Save/SaveObject.h"

#include <cstdint>

class Selection;
class Sob;
class WeaponStatic;
class WeaponTargetInfo;

/// One weapon on one mount of a ship or subsystem.
class Weapon : public SaveObject {
public:
    // PENDING(Ship/Weapon): all but these entry points
    /// Finds its definition and mount again, after a load.
    void bind() {}
    bool acquireTarget(const WeaponTargetInfo& target, const Selection& candidates) { return false; }
    void clearTarget() {}
    /// Returns whether it fired.
    bool update(float dt) { return false; }
    /// Fires at nothing, if the weapon is ready and of that activation. Returns what it made.
    Sob* fireImmediate(WeaponActivation activation, const vector3& launchPoint) { return nullptr; }

    const WeaponStatic& getStatic() const { return *m_static; }
    std::int32_t getWeaponIndex() const { return m_weaponIndex; }
    float getAzimuthOffset() const { return 0.0f; }
    float getDeclinationOffset() const { return 0.0f; }
    float getTimeTillNextFire() const { return 0.0f; }
    bool isTargeted() const { return false; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    const WeaponStatic* m_static = nullptr;
    std::int32_t m_weaponIndex = 0;
    bool m_enabled = true;
};
