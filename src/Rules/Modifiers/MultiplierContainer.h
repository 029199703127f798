#pragma once

#include "Sim/Save/Saveable.h"
#include "Sim/Tuning/MultiplierType.h"

#include <array>
#include <cstddef>
#include <string_view>

/// The factors that scale one ship's stats. Each stat has two: the upgrade factor, which research and scripts set and
/// which stays, and the modifier factor, which every step starts at 1 and the effects on the ship multiply.
class MultiplierContainer final : public Saveable {
public:
    MultiplierContainer();
    ~MultiplierContainer() override;
    MultiplierContainer(const MultiplierContainer&) = delete;
    MultiplierContainer& operator=(const MultiplierContainer&) = delete;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool load(SaveGameData& data) override;

    /// MultiplierType::None for an unknown name.
    static MultiplierType typeFromName(std::string_view name);
    /// Resets the modifier factors of every container, at the start of a step.
    static void resetAll();
    /// Asks memory early for the factors, which are soon to be written. Changes nothing.
    void fetchFactorsEarly() const;
    /// Asks memory early for the line that holds the factors of that type, which are soon to be read. Changes nothing.
    void fetchFactorEarly(MultiplierType type) const { __builtin_prefetch(&m_multipliers[toIndex(type)]); }

    /// The effective factor.
    float get(MultiplierType type) const { return getUpgradeFactor(type) * getModifierFactor(type); }
    float getUpgradeFactor(MultiplierType type) const { return m_multipliers[toIndex(type)].upgrade; }
    float getModifierFactor(MultiplierType type) const { return m_multipliers[toIndex(type)].modifier; }

    /// Replaces the factor: upgrades do not stack.
    void setUpgradeFactor(MultiplierType type, float factor) {
        m_changed = true;
        m_multipliers[toIndex(type)].upgrade = factor;
    }
    /// Multiplies the modifier factor and holds it to the type's cap, so the order of effects can matter.
    void applyModifier(MultiplierType type, float factor);
    void resetModifierFactors();

    /// Whether some factor may have been written since the last call to markSeen(), or since the container was made
    /// or loaded. Lets one who works something out from a few factors skip reading them while none has changed.
    bool changedSinceSeen() const { return m_changed; }
    void markSeen() { m_changed = false; }

private:
    struct Factors {
        float upgrade = 1.0f;
        float modifier = 1.0f;
    };

    std::array<Factors, kMultiplierTypeCount> m_multipliers{};
    std::size_t m_registrySlot = 0;  // in the list of all containers
    // Some modifier factor may differ from 1. Few ships are under any effect, so the reset at the start of each
    // step leaves the others' factors, four lines of each ship, unwritten.
    bool m_modified = true;
    // Some factor may have been written since markSeen(). Beside the mark above, which every step's reset reads, so
    // that asking spares the line of the factors asked about.
    bool m_changed = true;
};
