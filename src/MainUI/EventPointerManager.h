#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobID.h"

/// The markers with which a mission points at places and ships.
class EventPointerManager final : public SaveObject {
public:
    // PENDING(MainUI): all but these entry points
    static inline const SaveTable s_fields{"EventPointerManager", {}};
    const SaveTable& saveTable() const override { return s_fields; }

    /// Returns the object's id, by which the pointer is removed. An object has one pointer at most.
    std::uint32_t add(const SobID& sob, const vector4& colour, float radius) { return sob.getId(); }
    void remove(std::uint32_t id) {}
    bool isDeterministic() const override { return false; }
};
