/*
 * Reads Targa images of 24 or 32 bits into RGBA and writes RGBA pixels as uncompressed 32-bit
 * files. imageReadTarga checks the header, skips the ID field and gathers one level's pixels
 * through readPixels, either in one go or packet by packet through readRuns. Rows are kept in file
 * order in both directions. The info and size functions stop at the header and apply no limit to
 * the sides.
 */
#include "Lumenor/TextureSize.h"
#include "Objects/Texture/Image.h"
#include "Orvask/ByteWriter.h"
#include "Orvask/FileStream.h"

#include <array>

namespace {

constexpr std::size_t kHeaderSize = 18;
// Brings the header to 3 + 9 + 5 = 17 bytes before the last one, which readHeader does not decode.
constexpr std::size_t kColourMapAndOriginSize = 9;
constexpr std::uint8_t kTrueColourType = 2;
constexpr std::uint8_t kRunLengthBit = 8;
constexpr std::uint8_t kRepeatBit = 0x80;
constexpr std::size_t kLongestRun = 128;
constexpr std::uint8_t Opaque = 255;

struct TargaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t type = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bitsPerPixel = 0;

    bool hasFullColour() const { return bitsPerPixel == 24 || bitsPerPixel == 32; }
    bool isRunLength() const { return type & kRunLengthBit; }
};

std::optional<TargaHeader> readHeader(ByteStream& stream) {
    std::array<std::uint8_t, kHeaderSize> bytes;
    if (!stream.ReadExactly(bytes.data(), bytes.size()))
        return std::nullopt;
    ByteReader reader(bytes);
    TargaHeader header;
    std::uint8_t colourMapType = 0;
    reader.readAll(header.idLength, colourMapType, header.type);
    reader.skip(kColourMapAndOriginSize);
    reader.readAll(header.width, header.height, header.bitsPerPixel);
    return header;
}

/// Appends `count` pixels as RGBA: that many from the file, or with `repeat` one of them that many times.
bool readPixels(ByteReader& reader, std::size_t pixelSize, std::size_t count, bool repeat,
                std::vector<std::uint8_t>& pixels) {
    // A repeated pixel is stored once, so only its bytes are taken. The check comes before the
    // buffer grows.
    const std::uint8_t* in = reader.take(repeat ? pixelSize : count * pixelSize).data();
    if (!reader.ok())
        return false;
    // Grows first, then writes from the old end: `out` is computed after the resize, which may
    // move the buffer.
    pixels.resize(pixels.size() + count * 4);
    for (std::uint8_t* out = pixels.data() + pixels.size() - count * 4; count > 0; --count) {
        *out++ = in[2];
        *out++ = in[1];
        *out++ = in[0];
        *out++ = pixelSize == 4 ? in[3] : Opaque;
        in += repeat ? 0 : pixelSize;
    }
    return true;
}

bool readRuns(ByteReader& reader, std::size_t pixelSize, std::size_t count, std::vector<std::uint8_t>& pixels) {
    while (count > 0) {
        const auto packet = reader.get<std::uint8_t>();
        // The low seven bits hold the length less one: 0x83 repeats one pixel 4 times, and 0x03 is
        // followed by 4 separate pixels.
        const std::size_t length = packet % kLongestRun + 1;
        // A packet that would run past the last pixel fails the read, and so does a body that ends
        // early.
        if (length > count || !readPixels(reader, pixelSize, length, packet & kRepeatBit, pixels))
            return false;
        count -= length;
    }
    return true;
}

}  // namespace

std::optional<Image> imageReadTarga(ByteStream& stream) {
    const std::optional<TargaHeader> header = readHeader(stream);
    if (!header || !header->hasFullColour() || !isImageSize(header->width, header->height))
        return std::nullopt;

    const std::vector<std::uint8_t> body = stream.ReadRest();
    ByteReader reader(body);
    reader.skip(header->idLength);

    Image image{.levels = {{header->width, header->height}}};
    // Refers into the level list, so no level may be added while it is in use.
    std::vector<std::uint8_t>& pixels = image.levels.front().pixels;
    const std::size_t count = std::size_t{header->width} * header->height;
    const std::size_t pixelSize = header->bitsPerPixel / 8;
    const bool complete = header->isRunLength() ? readRuns(reader, pixelSize, count, pixels)
                                                : readPixels(reader, pixelSize, count, false, pixels);
    return complete ? std::optional(std::move(image)) : std::nullopt;
}

std::optional<Image> imageReadTargaFile(std::string_view path) {
    FileStream file;
    return file.Open(path, StreamMode::Read) ? imageReadTarga(file) : std::nullopt;
}

bool imageWriteTarga(ByteStream& stream, int width, int height, const void* pixels) {
    // The header has 16 bits for a side, so negative ones and those above 65535 are refused.
    if (!std::in_range<std::uint16_t>(width) || !std::in_range<std::uint16_t>(height))
        return false;
    ByteWriter header;
    header.writeAll(std::uint8_t{0}, std::uint8_t{0}, kTrueColourType,
                    std::array<std::uint8_t, kColourMapAndOriginSize>{}, static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), std::uint8_t{32}, std::uint8_t{0});

    const auto* first = static_cast<const std::uint8_t*>(pixels);
    std::vector<std::uint8_t> body(first, first + textureLevelSize(TextureFormat::RGBA8888, width, height));
    for (std::size_t i = 0; i < body.size(); i += 4) {
        std::swap(body[i], body[i + 2]);
        // Alpha is stored inverted: 255 becomes 0. This works on a copy, so the caller's pixels
        // stay as they are.
        body[i + 3] = Opaque - body[i + 3];
    }
    return stream.Write(header.bytes().data(), header.size()) == header.size() &&
           stream.Write(body.data(), body.size()) == body.size();
}

bool imageWriteTargaFile(std::string_view path, int width, int height, const void* pixels) {
    FileStream file;
    if (!file.Open(path, StreamMode::Write))
        return false;
    // Success also needs Close to succeed; otherwise the file is discarded.
    if (imageWriteTarga(file, width, height, pixels) && file.Close())
        return true;
    file.Discard();
    return false;
}

bool imageGetTargaInfo(ByteStream& stream, int& width, int& height, bool& supported) {
    const std::optional<TargaHeader> header = readHeader(stream);
    if (!header)
        return false;
    width = header->width;
    height = header->height;
    // Narrower than what imageReadTarga accepts: run-length files report false here.
    supported = header->hasFullColour() && !header->isRunLength();
    return true;
}

bool imageGetTargaSize(ByteStream& stream, int& width, int& height) {
    bool supported = false;
    return imageGetTargaInfo(stream, width, height, supported);
}
