#pragma once

#include <cstdint>

/// An amount of resources in fixed point, so that slow harvesting and paying add up exactly on every machine.
using FixedRU = std::int32_t;

inline constexpr int kRUFractionBits = 10;
inline constexpr FixedRU kOneRU = 1 << kRUFractionBits;
inline constexpr std::int32_t kMaxWholeRU = INT32_MAX >> kRUFractionBits;

constexpr FixedRU toFixedRU(std::int32_t wholeUnits) {
    return wholeUnits << kRUFractionBits;
}
/// Rounds towards minus infinity.
constexpr std::int32_t toWholeRU(FixedRU amount) {
    return amount >> kRUFractionBits;
}
/// The product of two fixed-point numbers.
constexpr FixedRU multiplyFixed(FixedRU a, FixedRU b) {
    return static_cast<FixedRU>((std::int64_t{a} * b) >> kRUFractionBits);
}

/// Why a player receives resources. From Harvested on, the statistics count them as gathered.
enum class ResourceReason : std::int32_t {
    Refund = 0,  ///< Also bounties.
    Transfer = 1,
    Harvested = 2,
    DustCloud = 3,
    Salvaged = 4,
    Nebula = 5,
};
