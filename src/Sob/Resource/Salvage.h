#pragma once

#include "Sob/Resource/Resource.h"

/// A wreck that a collector picks up and tows home, where it turns into resources in one piece.
class Salvage final : public Resource {
public:
    /// The universe owns the salvage. `amount` is a percentage of what its type holds, or whole units.
    static Salvage* spawn(std::string_view type, const vector3& position, const vector3& velocity,
                          const matrix3& orientation, const vector3& angularVelocity, int amount, bool isPercentage,
                          bool canBeToppedUp);
    /// With a random spin.
    static Salvage* spawnTumbling(std::string_view type, const vector3& position, const vector3& velocity,
                                  const matrix3& orientation, int percent, bool canBeToppedUp);

    Salvage(std::string_view type, bool canBeToppedUp) : Resource(SobType::Salvage, type, canBeToppedUp) {}
    /// Empty salvage for a saved game to fill.
    Salvage() : Resource(SobType::Salvage) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Fails when another ship has it, or this one has nowhere to take it.
    bool attachCollector(Ship& ship) override;
    bool isTowed() const override { return true; }

private:
    void serve(Ship& ship, float dt) override;
};
