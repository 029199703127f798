#pragma once

#include "Sob/SobOnBody.h"

/// A space object moved by a RigidBody, or carried by another object that it is latched to.
class SobRigidBody : public SobOnBody<RigidBody> {
public:
    ~SobRigidBody() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    using Sob::asSobRigidBody;
    SobRigidBody* asSobRigidBody() override { return this; }
    bool isRigidBody() const override { return true; }

    bool update(float dt) override;

    const matrix3& getOrientation() const override;
    /// Whether getOrientation() has its matrix made for the present rotation, so that it would write nothing. Changes
    /// nothing.
    bool isOrientationCurrent() const;
    const quaternion& getRotation() const override;
    vector3 getUp() const override;
    const quaternion& getPreviousRotation() const override;
    bool isMoving() const override;
    bool isRotating() const override;

    void setRandomAngularVelocity(float maxRate) override;

    /// Null once the object has left the world.
    RigidBody* getRigidBody() const { return m_body.get(); }

    /// Stops the body's own motion; the other object's latch manager places this one from now on.
    void latchTo(const SobID& object);
    void unlatch();
    bool isLatched() const { return m_bLatched; }
    /// Asks memory early for what isLatched() reads. Changes nothing.
    void fetchLatchedEarly() const { __builtin_prefetch(&m_bLatched); }
    Sob* getLatchedObject() const { return m_latchedObjectID.get(); }

protected:
    SobRigidBody(SobType type, std::string_view staticName, bool registerNow);
    /// The same, for a type already loaded (Sob's constructor of that kind).
    SobRigidBody(const SobStatic& definition, bool registerNow);
    SobRigidBody(SobType type, bool registerNow);

private:
    void saveBody(SaveGameData& data) const;
    void loadBody(SaveGameData& data);

    SobID m_latchedObjectID;
    bool m_bLatched = false;

    // The matrix is kept with the rotation that it was made from, so that it is the same whoever asks, and whenever.
    mutable matrix3 m_cachedOrientation{};
    mutable quaternion m_cachedRotation{};
};
