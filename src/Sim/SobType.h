#pragma once

#include <cstddef>
#include <cstdint>

/// The kind of a space object. The values are saved and form the low four bits of every SobID.
enum class SobType : std::uint32_t {
    Ship = 0,
    WeaponFire = 1,
    Volume = 2,
    Asteroid = 3,
    Salvage = 4,
    DustCloud = 5,
    Formation = 6,
    Missile = 7,
    Weapon = 8,
    SubSystem = 9,
    Nebula = 10,
    DefenseField = 11,
    // The kinds from here on exist on one machine only and take no part in the synchronised simulation.
    Waypoint = 12,
    Pebble = 13,
    Cloud = 14,
};

inline constexpr std::size_t kSobTypeCount = 15;
inline constexpr std::size_t kDeterministicSobTypeCount = 12;
inline constexpr SobType kLocalSobTypes[] = {SobType::Waypoint, SobType::Pebble, SobType::Cloud};

constexpr std::size_t toIndex(SobType type) {
    return static_cast<std::size_t>(type);
}
constexpr bool isDeterministicType(SobType type) {
    return toIndex(type) < kDeterministicSobTypeCount;
}

/// A set of kinds: `sobTypeMask(SobType::Ship, SobType::SubSystem)`.
using SobTypeMask = std::uint32_t;

template <class... Types>
constexpr SobTypeMask sobTypeMask(Types... types) {
    return ((SobTypeMask{1} << toIndex(types)) | ...);
}
