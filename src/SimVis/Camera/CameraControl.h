#pragma once

#include "SimVis/Camera/CameraSpring.h"
#include "SimVis/Camera/GameCamera.h"

#include <optional>
#include <string_view>

/// Turns the player's mouse into changes of where the camera should be. A drag with the right button orbits; a drag
/// with both buttons, or the wheel, zooms.
class CameraControl {
public:
    static constexpr float kDefaultWheelFactor = 2.15f;
    enum class Wheel { In, Out };

    bool load(std::string_view path);

    /// The mouse's movement in this frame, in window units.
    void setDragInput(float x, float y) { m_drag = {x, y}; }
    /// How many times nearer or farther one notch takes the camera.
    void setWheelFactor(float factor) { m_wheelFactor = factor; }
    /// One notch; the notches of a frame add up, each taking the camera the factor nearer or farther again.
    void requestWheel(Wheel direction) { m_wheelNotches += direction == Wheel::Out ? 1 : -1; }

    /// Adds to `rotated` the degrees by which it turns the camera.
    void update(CameraState& state, float dt, bool leftDown, bool rightDown, float& rotated);

    float getLastZoom() const { return m_lastZoom; }
    bool isZoomingIn() const { return m_lastActionWasZoom && m_lastZoom <= 0.0f; }

private:
    void updateWheel(CameraState& state, float dt);
    void noteZoom(float amount);
    void turn(CameraState& state, const vector2& degrees, float& rotated);

    SpringClock m_clock;
    vector2 m_drag;
    int m_wheelNotches = 0;  ///< Requested since the last update: outwards positive.
    float m_wheelFactor = kDefaultWheelFactor;
    float m_pendingZoom = 0.0f;
    float m_zoomVelocity = 0.0f;
    float m_lastZoom = 0.0f;
    bool m_lastActionWasZoom = false;

    float m_dragZoomScalar = 4.0f;
    float m_dragRotateScalar = 120.0f;
    float m_wheelThreshold = 0.001f;
    float m_wheelTimeSteps = SpringClock::kDefaultRate;
    float m_wheelTrackSpeed = 0.05f;
};
