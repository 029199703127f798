#pragma once

#include "Sim/Save/SaveObject.h"
#include "Sim/Save/SaveTable.h"

#include <cstdint>

class Player;
class Ship;

/// What one builder may build, and the jobs that it has been given.
class BuildQueue final : public SaveObject {
public:
    // PENDING(Rules/Production): all but these entry points
    explicit BuildQueue(Ship& owner) {}
    BuildQueue() = default;

    static inline const SaveTable s_fields{"BuildQueue", {}};
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) {}
    void clearOnOwnerChange(Player* previousOwner) {}
    bool placeSubSystem(std::uint32_t typeId) { return false; }
    bool hasJobType(std::uint32_t typeId) const { return false; }
};
