// Repeatable randomness: the same arguments give the same bits on every machine.
#pragma once

#include "Math/Vector.h"

#include <algorithm>
#include <cstdint>

namespace Assets {

constexpr std::uint32_t scramble(std::uint32_t seed, std::uint32_t value) {
    std::uint32_t bits = (seed ^ (value * 0x9E3779B1u)) + 0x7F4A7C15u;
    bits = (bits ^ (bits >> 16)) * 0x7FEB352Du;
    bits = (bits ^ (bits >> 15)) * 0x846CA68Bu;
    return bits ^ (bits >> 16);
}

/// From 0 up to 1.
constexpr float chance(std::uint32_t seed, std::uint32_t value) {
    return static_cast<float>(scramble(seed, value) >> 8) / static_cast<float>(1 << 24);
}

constexpr float saturate(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// Eases from 0 at `from` to 1 at `to`.
constexpr float smoothStep(float from, float to, float value) {
    const float t = saturate((value - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

/// Smooth noise between 0 and 1, with features one unit across. Each further octave adds features of half the size.
float noise(const vector3& point, int octaves = 1);

}  // namespace Assets
