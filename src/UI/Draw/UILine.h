#pragma once

#include "UI/Draw/UIBox.h"
#include "UI/Draw/UIColor.h"

#include <cstdint>

class Scriptory;

/// A line decoration of an element or a screen, read from a "Line" entry of its layout. Points are relative to the
/// owner's content box, in canvas units. A horizontal line with `above` grows upward from its points, a vertical one
/// to the right; without it they grow the other way.
struct UILine {
    UIPoint p1;
    UIPoint p2;
    std::int32_t lineWidth = 0;
    UIColor color;
    bool above = true;

    /// "p1", "p2" (taken only when both numbers are there), "lineWidth", "color", "above"; absent keys keep the value.
    void read(Scriptory& layout);
    /// Offset by `origin`, clipped to `clip`.
    void draw(UIPoint origin, const UIBox& clip) const;
};
