#pragma once

#include "Rules/Subsystems/HardPointStatic.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"

#include <cstdint>

class Ship;
class SubSystem;

/// A place on one ship where a subsystem can be mounted. The universe owns the subsystem, as it does every object.
class HardPoint final : public SaveObject {
public:
    HardPoint(Ship& ship, const HardPointStatic& type) : m_ship(&ship), m_static(&type) {}
    /// An empty hardpoint for a saved game to fill; its manager then binds it.
    HardPoint() = default;
    ~HardPoint() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void bind(Ship& ship, const HardPointStatic& type);

    Ship* getOwnerShip() const { return m_ship; }
    const HardPointStatic& getStatic() const { return *m_static; }
    vector3 getWorldPosition() const;
    matrix3 getWorldOrientation() const;

    /// Null while the hardpoint is free.
    SubSystem* getSubSystem() const;
    /// Mounts a new subsystem of that type in the place of the present one. The identifier 0 does nothing; a type that
    /// has no model is fatal.
    SubSystem* deploySubSystem(std::uint32_t typeId);
    SubSystem* deployDefaultSubSystem() { return deploySubSystem(m_static->defaultSubSystemId); }
    /// Frees the hardpoint at once. The subsystem leaves the universe at the end of the step.
    void removeSubSystem(bool damageParent = false);

private:
    Ship* m_ship = nullptr;
    const HardPointStatic* m_static = nullptr;
    SobID m_deployedSubSystem;
};
