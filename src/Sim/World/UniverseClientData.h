#pragma once

#include "Sim/Save/Saveable.h"
#include "Sim/WaypointManager.h"

/// What the universe keeps for the player at this machine alone.
class UniverseClientData final : public Saveable {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    WaypointManager waypointManager;
};
