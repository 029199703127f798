#include "Sob/Physics/RigidBody.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/BodyController.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

/// The share of its speed that a damped body loses each second.
constexpr float kDamping = 0.2f;
// Anything slower stops dead.
constexpr float kRestSpeedSq = 0.001f;
constexpr float kRestAngularSpeedSq = 1e-10f;

vector3 accelerated(const vector3& velocity, const vector3& acceleration, float dt, float restSpeedSq) {
    const vector3 result = velocity + acceleration * dt;
    return result.lengthSq() < restSpeedSq ? vector3{} : result;
}

}  // namespace

const SaveTable RigidBodyController::s_fields{
    "RigidBodyController",
    {saveCustom<&RigidBodyController::saveBody, &RigidBodyController::skipBody>("m_rigidBody", Deterministic)}};

RigidBodyController::~RigidBodyController() {
    if (m_rigidBody)
        m_rigidBody->detachController(*this);
}

void RigidBodyController::saveBody(SaveGameData& data) const {
    data.write(m_rigidBody);
}

// The body attaches its controllers as it loads, so that the two sides agree however the load ends.
void RigidBodyController::skipBody(SaveGameData& data) {
    data.read<RigidBody*>();
}

const SaveTable RigidBody::s_fields{
    "RigidBody",
    PhysicsObject::s_fields,
    {saveCustom<&RigidBody::saveStates, &RigidBody::loadStates>("m_bodystates", Deterministic),
     saveCustom<&RigidBody::saveTurn, &RigidBody::loadTurn>("m_currentIsZero", Deterministic),
     saveCustom<&RigidBody::saveControllers, &RigidBody::loadControllers>("m_controllers", Deterministic),
     saveField<&RigidBody::m_additionalVelocity>("m_additionalVelocity", Deterministic),
     saveField<&RigidBody::m_additionalAngularVelocity>("m_additionalAngularVelocity", Deterministic),
     saveField<&RigidBody::m_linearDamping>("m_linearDamping", Deterministic),
     saveField<&RigidBody::m_angularDamping>("m_angularDamping", Deterministic),
     saveField<&RigidBody::m_pendingAcceleration>("m_pendingAcceleration", Deterministic),
     saveField<&RigidBody::m_pendingAngularAcceleration>("m_pendingAngularAcceleration", Deterministic)}};

RigidBody::RigidBody(bool registerNow) : PhysicsObject(registerNow) {}

RigidBody::~RigidBody() {
    detachAllControllers();
}

void RigidBody::update(float dt) {
    m_stepAcceleration = m_stepAngularAcceleration = {};
    m_inStep = true;
    // The first controller is also the engine's hint, which lies in the body: most bodies have one, and read no list.
    for (std::size_t i = 0; i < m_controllers.size(); ++i)
        (i == 0 ? firstController() : m_controllers[i])->update(dt);
    m_inStep = false;

    const BodyState& now = current();
    if (m_linearDamping && m_stepAcceleration.isZero())
        m_stepAcceleration = now.velocity * -kDamping;
    if (m_angularDamping && m_stepAngularAcceleration.isZero())
        m_stepAngularAcceleration = now.angularVelocity * -kDamping;

    BodyState next;
    next.acceleration = m_pendingAcceleration + m_stepAcceleration;
    next.angularAcceleration = m_pendingAngularAcceleration + m_stepAngularAcceleration;
    next.velocity = accelerated(now.velocity, next.acceleration, dt, kRestSpeedSq);
    next.position = now.position + next.velocity * dt + m_additionalVelocity * dt;
    next.angularVelocity = accelerated(now.angularVelocity, next.angularAcceleration, dt, kRestAngularSpeedSq);
    next.rotation = turnedBy(now.rotation, next.angularVelocity + m_additionalAngularVelocity, dt);

    m_previous = m_current;
    m_current = next;
    m_currentIsZero = !m_currentIsZero;
    m_pendingAcceleration = m_pendingAngularAcceleration = m_additionalVelocity = m_additionalAngularVelocity = {};
}

void RigidBody::fetchMotionEarly() const {
    constexpr std::uintptr_t kLine = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(this);
    const auto end = reinterpret_cast<std::uintptr_t>(&m_previous + 1);
    for (std::uintptr_t line = start & ~(kLine - 1); line < end; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

bool RigidBody::hasMoved() const {
    return isSimulationEnabled() &&
           (m_current.position != m_previous.position || m_current.rotation != m_previous.rotation);
}

void RigidBody::setRotationFromMatrix(const matrix3& orientation) {
    setRotation(quaternion::fromMatrix3(orientation));
}

void RigidBody::addAcceleration(const vector3& acceleration) {
    (m_inStep ? m_stepAcceleration : m_pendingAcceleration) += acceleration;
}

void RigidBody::addAngularAcceleration(const vector3& acceleration) {
    (m_inStep ? m_stepAngularAcceleration : m_pendingAngularAcceleration) += acceleration;
}

void RigidBody::attachController(RigidBodyController& controller) {
    if (controller.m_rigidBody && controller.m_rigidBody != this)
        controller.m_rigidBody->detachController(controller);
    m_controllers.push_back(&controller);
    controller.m_rigidBody = this;
    setStepHint(m_controllers.front());
}

void RigidBody::detachController(RigidBodyController& controller) {
    if (std::erase(m_controllers, &controller) > 0)
        controller.m_rigidBody = nullptr;
    setStepHint(m_controllers.empty() ? nullptr : m_controllers.front());
}

void RigidBody::detachAllControllers() {
    for (RigidBodyController* controller : m_controllers)
        controller->m_rigidBody = nullptr;
    m_controllers.clear();
    setStepHint(nullptr);
}

// Written as the pair that takes turns, whichever place holds the current state, so that files stay as they were.
void RigidBody::saveStates(SaveGameData& data) const {
    data.write(m_currentIsZero ? std::array{m_current, m_previous} : std::array{m_previous, m_current});
}

// Either of the two members may come first, or alone: each keeps the states in line with the turn known so far.
void RigidBody::loadStates(SaveGameData& data) {
    const auto pair = data.read<std::array<BodyState, 2>>();
    m_current = pair[m_currentIsZero ? 0 : 1];
    m_previous = pair[m_currentIsZero ? 1 : 0];
}

void RigidBody::saveTurn(SaveGameData& data) const {
    data.write(m_currentIsZero);
}

void RigidBody::loadTurn(SaveGameData& data) {
    const bool currentIsZero = data.read<bool>();
    if (currentIsZero != m_currentIsZero)
        std::swap(m_current, m_previous);
    m_currentIsZero = currentIsZero;
}

void RigidBody::saveControllers(SaveGameData& data) const {
    data.write(m_controllers);
}

void RigidBody::loadControllers(SaveGameData& data) {
    for (RigidBodyController* controller : data.read<std::vector<RigidBodyController*>>()) {
        data.checkField(controller);
        attachController(*controller);
    }
}
