// A pointer from a place on the interface to an object in the game view, for screens that point out what they speak
// of.
#pragma once

#include "Math/Vector.h"
#include "UI/Draw/UIBox.h"

class SelTarg;

/// A line from `start` (a point of the 800 by 600 interface canvas) toward the target as it was last projected, and a
/// square of the target's size around it, no larger than `sizeLimit` (a share of the screen's width). A target
/// behind the camera gets an arrow from `start` toward the edge of the screen on its side instead. `width` is in
/// pixels.
void drawScreenPointer(const UIPoint& start, const SelTarg& target, float width, const vector4& colour,
                       float sizeLimit);
