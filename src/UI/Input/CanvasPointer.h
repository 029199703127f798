#pragma once

#include "Math/Vector.h"
#include "Platform/InputInterface.h"
#include "UI/Draw/UIBox.h"

/// The pointer's window units and the interface's 800 by 600 canvas, mapped as drawing places the canvas: in the
/// largest 4:3 area centred in the window, with bars at the sides of a wide window (or above and below a tall one).
/// A person's pointer, a played click and the hit areas of screens all go through here, so that a click lands on what
/// is drawn under it at any size of window. The window's size is the one it has now, also within a frame that resized
/// it.
namespace CanvasPointer {

/// Window units (0 to 1, y up, as the platform reports the pointer) to canvas units (y down), fractions kept. A point
/// on a bar lies below 0 or beyond 800 by 600.
vector2 toCanvas(MousePoint window);
/// The canvas unit under a window point: toCanvas rounded down.
UIPoint unitAt(MousePoint window);
/// Canvas units to window units.
MousePoint toWindow(float x, float y);

/// A part of the window in window units, from its bottom left.
struct WindowRect {
    float left = 0;
    float bottom = 0;
    float width = 0;
    float height = 0;
};
/// Where a canvas box is drawn.
WindowRect toWindow(const UIBox& box);

}  // namespace CanvasPointer
