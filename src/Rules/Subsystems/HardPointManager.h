#pragma once

#include "Rules/Subsystems/HardPoint.h"
#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <memory>
#include <vector>

class Ship;

/// The hardpoints of one ship. The ship answers most questions about them: Ship::countHardPointsFor() and the like.
class HardPointManager final : public Saveable {
public:
    explicit HardPointManager(Ship& ship) : m_ship(ship) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// Makes the type's hardpoints and mounts their default subsystems.
    void createHardPoints();
    /// Removes the hardpoints with their subsystems, as the ship leaves the world.
    void releaseSubSystems();
    void update(float dt);
    /// The subsystems sleep while their ship does.
    void setSleeping(bool sleeping);

    /// In the order of the ship's definition.
    const std::vector<std::unique_ptr<HardPoint>>& getHardPoints() const { return m_hardPoints; }
    bool hasFreeHardPointFor(std::uint32_t typeId) const { return findFreeHardPointFor(typeId) != nullptr; }
    /// Null when no free hardpoint takes that type.
    SubSystem* deployOnFreeHardPoint(std::uint32_t typeId);

private:
    HardPoint* findFreeHardPointFor(std::uint32_t typeId) const;

    Ship& m_ship;
    std::vector<std::unique_ptr<HardPoint>> m_hardPoints;
};
