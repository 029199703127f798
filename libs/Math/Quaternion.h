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

    // Inline, so that a caller reads the matrix from registers: the rows it reads span the stores an out-of-line copy
    // makes, and such a read cannot be forwarded but waits for every store before it to reach memory.
    constexpr matrix3 toMatrix3() const {
        return matrix3::fromColumns({1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)},
                                    {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)},
                                    {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)});
    }
};
