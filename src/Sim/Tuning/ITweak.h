#pragma once

#include "Math/Scalar.h"
#include "Math/Vector.h"
#include "Sim/StepRate.h"
#include "Sim/Tuning/MultiplierType.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

/// The forms in which tuning values are stored, each a function of the file's value.
namespace Tuned {

/// Strings are read as std::string; everything else as the default's own type.
template <class T>
using FileValue = std::conditional_t<std::is_convertible_v<std::decay_t<T>, const char*>, std::string, std::decay_t<T>>;

template <class Default, class Form>
using Stored = std::remove_cvref_t<std::invoke_result_t<const Form&, FileValue<Default>>>;

/// The quotient; a divisor of 0 means "at once".
inline float rate(float amount, float divisor) {
    return divisor == 0.0f ? kFloatMax : amount / divisor;
}

template <std::size_t N, class T>
constexpr std::array<T, N> filled(const T& value) {
    std::array<T, N> values;
    values.fill(value);
    return values;
}

inline constexpr std::identity asIs;
inline constexpr auto squared = [](float x) { return square(x); };
/// For the counts that their users divide by.
inline constexpr auto atLeastOne = [](int count) { return std::max(count, 1); };
inline constexpr auto inverse = [](float x) { return rate(1.0f, x); };
inline constexpr auto unitDirection = [](const vector3& v) {
    return v == vector3(0, 0, 0) ? vector3(0, 0, 1) : v.normalized();
};
/// Seconds in the file, nominal steps in the game, at least one.
inline constexpr auto stepsOf = [](float seconds) { return atLeastOne(toInt(seconds * kNominalStepsPerSecond)); };
inline constexpr auto cosOfDegrees = [](float degrees) { return Math::cos(degToRad(degrees)); };

/// The name of a family of objects, of at most 255 characters.
struct FamilyName {
    std::string operator()(std::string name) const { return name; }
};
inline constexpr FamilyName familyName;

/// Clamped to [default, upper].
struct UpTo {
    float upper;
    float operator()(float least) const { return least; }
};
constexpr UpTo upTo(float upper) {
    return {upper};
}

}  // namespace Tuned

/// The global tuning values, read once at start-up from data:scripts/tuning.lua and never changed afterwards.
///
/// Each group is a table of that file, where the values are explained; TuningTable.inc declares every value with its
/// key, default and unit. Distances are in world units and times in seconds. A name that ends in Sqr holds the square
/// of the file's value, and one that ends in Timing counts simulation steps and is at least 1.
class ITweak {
public:
    static bool startup();
    static bool shutdown();
    /// Null while the application is not running.
    static const ITweak* i();

    /// A missing value takes its default and leaves a trace; a missing file is fatal.
    void load(std::string_view path);
    /// Differs between peers whose values differ. The avoidance values do not count.
    std::uint32_t checksum() const { return m_checksum; }

    // Each value of the table becomes a member with its default.
#define GROUP(Type, shownAs, sum) struct Type {
#define END(member)                                                                                                    \
    }                                                                                                                  \
    member{};
#define V(member, key, fallback, form)                                                                                 \
    Tuned::Stored<decltype(fallback), decltype(Tuned::form)> member =                                                  \
        Tuned::form(Tuned::FileValue<decltype(fallback)>(fallback));
#define D(member, fallback, value) std::remove_cvref_t<decltype(fallback)> member = fallback;
#define CONSTANT(name, value) static constexpr int name = value;
#define TABLE(member, table, sum, fallback, value) std::remove_cvref_t<decltype(fallback)> member = fallback;
#include "Sim/Tuning/TuningTable.inc"
#undef GROUP
#undef END
#undef V
#undef D
#undef CONSTANT
#undef TABLE

private:
    std::uint32_t m_checksum = 0;
};
