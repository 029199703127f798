#pragma once

#include "Math/Vector.h"
#include "Rules/Modifiers/ModifierEffect.h"

#include <array>
#include <tuple>
#include <variant>
#include <vector>

/// The colours in which the interface shows how far modifiers reach, from data:ui/modifiers.lua.
class ModifierDisplay {
public:
    struct Entry {
        vector4 colour;  ///< Transparent when the file gives none.
        float radius = 0.0f;
        std::variant<AbilityType, MultiplierType> subject;
    };

    /// Reads the file.
    ModifierDisplay();

    /// One entry for each of a type's effects, in their order.
    std::vector<Entry> describe(const ModifierEffects& effects) const;

private:
    std::array<vector4, std::tuple_size_v<AbilityFlags>> m_abilityColours{};
    std::array<vector4, kMultiplierTypeCount> m_multiplierColours{};
};
