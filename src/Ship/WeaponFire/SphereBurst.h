#pragma once

#include "Memory/FixedSizeObjAllocator.h"
#include "Ship/WeaponFire/WeaponFire.h"

/// A blast that hits everything within its radius once, with full force.
class SphereBurst final : public WeaponFire, public Pooled<SphereBurst, 500> {
public:
    SphereBurst(const WeaponFireStatic& definition, Sob* owner);
    /// An empty burst for a saved game to fill.
    SphereBurst();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    float getRadius() const { return m_radius; }
    vector4 getSphere() const { return {getPosition(), m_radius}; }

private:
    float launch(const vector3& direction) override;
    bool advance() override;
    void findHits() override;
    bool shouldIgnore(const Sob& sob) const override;

    float m_radius = 1.0f;
    std::vector<std::uint32_t> m_hitSobs;  // ids
};
