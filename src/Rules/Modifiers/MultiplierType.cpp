/*
 * Turns a multiplier's name into its enum value by walking a table in which a name's position is
 * its value, ignoring case.
 */
#include "Rules/Modifiers/MultiplierContainer.h"
#include "Util/Text.h"

// The table must keep the order of MultiplierType, since the index found is cast straight to the
// enum: "speed" matches the entry at index 2 and so gives the type whose value is 2.
MultiplierType MultiplierContainer::typeFromName(std::string_view name) {
    // clang-format off
    constexpr std::string_view Names[kMultiplierTypeCount] = {
        "", "MaxHealth", "Speed", "BuildSpeed", "ShipHoldRepairSpeed", "HealthRegenerationRate", "WeaponAccuracy",
        "WeaponDamage", "ShieldRegenerationRate", "MaxShield", "HyperspaceRecoveryTime", "HyperspaceTime",
        "HyperspaceCost", "HyperspaceAbortDamage", "Capture", "SensorDistortion", "CloakingTime", "CloakingStrength",
        "CloakDetection", "MaxSpeed", "VisualRange", "PrimarySensorsRange", "SecondarySensorsRange",
        "DustCloudSensitivity", "NebulaSensitivity", "ResourceCollectionRate", "ResourceDropOffRate",
        "ResourceCapacity", "DefenseFieldTime"};
    // clang-format on
    for (std::size_t index = 0; index < kMultiplierTypeCount; ++index)
        if (strEqualNoCase(name, Names[index]))
            return static_cast<MultiplierType>(index);
    return MultiplierType::None;
}
