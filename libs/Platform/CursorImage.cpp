/*
 * Decodes the first picture of a cursor file into 32-bit pixels. The directory entry leads to the
 * bitmap header, after which palette, colours and mask follow one another, so they have to be
 * taken from the reader in that order. The planes are views of the file's bytes, and only the
 * finished pixels are copied out.
 */
#include "Platform/CursorImage.h"

#include "Orvask/ByteReader.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kCursorFileType = 2;
constexpr int kMaxSide = 256;
constexpr std::uint32_t Opaque = 0xFF000000;
constexpr int kMaxPaletteBits = 8;

/// The file's header with its first directory entry.
struct Directory {
    std::uint16_t reserved, type, count;
    std::uint8_t width, height, colours, entryReserved;
    std::uint16_t hotSpotX, hotSpotY;
    std::uint32_t size, offset;

    // Read field by field because the file packs these into 22 bytes, while the struct has padding
    // before its 32-bit fields. BitmapHeader has no such gap and is read whole.
    bool read(ByteReader& file) {
        return file.readAll(reserved, type, count, width, height, colours, entryReserved, hotSpotX, hotSpotY, size,
                            offset);
    }
};

struct BitmapHeader {
    std::uint32_t headerSize;
    std::int32_t width;
    std::int32_t doubledHeight;  ///< The colours, then the transparency mask.
    std::uint16_t planes, bitsPerPixel;
    std::uint32_t compression, imageSize, pixelsPerMetreX, pixelsPerMetreY, coloursUsed, coloursImportant;

    // A doubled height of at least 2 leaves one row or more, and also refuses negative heights.
    // The upper limits keep the size arithmetic in Plane well within an int.
    bool isSupported() const {
        const int bits = bitsPerPixel;
        return headerSize == sizeof(BitmapHeader) && compression == 0 && width > 0 && width <= kMaxSide &&
               doubledHeight >= 2 && doubledHeight <= 2 * kMaxSide &&
               (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32);
    }
};

/// Packed pixels: bottom row first, each row padded to 32 bits.
class Plane {
public:
    // Rounds the row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, which take 8
    // units or 32 bytes. m_rowSize must stay declared before m_bytes, which is initialised from
    // it.
    Plane(ByteReader& file, int width, int height, int bitsPerPixel)
        : m_height(height), m_bits(bitsPerPixel), m_rowSize((width * bitsPerPixel + 31) / 32 * 4),
          m_bytes(file.take(static_cast<std::size_t>(m_rowSize * height))) {}

    std::uint32_t at(int x, int y) const {
        const std::uint8_t* pixel = &m_bytes[static_cast<std::size_t>((m_height - 1 - y) * m_rowSize + x * m_bits / 8)];
        if (m_bits < 8) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 is byte 1 shifted by
            // 4, and x = 3 is the same byte shifted by 0.
            return (*pixel >> (8 - m_bits - x * m_bits % 8)) & ((1u << m_bits) - 1);
        }
        // Relies on a little-endian machine: the file stores blue first, so 24 bits give
        // 0x00RRGGBB.
        std::uint32_t value = 0;
        std::copy_n(pixel, m_bits / 8, reinterpret_cast<std::uint8_t*>(&value));
        return value;
    }

private:
    int m_height;
    int m_bits;
    int m_rowSize;
    std::span<const std::uint8_t> m_bytes;
};

}  // namespace

std::optional<CursorImage> CursorImage::decode(std::span<const std::uint8_t> file) {
    ByteReader reader(file);
    Directory directory{};
    BitmapHeader bitmap{};
    if (!directory.read(reader) || directory.type != kCursorFileType || directory.count == 0 ||
        !reader.seek(directory.offset) || !reader.read(bitmap) || !bitmap.isSupported()) {
        return std::nullopt;
    }

    CursorImage image{bitmap.width, bitmap.doubledHeight / 2};
    image.hotSpotX = std::min<int>(directory.hotSpotX, image.width - 1);
    image.hotSpotY = std::min<int>(directory.hotSpotY, image.height - 1);

    std::vector<std::uint32_t> palette;
    if (bitmap.bitsPerPixel <= kMaxPaletteBits) {
        const std::uint32_t fullSize = 1u << bitmap.bitsPerPixel;
        reader.readArray(palette, bitmap.coloursUsed ? bitmap.coloursUsed : fullSize);
        // Filled up with zeros, or cut, to one entry for each value the bits can hold, so that no
        // pixel can index past the end.
        palette.resize(fullSize);
    }
    const Plane colours(reader, image.width, image.height, bitmap.bitsPerPixel);
    const Plane transparent(reader, image.width, image.height, 1);
    // Must come before the first at(), which does not check its index.
    if (!reader.ok()) {
        return std::nullopt;
    }

    const bool hasAlpha = bitmap.bitsPerPixel == 32;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t colour = palette.empty() ? colours.at(x, y) : palette[colours.at(x, y)];
            // A 32-bit picture brings its own alpha and ignores the mask. Otherwise a set mask bit
            // gives a fully transparent pixel, and a clear one gives the colour made opaque.
            image.pixels.push_back(hasAlpha ? colour : transparent.at(x, y) ? 0 : colour | Opaque);
        }
    }
    return image;
}
