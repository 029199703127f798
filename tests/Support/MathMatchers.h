// Lets tests compare and print vectors and matrices: EXPECT_THAT(ship.position(), IsNear(vector3(0, 0, 10))).
#pragma once

#include "Math/Matrix.h"

#include <gmock/gmock.h>

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print.
inline void PrintTo(const vector2& v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ')';
}

inline void PrintTo(const vector3& v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

inline void PrintTo(const vector4& v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

inline void PrintTo(const matrix3& matrix, std::ostream* out) {
    *out << testing::PrintToString(matrix.m);
}

inline void PrintTo(const matrix4& matrix, std::ostream* out) {
    *out << testing::PrintToString(matrix.m);
}

MATCHER_P2(IsWithin, tolerance, expected, "") {
    // The count comes from the size of the matched value: a vector3 of three floats gives 12 / 4 =
    // 3 rounds. This holds only for types made of nothing but floats.
    for (int i = 0; i < static_cast<int>(sizeof(arg) / sizeof(float)); ++i) {
        if (!nearlyEqual(arg[i], expected[i], tolerance))
            return false;
    }
    return true;
}

/// Matches a vector or a matrix, element by element.
template <class T>
auto IsNear(const T& expected, float tolerance = 1e-4f) {
    return IsWithin(tolerance, expected);
}
