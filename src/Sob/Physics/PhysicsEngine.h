#pragma once

#include "Sim/Save/Saveable.h"

#include <cstddef>
#include <string>
#include <vector>

class PhysicsObject;

/// Steps every physics object once per simulation step. It only borrows them, and knows nothing of collisions.
class PhysicsEngine final : public Saveable {
public:
    /// Created on first use.
    static PhysicsEngine& instance();
    static bool exists();

    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Does nothing for an object that is listed already.
    void add(PhysicsObject& object);
    /// The last object takes its place. Harmless for one that is not listed.
    void remove(PhysicsObject& object);
    void step(float dt);

    /// Enters the objects that were made unregistered into the save-object list.
    void registerForSave();
    std::size_t getObjectCount() const { return m_deterministicObjects.size(); }
    /// For the debug text of the game view.
    std::string describe() const { return "Physics: "; }

private:
    bool contains(const PhysicsObject& object) const;
    void saveObjects(SaveGameData& data) const;
    void loadObjects(SaveGameData& data);

    std::vector<PhysicsObject*> m_deterministicObjects;
};
