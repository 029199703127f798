#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveTable.h"

#include <cstdint>

class SobID;

/// The markers with which a mission points at places and ships. The universe keeps them, so that a saved game
/// brings them back; the main screen draws what it finds here, and nothing of the step reads them.
class EventPointerManager final : public SaveObject {
public:
    // PENDING(Sim): all but these entry points. PENDING(MainUI): drawing the pointers, and the sound of a new one
    static inline const SaveTable s_fields{"EventPointerManager", {}};
    const SaveTable& saveTable() const override { return s_fields; }

    /// Returns the object's id, by which the pointer is removed. An object has one pointer at most.
    std::uint32_t add(const SobID& sob, const vector4& colour, float radius);
    void remove(std::uint32_t id) {}
    bool isDeterministic() const override { return false; }
};
