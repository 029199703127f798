/*
 * Computes single spring steps along a cubic curve shaped by the gap and the present velocity, and
 * counts how many steps a frame is worth.
 */
#include "SimVis/Camera/CameraSpring.h"

#include "Math/Scalar.h"

#include <algorithm>

namespace {

/// Moves along the cubic a t^3 + b t^2 + velocity t. Returns how far.
float followCubic(float a, float b, float& velocity, float t) {
    const float moved = ((a * t + b) * t + velocity) * t;
    velocity += (3.0f * a * t + 2.0f * b) * t;
    return moved;
}

// Corrects by one turn at most, so the input must lie within a turn of the range.
float wrapOnce(float degrees, float lowest) {
    constexpr float kFullTurn = 360.0f;
    return degrees < lowest ? degrees + kFullTurn : degrees > lowest + kFullTurn ? degrees - kFullTurn : degrees;
}

}  // namespace

void smoothStep(float& value, float& velocity, float target, float t) {
    const float gap = target - value;
    value += followCubic(velocity - 2.0f * gap, 2.0f * gap - 3.0f * velocity, velocity, t);
}

// At t = 1 the cubic would cover the whole gap and end at rest. From 350 to 10 the gap of -340
// becomes 20, so the angle goes up through 360.
void smoothAngleStep(float& angle, float& velocity, float target, float t) {
    const float gap = wrapOnce(target - angle, -180.0f);
    angle = wrapOnce(angle + followCubic(velocity - 2.0f * gap, 3.0f * gap - 2.0f * velocity, velocity, t), 0.0f);
}

void smoothLogStep(float& value, float& velocity, float target, float threshold, float t, float base) {
    if (!(threshold > 0.0f && base > 1.0f)) {
        value = target;
        return;
    }
    const float edge = value > target ? threshold : -threshold;
    const float beyond = value - target - edge;
    // The logarithm of zero has no finite value.
    if (beyond == 0.0f)
        return;

    // The spring works on the exponent, so equal steps there scale the distance by equal factors.
    const float logBase = Math::log(base);
    float exponent = Math::log(std::abs(beyond)) / logBase;
    smoothStep(exponent, velocity, Math::log(threshold) / logBase, t);
    value = std::copysign(Math::pow(base, exponent), beyond) + target + edge;
}

int SpringClock::takeSteps(float stepsPerSecond, float dt) {
    constexpr float kMostSteps = 64.0f;
    // At 240 steps a second, 0.01 seconds makes 2.4: two steps now, 0.4 kept. The cap drops the
    // excess of a long frame.
    const float due = clampRef(m_remainder + stepsPerSecond * dt, 0.0f, kMostSteps);
    const int steps = toInt(due);
    m_remainder = due - static_cast<float>(steps);
    return steps;
}
