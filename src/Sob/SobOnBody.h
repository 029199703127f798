#pragma once

#include "Sob/Sob.h"

#include <memory>

struct BodyState;
class RigidBody;
class ZeroMassBody;

/// A space object that owns the physics body which moves it: its place, velocity and spin are the body's.
/// Once it has left the world it has no body any more, and reads as resting where it was last.
/// The derived class tells how the body turns and when it counts as moving.
template <class Body>
class SobOnBody : public Sob {
public:
    ~SobOnBody() override;

    void removeFromWorld() override;

    const vector3& getVelocity() const override;
    const vector3& getAngularVelocity() const override;
    const vector3& getPreviousPosition() const override;
    const vector3& getPreviousVelocity() const override;
    const vector3& getPreviousAngularVelocity() const override;

    void setPosition(const vector3& position) override;
    void setOrientation(const matrix3& orientation) override;
    void setRotation(const quaternion& rotation) override;
    void setPositionAndOrientation(const vector3& position, const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;
    void setAngularVelocity(const vector3& angularVelocity) override;

protected:
    /// Makes the body and hands it to the physics engine.
    SobOnBody(SobType type, std::string_view staticName, bool registerNow);
    /// The same, for a type already loaded.
    SobOnBody(const SobStatic& definition, bool registerNow);
    /// For loading: the body comes from the file.
    SobOnBody(SobType type, bool registerNow);

    const vector3& getOwnPosition() const override;
    /// At rest once the object has left the world.
    const BodyState& currentState() const;
    const BodyState& previousState() const;

    std::unique_ptr<Body> m_body;  // null once the object has left the world

private:
    vector3 m_finalPosition{};  // where it left the world
};

extern template class SobOnBody<RigidBody>;
extern template class SobOnBody<ZeroMassBody>;
