#pragma once

#include "Math/Vector.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

/// A value that changes over an effect's life, which runs from time 0 to time 1.
template <class T>
struct FXTimeArray {
    struct Key {
        float time = 0.0f;
        T value{};
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;

    static FXTimeArray ramp(const T& start, const T& end) { return {{{0.0f, start}, {1.0f, end}}}; }
    static FXTimeArray constant(const T& value) { return ramp(value, value); }
    bool operator==(const FXTimeArray&) const = default;

    /// Linear between the keys and before the first; the last one holds, and so does a lone key. Keys that share a
    /// time hold the first of them. With no key at all it is the value type's default.
    T evaluate(float t) const {
        if (keys.empty())
            return T{};
        if (keys.size() < 2 || !(t <= keys.back().time))
            return keys.back().value;
        const auto next = std::find_if(keys.begin() + 1, keys.end() - 1, [t](const Key& key) { return key.time >= t; });
        const Key& a = next[-1];
        const Key& b = *next;
        if (a.value == b.value || a.time == b.time)
            return a.value;
        const float u = (t - a.time) / (b.time - a.time);
        return a.value * (1.0f - u) + b.value * u;
    }
};

using FXFloatCurve = FXTimeArray<float>;
using FXVectorCurve = FXTimeArray<vector3>;
using FXColourCurve = FXTimeArray<vector4>;

/// The value of an effect's property. The alternatives stand in the order of the type names in definition files.
using FXVar = std::variant<float, bool, int, vector3, std::string, vector4, std::vector<float>, std::vector<vector3>,
                           std::vector<vector4>, FXFloatCurve, FXVectorCurve, FXColourCurve>;
