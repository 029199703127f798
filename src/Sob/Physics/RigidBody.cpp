#include "Sob/Physics/RigidBody.h"

#include "Memory/Prefetch.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/BodyController.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

/// Keeps each float of `v` in a register of its own, so that the compiler does not pair them with other floats.
void heldApart([[maybe_unused]] vector3& v) {
#if defined(__x86_64__)
    asm("" : "+x"(v.x), "+x"(v.y), "+x"(v.z));
#endif
}

}  // namespace

/// What a body was given outside its step for its next one; all positive zeros when it was given nothing.
struct RigidBody::ExtraMotion {
    vector3 acceleration{};
    vector3 angularAcceleration{};
    vector3 velocity{};
    vector3 angularVelocity{};
};

BodyState RigidBody::stepped(const BodyState& now, const vector3& stepAcceleration,
                             const vector3& stepAngularAcceleration, const ExtraMotion& extra, float dt) {
    BodyState next;
    next.acceleration = extra.acceleration + stepAcceleration;
    next.angularAcceleration = extra.angularAcceleration + stepAngularAcceleration;
    next.velocity = accelerated(now.velocity, next.acceleration, dt, kRestSpeedSq);
    next.position = now.position + next.velocity * dt + extra.velocity * dt;
    next.angularVelocity = accelerated(now.angularVelocity, next.angularAcceleration, dt, kRestAngularSpeedSq);
    next.rotation = turnedBy(now.rotation, next.angularVelocity + extra.angularVelocity, dt);
    return next;
}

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
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(RigidBody, m_hasExtraMotion) < kStepBytes, "a plain step reads only its first lines");
#pragma clang diagnostic pop
    m_stepAcceleration = m_stepAngularAcceleration = {};
    m_inStep = true;
    // The first controller is also the engine's hint, which lies in the body: most bodies have one, and read no list.
    if (RigidBodyController* first = firstController()) {
        first->update(dt);
        for (std::size_t i = 1; m_hasOtherControllers && i < m_controllers.size(); ++i)
            m_controllers[i]->update(dt);
    }
    m_inStep = false;

    // The controllers have only just written the sums, a float or two at a time, and the flags beside them: wider loads
    // that span those stores would wait for them to reach the cache. With the turning sums held in registers of their
    // own, the compiler no longer pairs them with the linear ones, and reads each sum as it was written, once.
    vector3 acceleration = m_stepAcceleration;
    vector3 angularAcceleration = m_stepAngularAcceleration;
    heldApart(angularAcceleration);
    const BodyState& now = current();
    if (m_linearDamping && acceleration.isZero())
        acceleration = now.velocity * -kDamping;
    if (m_angularDamping && angularAcceleration.isZero())
        angularAcceleration = now.angularVelocity * -kDamping;

    // Without extra motion the same sums are made with the zeros that the body would hold.
    const BodyState next = m_hasExtraMotion ? stepped(now, acceleration, angularAcceleration, takeExtraMotion(), dt)
                                            : stepped(now, acceleration, angularAcceleration, ExtraMotion{}, dt);
    m_previous = m_current;
    m_current = next;
    m_currentIsZero = !m_currentIsZero;
}

bool RigidBody::listReads(std::vector<const PhysicsObject*>& read) const {
    const RigidBodyController* first = firstController();
    if (!first)
        return true;
    if (!first->listReads(read))
        return false;
    return !m_hasOtherControllers ||
           std::all_of(m_controllers.begin() + 1, m_controllers.end(),
                       [&read](const RigidBodyController* controller) { return controller->listReads(read); });
}

void RigidBody::fetchThroughHintEarly() const {
    if (const RigidBodyController* first = firstController())
        first->fetchStepReadsEarly();
}

// Out of line, so that a plain step does not read the line that holds them.
[[gnu::noinline]] RigidBody::ExtraMotion RigidBody::takeExtraMotion() {
    const ExtraMotion extra{m_pendingAcceleration, m_pendingAngularAcceleration, m_additionalVelocity,
                            m_additionalAngularVelocity};
    m_pendingAcceleration = m_pendingAngularAcceleration = m_additionalVelocity = m_additionalAngularVelocity = {};
    m_hasExtraMotion = false;
    return extra;
}

bool RigidBody::load(SaveGameData& data) {
    m_hasExtraMotion = true;
    return PhysicsObject::load(data);
}

void RigidBody::fetchMotionEarly() const {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t kMotionBytes = offsetof(RigidBody, m_previous) + sizeof(BodyState);
#pragma clang diagnostic pop
    prefetchSpan<kMotionBytes>(this);
}

bool RigidBody::hasMoved() const {
    return isSimulationEnabled() &&
           (m_current.position != m_previous.position || m_current.rotation != m_previous.rotation);
}

void RigidBody::setRotationFromMatrix(const matrix3& orientation) {
    setRotation(quaternion::fromMatrix3(orientation));
}

void RigidBody::addAcceleration(const vector3& acceleration) {
    if (m_inStep) {
        m_stepAcceleration += acceleration;
    } else {
        m_pendingAcceleration += acceleration;
        m_hasExtraMotion = true;
    }
}

void RigidBody::addAngularAcceleration(const vector3& acceleration) {
    if (m_inStep) {
        m_stepAngularAcceleration += acceleration;
    } else {
        m_pendingAngularAcceleration += acceleration;
        m_hasExtraMotion = true;
    }
}

void RigidBody::attachController(RigidBodyController& controller) {
    if (controller.m_rigidBody && controller.m_rigidBody != this)
        controller.m_rigidBody->detachController(controller);
    m_controllers.push_back(&controller);
    controller.m_rigidBody = this;
    noteControllers();
}

void RigidBody::detachController(RigidBodyController& controller) {
    if (std::erase(m_controllers, &controller) > 0)
        controller.m_rigidBody = nullptr;
    noteControllers();
}

void RigidBody::detachAllControllers() {
    for (RigidBodyController* controller : m_controllers)
        controller->m_rigidBody = nullptr;
    m_controllers.clear();
    noteControllers();
}

void RigidBody::noteControllers() {
    const RigidBodyController* first = m_controllers.empty() ? nullptr : m_controllers.front();
    setStepHint(first, first ? first->getStepBytes() : 0);
    m_hasOtherControllers = m_controllers.size() > 1;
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
