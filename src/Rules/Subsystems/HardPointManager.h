#pragma once

#include "Rules/Subsystems/HardPoint.h"
#include "Sim/Save/SaveTable.h"

#include <memory>
#include <vector>

class Ship;

/// The hardpoints of one ship. The ship answers the questions about them: Ship::countHardPointsFor() and the like.
class HardPointManager final : public Saveable {
public:
    // PENDING(Rules/Subsystems): all but these entry points
    explicit HardPointManager(Ship& ship) {}

    static inline const SaveTable s_fields{"HardPointManager", {}};
    const SaveTable& saveTable() const override { return s_fields; }

    /// Makes the type's hardpoints and mounts their default subsystems.
    void createHardPoints() {}
    /// Removes the hardpoints with their subsystems, as the ship leaves the world.
    void releaseSubSystems() {}
    void update(float dt) {}

    const std::vector<std::unique_ptr<HardPoint>>& getHardPoints() const { return m_hardPoints; }

private:
    std::vector<std::unique_ptr<HardPoint>> m_hardPoints;
};
