#pragma once

#include <cstdint>

/// The occasions on which a weapon fires; a set of bits.
enum class WeaponActivation : std::uint32_t {
    None = 0,
    Normal = 0x1,
    SpecialAttack = 0x2,
    Dropped = 0x4,  ///< Mines, and what a ship fires while it captures.
};

constexpr WeaponActivation operator|(WeaponActivation a, WeaponActivation b) {
    return WeaponActivation(std::uint32_t(a) | std::uint32_t(b));
}

constexpr bool overlaps(WeaponActivation a, WeaponActivation b) {
    return (std::uint32_t(a) & std::uint32_t(b)) != 0;
}
