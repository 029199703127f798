/*
 * Moves a body at constant velocity and spin, using two states that take turns as current and
 * previous. A step works on a copy of the current state and writes the result over the older one.
 */
#include "Sob/Physics/ZeroMassBody.h"

#include "Sim/Save/SaveTable.h"

// The flag is saved with the pair, because the pair alone does not tell which state is current.
const SaveTable ZeroMassBody::s_fields{"ZeroMassBody",
                                       PhysicsObject::s_fields,
                                       {saveField<&ZeroMassBody::m_bodystates>("m_bodystates", Deterministic),
                                        saveField<&ZeroMassBody::m_currentIsZero>("m_currentIsZero", Deterministic)}};

ZeroMassBody::ZeroMassBody(bool registerNow) : PhysicsObject(registerNow) {}

void ZeroMassBody::update(float dt) {
    BodyState next = getCurrentState();
    next.position += next.velocity * dt;
    next.rotation = turnedBy(next.rotation, next.angularVelocity, dt);
    // The flag flips before the write, so the write lands on the old previous state. With the flag
    // false, place 1 is current; the step sets it to true and fills place 0.
    m_currentIsZero = !m_currentIsZero;
    m_bodystates[m_currentIsZero ? 0 : 1] = next;
}

void ZeroMassBody::setPosition(const vector3& position) {
    m_bodystates[0].position = m_bodystates[1].position = position;
}

void ZeroMassBody::setVelocity(const vector3& velocity) {
    m_bodystates[0].velocity = m_bodystates[1].velocity = velocity;
}

void ZeroMassBody::setRotation(const quaternion& rotation) {
    m_bodystates[0].rotation = m_bodystates[1].rotation = rotation;
}

void ZeroMassBody::setRotationFromMatrix(const matrix3& orientation) {
    setRotation(quaternion::fromMatrix3(orientation));
}

void ZeroMassBody::setAngularVelocity(const vector3& angularVelocity) {
    m_bodystates[0].angularVelocity = m_bodystates[1].angularVelocity = angularVelocity;
}
