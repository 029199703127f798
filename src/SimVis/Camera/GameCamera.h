#pragma once

#include "SimVis/Camera/OrbitCamera.h"

/// The game's camera: an orbit camera whose target drifts slowly, so that a still scene stays alive, and that can
/// shake.
class GameCamera final : public CameraOrbitTarget {
public:
    void update() override;
    vector3 getTarget() const override { return getState().target + m_floatOffset; }

    // Once a frame, before update().
    void updateFloat(float dt);
    void updateShake(float dt);

    /// The drift fades in and out. Returns the previous setting.
    bool setFloatEnabled(bool enabled);

private:
    float m_floatTime = 0.0f;
    bool m_floatEnabled = true;
    float m_floatFade = 1.0f;
    vector3 m_floatOffset;
    matrix3 m_shake;
    float m_shakeTime = 0.0f;
};
