#pragma once

#include <cstddef>
#include <cstdint>

/// What a shield stops. Definitions call them "Bullet" and "EMP".
enum class ShieldType : std::int32_t { Bullet = 0, EMP = 1 };

inline constexpr std::size_t kShieldTypeCount = 2;

constexpr std::size_t toIndex(ShieldType type) {
    return static_cast<std::size_t>(type);
}
