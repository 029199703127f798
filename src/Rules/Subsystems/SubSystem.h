#pragma once

#include "Rules/Subsystems/SubSystemStatic.h"
#include "Sob/SobWithMesh.h"

#include <cstdint>
#include <memory>
#include <span>

class Weapon;

/// A module mounted on a ship's hardpoint.
class SubSystem : public SobWithMesh {
public:
    // PENDING(Rules/Subsystems): all but these entry points
    SubSystem(std::string_view typeName, Player* owner) : SobWithMesh(SobType::SubSystem, typeName, true, owner) {}
    Ship* getParentShip() const { return nullptr; }
    void deploy() {}
    void applyModifiers() {}
    const SubSystemStatic& getSubSystemStatic() const { return static_cast<const SubSystemStatic&>(getSobStatic()); }
    std::uint32_t getStaticInfoId() const { return 0; }
    /// How well it works, from 0 to 1.
    float getActivity() const { return 1.0f; }
    /// Its ship aims and updates them along with its own.
    std::span<const std::unique_ptr<Weapon>> getWeapons() const { return {}; }
};
