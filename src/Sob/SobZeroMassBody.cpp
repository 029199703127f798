/*
 * Connects a space object to a ZeroMassBody, whose current and previous states answer the
 * questions about rotation. Each update only reports a changed transform while the body moves or
 * turns.
 */
#include "Sob/SobZeroMassBody.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/ZeroMassBody.h"

// The body is saved as "m_zeroMassBody", though the member is m_body; a save without one breaks
// NotNull.
const SaveTable SobZeroMassBody::s_fields{
    "SobZeroMassBody", Sob::s_fields, {saveField<&SobZeroMassBody::m_body>("m_zeroMassBody", Deterministic | NotNull)}};

SobZeroMassBody::SobZeroMassBody(const SobStatic& definition, bool registerNow) : SobOnBody(definition, registerNow) {
    updateWorldGeometry();
}

SobZeroMassBody::SobZeroMassBody(SobType type, bool registerNow) : SobOnBody(type, registerNow) {}

SobZeroMassBody::~SobZeroMassBody() = default;

bool SobZeroMassBody::update(float dt) {
    if (isMoving() || isRotating())
        onTransformChanged();
    return false;
}

// Reading the motion

const quaternion& SobZeroMassBody::getRotation() const {
    return currentState().rotation;
}

const quaternion& SobZeroMassBody::getPreviousRotation() const {
    return previousState().rotation;
}

const matrix3& SobZeroMassBody::getOrientation() const {
    // The matrix is made anew at each call. Without a body, the last one made remains the answer.
    if (m_body)
        m_orientation = getRotation().toMatrix3();
    return m_orientation;
}

bool SobZeroMassBody::isMoving() const {
    return !getVelocity().isZero();
}

bool SobZeroMassBody::isRotating() const {
    return !getAngularVelocity().isZero();
}
