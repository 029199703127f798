/*
 * Translates between ability values and names through one table indexed by the enum value, so its
 * order must match AbilityType.
 */
#include "Ship/AbilityType.h"

#include "Util/Text.h"

namespace {

// clang-format off
constexpr std::string_view Names[kAbilityTypeCount] = {
    "None", "Move", "Attack", "Guard", "Repair", "Cloak", "Harvest", "Mine", "Capture", "Dock", "AcceptDocking",
    "Builder", "Stop", "Hyperspace", "Parade", "FormHyperspaceGate", "HyperspaceViaGate", "SensorPing", "SpecialAttack",
    "Retire", "DefenseField", "DefenseFieldShield", "HyperspaceInhibitor", "Salvage", "Scuttle",
    "UseSpecialWeaponsInNormalAttack", "Steering", "Targeting", "Sensors", "Lights"};
// clang-format on

}  // namespace

AbilityType abilityFromName(std::string_view name) {
    for (std::size_t index = 0; index < kAbilityTypeCount; ++index)
        if (strEqualNoCase(name, Names[index]))
            return static_cast<AbilityType>(index);
    // An unknown name and "None" give the same result, so callers cannot tell them apart.
    return AB_None;
}

// Indexes unchecked; test raw numbers with isAbilityType first.
std::string_view abilityName(AbilityType ability) {
    return Names[ability];
}
