#pragma once

#include "Lumenor/RenderTypes.h"

#include <optional>
#include <vector>

/// Hands out the space of one glyph page. Each rectangle goes as far left as it can, and then as near the first row.
class PagePacker {
public:
    PagePacker(int width, int height) : m_width(width), m_rows(static_cast<std::size_t>(height)) {}

    /// Nothing when the page has no room.
    std::optional<PixelRect> place(int width, int height);

private:
    int m_width;
    std::vector<int> m_rows;  ///< Where the free space of each row of pixels begins.
};
