/*
 * Holds the pose of an object that no physics moves: a position, a matrix and the quaternion made
 * from that matrix. Every setter stores its values first and then raises onTransformChanged()
 * once. Orientations pass through storeOrientation(), which keeps matrix, quaternion and frame
 * stamp in step.
 */
#include "Sob/SobUnmoveable.h"

#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"

const SaveTable SobUnmoveable::s_fields{"SobUnmoveable",
                                        Sob::s_fields,
                                        {saveField<&SobUnmoveable::m_position>("m_position", Deterministic),
                                         saveField<&SobUnmoveable::m_orientation>("m_orientation", Deterministic),
                                         saveField<&SobUnmoveable::m_cachedQuat>("m_cachedQuat", Deterministic),
                                         saveField<&SobUnmoveable::m_lastFrame>("m_lastFrame", Deterministic)}};

SobUnmoveable::SobUnmoveable(SobType type, std::string_view staticName, bool registerNow)
    : Sob(type, staticName, registerNow) {}

SobUnmoveable::SobUnmoveable(SobType type, bool registerNow) : Sob(type, registerNow) {}

void SobUnmoveable::setPosition(const vector3& position) {
    m_position = position;
    onTransformChanged();
}

void SobUnmoveable::setOrientation(const matrix3& orientation) {
    storeOrientation(orientation);
    onTransformChanged();
}

void SobUnmoveable::setRotation(const quaternion& rotation) {
    // The rotation goes by way of the matrix, so getRotation() may afterwards return the same turn
    // with the opposite sign.
    setOrientation(rotation.toMatrix3());
}

void SobUnmoveable::setPositionAndOrientation(const vector3& position, const matrix3& orientation) {
    // Stored without notice, so that the one notification from setPosition() finds both parts new.
    storeOrientation(orientation);
    setPosition(position);
}

void SobUnmoveable::storeOrientation(const matrix3& orientation) {
    m_orientation = orientation;
    m_cachedQuat = quaternion::fromMatrix3(orientation);
    m_lastFrame = Universe::instance().getFrameCount();
}
