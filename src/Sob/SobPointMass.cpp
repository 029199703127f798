/*
 * Moves a space object by a point mass, which supplies position and velocity. A step with a
 * nonzero velocity rebuilds the world shapes, and so does setPosition. The mass comes from the
 * static data and is applied again after a load or a reload of that data. Once the point mass is
 * gone the setters do nothing.
 */
#include "Sob/SobPointMass.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/PhysicsEngine.h"
#include "Sob/Physics/PointMass.h"
#include "Sob/Static/SobBodyStatic.h"

const SaveTable SobPointMass::s_fields{
    "SobPointMass", Sob::s_fields, {saveField<&SobPointMass::m_pointMass>("m_pointMass", Deterministic | NotNull)}};

SobPointMass::SobPointMass(SobType type, std::string_view staticName, bool registerNow)
    : Sob(type, staticName, registerNow), m_pointMass(std::make_unique<PointMass>(registerNow)) {
    PhysicsEngine::instance().add(*m_pointMass);
    updateWorldGeometry();
    applyStaticMass();
}

SobPointMass::SobPointMass(SobType type, bool registerNow) : Sob(type, registerNow) {}

SobPointMass::~SobPointMass() = default;

void SobPointMass::postLoad() {
    Sob::postLoad();
    applyStaticMass();
}

void SobPointMass::reloadStatic() {
    Sob::reloadStatic();
    applyStaticMass();
}

void SobPointMass::applyStaticMass() {
    // With static data of another type, or no point mass, the mass stays as it is.
    if (const auto* type = dynamic_cast<const SobPointMassStatic*>(&getSobStatic()); type && m_pointMass)
        m_pointMass->setMass(type->mass);
}

bool SobPointMass::update(float dt) {
    if (isMoving())
        onTransformChanged();
    return false;
}

void SobPointMass::removeFromWorld() {
    m_pointMass.reset();
    Sob::removeFromWorld();
}

const vector3& SobPointMass::getOwnPosition() const {
    // With the base's zero orientation the geometric centre equals the position at the last shape
    // update, so it can stand in for the point mass after removal.
    return m_pointMass ? m_pointMass->getCurrentState().position : getGeometricCentre();
}

const vector3& SobPointMass::getVelocity() const {
    return m_pointMass ? m_pointMass->getCurrentState().velocity : Sob::getVelocity();
}

const vector3& SobPointMass::getPreviousPosition() const {
    return m_pointMass ? m_pointMass->getPreviousState().position : getPosition();
}

const vector3& SobPointMass::getPreviousVelocity() const {
    return m_pointMass ? m_pointMass->getPreviousState().velocity : getVelocity();
}

bool SobPointMass::isMoving() const {
    return !getVelocity().isZero();
}

void SobPointMass::setPosition(const vector3& position) {
    if (!m_pointMass)
        return;
    m_pointMass->setPosition(position);
    onTransformChanged();
}

void SobPointMass::setPositionAndOrientation(const vector3& position, const matrix3& orientation) {
    // The orientation is dropped, as a point mass has none to set.
    setPosition(position);
}

void SobPointMass::setVelocity(const vector3& velocity) {
    if (m_pointMass)
        m_pointMass->setVelocity(velocity);
}
