// The springs that make the camera glide. They move in steps of a fixed length, so that they feel the same at any
// frame rate. Each function takes one step of size t, and updates the value and its velocity in place.
#pragma once

void smoothStep(float& value, float& velocity, float target, float t);
/// In degrees, the short way round.
void smoothAngleStep(float& angle, float& velocity, float target, float t);
/// Quick when far and slow when near. It comes to rest within twice the threshold of the target.
void smoothLogStep(float& value, float& velocity, float target, float threshold, float t, float base);

/// Turns frame times into whole numbers of steps, and carries the rest over to the next frame.
class SpringClock {
public:
    static constexpr float kDefaultRate = 240.0f;

    int takeSteps(float stepsPerSecond, float dt);

private:
    float m_remainder = 0.0f;
};
