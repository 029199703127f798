/*
 * Drives a space object by a rigid body and adds rotation, latching and saving to the shared body
 * handling. Each step it refreshes the shapes if the body moved, or else settles the index
 * entries, and then drops a latch whose object no longer resolves. The orientation matrix is
 * cached with the rotation it came from and remade on reading when the two differ.
 */
#include "Sob/SobRigidBody.h"

#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/RigidBody.h"

#include <cstring>

const SaveTable SobRigidBody::s_fields{
    "SobRigidBody",
    Sob::s_fields,
    {saveCustom<&SobRigidBody::saveBody, &SobRigidBody::loadBody>("m_rigidBody", Deterministic),
     saveField<&SobRigidBody::m_latchedObjectID>("m_latchedObjectID", Deterministic),
     saveField<&SobRigidBody::m_bLatched>("m_bLatched", Deterministic)}};

SobRigidBody::SobRigidBody(SobType type, std::string_view staticName, bool registerNow)
    : SobOnBody(type, staticName, registerNow) {
    setBodyPosition(&m_body->getPosition());
    updateWorldGeometry();
}

SobRigidBody::SobRigidBody(const SobStatic& definition, bool registerNow) : SobOnBody(definition, registerNow) {
    setBodyPosition(&m_body->getPosition());
    updateWorldGeometry();
}

SobRigidBody::SobRigidBody(SobType type, bool registerNow) : SobOnBody(type, registerNow) {}

SobRigidBody::~SobRigidBody() = default;

void SobRigidBody::saveBody(SaveGameData& data) const {
    data.write(m_body);
}

void SobRigidBody::loadBody(SaveGameData& data) {
    // Reading may replace the body, so the pointer into the old one is cleared first and set again
    // once the new body is known to exist.
    setBodyPosition(nullptr);
    data.read(m_body);
    data.checkField(m_body != nullptr);
    setBodyPosition(&m_body->getPosition());
}

bool SobRigidBody::update(float dt) {
    if (m_body && m_body->hasMoved())
        onTransformChanged();
    else
        settleSpatialEntries();
    if (m_bLatched && !getLatchedObject())
        unlatch();
    return Sob::update(dt);
}

void SobRigidBody::latchTo(const SobID& object) {
    m_latchedObjectID = object;
    m_bLatched = true;
    if (m_body)
        m_body->setSimulationEnabled(false);
}

void SobRigidBody::unlatch() {
    m_latchedObjectID.clear();
    m_bLatched = false;
    if (m_body)
        m_body->setSimulationEnabled(true);
}

// Reading the motion

const quaternion& SobRigidBody::getRotation() const {
    return m_body ? m_body->getRotation() : m_cachedRotation;
}

const quaternion& SobRigidBody::getPreviousRotation() const {
    return m_body ? m_body->getPreviousState().rotation : m_cachedRotation;
}

// Compared by bits: 0 and -0 are equal, yet give matrices that differ in a checksum.
bool SobRigidBody::isOrientationCurrent() const {
    // Without a body the cache counts as current, which keeps getOrientation from reading a null
    // body. removeFromWorld refreshes the cache just before that.
    return !m_body || std::memcmp(&m_body->getRotation(), &m_cachedRotation, sizeof(quaternion)) == 0;
}

const matrix3& SobRigidBody::getOrientation() const {
    if (!isOrientationCurrent()) {
        m_cachedRotation = m_body->getRotation();
        m_cachedOrientation = m_cachedRotation.toMatrix3();
    }
    return m_cachedOrientation;
}

vector3 SobRigidBody::getUp() const {
    return getOrientation().up();
}

bool SobRigidBody::isMoving() const {
    // A latched object counts as moving although its own simulation is off. The qualified call
    // bypasses any override of isRotating.
    return m_bLatched || SobRigidBody::isRotating();
}

bool SobRigidBody::isRotating() const {
    return m_body && m_body->hasMoved();
}

// Setting it

void SobRigidBody::setRandomAngularVelocity(float maxRate) {
    RandomStream& random = gameRandom().m_randySob;
    // Draws of 0.75, 0.5 and 0.5 give (0.5, 0, 0), normalized to (1, 0, 0). Changing the number or
    // order of the draws would shift what later users of this stream get.
    vector3 axis;
    for (int i = 0; i < 3; ++i)
        axis[i] = random.randFloat() * 2.0f - 1.0f;
    setAngularVelocity(axis.normalized() * random.getFloat(0.0f, maxRate));
}
