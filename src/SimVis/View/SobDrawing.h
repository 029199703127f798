// The drawing of a plain space object, over what the simulation holds of it.
#pragma once

class Sob;

/// `distance`, or the least distance at which the camera still shows the whole object.
float clampCameraDistance(const Sob& sob, float distance);
