/*
 * Turns the six wished speeds that a subclass sets into accelerations of the rigid body. In each
 * step of an enabled controller, update() resets the wishes, lets computeWishes() fill them,
 * clamps them to the engines' top speeds and hands them to accelerate(), which works on each axis
 * separately. The attitude read at the start of the step is shared by all of this, so wishes and
 * accelerations refer to the same body axes. limitAngles() stands apart: a subclass calls it while
 * it works out its wishes.
 */
#include "Ship/Motion/AdvRigidBodyController.h"

#include "Math/Rotation.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Physics/RigidBody.h"

#include <algorithm>

namespace {

// Differences of speed that are not worth correcting.
constexpr float kLinearThreshold = 0.001f;
constexpr float kAngularThreshold = 0.0001f;

// The two rates of one engine. Scaling applies to both, so a multiplier changes braking as much as
// speeding up.
struct Rates {
    float accel;
    float brake;

    Rates operator*(float factor) const { return {accel * factor, brake * factor}; }
};

/// The acceleration that brings one axis towards its wished speed. `usage` receives the share of the rate taken.
float approach(float speed, float wish, Rates rates, float threshold, float dt, float* usage = nullptr) {
    if (speed == wish)
        return 0.0f;
    // Braking applies while the change of speed works against the present motion. From 5 to 2, or
    // from -5 to 3, the brake rate is used; from 2 to 5 it is the accelerating rate.
    const bool increasing = wish > speed;
    const float rate = increasing == (speed < 0.0f) ? rates.brake : rates.accel;
    const float gap = std::abs(wish - speed);
    // Dividing the gap by the step gives the acceleration that closes it in exactly one step, so
    // the speed does not overshoot the wish. From 10 to 12 with a step of 0.1 that is 20, even if
    // the engine could give 50.
    const float amount = gap > threshold ? std::min(gap / dt, rate) : 0.0f;
    const float acceleration = increasing ? amount : -amount;
    if (usage)
        *usage = rate > 0.0f ? acceleration / rate : 0.0f;
    return acceleration;
}

}  // namespace

// The two cosine caches are left out because they are derived from the saved limits and are worked
// out again at the first comparison after a limit changes.
const SaveTable AdvRigidBodyController::s_fields{
    "AdvRigidBodyController",
    RigidBodyController::s_fields,
    {
        saveField<&AdvRigidBodyController::m_maxStopDistance>("m_maxStopDistance", Deterministic),
        saveField<&AdvRigidBodyController::m_thrusterAccel>("m_thrusterAccel", Deterministic),
        saveField<&AdvRigidBodyController::m_mainEngineAccel>("m_mainEngineAccel", Deterministic),
        saveField<&AdvRigidBodyController::m_rotationAccel>("m_rotationAccel", Deterministic),
        saveField<&AdvRigidBodyController::m_thrusterBrake>("m_thrusterBrake", Deterministic),
        saveField<&AdvRigidBodyController::m_mainEngineBrake>("m_mainEngineBrake", Deterministic),
        saveField<&AdvRigidBodyController::m_rotationBrake>("m_rotationBrake", Deterministic),
        saveField<&AdvRigidBodyController::m_thrusterMaxSpeed>("m_thrusterMaxSpeed", Deterministic),
        saveField<&AdvRigidBodyController::m_mainEngineMaxSpeed>("m_mainEngineMaxSpeed", Deterministic),
        saveField<&AdvRigidBodyController::m_rotationMaxSpeed>("m_rotationMaxSpeed", Deterministic),
        saveField<&AdvRigidBodyController::m_descendPitch>("m_descendPitch", Deterministic),
        saveField<&AdvRigidBodyController::m_maxBankingAmount>("m_maxBankingAmount", Deterministic),
        saveField<&AdvRigidBodyController::m_enabled>("m_enabled", Deterministic),
        saveField<&AdvRigidBodyController::m_orientation>("m_orientation", Deterministic),
    }};

