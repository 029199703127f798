#include "Sob/Physics/BodyState.h"

#include <cmath>

quaternion turnedBy(const quaternion& q, const vector3& angularVelocity, float dt) {
    // q + dt / 2 * q * (0, w), made a unit quaternion again
    const vector3 h = angularVelocity * (0.5f * dt);
    const quaternion sum{q.w - (q.x * h.x + q.y * h.y + q.z * h.z), q.x + (q.w * h.x + q.y * h.z - q.z * h.y),
                         q.y + (q.w * h.y + q.z * h.x - q.x * h.z), q.z + (q.w * h.z + q.x * h.y - q.y * h.x)};
    const float length = std::sqrt(sum.dot(sum));
    if (!(length > 0.0f))
        return {};
    // Normalising can flip the last bit back and forth for ever, and a body at rest must not seem to turn.
    constexpr float kRoundingError = 1e-6f;
    if (sum == q && std::abs(length - 1.0f) < kRoundingError)
        return q;
    return {sum.w / length, sum.x / length, sum.y / length, sum.z / length};
}
