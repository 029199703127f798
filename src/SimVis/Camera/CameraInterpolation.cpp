/*
 * Moves the camera part of the way towards a goal in each frame, by as many fixed steps as the
 * frame time is worth. The angles use the plain springs, the target and the eye the logarithmic
 * one.
 */
#include "SimVis/Camera/CameraInterpolation.h"

#include "SimVis/Camera/CameraSettings.h"

bool CameraInterpolation::load(std::string_view path) {
    return loadCameraTuning("CameraInterpolation", path,
                            {{"cameraTrackingAngleSpeedUser", &m_angleSpeed},
                             {"cameraTrackingPositionSpeed", &m_positionSpeed},
                             {"cameraTrackingPositionThreshold", &m_positionThreshold},
                             {"cameraTrackingPositionBase", &m_positionBase},
                             {"cameraTrackingTimeSteps", &m_timeSteps}});
}

void CameraInterpolation::step(GameCamera& camera, CameraState goal, float dt) {
    // The angle spring corrects by one turn at most, so the rotation is wrapped first.
    goal.wrapRotation();
    goal.distance = camera.clampDistance(goal.distance);

    camera.update();
    CameraState& state = camera.getState();
    vector3 target = state.target;
    vector3 eye = state.getEyePosition();
    for (int steps = m_clock.takeSteps(m_timeSteps, dt); steps > 0; --steps) {
        smoothAngleStep(state.rotation, m_angleVelocity, goal.rotation, m_angleSpeed);
        smoothStep(state.declination, m_declinationVelocity, goal.declination, m_angleSpeed);
        approach(target, m_targetVelocity, goal.target);
        // Aims along the line from the target just moved to the eye, at the goal's distance. Only
        // the eye's distance from the target is handed to the camera.
        approach(eye, m_eyeVelocity, goal.target + (eye - target).withLength(goal.distance));
        camera.setDistance(distance(eye, target));
    }
    camera.setTarget(target);
    camera.update();
}

// The threshold applies to each axis by itself.
void CameraInterpolation::approach(vector3& point, vector3& velocity, const vector3& goal) const {
    for (int axis = 0; axis < 3; ++axis)
        smoothLogStep(point[axis], velocity[axis], goal[axis], m_positionThreshold, m_positionSpeed, m_positionBase);
}
