#include "Sob/SobRigidBody.h"

#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/PhysicsEngine.h"
#include "Sob/Physics/RigidBody.h"

#include <cstring>

const SaveTable SobRigidBody::s_fields{"SobRigidBody",
                                       Sob::s_fields,
                                       {saveField<&SobRigidBody::m_rigidBody>("m_rigidBody", Deterministic | NotNull),
                                        saveField<&SobRigidBody::m_latchedObjectID>("m_latchedObjectID", Deterministic),
                                        saveField<&SobRigidBody::m_bLatched>("m_bLatched", Deterministic)}};

SobRigidBody::SobRigidBody(SobType type, std::string_view staticName, bool registerNow)
    : Sob(type, staticName, registerNow), m_rigidBody(std::make_unique<RigidBody>(registerNow)) {
    PhysicsEngine::instance().add(*m_rigidBody);
    updateWorldGeometry();
}

SobRigidBody::SobRigidBody(SobType type, bool registerNow) : Sob(type, registerNow) {}

SobRigidBody::~SobRigidBody() = default;

bool SobRigidBody::update(float dt) {
    if (m_rigidBody && m_rigidBody->hasMoved())
        onTransformChanged();
    else
        settleSpatialEntries();
    if (m_bLatched && !getLatchedObject())
        unlatch();
    return Sob::update(dt);
}

void SobRigidBody::removeFromWorld() {
    m_finalPosition = getPosition();
    getOrientation();  // the cache keeps the final rotation
    m_rigidBody.reset();
    Sob::removeFromWorld();
}

void SobRigidBody::latchTo(const SobID& object) {
    m_latchedObjectID = object;
    m_bLatched = true;
    if (m_rigidBody)
        m_rigidBody->setSimulationEnabled(false);
}

void SobRigidBody::unlatch() {
    m_latchedObjectID.clear();
    m_bLatched = false;
    if (m_rigidBody)
        m_rigidBody->setSimulationEnabled(true);
}

// Reading the motion

const BodyState& SobRigidBody::currentState() const {
    return m_rigidBody ? m_rigidBody->getCurrentState() : BodyAtRest;
}

const BodyState& SobRigidBody::previousState() const {
    return m_rigidBody ? m_rigidBody->getPreviousState() : BodyAtRest;
}

const vector3& SobRigidBody::getPosition() const {
    return m_rigidBody ? m_rigidBody->getCurrentState().position : m_finalPosition;
}

const vector3& SobRigidBody::getPreviousPosition() const {
    return m_rigidBody ? m_rigidBody->getPreviousState().position : m_finalPosition;
}

const vector3& SobRigidBody::getVelocity() const {
    return currentState().velocity;
}

const vector3& SobRigidBody::getPreviousVelocity() const {
    return previousState().velocity;
}

const vector3& SobRigidBody::getAngularVelocity() const {
    return currentState().angularVelocity;
}

const vector3& SobRigidBody::getPreviousAngularVelocity() const {
    return previousState().angularVelocity;
}

const quaternion& SobRigidBody::getRotation() const {
    return m_rigidBody ? m_rigidBody->getRotation() : m_cachedRotation;
}

const quaternion& SobRigidBody::getPreviousRotation() const {
    return m_rigidBody ? m_rigidBody->getPreviousState().rotation : m_cachedRotation;
}

const matrix3& SobRigidBody::getOrientation() const {
    // Compared by bits: 0 and -0 are equal, yet give matrices that differ in a checksum.
    if (m_rigidBody && std::memcmp(&m_rigidBody->getRotation(), &m_cachedRotation, sizeof(quaternion)) != 0) {
        m_cachedRotation = m_rigidBody->getRotation();
        m_cachedOrientation = m_cachedRotation.toMatrix3();
    }
    return m_cachedOrientation;
}

vector3 SobRigidBody::getUp() const {
    return getOrientation().up();
}

bool SobRigidBody::isMoving() const {
    return m_bLatched || SobRigidBody::isRotating();
}

bool SobRigidBody::isRotating() const {
    return m_rigidBody && m_rigidBody->hasMoved();
}

// Setting it

void SobRigidBody::setPosition(const vector3& position) {
    if (!m_rigidBody)
        return;
    m_rigidBody->setPosition(position);
    onTransformChanged();
}

void SobRigidBody::setOrientation(const matrix3& orientation) {
    if (!m_rigidBody)
        return;
    m_rigidBody->setRotationFromMatrix(orientation);
    onTransformChanged();
}

void SobRigidBody::setRotation(const quaternion& rotation) {
    if (!m_rigidBody)
        return;
    m_rigidBody->setRotation(rotation);
    onTransformChanged();
}

void SobRigidBody::setPositionAndOrientation(const vector3& position, const matrix3& orientation) {
    if (!m_rigidBody)
        return;
    m_rigidBody->setPosition(position);
    m_rigidBody->setRotationFromMatrix(orientation);
    onTransformChanged();
}

void SobRigidBody::setVelocity(const vector3& velocity) {
    if (m_rigidBody)
        m_rigidBody->setVelocity(velocity);
}

void SobRigidBody::setAngularVelocity(const vector3& angularVelocity) {
    if (m_rigidBody)
        m_rigidBody->setAngularVelocity(angularVelocity);
}

void SobRigidBody::setRandomAngularVelocity(float maxRate) {
    RandomStream& random = gameRandom().m_randySob;
    vector3 axis;
    for (int i = 0; i < 3; ++i)
        axis[i] = random.randFloat() * 2.0f - 1.0f;
    setAngularVelocity(axis.normalized() * random.getFloat(0.0f, maxRate));
}
