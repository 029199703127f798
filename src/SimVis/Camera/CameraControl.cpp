#include "SimVis/Camera/CameraControl.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/Screenshot.h"

#include <initializer_list>
#include <utility>

namespace {

bool loadTuning(const char* owner, std::string_view path,
                std::initializer_list<std::pair<const char*, float*>> values) {
    const std::string name(path);
    Scriptory file;
    if (!file.LoadFile(path)) {
        dbWarningf("%s file '%s' could not be open for loading.", owner, name.c_str());
        return false;
    }
    for (const auto& [key, value] : values) {
        if (!file.Get(key, *value))
            dbWarningf("Error loading %s tuning value '%s' from '%s'.", owner, key, name.c_str());
    }
    return true;
}

}  // namespace

bool CameraInterpolation::load(std::string_view path) {
    return loadTuning("CameraInterpolation", path,
                      {{"cameraTrackingAngleSpeedUser", &m_angleSpeed},
                       {"cameraTrackingPositionSpeed", &m_positionSpeed},
                       {"cameraTrackingPositionThreshold", &m_positionThreshold},
                       {"cameraTrackingPositionBase", &m_positionBase},
                       {"cameraTrackingTimeSteps", &m_timeSteps}});
}

void CameraInterpolation::step(GameCamera& camera, CameraState goal, float dt) {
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
        approach(eye, m_eyeVelocity, goal.target + (eye - target).withLength(goal.distance));
        camera.setDistance(distance(eye, target));
    }
    camera.setTarget(target);
    camera.update();
}

void CameraInterpolation::approach(vector3& point, vector3& velocity, const vector3& goal) const {
    for (int axis = 0; axis < 3; ++axis)
        smoothLogStep(point[axis], velocity[axis], goal[axis], m_positionThreshold, m_positionSpeed, m_positionBase);
}

bool CameraControl::load(std::string_view path) {
    return loadTuning("CameraControl", path,
                      {{"cameraDragZoomScalar", &m_dragZoomScalar},
                       {"cameraDragRotateScalar", &m_dragRotateScalar},
                       {"cameraMouseWheelEvalThreshold", &m_wheelThreshold},
                       {"cameraMouseWheelTrackingTimeSteps", &m_wheelTimeSteps},
                       {"cameraMouseWheelZoomTrack", &m_wheelTrackSpeed}});
}

void CameraControl::update(CameraState& state, float dt, bool leftDown, bool rightDown, float& rotated) {
    const vector2 drag = std::exchange(m_drag, {});
    state.clampDeclination();  // a script may have set any angle
    if (isScreen360Running()) {
        if (const float degrees = advanceScreen360(); degrees != 0.0f)
            turn(state, {degrees, 0.0f}, rotated);
    } else if (!state.autoMove || state.userControl) {
        updateWheel(state, dt);
        if (drag != vector2() && rightDown && leftDown) {
            noteZoom(-m_dragZoomScalar * drag.y * state.distance);
            state.setDistance(state.distance + m_lastZoom);
        } else if (drag != vector2() && rightDown) {
            turn(state, drag * m_dragRotateScalar, rotated);
        }
    }
    state.clampDeclination();
    state.wrapRotation();
}

void CameraControl::turn(CameraState& state, const vector2& degrees, float& rotated) {
    m_lastActionWasZoom = false;
    state.rotation += degrees.x;
    state.declination += degrees.y;
    state.autoMove = false;
    rotated += degrees.x + degrees.y;
}

void CameraControl::noteZoom(float amount) {
    m_lastActionWasZoom = true;
    m_lastZoom = amount;
}

void CameraControl::updateWheel(CameraState& state, float dt) {
    if (const auto request = std::exchange(m_wheelRequest, std::nullopt); request && m_wheelFactor > 0.0f) {
        const bool out = request == Wheel::Out;
        if (out ? m_pendingZoom < 0.0f : m_pendingZoom > 0.0f)
            m_pendingZoom = 0.0f;
        noteZoom((out ? state.distance * m_wheelFactor : state.distance / m_wheelFactor) - state.distance);
        m_pendingZoom += m_lastZoom;
    }
    if (std::abs(m_pendingZoom) <= m_wheelThreshold)
        return;

    float moved = 0.0f;
    for (int steps = m_clock.takeSteps(m_wheelTimeSteps, dt); steps > 0; --steps)
        smoothStep(moved, m_zoomVelocity, m_pendingZoom, m_wheelTrackSpeed);
    m_pendingZoom -= moved;
    state.setDistance(state.distance + moved);
}
