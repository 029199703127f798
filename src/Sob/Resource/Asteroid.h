#pragma once

#include "Sob/Resource/Resource.h"

/// A rock that collectors latch onto and fill their holds from.
class Asteroid final : public Resource {
public:
    /// The universe owns the asteroid. It holds that percentage of what its type can.
    static Asteroid* spawn(std::string_view type, const vector3& position, const vector3& velocity,
                           const matrix3& orientation, const vector3& angularVelocity, int percent, bool canBeToppedUp);
    /// With a random spin.
    static Asteroid* spawnTumbling(std::string_view type, const vector3& position, const vector3& velocity,
                                   const matrix3& orientation, int percent, bool canBeToppedUp);

    Asteroid(std::string_view type, bool canBeToppedUp) : Resource(SobType::Asteroid, type, canBeToppedUp) {}
    /// An empty asteroid for a saved game to fill.
    Asteroid() : Resource(SobType::Asteroid) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool attachCollector(Ship& ship) override;
    bool isTowed() const override { return false; }

private:
    void serve(Ship& ship, float dt) override;
};
