#pragma once

#include "SimVis/Camera/Camera.h"

/// Where an orbiting camera stands. Angles are in degrees, and a positive declination puts the eye below the target.
struct CameraState {
    static constexpr float kMaxDeclination = 89.942696f;

    vector3 getEyePosition() const;
    /// Leaves the roll, and the rotation when the new one is exactly 0. Returns whether it set the rotation.
    bool setFromEyeAndTarget(const vector3& newTarget, const vector3& eye);
    /// Choosing a distance takes the camera out of the program's hands.
    void setDistance(float newDistance) {
        distance = newDistance;
        autoMove = false;
    }
    void clampDeclination() { declination = clampRef(declination, -kMaxDeclination, kMaxDeclination); }
    /// Into 0 to 360.
    void wrapRotation();

    vector3 target;
    float rotation = 0.0f;  // about the world's Y axis
    float declination = 0.0f;
    float roll = 0.0f;
    float distance = 1.0f;
    bool autoMove = false;    // a flight or a script is moving the camera
    bool userControl = true;  // the player may steer even so
};

/// A camera that circles a target, within limits of distance.
class CameraOrbitTarget : public Camera {
public:
    void update() override;

    const CameraState& getState() const { return m_state; }
    CameraState& getState() { return m_state; }
    void setState(const CameraState& state) { m_state = state; }
    /// While on, the view stays the identity.
    void setManualView(bool manual) { m_manualView = manual; }

    virtual vector3 getTarget() const { return m_state.target; }
    void setTarget(const vector3& target);

    float getMinDistance() const { return m_minDistance; }
    float getMaxDistance() const { return m_maxDistance; }
    void setMinDistance(float distance) { m_minDistance = distance; }
    void setMaxDistance(float distance) { m_maxDistance = distance; }
    float clampDistance(float distance) const { return clampRef(distance, m_minDistance, m_maxDistance); }
    float getDistance() const { return m_state.distance; }
    void setDistance(float distance) { m_state.setDistance(clampDistance(distance)); }

private:
    bool m_manualView = false;
    CameraState m_state;
    float m_minDistance = 0.0f;
    float m_maxDistance = kFloatMax;
};
