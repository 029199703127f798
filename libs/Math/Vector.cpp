/*
 * Builds two axes perpendicular to a unit vector, starting from a coordinate axis that is never
 * parallel to it.
 */
#include "Math/Vector.h"

void makePerpendicularAxes(const vector3& v, vector3& p, vector3& q) {
    const vector3 size = v.abs();
    const bool alongZ = size.z > size.x && size.z > size.y;
    const vector3 helper = alongZ ? vector3::unitX() : vector3::unitZ();
    p = (helper - v * dot(helper, v)).normalized();
    q = cross(p, v);
}