void AdvRigidBodyController::update(float dt) {
    // Refreshed even while disabled, since code outside the enabled branch may use the attitude
    // too, such as afterUpdate().
    m_orientation = getRigidBody()->getRotation().toMatrix3();
    if (m_enabled) {
        // The reset has to come first: computeWishes() may leave some wishes untouched, which then
        // means a speed of 0, and it may ask for this step's clamp to be skipped.
        resetWishes();
        computeWishes(dt);
        if (!m_skipSpeedClamp)
            clampWishes();
        accelerate(dt);
    }
    afterUpdate();
}

// Above the cosine of the limit less a margin, the arc cosine, whatever its rounding, lies below the limit, so an
// attitude well inside the limits is let be without working out its angles.
float AdvRigidBodyController::WithinLimit::cosineFor(float angle) {
    constexpr float kAngleMargin = 1e-3f;   // far beyond the rounding of the arc cosine
    constexpr float kCosineMargin = 1e-6f;  // beyond the rounding of the cosine
    if (angle != limit) {                   // also the first time, and for an angle that is not a number
        limit = angle;
        // A limit smaller than the margin, or one that is not a number, gets a cosine that nothing
        // exceeds, so the caller works out the exact angle. A limit beyond half a turn gets the
        // opposite, as no angle can break it. A limit of 0.5 gives about 0.87806, slightly above
        // its true cosine of 0.87758.
        if (!(angle > kAngleMargin))
            cosine = std::numeric_limits<float>::infinity();
        else if (angle - kAngleMargin >= kPi)
            cosine = -std::numeric_limits<float>::infinity();
        else
            cosine = Math::cos(angle - kAngleMargin) + kCosineMargin;
    }
    return cosine;
}

void AdvRigidBodyController::limitAngles(vector3& forward, vector3& up) const {
    const vector3 level = vector3(forward.x, 0.0f, forward.z).normalized();
    const vector3 right = cross(vector3::unitY(), level);

    // The comparison is negated so that a cosine that is not a number also takes the exact path.
    if (const float pitchCosine = dot(forward, level); !(pitchCosine > m_pitchWithin.cosineFor(m_descendPitch))) {
        const float excessPitch = safeAcos(pitchCosine) - m_descendPitch;
        if (excessPitch > 0.0f) {
            // Only the excess is taken off: a climb of 0.7 under a limit of 0.5 is turned down by
            // 0.2, and a dive is turned up. Up turns along with forward, which keeps the two
            // perpendicular.
            const float correction = forward.y < 0.0f ? -excessPitch : excessPitch;
            forward = rotatedAbout(forward, right, correction);
            up = rotatedAbout(up, right, correction);
        }
    }
    // Bank is measured after the pitch correction, against the up that the corrected forward would
    // have without any roll. The right axis is still valid here, because the pitch correction
    // turned about it.
    if (const float bankCosine = dot(up, cross(forward, right));
        !(bankCosine > m_bankWithin.cosineFor(m_maxBankingAmount))) {
        const float excessBank = safeAcos(bankCosine) - m_maxBankingAmount;
        if (excessBank > 0.0f)
            up = rotatedAbout(up, forward, dot(up, right) < 0.0f ? -excessBank : excessBank);
    }
}

void AdvRigidBodyController::resetWishes() {
    m_wishForwardBackwardSpeed = m_wishLeftRightSpeed = m_wishUpDownSpeed = 0.0f;
    m_wishRotationXSpeed = m_wishRotationYSpeed = m_wishRotationZSpeed = 0.0f;
    m_mainEngineAccelMultiplier = m_thrusterAccelMultiplier = m_rotationAccelMultiplier = 1.0f;
    m_skipSpeedClamp = false;
}

