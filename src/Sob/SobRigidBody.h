#pragma once

#include "Sob/Sob.h"

#include <memory>

class RigidBody;
struct BodyState;

/// A space object moved by a RigidBody, or carried by another object that it is latched to.
/// Once it has left the world it has no body any more, and reads as resting where it was last.
class SobRigidBody : public Sob {
public:
    ~SobRigidBody() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    using Sob::asSobRigidBody;
    SobRigidBody* asSobRigidBody() override { return this; }
    bool isRigidBody() const override { return true; }

    bool update(float dt) override;
    void removeFromWorld() override;

    const vector3& getPosition() const override;
    const matrix3& getOrientation() const override;
    const quaternion& getRotation() const override;
    vector3 getUp() const override;
    const vector3& getVelocity() const override;
    const vector3& getAngularVelocity() const override;
    const vector3& getPreviousPosition() const override;
    const quaternion& getPreviousRotation() const override;
    const vector3& getPreviousVelocity() const override;
    const vector3& getPreviousAngularVelocity() const override;
    bool isMoving() const override;
    bool isRotating() const override;

    void setPosition(const vector3& position) override;
    void setOrientation(const matrix3& orientation) override;
    void setRotation(const quaternion& rotation) override;
    void setPositionAndOrientation(const vector3& position, const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;
    void setAngularVelocity(const vector3& angularVelocity) override;
    void setRandomAngularVelocity(float maxRate) override;

    /// Null once the object has left the world.
    RigidBody* getRigidBody() const { return m_rigidBody.get(); }

    /// Stops the body's own motion; the other object's latch manager places this one from now on.
    void latchTo(const SobID& object);
    void unlatch();
    bool isLatched() const { return m_bLatched; }
    Sob* getLatchedObject() const { return m_latchedObjectID.get(); }

protected:
    SobRigidBody(SobType type, std::string_view staticName, bool registerNow);
    SobRigidBody(SobType type, bool registerNow);

private:
    const BodyState& currentState() const;
    const BodyState& previousState() const;

    std::unique_ptr<RigidBody> m_rigidBody;
    SobID m_latchedObjectID;
    bool m_bLatched = false;

    // The matrix is kept with the rotation that it was made from, so that it is the same whoever asks, and whenever.
    mutable matrix3 m_cachedOrientation{};
    mutable quaternion m_cachedRotation{};
    vector3 m_finalPosition{};  // where it left the world
};
