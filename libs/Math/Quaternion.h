#pragma once

#include "Math/Matrix.h"

/// A rotation in the form that blends well. It starts as no rotation; note that w comes first.
struct quaternion {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static quaternion fromMatrix3(const matrix3& rotation);

    /// Blends along the shorter arc. Close rotations are blended linearly, and the result is not normalised.
    static quaternion slerp(const quaternion& a, const quaternion& b, float t);

    constexpr bool operator==(const quaternion&) const = default;
    constexpr float dot(const quaternion& b) const { return w * b.w + x * b.x + y * b.y + z * b.z; }

    matrix3 toMatrix3() const;
};
