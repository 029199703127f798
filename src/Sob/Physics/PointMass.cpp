/*
 * Steps a point mass and keeps it and its controllers agreed on who is attached to whom. A step
 * first lets the controllers add their forces, then turns these and the pending force into a new
 * velocity and position. Each controller points back to its body, so whichever of the two is
 * destroyed first clears the link held by the other.
 */
#include "Sob/Physics/PointMass.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/BodyController.h"

const SaveTable PointMassController::s_fields{
    "PointMassController",
    {saveCustom<&PointMassController::saveBody, &PointMassController::skipBody>("m_pointMass", Deterministic)}};

PointMassController::~PointMassController() {
    if (m_pointMass)
        m_pointMass->detachController(*this);
}

void PointMassController::saveBody(SaveGameData& data) const {
    data.write(m_pointMass);
}

// The body attaches its controllers as it loads, so that the two sides agree however the load ends.
void PointMassController::skipBody(SaveGameData& data) {
    data.read<PointMass*>();
}

const SaveTable PointMass::s_fields{
    "PointMass",
    PhysicsObject::s_fields,
    {saveField<&PointMass::m_massInv>("m_massInv", Deterministic),
     saveField<&PointMass::m_bodystates>("m_bodystates", Deterministic),
     saveField<&PointMass::m_currentIsZero>("m_currentIsZero", Deterministic),
     saveCustom<&PointMass::saveControllers, &PointMass::loadControllers>("m_controllers", Deterministic),
     saveField<&PointMass::m_pendingForce>("m_pendingForce", Deterministic)}};

PointMass::PointMass(bool registerNow) : PhysicsObject(registerNow) {}

PointMass::~PointMass() {
    detachAllControllers();
}

void PointMass::update(float dt) {
    m_stepForce = {};
    m_inStep = true;
    for (std::size_t i = 0; i < m_controllers.size(); ++i)
        m_controllers[i]->update(dt);
    m_inStep = false;

    const State now = current();
    // The flip makes the older slot current, so the new state overwrites that one and the state
    // just left stays readable as the previous one.
    m_currentIsZero = !m_currentIsZero;
    State& next = current();
    next.force = m_pendingForce + m_stepForce;
    next.velocity = now.velocity + next.force * m_massInv * dt;
    // Uses the velocity just worked out, not the old one: from rest, with m_massInv 0.1, a force
    // of 20 and a dt of 0.5 give a velocity of 1 and a move of 0.5.
    next.position = now.position + next.velocity * dt;
    m_pendingForce = {};
}

void PointMass::setMass(float mass) {
    m_massInv = 1.0f / mass;
}

void PointMass::addForce(const vector3& force) {
    (m_inStep ? m_stepForce : m_pendingForce) += force;
}

void PointMass::attachController(PointMassController& controller) {
    // The former body must let go first, as its detaching nulls the back pointer that is set
    // below.
    if (controller.m_pointMass && controller.m_pointMass != this)
        controller.m_pointMass->detachController(controller);
    m_controllers.push_back(&controller);
    controller.m_pointMass = this;
}

void PointMass::detachController(PointMassController& controller) {
    // A controller that is not in this list keeps its pointer, so asking the wrong body changes
    // nothing.
    if (std::erase(m_controllers, &controller) > 0)
        controller.m_pointMass = nullptr;
}

void PointMass::detachAllControllers() {
    for (PointMassController* controller : m_controllers)
        controller->m_pointMass = nullptr;
    m_controllers.clear();
}

void PointMass::saveControllers(SaveGameData& data) const {
    data.write(m_controllers);
}

void PointMass::loadControllers(SaveGameData& data) {
    for (PointMassController* controller : data.read<std::vector<PointMassController*>>()) {
        data.checkField(controller);
        attachController(*controller);
    }
}
