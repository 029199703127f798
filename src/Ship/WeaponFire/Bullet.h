#pragma once

#include "Memory/FixedSizeObjAllocator.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Ship/WeaponFire/WeaponFire.h"

/// A shot that flies at one speed and hits the first thing in its way. An accurate one bends towards its target.
class Bullet final : public WeaponFire, public Pooled<Bullet, 1000> {
public:
    Bullet(const WeaponFireStatic& definition, Sob* owner, const WeaponTargetInfo& target);
    /// An empty bullet for a saved game to fill.
    Bullet();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    float launch(const vector3& direction) override;
    bool advance() override;
    const SobID* getFollowed() const override { return &m_target.getSobID(); }
    void findHits() override;
    Lookout probe(std::vector<Probe>& out, ProbeRoom& room) override;
    void strikeProbed(std::span<const Probe> probes, std::span<const std::optional<Hit>> found) override;
    lineSegment seenBy(const Sob& sob, const lineSegment& flight) const;

    // Each returns whether the bullet is spent.
    bool burstIfPast(const Sob* target);
    bool home(Sob& target);
    bool strike(const Hit& hit);

    WeaponTargetInfo m_target;
    float m_speed = 0.0f;
};
