#pragma once

#include "Math/Vector.h"
#include "Sim/Save/Saveable.h"
#include "Sim/SobID.h"

class Sob;
class Weapon;

/// What a weapon or a shot aims at: an object, and a spot on it that moves and turns with it.
/// It holds only a handle, so a target that has gone simply reads as none.
class WeaponTargetInfo final : public Saveable {
public:
    WeaponTargetInfo() = default;
    /// The object's origin; no target for null.
    explicit WeaponTargetInfo(const Sob* sob);
    WeaponTargetInfo(const Sob* sob, const vector3& localPoint, const vector3& localNormal, const vector3& rangeTarget);
    /// Like WeaponTargetInfo(sob), with a borrowed handle (SobID::borrowed()): for testing candidates, never kept.
    static WeaponTargetInfo borrowing(const Sob* sob);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void set(const Sob* sob, const vector3& localPoint, const vector3& localNormal, const vector3& rangeTarget);
    /// Has the target pick the spot that an attacker at that place should aim for.
    void chooseSpot(const vector3& attackerPosition, float spread);

    const SobID& getSobID() const { return m_sobID; }
    Sob* getSob() const { return m_sobID.get(); }
    Sob* getLivingSob() const { return m_sobID.getLiving(); }
    const vector3& getLocalPoint() const { return m_localPoint; }
    const vector3& getLocalNormal() const { return m_localNormal; }

    /// The world point that range tests measure to.
    const vector3& getRangeTarget() const { return m_rangeTarget; }
    void setRangeTarget(const vector3& point) { m_rangeTarget = point; }
    float rangeDistanceSquared(const vector3& point) const { return distanceSq(point, m_rangeTarget); }

    // In world space; zero without a living target.
    vector3 getTargetPosition() const;
    vector3 getTargetNormal() const;
    /// Ahead of a moving target, if the weapon leads its shots.
    vector3 getAimPoint(const Weapon& weapon) const;
    /// The same, for a caller that has the weapon's mount in world space already.
    vector3 getAimPoint(const Weapon& weapon, const vector3& mountWorldPosition) const;
    vector3 predictIntercept(const vector3& shooterPosition, float shotSpeed) const;

private:
    SobID m_sobID;
    vector3 m_localPoint{};
    vector3 m_localNormal{};
    vector3 m_rangeTarget{};
};
