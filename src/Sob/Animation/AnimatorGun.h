#pragma once

#include "Math/Quaternion.h"
#include "Sob/Animation/GunJoint.h"
#include "Sob/Animation/MeshAnimatorList.h"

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
    void onStep();

private:
    /// How recently the orientations to draw between were taken.
    enum class Sample { ThisStep, LastStep, Older };

    matrix3 aim(const JointNode& node) const;
    float recoil(const StepProgress& progress) const;

    GunJoint m_record;
    const Weapon& m_weapon;
    const Sob& m_carrier;
    quaternion m_previous;
    quaternion m_target;
    Sample m_sample = Sample::Older;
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
    bool update(float dt) override;

private:
    AnimJointGun m_joint;
};

/// How far a gun is pushed back, from 0 to -1, when that part of the time between two shots has passed.
float recoilCurve(float progress);
