#pragma once

/// Strengthens a mission's enemies to match the fleet that the player has brought along.
class ReactiveFleet {
public:
    // PENDING(Rules): all but these entry points
    static ReactiveFleet& instance() {
        static ReactiveFleet fleet;
        return fleet;
    }

    // What the mission was designed for, and what the player had at the last run.
    float getReferenceWorth() const { return 0.0f; }
    float getReferenceRUs() const { return 0.0f; }
    float getPlayerWorth() const { return 0.0f; }
    float getPlayerRUs() const { return 0.0f; }

    float getMultiplierForExtraShips() const { return 0.0f; }
    float getMultiplierForExtraRU() const { return 0.0f; }
};
