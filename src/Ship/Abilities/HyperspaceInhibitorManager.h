#pragma once

#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"

/// Marks a ship as one that keeps enemies from jumping nearby. The HyperspaceManager does the work.
class HyperspaceInhibitorManager final : public SaveObject {
public:
    explicit HyperspaceInhibitorManager(const Ship& ship);
    HyperspaceInhibitorManager() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    SobID m_owner;
};
