/*
 * Answers for a space object's motion from the physics body it owns, and hands changes of motion
 * to that body. A new place or rotation ends in onTransformChanged, so shapes and index entries
 * follow at once. Leaving the world stores the last position before the body is destroyed; from
 * then on the readers give that position or a state at rest, and the setters do nothing.
 */
#include "Sob/SobOnBody.h"

#include "Sob/Physics/PhysicsEngine.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/Physics/ZeroMassBody.h"

// The engine is given a reference while this object keeps ownership. The position pointer is not
// set here; SobRigidBody does that in its own constructor, once the body exists.
template <class Body>
SobOnBody<Body>::SobOnBody(SobType type, std::string_view staticName, bool registerNow)
    : Sob(type, staticName, registerNow), m_body(std::make_unique<Body>(registerNow)) {
    PhysicsEngine::instance().add(*m_body);
}

template <class Body>
SobOnBody<Body>::SobOnBody(const SobStatic& definition, bool registerNow)
    : Sob(definition, registerNow), m_body(std::make_unique<Body>(registerNow)) {
    PhysicsEngine::instance().add(*m_body);
}

template <class Body>
SobOnBody<Body>::SobOnBody(SobType type, bool registerNow) : Sob(type, registerNow) {}

// The base may still ask for the position as it goes, when the body is gone.
template <class Body>
SobOnBody<Body>::~SobOnBody() {
    setBodyPosition(nullptr);
}

template <class Body>
void SobOnBody<Body>::removeFromWorld() {
    m_finalPosition = getPosition();
    getOrientation();  // the derived class keeps the final one
    // The pointer leads into the body, so it must be cleared before the body is destroyed.
    setBodyPosition(nullptr);
    m_body.reset();
    Sob::removeFromWorld();
}

// Reading the motion

template <class Body>
const BodyState& SobOnBody<Body>::currentState() const {
    return m_body ? m_body->getCurrentState() : kBodyAtRest;
}

template <class Body>
const BodyState& SobOnBody<Body>::previousState() const {
    return m_body ? m_body->getPreviousState() : kBodyAtRest;
}

template <class Body>
const vector3& SobOnBody<Body>::getOwnPosition() const {
    return m_body ? m_body->getCurrentState().position : m_finalPosition;
}

template <class Body>
const vector3& SobOnBody<Body>::getPreviousPosition() const {
    return m_body ? m_body->getPreviousState().position : m_finalPosition;
}

template <class Body>
const vector3& SobOnBody<Body>::getVelocity() const {
    return currentState().velocity;
}

template <class Body>
const vector3& SobOnBody<Body>::getPreviousVelocity() const {
    return previousState().velocity;
}

template <class Body>
const vector3& SobOnBody<Body>::getAngularVelocity() const {
    return currentState().angularVelocity;
}

template <class Body>
const vector3& SobOnBody<Body>::getPreviousAngularVelocity() const {
    return previousState().angularVelocity;
}

// Setting it

template <class Body>
void SobOnBody<Body>::setPosition(const vector3& position) {
    if (!m_body)
        return;
    m_body->setPosition(position);
    onTransformChanged();
}

template <class Body>
void SobOnBody<Body>::setOrientation(const matrix3& orientation) {
    if (!m_body)
        return;
    m_body->setRotationFromMatrix(orientation);
    onTransformChanged();
}

template <class Body>
void SobOnBody<Body>::setRotation(const quaternion& rotation) {
    if (!m_body)
        return;
    m_body->setRotation(rotation);
    onTransformChanged();
}

template <class Body>
void SobOnBody<Body>::setPositionAndOrientation(const vector3& position, const matrix3& orientation) {
    if (!m_body)
        return;
    // Both parts are set before the one notification, so the shapes are never built from the new
    // position with the old rotation.
    m_body->setPosition(position);
    m_body->setRotationFromMatrix(orientation);
    onTransformChanged();
}

template <class Body>
void SobOnBody<Body>::setVelocity(const vector3& velocity) {
    // No notification here: the avoidance capsule depends on velocity, but keeps its shape until
    // the next update of the entries.
    if (m_body)
        m_body->setVelocity(velocity);
}

template <class Body>
void SobOnBody<Body>::setAngularVelocity(const vector3& angularVelocity) {
    if (m_body)
        m_body->setAngularVelocity(angularVelocity);
}

// The member definitions are visible only in this file, so another body type needs its own line
// here and in the header.
template class SobOnBody<RigidBody>;
template class SobOnBody<ZeroMassBody>;
