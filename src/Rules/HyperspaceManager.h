#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveTable.h"

class Selection;
class SobID;
class Squadron;

/// Carries the squadrons that are in hyperspace, and knows where jumping is inhibited.
class HyperspaceManager final : public Saveable {
public:
    // PENDING(Rules/HyperspaceManager): all but these entry points
    static inline const SaveTable s_fields{"HyperspaceManager", {}};
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) {}
    void snapInterpolation() {}

    void startJump(Squadron& squadron) {}
    /// Takes the squadron out of space until arriveNow().
    void park(Squadron& squadron) {}
    void arriveNow(Squadron& squadron) {}
    void dropOut(Squadron& squadron) {}
    bool canJump(const Squadron& squadron) const { return true; }
    static float computeJumpCost(const Selection& ships, const vector3& from, const vector3& to) { return 0.0f; }

    void addInhibitor(const SobID& sob) {}
    void removeInhibitor(const SobID& sob) {}

    void startEffect(Squadron& squadron, bool entering) {}
    void stopEffect(Squadron& squadron) {}
};
