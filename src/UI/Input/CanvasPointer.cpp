/*
 * Converts points and boxes between window units and canvas units through the area that drawing
 * gives the canvas. Each conversion asks the window for its size again, so no mapping outlives a
 * resize.
 */
#include "UI/Input/CanvasPointer.h"

#include "Platform/WindowInterface.h"
#include "UI/Draw/UIDrawing.h"

#include <algorithm>
#include <cmath>

namespace CanvasPointer {

namespace {

UIDraw::UICanvasMap currentMap() {
    const WindowInterface* window = WindowInterface::i();
    return UIDraw::canvasMapFor(window->getWidth(), window->getHeight());
}

std::int32_t wholeUnits(float units) {
    // A pointer far outside the window still gives a number that fits.
    constexpr float kLimit = 1.0e6f;
    // Rounding is down and not toward zero, so -0.5 on a bar gives -1 and not unit 0. NaN and
    // infinity give 0.
    return std::isfinite(units) ? static_cast<std::int32_t>(std::floor(std::clamp(units, -kLimit, kLimit))) : 0;
}

}  // namespace

vector2 toCanvas(MousePoint window) {
    const UIDraw::UICanvasMap map = currentMap();
    const float top = map.bottom + map.height;
    // In a 1600 by 600 window the canvas area has left 0.25 and width 0.5, so a pointer at x 0.5
    // gives 400.
    return {(window.x - map.left) / map.width * float(kCanvasWidth),
            (top - window.y) / map.height * float(kCanvasHeight)};
}

UIPoint unitAt(MousePoint window) {
    const vector2 canvas = toCanvas(window);
    return {wholeUnits(canvas.x), wholeUnits(canvas.y)};
}

MousePoint toWindow(float x, float y) {
    const UIDraw::UICanvasMap map = currentMap();
    return {map.left + x / float(kCanvasWidth) * map.width,
            map.bottom + (1.0f - y / float(kCanvasHeight)) * map.height};
}

WindowRect toWindow(const UIBox& box) {
    const MousePoint topLeft = toWindow(float(box.x), float(box.y));
    const MousePoint bottomRight = toWindow(float(box.right()), float(box.bottom()));
    // Window y grows upward, so the lower right corner supplies the bottom.
    return {topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}

}  // namespace CanvasPointer
