#pragma once

#include "Sim/Save/SaveTable.h"

/// The markers with which a mission points at places and ships.
class EventPointerManager final : public SaveObject {
public:
    // PENDING(MainUI): all but its place in a save
    static inline const SaveTable s_fields{"EventPointerManager", {}};
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }
};
