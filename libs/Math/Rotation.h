// Turning about an arbitrary axis, in the right-handed sense.
#pragma once

#include "Math/Quaternion.h"

/// `axis` is of unit length; `cosine` and `sine` are those of an angle other than 0.
inline vector3 rotatedAbout(const vector3& v, const vector3& axis, float cosine, float sine) {
    return v * cosine + cross(axis, v) * sine + axis * (dot(axis, v) * (1.0f - cosine));
}

/// `axis` is of unit length.
inline vector3 rotatedAbout(const vector3& v, const vector3& axis, float radians) {
    if (radians == 0.0f)
        return v;
    return rotatedAbout(v, axis, Math::cos(radians), Math::sin(radians));
}

inline quaternion rotationAbout(const vector3& axis, float radians) {
    const vector3 scaled = axis * Math::sin(0.5f * radians);
    return {Math::cos(0.5f * radians), scaled.x, scaled.y, scaled.z};
}

/// The rotation `first`, and then `second`.
constexpr quaternion combineRotations(const quaternion& second, const quaternion& first) {
    const vector3 a{second.x, second.y, second.z};
    const vector3 b{first.x, first.y, first.z};
    const vector3 v = b * second.w + a * first.w + cross(a, b);
    return {second.w * first.w - dot(a, b), v.x, v.y, v.z};
}
