#pragma once

#include "Sim/Save/SaveTable.h"

/// The named paths that a level lays out for its scripts.
class PathList final : public Saveable {
public:
    // PENDING(MainUI): all but its place in a save
    static inline const SaveTable s_fields{"PathList", {}};
    const SaveTable& saveTable() const override { return s_fields; }
};
