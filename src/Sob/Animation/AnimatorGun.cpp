/*
 * Poses the joints of guns. aim() turns the joint's rest rotation by the weapon's azimuth and
 * declination, as far as the record's flags ask for them, and recoil() gives the shift along the
 * forward axis. advance() samples the aim once per step and draws between two samples, while
 * current() gives the plain aim without blending or recoil.
 */
#include "Sob/Animation/AnimatorGun.h"

#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Sob.h"

#include <algorithm>

float recoilCurve(float progress) {
    constexpr float kEntries = 255.0f;
    constexpr float kKickEnd = 0.05f;
    const float x = std::floor(clampRef(progress, 0.0f, 1.0f) * kEntries) / kEntries;
    // The kick is a parabola from 0 towards -1. Progress 0.025 is rounded down to 6/255, which
    // gives about 0.28 - 1 = -0.72.
    if (x < kKickEnd)
        return square((x - kKickEnd) / kKickEnd) - 1.0f;
    // An arc tangent, fitted to run from -1 at the end of the kick to 0.
    return x < 1.0f ? (Math::atan(8.0f * (x - 0.4f)) / kPi - 0.5f + 0.06538f) / 0.825433f : 0.0f;
}

AnimJointGun::AnimJointGun(const MeshAnimator& owner, const GunJoint& record, const Weapon& weapon, const Sob& carrier)
    : MeshAnimJoint(owner), m_record(record), m_weapon(weapon), m_carrier(carrier) {}

matrix3 AnimJointGun::aim(const JointNode& node) const {
    matrix3 rotation = node.getRestRotation();
    if (m_record.flags & GunJoint::Azimuth)
        rotation *= matrix3::rotationY(m_weapon.getAzimuth());
    if (m_record.flags & GunJoint::Declination)
        rotation *= matrix3::rotationX(m_weapon.getDeclination());
    return rotation;
}

float AnimJointGun::recoil(const StepProgress& progress) const {
    const float period = m_weapon.getStatic().fireTime;
    const float elapsed = period - m_weapon.getTimeTillNextFire() + progress.elapsed();
    // With a period of 2, 1.5 left and 0.1 into the step, elapsed is 0.6 and the progress 0.3. A
    // period of 0 fails the last test, so the division below is not reached.
    if (!(m_record.flags & GunJoint::Recoil) || m_carrier.isRetired() || !(std::max(elapsed, 0.0f) < period))
        return 0.0f;
    return recoilCurve(elapsed / period) * m_record.recoilDistance;
}

matrix4 AnimJointGun::current(const JointNode& node) const {
    return matrix4::fromMatrix3(aim(node), node.getRestPosition());
}

matrix4 AnimJointGun::advance(const JointNode& node, const StepProgress& progress) {
    if (!m_sampled || m_sampledAt != progress.stepsRun) {
        const quaternion now = quaternion::fromMatrix3(aim(node));
        m_previous = m_sampled && m_sampledAt + 1 == progress.stepsRun ? m_target : now;
        m_target = now;
        m_sampledAt = progress.stepsRun;
        m_sampled = true;
    }
    const matrix3 rotation = quaternion::slerp(m_previous, m_target, progress.fraction).toMatrix3();
    return matrix4::fromMatrix3(rotation, node.getRestPosition() + rotation.forward() * recoil(progress));
}
