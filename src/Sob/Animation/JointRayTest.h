#pragma once

#include "Math/Vector.h"

/// Where a segment meets a model.
struct JointHit {
    vector3 point{};
    vector3 normal{};
    float distanceSq = kFloatMax;  ///< From the start of the segment.
    float fraction = kFloatMax;    ///< Of the segment.
};

/// The result of the ray tests of MeshAnimatorList, in world space. A test replaces only what it betters, so one record
/// can gather the hits on several objects.
struct JointHitRecord {
    JointHit nearest{};
    JointHit farthest{.distanceSq = -kFloatMax, .fraction = -kFloatMax};  ///< Filled by rayTestThrough only.
};
