#pragma once

#include <cstddef>
#include <cstdint>

/// A ship's stat that research and modifiers can scale. Data files name them in any case: "MAXHEALTH", "Speed".
enum class MultiplierType : std::int32_t {
    None = 0,  ///< What an unknown name gives. No stat reads it.
    MaxHealth = 1,
    Speed = 2,
    BuildSpeed = 3,
    ShipHoldRepairSpeed = 4,
    HealthRegenerationRate = 5,
    WeaponAccuracy = 6,
    WeaponDamage = 7,
    ShieldRegenerationRate = 8,
    MaxShield = 9,
    HyperspaceRecoveryTime = 10,
    HyperspaceTime = 11,
    HyperspaceCost = 12,
    HyperspaceAbortDamage = 13,
    Capture = 14,
    SensorDistortion = 15,
    CloakingTime = 16,
    CloakingStrength = 17,
    CloakDetection = 18,
    MaxSpeed = 19,
    VisualRange = 20,
    PrimarySensorsRange = 21,
    SecondarySensorsRange = 22,
    DustCloudSensitivity = 23,
    NebulaSensitivity = 24,
    ResourceCollectionRate = 25,
    ResourceDropOffRate = 26,
    ResourceCapacity = 27,
    DefenseFieldTime = 28,
};

inline constexpr std::size_t kMultiplierTypeCount = 29;

constexpr std::size_t toIndex(MultiplierType type) {
    return static_cast<std::size_t>(type);
}
