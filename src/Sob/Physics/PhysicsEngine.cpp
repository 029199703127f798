#include "Sob/Physics/PhysicsEngine.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/PhysicsObject.h"
#include "Sob/Physics/RigidBody.h"

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<PhysicsEngine> s_instance;

// The objects lie apart in memory, and a step is soon over, so they are fetched a few objects ahead, and what their
// steps read outside themselves a little later, once the object itself has arrived. A plain step reads the first
// lines of a rigid body, the kind that nearly all objects have, wherever in its lines the allocator has put it.
constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kObjectBytes = RigidBody::kStepBytes;
constexpr std::size_t kObjectsAhead = 8;
constexpr std::size_t kHintsAhead = 4;

// Every line that holds a part of the first `bytes` from `place`.
void fetchEarly(const void* place, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(place);
    for (std::uintptr_t line = start & ~(kCacheLine - 1); line < start + bytes; line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace

const SaveTable PhysicsObject::s_fields{
    "PhysicsObject", {saveField<&PhysicsObject::m_simulationEnabled>("m_simulationEnabled", Deterministic)}};

PhysicsObject::~PhysicsObject() {
    if (s_instance)
        s_instance->remove(*this);
}

const SaveTable PhysicsEngine::s_fields{
    "PhysicsEngine",
    {saveCustom<&PhysicsEngine::saveObjects, &PhysicsEngine::loadObjects>("m_deterministicObjects", Deterministic)}};

PhysicsEngine& PhysicsEngine::instance() {
    if (!s_instance)
        s_instance = std::make_unique<PhysicsEngine>();
    return *s_instance;
}

bool PhysicsEngine::exists() {
    return s_instance != nullptr;
}

bool PhysicsEngine::startModule() {
    instance();
    return true;
}

bool PhysicsEngine::stopModule() {
    s_instance.reset();
    return true;
}

bool PhysicsEngine::saveModule(SaveGameData& data, SaveMode mode) {
    return instance().save(data, mode);
}

bool PhysicsEngine::loadModule(SaveGameData& data) {
    return instance().load(data);
}

bool PhysicsEngine::contains(const PhysicsObject& object) const {
    return object.m_engineSlot < m_deterministicObjects.size() &&
           m_deterministicObjects[object.m_engineSlot] == &object;
}

void PhysicsEngine::add(PhysicsObject& object) {
    if (contains(object))
        return;
    object.m_engineSlot = static_cast<std::uint32_t>(m_deterministicObjects.size());
    m_deterministicObjects.push_back(&object);
}

void PhysicsEngine::remove(PhysicsObject& object) {
    if (!contains(object))
        return;
    PhysicsObject* last = m_deterministicObjects.back();
    last->m_engineSlot = object.m_engineSlot;
    m_deterministicObjects[object.m_engineSlot] = last;
    m_deterministicObjects.pop_back();
}

void PhysicsEngine::step(float dt) {
    // The list is read afresh for each object, as a step may end objects.
    for (std::size_t i = 0; i < m_deterministicObjects.size(); ++i) {
        if (i + kObjectsAhead < m_deterministicObjects.size())
            fetchEarly(m_deterministicObjects[i + kObjectsAhead], kObjectBytes);
        if (i + kHintsAhead < m_deterministicObjects.size()) {
            const PhysicsObject& ahead = *m_deterministicObjects[i + kHintsAhead];
            if (const void* hint = ahead.getStepHint())
                fetchEarly(hint, ahead.getStepHintBytes());
        }
        if (PhysicsObject& object = *m_deterministicObjects[i]; object.isSimulationEnabled())
            object.update(dt);
    }
}

void PhysicsEngine::registerForSave() {
    for (PhysicsObject* object : m_deterministicObjects)
        object->moveToEndOfList();
}

void PhysicsEngine::saveObjects(SaveGameData& data) const {
    data.write(m_deterministicObjects);
}

void PhysicsEngine::loadObjects(SaveGameData& data) {
    for (PhysicsObject* object : data.read<std::vector<PhysicsObject*>>()) {
        data.checkField(object);
        add(*object);
    }
}
