/*
 * Supplies random numbers, axis frames built from a single direction, and the distance from a
 * point to a segment.
 */
#include "FX/FXMath.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float kNearlyParallel = 0.9f;

}  // namespace

float randomUnit() {
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

matrix3 fxBasisFromUp(const vector3& direction) {
    const vector3 y = direction.isZero() ? vector3::unitY() : direction.normalized();
    // Within about 26 degrees of the Y axis a cross product with Y gets short and imprecise, so X
    // helps instead. Straight up gives the identity.
    if (std::abs(y.y) > kNearlyParallel) {
        const vector3 z = cross(vector3::unitX(), y).normalized();
        return matrix3::fromColumns(cross(y, z), y, z);
    }
    const vector3 x = cross(y, vector3::unitY()).normalized();
    return matrix3::fromColumns(x, y, cross(x, y));
}

matrix4 fxMatrixFromForward(const vector3& direction, const vector3& position) {
    const vector3 z = direction.normalized();
    // The same switch of helper axis, here around Z.
    if (std::abs(z.z) > kNearlyParallel) {
        const vector3 y = cross(z, vector3::unitX()).normalized();
        return matrix4::fromMatrix3(matrix3::fromColumns(cross(y, z), y, z), position);
    }
    const vector3 x = cross(vector3::unitZ(), z).normalized();
    return matrix4::fromMatrix3(matrix3::fromColumns(x, cross(z, x), z), position);
}

float fxSegmentDistanceSquared(const vector3& point, const vector3& a, const vector3& b) {
    const vector3 span = b - a;
    const float along = dot(point - a, span);
    // A segment of no length gives 0 for along and takes the first branch, which avoids a division
    // by zero. Past b the ratio is capped at 1.
    return distanceSq(point, along <= 0.0f ? a : a + span * std::min(along / span.lengthSq(), 1.0f));
}