void AdvRigidBodyController::clampWishes() {
    // Limits are symmetrical, so reverse is as fast as forward. They must not be negative, or the
    // range would be upside down.
    m_wishForwardBackwardSpeed = clampRef(m_wishForwardBackwardSpeed, -m_mainEngineMaxSpeed, m_mainEngineMaxSpeed);
    for (float* wish : {&m_wishLeftRightSpeed, &m_wishUpDownSpeed})
        *wish = clampRef(*wish, -m_thrusterMaxSpeed, m_thrusterMaxSpeed);
    for (float* wish : {&m_wishRotationXSpeed, &m_wishRotationYSpeed, &m_wishRotationZSpeed})
        *wish = clampRef(*wish, -m_rotationMaxSpeed, m_rotationMaxSpeed);
}

void AdvRigidBodyController::accelerate(float dt) {
    RigidBody& body = *getRigidBody();

    const Rates engine = Rates{m_mainEngineAccel, m_mainEngineBrake} * m_mainEngineAccelMultiplier;
    const Rates thrusters = Rates{m_thrusterAccel, m_thrusterBrake} * m_thrusterAccelMultiplier;
    // Linear speeds are compared in the body's axes, so the resulting thrust is turned back into
    // world axes before it is added. The angular part below needs no such change in either
    // direction.
    const vector3 velocity = m_orientation.toLocal(body.getVelocity());
    const vector3 thrust{
        approach(velocity.x, m_wishLeftRightSpeed, thrusters, kLinearThreshold, dt),
        approach(velocity.y, m_wishUpDownSpeed, thrusters, kLinearThreshold, dt),
        approach(velocity.z, m_wishForwardBackwardSpeed, engine, kLinearThreshold, dt, &m_mainEngineUsage)};
    if (!thrust.isZero())
        body.addAcceleration(m_orientation * thrust);

    const Rates turn = Rates{m_rotationAccel, m_rotationBrake} * m_rotationAccelMultiplier;
    // Roll has its own tuning factor on top of the multiplier that a manoeuvre may set for all
    // three rotations.
    const Rates roll = turn * ITweak::i()->shipController.zRotationAccelerationMultiplier;
    const vector3 spin = body.getAngularVelocity();
    const vector3 torque{approach(spin.x, m_wishRotationXSpeed, turn, kAngularThreshold, dt, &m_pitchUsage),
                         approach(spin.y, m_wishRotationYSpeed, turn, kAngularThreshold, dt, &m_yawUsage),
                         approach(spin.z, m_wishRotationZSpeed, roll, kAngularThreshold, dt)};
    if (!torque.isZero())
        body.addAngularAcceleration(torque);
}

void AdvRigidBodyController::setMainEngineLimits(float accel, float brake, float maxSpeed) {
    m_mainEngineAccel = accel;
    m_mainEngineBrake = brake;
    m_mainEngineMaxSpeed = maxSpeed;
    // Has to follow the assignments, since the stop distance is derived from the new brake and top
    // speed.
    updateMaxStopDistance();
}

void AdvRigidBodyController::setThrusterLimits(float accel, float brake, float maxSpeed) {
    m_thrusterAccel = accel;
    m_thrusterBrake = brake;
    m_thrusterMaxSpeed = maxSpeed;
}

void AdvRigidBodyController::setRotationLimits(float accel, float brake, float maxSpeed) {
    m_rotationAccel = accel;
    m_rotationBrake = brake;
    m_rotationMaxSpeed = maxSpeed;
}

void AdvRigidBodyController::updateMaxStopDistance() {
    // The distance is the speed squared over twice the brake: 100 with a brake of 50 gives 100. A
    // speed or brake of 1 or less gives a distance of 1 instead, which also rules out a division
    // by zero.
    const bool canTell = m_mainEngineMaxSpeed > 1.0f && m_mainEngineBrake > 1.0f;
    m_maxStopDistance = canTell ? square(m_mainEngineMaxSpeed) * 0.5f / m_mainEngineBrake : 1.0f;
}
