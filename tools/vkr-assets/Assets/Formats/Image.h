#pragma once

#include "Math/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Assets {

using Bytes = std::vector<std::uint8_t>;

/// A picture of red, green, blue and alpha bytes. Row 0 is at texture coordinate v = 0.
class Image {
public:
    using Pixel = std::array<std::uint8_t, 4>;

    Image() = default;
    Image(int width, int height, const vector4& colour = {});

    /// Components are limited to 0..1.
    static Pixel toPixel(const vector4& colour);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<Pixel>& pixels() const { return m_pixels; }

    const Pixel& at(int x, int y) const { return m_pixels[y * m_width + x]; }
    void set(int x, int y, const vector4& colour) { m_pixels[y * m_width + x] = toPixel(colour); }

    /// The next smaller mip level.
    Image halved() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

/// A 32-bit ".tga" file, bottom row first.
Bytes writeTarga(const Image& image);

}  // namespace Assets
