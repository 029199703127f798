#pragma once

#include <algorithm>
#include <cstdint>

/// A point in canvas units: 800 x 600, x to the right, y down.
struct UIPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(const UIPoint&, const UIPoint&) = default;
    friend constexpr UIPoint operator+(UIPoint a, UIPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr UIPoint operator-(UIPoint a, UIPoint b) { return {a.x - b.x, a.y - b.y}; }
};

/// An element box {x, y, w, h} in canvas units, y down.
struct UIBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    friend constexpr bool operator==(const UIBox&, const UIBox&) = default;

    constexpr std::int32_t right() const { return x + w; }
    constexpr std::int32_t bottom() const { return y + h; }
    /// Boxes that touch count as overlapping: edges are included.
    constexpr bool overlaps(const UIBox& o) const {
        return x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
    }
    /// Strictly inside: a point on an edge is outside. This is the hit test of elements, screens and popups.
    constexpr bool strictlyContains(UIPoint p) const { return p.x > x && p.x < right() && p.y > y && p.y < bottom(); }
    /// The common part; empty (w or h 0) when the boxes do not overlap.
    constexpr UIBox intersect(const UIBox& o) const {
        const std::int32_t l = std::max(x, o.x), t = std::max(y, o.y);
        const std::int32_t r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }
};

/// The whole canvas, the clip of a screen's root and of the modal popup.
constexpr UIBox kCanvasBox{0, 0, 800, 600};
constexpr std::int32_t kCanvasWidth = 800;
constexpr std::int32_t kCanvasHeight = 600;
