// Arithmetic on single numbers that gives the same bits on every machine.
//
// The C library's sine, power and the like differ between versions and processors, so whatever can reach the
// simulation uses those of namespace Math. std::sqrt, std::abs, std::floor and std::fmod are exact, and safe anywhere.
#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>

/// For the one-line operations of the hot paths: inlined even in unoptimised builds.
#define VKR_INLINE [[gnu::always_inline]] inline

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;
inline constexpr float kHalfPi = 0.5f * kPi;
inline constexpr float kFloatMax = std::numeric_limits<float>::max();

namespace Math {

float sin(float radians);
float cos(float radians);
float tan(float radians);
float asin(float x);
float acos(float x);
float atan(float x);
float atan2(float y, float x);
float exp(float x);
float log(float x);
float log10(float x);
float pow(float base, float exponent);

double sin(double radians);
double cos(double radians);
double tan(double radians);
double asin(double x);
double acos(double x);
double atan(double x);
double atan2(double y, double x);
double exp(double x);
double log(double x);
double log10(double x);
double pow(double base, double exponent);

}  // namespace Math

VKR_INLINE constexpr float degToRad(float degrees) {
    return degrees * (kPi / 180.0f);
}
VKR_INLINE constexpr float radToDeg(float radians) {
    return radians * (180.0f / kPi);
}
VKR_INLINE constexpr float square(float x) {
    return x * x;
}

inline bool nearlyEqual(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance;
}

/// Exactly a at t = 0 and exactly b at t = 1.
VKR_INLINE constexpr float lerpFloat(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

/// Unlike std::clamp, defined when min exceeds max, as it may with limits from data.
template <class T>
VKR_INLINE constexpr T clampRef(const T& value, const T& min, const T& max) {
    return value < min ? min : value > max ? max : value;
}

/// The arc cosine of a dot product that rounding may have pushed past 1.
inline float safeAcos(float x) {
    return Math::acos(clampRef(x, -1.0f, 1.0f));
}

/// Approximates 1 / sqrt(x) to about five digits. Finite at 0.
constexpr float fastInvSqrt(float x) {
    constexpr std::uint32_t kFirstGuessBits = 0x5F3759DF;
    const float half = 0.5f * x;
    float a = std::bit_cast<float>(kFirstGuessBits - (std::bit_cast<std::uint32_t>(x) >> 1));
    a = a * (1.5f - half * a * a);
    return a * (1.5f - half * a * a);
}

/// Cuts towards zero like a cast, but is defined for every value: NaN gives 0, and what does not fit the nearest limit.
template <std::integral Int = int, std::floating_point Real>
constexpr Int toInt(Real value) {
    using Limits = std::numeric_limits<Int>;
    // What lies nearer to zero than the top fits: the top either is exact or has rounded up to the power of two past
    // it, and its negative is no lower than the bottom. A single test lets the usual values through; NaN fails it.
    if constexpr (std::is_signed_v<Int>)
        if (std::abs(value) < static_cast<Real>(Limits::max()))
            return static_cast<Int>(value);
    if (value != value)
        return 0;
    if (value <= static_cast<Real>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<Real>(Limits::max()))
        return Limits::max();
    return static_cast<Int>(value);
}

template <std::integral Int = int, std::floating_point Real>
Int floorToInt(Real value) {
    return toInt<Int>(std::floor(value));
}

template <std::integral Int = int, std::floating_point Real>
Int ceilToInt(Real value) {
    return toInt<Int>(std::ceil(value));
}

/// Halves round away from zero.
template <std::integral Int = int, std::floating_point Real>
Int roundToInt(Real value) {
    return toInt<Int>(std::round(value));
}
