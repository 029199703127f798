// The arithmetic that research and building share. It is all in fixed point, so that it adds up alike everywhere.
#pragma once

#include "Math/Scalar.h"
#include "Rules/Players/ResourceUnits.h"

#include <algorithm>
#include <cstdint>

/// A cost from a script, held to what fixed point can say.
constexpr std::int32_t limitCost(std::int32_t wholeUnits) {
    return std::clamp(wholeUnits, -kMaxWholeRU, kMaxWholeRU);
}

/// The factor is first cut to a multiple of 1/1024, so a step of 0.1 seconds counts as 102/1024. Never negative.
constexpr FixedRU scaleRU(FixedRU amount, float factor) {
    const std::int64_t product = std::int64_t{amount} * toInt(factor * kOneRU) >> kRUFractionBits;
    return static_cast<FixedRU>(std::clamp<std::int64_t>(product, 0, INT32_MAX));
}
