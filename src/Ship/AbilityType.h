#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// Something that a ship may be able to do. Scripts know the values by these names.
enum AbilityType : std::int32_t {
    AB_None = 0,
    AB_Move = 1,
    AB_Attack = 2,
    AB_Guard = 3,
    AB_Repair = 4,
    AB_Cloak = 5,
    AB_Harvest = 6,
    AB_Mine = 7,
    AB_Capture = 8,
    AB_Dock = 9,
    AB_AcceptDocking = 10,
    AB_Builder = 11,
    AB_Stop = 12,
    AB_Hyperspace = 13,
    AB_Parade = 14,
    AB_FormHyperspaceGate = 15,
    AB_HyperspaceViaGate = 16,
    AB_SensorPing = 17,
    AB_SpecialAttack = 18,
    AB_Retire = 19,
    AB_DefenseField = 20,
    AB_DefenseFieldShield = 21,
    AB_HyperspaceInhibitor = 22,
    AB_Salvage = 23,
    AB_Scuttle = 24,
    AB_UseSpecialWeaponsInNormalAttack = 25,
    AB_Steering = 26,
    AB_Targeting = 27,
    AB_Sensors = 28,
    AB_Lights = 29,
};

inline constexpr std::size_t kAbilityTypeCount = 30;

/// One flag for each ability.
using AbilityFlags = std::array<bool, kAbilityTypeCount>;

/// Whether a number from a script or a file may be used as an AbilityType.
constexpr bool isAbilityType(std::int32_t value) {
    return static_cast<std::size_t>(value) < kAbilityTypeCount;
}

/// The ability that data files call by that name ("Move", in any case); AB_None for an unknown one.
AbilityType abilityFromName(std::string_view name);
/// With "AB_" before it, this is the ability's name in scripts.
std::string_view abilityName(AbilityType ability);
