#pragma once

#include "SimVis/RenderAnim/EffectContainer.h"
#include "Sob/SobVis.h"

/// The visual of a shot: nothing but effects, which show while the one who fired it is seen.
class WeaponFireVis final : public SobVis {
public:
    explicit WeaponFireVis(Sob& sob);

    void update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) override {
        m_effects.updateAll(&camera, renderDelta);
    }
    EffectContainer& getEffectContainer() override { return m_effects; }
    /// The entry of the effect that travels with the shot; 0 for none.
    std::uint32_t getShotEffect() const { return m_shotEffect; }
    void setShotEffect(std::uint32_t entry) { m_shotEffect = entry; }

private:
    bool isShooterSeen();

    EffectContainer m_effects;
    bool m_shooterWasSeen = true;
    std::uint32_t m_shotEffect = 0;
};
