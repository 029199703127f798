/*
 * Keeps the left edge of the free space for each pixel row and sets a rectangle against the
 * furthest such edge among the rows it covers.
 */
#include "Objects/Texture/Font/PagePacker.h"

#include <algorithm>

std::optional<PixelRect> PagePacker::place(int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // Starting x at m_width makes the width check below fail when no position beats it.
    PixelRect best{m_width, 0, width, height};
    for (int top = 0; top + height <= std::ssize(m_rows); ++top) {
        const int left = *std::max_element(m_rows.begin() + top, m_rows.begin() + top + height);
        if (left < best.x) {
            best.x = left;
            best.y = top;
        }
    }
    if (best.x + width > m_width) {
        return std::nullopt;
    }
    std::fill_n(m_rows.begin() + best.y, height, best.x + width);
    return best;
}
