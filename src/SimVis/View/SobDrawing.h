// The drawing of a plain space object, over what the simulation holds of it.
#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"

class Sob;

/// Draws the object's own mesh, at the detail and in the fog of its distance from the camera.
void render(const Sob& sob, const matrix4& transform);
/// The opacity with which the object is drawn.
float getRenderFade(const Sob& sob);
/// The fog at the object's distance; the alpha is 0 where none applies.
vector4 getFogTint(const Sob& sob);

/// `distance`, or the least distance at which the camera still shows the whole object.
float clampCameraDistance(const Sob& sob, float distance);
