/*
 * Declares the smoother, which carries its velocities and leftover step time from frame to frame,
 * so the same object must be used throughout a movement.
 */
#pragma once

#include "SimVis/Camera/CameraSpring.h"
#include "SimVis/Camera/GameCamera.h"

#include <string_view>

/// Glides the camera towards where it should be.
class CameraInterpolation {
public:
    bool load(std::string_view path);
    void step(GameCamera& camera, CameraState goal, float dt);

private:
    void approach(vector3& point, vector3& velocity, const vector3& goal) const;

    SpringClock m_clock;
    float m_angleVelocity = 0.0f;
    float m_declinationVelocity = 0.0f;
    vector3 m_targetVelocity;
    vector3 m_eyeVelocity;

    // Both speeds are the step size t that the springs get, not rates per second.
    float m_angleSpeed = 0.1f;
    float m_positionSpeed = 0.02f;
    float m_positionThreshold = 0.2f;
    float m_positionBase = 2.0f;
    float m_timeSteps = SpringClock::kDefaultRate;
};
