#include "Menus/ScreenPointer.h"

#include "MainUI/SelTarg.h"
#include "Objects/Core/Draw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kInterfaceWidth = 800.0f;
constexpr float kInterfaceHeight = 600.0f;
/// The smallest marker, as a share of the screen's width, so that a distant target still shows.
constexpr float kSmallestMarker = 0.02f;
/// The arrow toward a target behind the camera: its length and the length of its head, as shares of the screen.
constexpr float kArrowLength = 0.12f;
constexpr float kArrowHead = 0.025f;

}  // namespace

void drawScreenPointer(const UIPoint& start, const SelTarg& target, float width, const vector4& colour,
                       float sizeLimit) {
    Draw* draw = Draw::getInstance();
    if (!draw)
        return;
    // The drawing's unit square has its origin at the bottom left.
    const float fromX = static_cast<float>(start.x) / kInterfaceWidth;
    const float fromY = 1.0f - static_cast<float>(start.y) / kInterfaceHeight;
    if (target.depth > 0.0f) {
        const float size = std::min(std::max(2.0f * target.radius, kSmallestMarker), std::max(sizeLimit, 0.0f));
        const float half = size * 0.5f;
        draw->lineAlpha(fromX, fromY, target.x, target.y + half, colour, width, true);
        draw->rectOutline({target.x - half, target.y - half, size, size}, colour, width);
        return;
    }
    // Behind the camera the projection is mirrored: the target lies away from where it projects.
    float dx = 0.5f - target.x;
    float dy = 0.5f - target.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) {
        dx = 0.0f;
        dy = -1.0f;
    } else {
        dx /= length;
        dy /= length;
    }
    const float tipX = std::clamp(fromX + dx * kArrowLength, 0.0f, 1.0f);
    const float tipY = std::clamp(fromY + dy * kArrowLength, 0.0f, 1.0f);
    draw->lineAlpha(fromX, fromY, tipX, tipY, colour, width, true);
    // The head: two strokes back from the tip, a quarter turn apart.
    const float backX = -dx * kArrowHead;
    const float backY = -dy * kArrowHead;
    draw->lineAlpha(tipX, tipY, tipX + backX - backY, tipY + backY + backX, colour, width, true);
    draw->lineAlpha(tipX, tipY, tipX + backX + backY, tipY + backY - backX, colour, width, true);
}
