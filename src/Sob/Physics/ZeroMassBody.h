#pragma once

#include "Sob/Physics/BodyState.h"
#include "Sob/Physics/PhysicsObject.h"

#include <array>

struct matrix3;

/// A body that keeps its linear and angular velocity: weapon fire.
/// Setters write the previous state too, so that it never sweeps across a jump.
class ZeroMassBody final : public PhysicsObject {
public:
    explicit ZeroMassBody(bool registerNow = true);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) override;
    bool listReads(std::vector<const PhysicsObject*>&) const override { return true; }

    const BodyState& getCurrentState() const { return m_bodystates[m_currentIsZero ? 0 : 1]; }
    const BodyState& getPreviousState() const { return m_bodystates[m_currentIsZero ? 1 : 0]; }

    void setPosition(const vector3& position);
    void setVelocity(const vector3& velocity);
    void setRotation(const quaternion& rotation);
    void setRotationFromMatrix(const matrix3& orientation);
    void setAngularVelocity(const vector3& angularVelocity);

private:
    std::array<BodyState, 2> m_bodystates{};
    bool m_currentIsZero = false;
};
