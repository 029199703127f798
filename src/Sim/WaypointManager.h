#pragma once

#include "Sim/Save/SaveTable.h"

/// The waypoints that the local player has placed. The main interface edits and draws them; they are kept here, with
/// the universe's client data, so that a saved game brings them back.
class WaypointManager final : public Saveable {
public:
    // PENDING(Sim): all but its place in a save. PENDING(MainUI): drawing the paths and the join arrow
    static inline const SaveTable s_fields{"WaypointManager", {}};
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }
};
