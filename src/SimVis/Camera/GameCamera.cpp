/*
 * Lays a slow drift and a random shake over the orbit camera: updateFloat and updateShake prepare
 * an offset and a rotation, and update applies them, the offset through getTarget and the rotation
 * after the base class has built the view.
 */
#include "SimVis/Camera/GameCamera.h"

#include "SimVis/Camera/CameraSettings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

void GameCamera::update() {
    CameraOrbitTarget::update();
    const matrix4 shake = matrix4::fromMatrix3(m_shake);
    m_view *= shake;
    m_orientation *= shake;
    // The shake has just changed the view, so the frustum must follow it.
    updateFrustum();
}

bool GameCamera::setFloatEnabled(bool enabled) {
    return std::exchange(m_floatEnabled, enabled);
}

void GameCamera::updateFloat(float dt) {
    const CameraSettings& settings = *CameraSettings::instance();
    // A fade time of 2 and a dt of 0.5 move the fade by 0.25; a time of zero switches it at once.
    const float step = settings.floatEnableTime > 0.0f ? dt / settings.floatEnableTime : 1.0f;
    m_floatFade = clampRef(m_floatFade + (m_floatEnabled ? step : -step), 0.0f, 1.0f);

    m_floatTime += dt;
    const float angle = settings.floatFrequency * m_floatTime;
    const vector3 swing = getRight() * (Math::cos(angle) * settings.floatAmplitude.x) +
                          getUp() * (Math::sin(angle) * settings.floatAmplitude.y);
    const float scale = std::max(getDistance() * settings.floatDistanceFactor, 1.0f);
    m_floatOffset = swing * (Math::sin(settings.floatShape * angle) * scale * m_floatFade);
}

void GameCamera::updateShake(float dt) {
    if (m_shakeTime <= 0.0f) {
        m_shake.setIdentity();
        return;
    }
    // Each angle stays within pi/128 either way, and shrinks over the last second.
    const float range = std::min(m_shakeTime, 1.0f) * (kPi / 64.0f);
    vector3 angles;
    for (int axis = 0; axis < 3; ++axis)
        angles[axis] = (static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX) - 0.5f) * range;
    m_shake = matrix3::fromEuler(angles);
    m_shakeTime -= dt;
}
