#pragma once

#include "Sim/Save/Saveable.h"
#include "Sim/Tuning/MultiplierType.h"

#include <array>
#include <cstddef>
#include <cstdint>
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
    /// The same for the one factor that a walk over many ships is about to read. Changes nothing.
    void fetchFactorEarly(MultiplierType type) const { __builtin_prefetch(&m_multipliers[toIndex(type)]); }

    /// The effective factor.
    float get(MultiplierType type) const { return getUpgradeFactor(type) * getModifierFactor(type); }
    float getUpgradeFactor(MultiplierType type) const { return m_multipliers[toIndex(type)].upgrade; }
    float getModifierFactor(MultiplierType type) const { return m_multipliers[toIndex(type)].modifier; }

    /// Replaces the factor: upgrades do not stack.
    void setUpgradeFactor(MultiplierType type, float factor) {
        m_unseen = kAllReaders;
        m_multipliers[toIndex(type)].upgrade = factor;
    }
    /// Multiplies the modifier factor and holds it to the type's cap, so the order of effects can matter.
    void applyModifier(MultiplierType type, float factor);
    void resetModifierFactors();

    /// Those who work something out from a few factors and keep it while none has changed, each marking on its own
    /// what it has seen.
    enum class Reader : std::uint8_t { ControllerLimits = 1, Shields = 2, FormationLimits = 4 };
    /// Whether some factor may have been written since the reader's last call to markSeen(), or since the container
    /// was made or loaded. Lets the reader skip reading the factors while none has changed.
    bool changedSinceSeen(Reader reader) const { return (m_unseen & static_cast<std::uint8_t>(reader)) != 0; }
    /// Asks memory early for what changedSinceSeen() reads. Changes nothing.
    void fetchSeenEarly() const { __builtin_prefetch(&m_unseen); }
    void markSeen(Reader reader) { m_unseen &= static_cast<std::uint8_t>(~static_cast<std::uint8_t>(reader)); }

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
    // For each reader, some factor may have been written since its markSeen(). Beside the mark above, which every
    // step's reset reads, so that asking spares the line of the factors asked about.
    static constexpr std::uint8_t kAllReaders = 0xff;
    std::uint8_t m_unseen = kAllReaders;
};
