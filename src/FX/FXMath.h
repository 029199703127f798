#pragma once

#include "Math/Matrix.h"

/// From 0 to 1, both included. It differs between machines: never for the simulation.
float randomUnit();
/// From -spread to spread.
inline float randomSpread(float spread) {
    return spread - randomUnit() * 2.0f * spread;
}

/// A frame whose second axis is the direction; the identity for none.
matrix3 fxBasisFromUp(const vector3& direction);
/// A placement whose third axis is the direction; unturned for none.
matrix4 fxMatrixFromForward(const vector3& direction, const vector3& position);
float fxSegmentDistanceSquared(const vector3& point, const vector3& a, const vector3& b);
