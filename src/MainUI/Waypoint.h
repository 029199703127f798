#pragma once

#include "Sim/SobFactory.h"
#include "Sob/SobUnmoveable.h"

#include <memory>

/// A point of a path that the local player has placed.
class Waypoint final : public SobUnmoveable {
public:
    // PENDING(MainUI): all but its place
    explicit Waypoint(const vector3& position) : SobUnmoveable(SobType::Waypoint, "Waypoint", false) {
        setPosition(position);
    }
    bool isDeterministic() const override { return false; }
};

/// A new waypoint, awake and owned by the universe.
inline Waypoint* createWaypoint(const vector3& position) {
    return SobFactory::add(std::make_unique<Waypoint>(position));
}
