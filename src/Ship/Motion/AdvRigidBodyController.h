#pragma once

#include "Math/Matrix.h"
#include "Sob/Physics/BodyController.h"

#include <cstddef>
#include <limits>

/// What all steering shares. A subclass turns its goal into six wished speeds; this class then accelerates the body
/// towards each of them, axis by axis, within the engines' limits.
///
/// The main engine acts along the forward axis, the thrusters along the other two. Angles are in radians.
class AdvRigidBodyController : public RigidBodyController {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) override;
    std::size_t getStepBytes() const override { return sizeof(AdvRigidBodyController); }

    /// A disabled controller lets the body drift.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    /// Also works out the stop distance.
    void setMainEngineLimits(float accel, float brake, float maxSpeed);
    void setThrusterLimits(float accel, float brake, float maxSpeed);
    void setRotationLimits(float accel, float brake, float maxSpeed);
    /// The steepest climb or dive; 0 lifts the limits on both pitch and bank.
    void setDescendPitch(float angle) { m_descendPitch = angle; }
    void setMaxBankingAmount(float angle) { m_maxBankingAmount = angle; }

    float getMainEngineMaxSpeed() const { return m_mainEngineMaxSpeed; }
    float getThrusterMaxSpeed() const { return m_thrusterMaxSpeed; }
    float getRotationMaxSpeed() const { return m_rotationMaxSpeed; }
    float getMaxBankingAmount() const { return m_maxBankingAmount; }
    /// The braking distance from full speed.
    float getMaxStopDistance() const { return m_maxStopDistance; }

    // What the last step wanted and used, for engine glows and sounds. A usage is a share of the rate, from -1 to 1.
    float getWishForwardSpeed() const { return m_wishForwardBackwardSpeed; }
    float getWishPitchSpeed() const { return m_wishRotationXSpeed; }
    float getWishYawSpeed() const { return m_wishRotationYSpeed; }
    float getMainEngineUsage() const { return m_mainEngineUsage; }
    float getPitchUsage() const { return m_pitchUsage; }
    float getYawUsage() const { return m_yawUsage; }

protected:
    /// Sets the wishes, which start each step at 0.
    virtual void computeWishes(float dt) = 0;
    /// Runs at the end of every step, even while disabled.
    virtual void afterUpdate() {}
    /// Holds a wished attitude to the steepest pitch and the greatest bank.
    void limitAngles(vector3& forward, vector3& up) const;
    void updateMaxStopDistance();

    float m_thrusterAccel = 0.0f;
    float m_mainEngineAccel = 0.0f;
    float m_rotationAccel = 0.0f;
    float m_thrusterBrake = 0.0f;
    float m_mainEngineBrake = 0.0f;
    float m_rotationBrake = 0.0f;
    float m_thrusterMaxSpeed = 0.0f;
    float m_mainEngineMaxSpeed = 0.0f;
    float m_rotationMaxSpeed = 10.0f;
    float m_maxStopDistance = 0.0f;
    float m_descendPitch = 0.0f;
    float m_maxBankingAmount = 0.0f;
    bool m_skipSpeedClamp = false;  // of the current step only
    matrix3 m_orientation{};        // the body's, at the start of the latest step

    // Of the current step only.
    float m_wishForwardBackwardSpeed = 0.0f;
    float m_wishLeftRightSpeed = 0.0f;
    float m_wishUpDownSpeed = 0.0f;
    float m_wishRotationXSpeed = 0.0f;
    float m_wishRotationYSpeed = 0.0f;
    float m_wishRotationZSpeed = 0.0f;
    float m_mainEngineAccelMultiplier = 1.0f;
    float m_thrusterAccelMultiplier = 1.0f;
    float m_rotationAccelMultiplier = 1.0f;

private:
    void resetWishes();
    void clampWishes();
    void accelerate(float dt);

    /// A cosine above which an angle surely lies within a limit, worked out again when the limit changes.
    struct WithinLimit {
        float limit = std::numeric_limits<float>::quiet_NaN();
        float cosine = 0.0f;

        float cosineFor(float angle);
    };

    mutable WithinLimit m_pitchWithin;
    mutable WithinLimit m_bankWithin;
    float m_mainEngineUsage = 0.0f;
    float m_yawUsage = 0.0f;
    float m_pitchUsage = 0.0f;
    // Last, beside where a subclass keeps what it steers by: the ship sets it in every step and then asks the
    // subclass how it flies, while the limits above are written only when they change.
    bool m_enabled = true;
};
