#pragma once

#include "SimVis/RenderAnim/EffectContainer.h"
#include "SimVis/SobVis.h"

/// The visual of a shot: nothing but effects, which show while the one who fired it is seen.
class WeaponFireVis final : public SobVis {
public:
    explicit WeaponFireVis(Sob& sob);

    void update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) override {
        m_effects.updateAll(&camera, renderDelta);
    }
    EffectContainer& getEffectContainer() override { return m_effects; }

private:
    bool isShooterSeen();

    EffectContainer m_effects;
    bool m_shooterWasSeen = true;
};
