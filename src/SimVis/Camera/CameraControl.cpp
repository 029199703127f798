/*
 * Turns drags and wheel notches into changes of the goal state. Input is stored by the setters and
 * used up by update, where a running 360-degree screenshot takes precedence over the mouse. Drags
 * act at once, while the wheel adds to a pending zoom that updateWheel spends over several frames.
 */
#include "SimVis/Camera/CameraControl.h"

#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/Screenshot.h"

#include <cmath>
#include <cstdlib>
#include <utility>

bool CameraControl::load(std::string_view path) {
    return loadCameraTuning("CameraControl", path,
                            {{"cameraDragZoomScalar", &m_dragZoomScalar},
                             {"cameraDragRotateScalar", &m_dragRotateScalar},
                             {"cameraMouseWheelEvalThreshold", &m_wheelThreshold},
                             {"cameraMouseWheelTrackingTimeSteps", &m_wheelTimeSteps},
                             {"cameraMouseWheelZoomTrack", &m_wheelTrackSpeed}});
}

void CameraControl::update(CameraState& state, float dt, bool leftDown, bool rightDown, float& rotated) {
    // Emptied even when no button is down, so that an old movement can't act in a later frame.
    const vector2 drag = std::exchange(m_drag, {});
    state.clampDeclination();  // a script may have set any angle
    if (isScreen360Running()) {
        if (const float degrees = advanceScreen360(); degrees != 0.0f)
            turn(state, {degrees, 0.0f}, rotated);
    } else if (!state.autoMove || state.userControl) {
        updateWheel(state, dt);
        if (drag != vector2() && rightDown && leftDown) {
            // Scaled by the distance: at 1000, a drag of 0.1 with scalar 4 moves the camera 400
            // nearer.
            noteZoom(-m_dragZoomScalar * drag.y * state.distance);
            state.setDistance(state.distance + m_lastZoom);
        } else if (drag != vector2() && rightDown) {
            turn(state, drag * m_dragRotateScalar, rotated);
        }
    }
    // The turn may have passed the limit, so the angle is clamped again.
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
    if (const int notches = std::exchange(m_wheelNotches, 0); notches != 0 && m_wheelFactor > 0.0f) {
        const bool out = notches > 0;
        // Reversing the wheel drops what is left of the old zoom, so the camera answers at once.
        if (out ? m_pendingZoom < 0.0f : m_pendingZoom > 0.0f)
            m_pendingZoom = 0.0f;
        // At distance 1000 with factor 2, two notches out add 3000 to the pending zoom, and two in
        // take 750 from it.
        const float factor = std::pow(m_wheelFactor, static_cast<float>(std::abs(notches)));
        const float goal = out ? state.distance * factor : state.distance / factor;
        noteZoom(goal - state.distance);
        m_pendingZoom += m_lastZoom;
    }
    if (std::abs(m_pendingZoom) <= m_wheelThreshold)
        return;

    float moved = 0.0f;
    // Fixed steps keep the glide independent of the frame rate; a short frame may give none.
    for (int steps = m_clock.takeSteps(m_wheelTimeSteps, dt); steps > 0; --steps)
        smoothStep(moved, m_zoomVelocity, m_pendingZoom, m_wheelTrackSpeed);
    // What was moved leaves the pending amount: 3000 less 100 leaves 2900 for later frames.
    m_pendingZoom -= moved;
    state.setDistance(state.distance + moved);
}
