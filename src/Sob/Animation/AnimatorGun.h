#pragma once

#include "Math/Quaternion.h"
#include "Sob/Animation/GunJoint.h"
#include "Sob/Animation/MeshAnimatorList.h"

#include <cstdint>

class Sob;
class Weapon;

/// Turns a joint to where its weapon aims and, as drawn, kicks it back after each shot.
class AnimJointGun final : public MeshAnimJoint {
public:
    AnimJointGun(const MeshAnimator& owner, const GunJoint& record, const Weapon& weapon, const Sob& carrier);

    matrix4 advance(const JointNode& node, const StepProgress& progress) override;
    matrix4 current(const JointNode& node) const override;

    const GunJoint& getRecord() const { return m_record; }
    const Weapon& getWeapon() const { return m_weapon; }

private:
    matrix3 aim(const JointNode& node) const;
    float recoil(const StepProgress& progress) const;

    GunJoint m_record;
    const Weapon& m_weapon;
    const Sob& m_carrier;
    quaternion m_previous;
    quaternion m_target;
    // The list's count of steps when m_target was taken: the orientations to draw between are those of the last two
    // steps only when it was taken in the step before.
    std::uint64_t m_sampledAt = 0;
    bool m_sampled = false;
};

/// Has one joint follow a weapon for as long as the object lives. It is not saved: the object makes it again.
///
///     for (const GunJoint& record : gunJoints)
///         getMeshAnimation().addAnimator(std::make_unique<AnimatorGun>(record, *weapons[record.weaponIndex], *this));
class AnimatorGun final : public MeshAnimator {
public:
    /// The weapon is not read before the joint is posed, so a loaded one need not be bound to its type yet.
    AnimatorGun(const GunJoint& record, const Weapon& weapon, const Sob& carrier)
        : m_joint(*this, record, weapon, carrier) {}

    void attach(MeshAnimatorList& list) override { list.pushGunAnimator(m_joint, m_joint.getRecord().joint); }
    /// The joint samples its weapon's aim as it is drawn.
    bool update(float dt) override { return true; }
    bool needsSteps() const override { return false; }

private:
    AnimJointGun m_joint;
};

/// How far a gun is pushed back, from 0 to -1, when that part of the time between two shots has passed.
float recoilCurve(float progress);
