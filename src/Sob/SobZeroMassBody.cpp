#include "Sob/SobZeroMassBody.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/PhysicsEngine.h"
#include "Sob/Physics/ZeroMassBody.h"

const SaveTable SobZeroMassBody::s_fields{
    "SobZeroMassBody",
    Sob::s_fields,
    {saveField<&SobZeroMassBody::m_zeroMassBody>("m_zeroMassBody", Deterministic | NotNull)}};

SobZeroMassBody::SobZeroMassBody(SobType type, std::string_view staticName, bool registerNow)
    : Sob(type, staticName, registerNow), m_zeroMassBody(std::make_unique<ZeroMassBody>(registerNow)) {
    PhysicsEngine::instance().add(*m_zeroMassBody);
    updateWorldGeometry();
}

SobZeroMassBody::SobZeroMassBody(SobType type, bool registerNow) : Sob(type, registerNow) {}

SobZeroMassBody::~SobZeroMassBody() = default;

bool SobZeroMassBody::update(float dt) {
    if (isMoving() || isRotating())
        onTransformChanged();
    return false;
}

void SobZeroMassBody::removeFromWorld() {
    m_finalPosition = getPosition();
    getOrientation();  // the buffer keeps the final one
    m_zeroMassBody.reset();
    Sob::removeFromWorld();
}

// Reading the motion

const BodyState& SobZeroMassBody::currentState() const {
    return m_zeroMassBody ? m_zeroMassBody->getCurrentState() : BodyAtRest;
}

const BodyState& SobZeroMassBody::previousState() const {
    return m_zeroMassBody ? m_zeroMassBody->getPreviousState() : BodyAtRest;
}

const vector3& SobZeroMassBody::getPosition() const {
    return m_zeroMassBody ? m_zeroMassBody->getCurrentState().position : m_finalPosition;
}

const vector3& SobZeroMassBody::getPreviousPosition() const {
    return m_zeroMassBody ? m_zeroMassBody->getPreviousState().position : m_finalPosition;
}

const vector3& SobZeroMassBody::getVelocity() const {
    return currentState().velocity;
}

const vector3& SobZeroMassBody::getPreviousVelocity() const {
    return previousState().velocity;
}

const vector3& SobZeroMassBody::getAngularVelocity() const {
    return currentState().angularVelocity;
}

const vector3& SobZeroMassBody::getPreviousAngularVelocity() const {
    return previousState().angularVelocity;
}

const quaternion& SobZeroMassBody::getRotation() const {
    return currentState().rotation;
}

const quaternion& SobZeroMassBody::getPreviousRotation() const {
    return previousState().rotation;
}

const matrix3& SobZeroMassBody::getOrientation() const {
    if (m_zeroMassBody)
        m_orientation = getRotation().toMatrix3();
    return m_orientation;
}

bool SobZeroMassBody::isMoving() const {
    return !getVelocity().isZero();
}

bool SobZeroMassBody::isRotating() const {
    return !getAngularVelocity().isZero();
}

// Setting it

void SobZeroMassBody::setPosition(const vector3& position) {
    if (!m_zeroMassBody)
        return;
    m_zeroMassBody->setPosition(position);
    onTransformChanged();
}

void SobZeroMassBody::setOrientation(const matrix3& orientation) {
    if (!m_zeroMassBody)
        return;
    m_zeroMassBody->setRotationFromMatrix(orientation);
    onTransformChanged();
}

void SobZeroMassBody::setRotation(const quaternion& rotation) {
    if (!m_zeroMassBody)
        return;
    m_zeroMassBody->setRotation(rotation);
    onTransformChanged();
}

void SobZeroMassBody::setPositionAndOrientation(const vector3& position, const matrix3& orientation) {
    if (!m_zeroMassBody)
        return;
    m_zeroMassBody->setPosition(position);
    m_zeroMassBody->setRotationFromMatrix(orientation);
    onTransformChanged();
}

void SobZeroMassBody::setVelocity(const vector3& velocity) {
    if (m_zeroMassBody)
        m_zeroMassBody->setVelocity(velocity);
}

void SobZeroMassBody::setAngularVelocity(const vector3& angularVelocity) {
    if (m_zeroMassBody)
        m_zeroMassBody->setAngularVelocity(angularVelocity);
}
