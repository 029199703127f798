#include "Sob/Physics/PhysicsEngine.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/PhysicsObject.h"

#include <memory>

namespace {

std::unique_ptr<PhysicsEngine> s_instance;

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
    object.m_engineSlot = m_deterministicObjects.size();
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
    for (std::size_t i = 0; i < m_deterministicObjects.size(); ++i)
        if (PhysicsObject& object = *m_deterministicObjects[i]; object.isSimulationEnabled())
            object.update(dt);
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
