#pragma once

#include "Sob/SobUnmoveable.h"

/// A point of a path that the local player has placed.
class Waypoint final : public SobUnmoveable {
public:
    // PENDING(MainUI): all but its place
    explicit Waypoint(const vector3& position) : SobUnmoveable(SobType::Waypoint, "Waypoint", false) {
        setPosition(position);
    }
    bool isDeterministic() const override { return false; }
};
