#pragma once

#include "Memory/FixedSizeObjAllocator.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Ship/WeaponFire/WeaponFire.h"

/// A beam. It stays on its weapon's muzzle, charges up, and then deals a share of its results in every step to what
/// lies along it, passing through clouds and weak targets.
class InstantHit final : public WeaponFire, public Pooled<InstantHit, 500> {
public:
    InstantHit(const WeaponFireStatic& definition, Sob* owner, const WeaponTargetInfo& target);
    /// An empty beam for a saved game to fill.
    InstantHit();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool isMoving() const override { return true; }
    bool isRotating() const override { return true; }

private:
    float launch(const vector3& direction) override;
    bool advance() override;
    const SobID* getFollowed() const override { return &m_target.getSobID(); }
    void findHits() override;
    Lookout probe(std::vector<Probe>& out, ProbeRoom& room) override;
    void strikeProbed(std::span<const Probe> probes, std::span<const std::optional<Hit>> found) override;
    float getDamageScale() const override;
    bool shouldIgnore(const Sob& sob) const override;

    /// Returns whether the beam goes on beyond it.
    bool strike(const Hit& hit);

    WeaponTargetInfo m_target;
    SobID m_owner;
    vector3 m_inaccurateOffset{};
};
