#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <vector>

class Ship;

/// What the ship index gave for one search before the search came: the ships of some owners that may lie within a
/// radius of a point, in the order of the awake list. Found on the worker pool before a loop for a search that comes
/// at steady intervals, and good for one that asks just the same while the index has not changed since.
struct NearShipsAhead {
    vector3 centre;
    float radius = 0.0f;
    std::uint64_t owners = 0;  // ShipIndex::Owners, as last asked
    /// ShipIndex::state() when they were found; 0 for none.
    std::uint64_t indexState = 0;
    /// The step of the last search, and the steps between the last two; 0 while unknown.
    std::int32_t askedIn = 0;
    std::int32_t askedEvery = 0;
    std::vector<Ship*> ships;
    std::vector<std::uint32_t> places;  // of the ships in the awake list, in their order

    /// Counts a search in step `frame`.
    void noteAsked(std::int32_t frame) {
        if (frame == askedIn)
            return;
        askedEvery = askedIn != 0 ? frame - askedIn : 0;
        askedIn = frame;
    }
    /// Whether a search is due in step `frame` if the searches keep their last interval: most are made at a steady
    /// period, and the others come once or after a step or two, which no guess of this kind would catch.
    bool isDue(std::int32_t frame) const { return askedEvery > 0 && frame - askedIn == askedEvery; }
};
