#pragma once

#include "Sim/Save/SaveTable.h"

/// Shows the time that a mission's timer has left.
class SubtitleCounter final : public SaveObject {
public:
    // PENDING(App/Subtitle): all but these entry points
    static inline const SaveTable s_fields{"SubtitleCounter", {}};
    const SaveTable& saveTable() const override { return s_fields; }

    void show() {}
};
