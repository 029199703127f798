/*
 * Converts a rotation matrix to a quaternion and blends two quaternions, in both cases avoiding
 * division by a value near zero.
 */
#include "Math/Quaternion.h"

namespace {

/// Above this cosine the arc is too short to divide by its sine.
constexpr float kLinearBlendCosine = 0.975f;

}  // namespace

quaternion quaternion::fromMatrix3(const matrix3& m) {
    // For a rotation the trace is 4w² - 1, so `root` below is 2w, and a positive trace keeps it
    // above 1.
    const float trace = m[0] + m[4] + m[8];
    if (trace > 0.0f) {
        const float root = std::sqrt(trace + 1.0f);
        const float scale = 0.5f / root;
        return {root * 0.5f, (m[5] - m[7]) * scale, (m[6] - m[2]) * scale, (m[1] - m[3]) * scale};
    }

    // Otherwise the largest diagonal element picks the component to take the root for. A half turn
    // about X has the diagonal (1, -1, -1): i = 0, root = 2, and the result is w = 0, x = 1.
    int i = m(1, 1) > m(0, 0) ? 1 : 0;
    if (m(2, 2) > m(i, i))
        i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float root = std::sqrt(m(i, i) - (m(j, j) + m(k, k)) + 1.0f);
    const float scale = root != 0.0f ? 0.5f / root : 0.0f;
    vector3 axis;
    axis[i] = root * 0.5f;
    axis[j] = (m(j, i) + m(i, j)) * scale;
    axis[k] = (m(k, i) + m(i, k)) * scale;
    return {(m(k, j) - m(j, k)) * scale, axis.x, axis.y, axis.z};
}

quaternion quaternion::slerp(const quaternion& a, const quaternion& b, float t) {
    if (t >= 1.0f)
        return b;

    const float cosine = a.dot(b);
    float weightA = 1.0f - t;
    float weightB = t;
    if (std::abs(cosine) < kLinearBlendCosine) {
        const float angle = safeAcos(std::abs(cosine));
        const float sine = Math::sin(angle);
        weightA = Math::sin(weightA * angle) / sine;
        weightB = Math::sin(weightB * angle) / sine;
    }
    // q and -q are the same rotation, so flipping b's weight takes the shorter arc.
    if (cosine < 0.0f)
        weightB = -weightB;
    return {a.w * weightA + b.w * weightB, a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
            a.z * weightA + b.z * weightB};
}
