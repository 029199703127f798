#pragma once

#include "Math/Quaternion.h"
#include "Math/Vector.h"

/// The motion of a turning body at one instant. Angular values are about the body's own axes.
struct BodyState {
    vector3 position{};
    vector3 velocity{};
    quaternion rotation{};
    vector3 angularVelocity{};
    vector3 acceleration{};
    vector3 angularAcceleration{};
};

/// What a body without motion reads as.
inline constexpr BodyState kBodyAtRest{};

/// The rotation after `dt` seconds at an angular velocity about the body's own axes.
quaternion turnedBy(const quaternion& rotation, const vector3& angularVelocity, float dt);
