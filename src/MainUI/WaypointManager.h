#pragma once

#include "Sim/Save/SaveTable.h"

/// The waypoints that the local player has placed.
class WaypointManager final : public Saveable {
public:
    // PENDING(MainUI): all but its place in a save
    static inline const SaveTable s_fields{"WaypointManager", {}};
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }
};
