#pragma once

#include "Ship/Weapon/Weapon.h"

#include <optional>

/// Fires along its mount's axis, when the target is within a cone round it.
class WeaponFixed : public Weapon {
public:
    WeaponFixed(SobWithMesh& owner, std::int32_t index) : Weapon(owner, index) {}
    WeaponFixed() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

protected:
    FireFrame getLocalFireFrame(FireFrameUp up) const override;
    /// Told where the target is, in the mount's frame, whenever it is in the cone.
    virtual void aimAt(const vector3& direction) {}

private:
    bool canReach(const WeaponTargetInfo& target) override;
    std::optional<WeaponRange> getRangeForScan() override;
    void trackTarget() override;
    WeaponRange getRange() const;
    void prepareTracking() override;
    /// Aiming can wait until the next shot, except for a beam, which must be held on its target.
    bool isReloading();
    /// Nothing when the target is out of range or outside the cone.
    std::optional<vector3> findDirectionTo(const WeaponTargetInfo& target) const;

    // A direction worked out ahead in the round m_preparedRound, 0 for none; not saved, as it is taken in that round.
    std::uint32_t m_preparedRound = 0;
    std::optional<vector3> m_preparedDirection;
};

/// Fires straight at a target anywhere within its cone.
class WeaponGimble final : public WeaponFixed {
public:
    using WeaponFixed::WeaponFixed;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    std::optional<vector3> getGimbalAim() const override { return m_cachedAim; }

private:
    FireFrame getLocalFireFrame(FireFrameUp up) const override;
    void aimAt(const vector3& direction) override { m_cachedAim = direction; }
    void copyFrom(const Weapon& driver) override;

    vector3 m_cachedAim = vector3::unitZ();
};
