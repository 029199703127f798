/*
 * Reads a line decoration from its layout entry and passes it to UIDraw as a thick line, with both
 * end points shifted by the caller's origin.
 */
#include "UI/Draw/UILine.h"

#include "Scriptory/Scriptory.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/ElementFactory.h"

#include <vector>

namespace {

void readPoint(Scriptory& layout, std::string_view key, UIPoint& point) {
    // A list {5, 10, 15} gives (5, 10): numbers past the second are ignored.
    std::vector<int> numbers;
    if (layout.Get(std::string(key), numbers) && numbers.size() >= 2) {
        point = {numbers[0], numbers[1]};
    }
}

}  // namespace

void UILine::read(Scriptory& layout) {
    readPoint(layout, "p1", p1);
    readPoint(layout, "p2", p2);
    layout.GetInt("lineWidth", lineWidth);
    UI::readColor(layout, "color", color);
    layout.GetBool("above", above);
}

void UILine::draw(UIPoint origin, const UIBox& clip) const {
    UIThickLineDesc line;
    line.colour = color;
    line.x0 = static_cast<float>(origin.x + p1.x);
    line.y0 = static_cast<float>(origin.y + p1.y);
    line.x1 = static_cast<float>(origin.x + p2.x);
    line.y1 = static_cast<float>(origin.y + p2.y);
    line.thickness = static_cast<float>(lineWidth);
    // The flags run opposite ways: above = true gives growBack = false.
    line.growBack = !above;
    line.depth = 1.0f;
    UIDraw::drawThickLine(line, clip);
}
