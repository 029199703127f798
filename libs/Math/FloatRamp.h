#pragma once

/// A value that moves towards a target at a steady rate and stops there.
struct floatRamp {
    float current = 0.0f;
    float target = 0.0f;
    float rate = 0.0f;  // per second

    /// Arrives after so many seconds; at once for 0.
    constexpr void setTarget(float newTarget, float seconds) {
        target = newTarget;
        if (seconds == 0.0f)
            current = target;
        else if (target != current)
            rate = (target - current) / seconds;
    }

    constexpr void update(float dt) {
        if (current == target)
            return;
        const float next = current + rate * dt;
        const bool underway = rate > 0.0f ? target > next : target < next;
        current = underway ? next : target;
    }
};
