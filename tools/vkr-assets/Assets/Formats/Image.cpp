/*
 * Holds pictures as four bytes per pixel, shrinks them for mip levels and writes them as Targa
 * files. Colours are turned into bytes once, on entry, so halved() averages bytes.
 */
#include "Assets/Formats/Image.h"

#include "Orvask/ByteWriter.h"

#include <algorithm>

namespace Assets {

// The width is cast first so that the product is not computed as an int.
Image::Image(int width, int height, const vector4& colour)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, toPixel(colour)) {}

Image::Pixel Image::toPixel(const vector4& colour) {
    const auto toByte = [](float value) {
        // Adding 0.5 rounds to the nearest byte: 0.5 gives 128 and 1 gives 255. NaN fails the
        // comparison and becomes 0.
        return static_cast<std::uint8_t>(value > 0.0f ? std::min(value, 1.0f) * 255.0f + 0.5f : 0.0f);
    };
    return {toByte(colour.x), toByte(colour.y), toByte(colour.z), toByte(colour.w)};
}

Image Image::halved() const {
    // A side never falls below 1. An odd side rounds down, so with a width of 5 the last column is
    // not sampled.
    Image half(std::max(m_width / 2, 1), std::max(m_height / 2, 1));
    for (int y = 0; y < half.m_height; ++y) {
        // On a side of 1 there is no second row, so the first is counted twice.
        const int y1 = std::min(2 * y + 1, m_height - 1);
        for (int x = 0; x < half.m_width; ++x) {
            const int x1 = std::min(2 * x + 1, m_width - 1);
            for (std::size_t i = 0; i < sizeof(Pixel); ++i) {
                const int sum = at(2 * x, 2 * y)[i] + at(x1, 2 * y)[i] + at(2 * x, y1)[i] + at(x1, y1)[i];
                // Adding 2 rounds to the nearest: a sum of 6 gives 2, not 1.
                half.m_pixels[y * half.m_width + x][i] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

Bytes writeTarga(const Image& image) {
    constexpr std::uint8_t kNone = 0, kTrueColour = 2, kPixelBits = 32, kAlphaBits = 8;
    constexpr std::array<std::uint8_t, 9> kNoPaletteOrOrigin{};

    ByteWriter file;
    file.writeAll(kNone, kNone, kTrueColour);
    file.writeArray(kNoPaletteOrOrigin);
    file.writeAll(static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(image.height()), kPixelBits,
                  kAlphaBits);
    std::vector<Image::Pixel> pixels = image.pixels();
    // Targa stores blue first, so red and blue trade places in the copy.
    for (Image::Pixel& pixel : pixels)
        std::swap(pixel[0], pixel[2]);
    file.writeArray(pixels);
    return file.bytes();
}

}  // namespace Assets
