/*
 * Decodes DDS files into images with the rows in reverse order and plain pixels red first. Both
 * public functions go through readHeader, which turns away headers whose sides, mip chain or pixel
 * format are not supported, so formatOf yields a real format afterwards. imageReadDDS then reads
 * the levels in file order, flips the rows of each and passes it to flipBlocks if it is block
 * compressed, or else to reorderChannels.
 */
#include "Lumenor/TextureSize.h"
#include "Objects/Texture/Image.h"
#include "Objects/Texture/Resample.h"
#include "Orvask/ByteStream.h"
#include "Orvask/IFF.h"

#include <cstring>

namespace {

namespace HeaderFlag {
constexpr std::uint32_t AnyRequired = 0x1007;
constexpr std::uint32_t Pitch = 0x8;
constexpr std::uint32_t LinearSize = 0x80000;
}  // namespace HeaderFlag

namespace PixelFlag {
constexpr std::uint32_t Alpha = 0x1;
constexpr std::uint32_t Coded = 0x4;
constexpr std::uint32_t RGB = 0x40;
}  // namespace PixelFlag

namespace Cap {
constexpr std::uint32_t Complex = 0x8;
constexpr std::uint32_t Texture = 0x1000;
constexpr std::uint32_t MipMap = 0x400000;
constexpr std::uint32_t CubeOrVolume = 0x200 | 0x200000;  ///< in the second word
}  // namespace Cap

using ChannelMasks = std::array<std::uint32_t, 4>;
constexpr ChannelMasks kMasks8888{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
constexpr ChannelMasks kMasks4444{0xF00, 0xF0, 0xF, 0xF000};
constexpr ChannelMasks kMasks565{0xF800, 0x7E0, 0x1F, 0};

/// As it lies in the file.
struct DDSHeader {
    struct PixelFormat {
        std::uint32_t size = 0;
        std::uint32_t flags = 0;
        ChunkID code;
        std::uint32_t bitCount = 0;
        ChannelMasks masks{};
    };

    // The file's bytes are read straight over the struct, so the order and width of the fields are
    // the file format.
    ChunkID signature;
    std::uint32_t size = 0;
    std::uint32_t flags = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::uint32_t linearSize = 0;
    std::uint32_t depth = 0;
    std::int32_t mipCount = 0;
    std::uint32_t reserved[11]{};
    PixelFormat pixels;
    std::uint32_t caps[5]{};
};
static_assert(sizeof(DDSHeader) == kDDSHeaderSize);

TextureFormat codedFormat(const DDSHeader& header) {
    if (!(header.flags & HeaderFlag::LinearSize))
        return TextureFormat::None;
    const ChunkID code = header.pixels.code;
    if (code == ChunkID("DXT1"))
        return TextureFormat::DXT1;
    if (code == ChunkID("DXT3"))
        return TextureFormat::DXT3;
    return code == ChunkID("DXT5") ? TextureFormat::DXT5 : TextureFormat::None;
}

// The bit count picks the candidate, then flags and masks must agree. For 16 bits the alpha flag
// decides between 4444 and 565.
TextureFormat plainFormat(const DDSHeader& header) {
    const DDSHeader::PixelFormat& pixels = header.pixels;
    const bool hasAlpha = pixels.flags & PixelFlag::Alpha;
    const bool hasPitch = header.flags & HeaderFlag::Pitch;
    // A 32-bit file may state its top level's size instead of a pitch, but it must be exact: 16384
    // for 64 by 64.
    const bool hasSize = (header.flags & HeaderFlag::LinearSize) &&
                         header.linearSize == textureLevelSize(TextureFormat::RGBA8888, header.width, header.height);
    if (pixels.bitCount == 32 && hasAlpha && (hasPitch || hasSize) && pixels.masks == kMasks8888)
        return TextureFormat::RGBA8888;
    if (pixels.bitCount == 24 && hasPitch)
        return TextureFormat::RGB888;
    if (pixels.bitCount == 16 && hasPitch && pixels.masks == (hasAlpha ? kMasks4444 : kMasks565))
        return hasAlpha ? TextureFormat::RGBA4444 : TextureFormat::RGB565;
    return TextureFormat::None;
}

TextureFormat formatOf(const DDSHeader& header) {
    if (header.pixels.flags & PixelFlag::Coded)
        return codedFormat(header);
    return header.pixels.flags & PixelFlag::RGB ? plainFormat(header) : TextureFormat::None;
}

// Without the MipMap bit even a count of 1 is refused; with it, a partial chain is.
bool hasNoChainOrAWholeOne(const DDSHeader& header) {
    if (!(header.caps[0] & Cap::MipMap))
        return header.mipCount == 0;
    return (header.caps[0] & Cap::Complex) && header.mipCount == mipLevelCount(header.width, header.height);
}

// The sides are checked before the mip count and the format are worked out from them. The stated
// size leaves out the signature: 124 of 128 bytes.
bool readHeader(ByteStream& stream, DDSHeader& header) {
    return stream.ReadExactly(&header, sizeof header) && header.signature == ChunkID("DDS ") &&
           header.size == sizeof header - sizeof header.signature && header.pixels.size == sizeof header.pixels &&
           (header.flags & HeaderFlag::AnyRequired) && (header.caps[0] & Cap::Texture) &&
           !(header.caps[1] & Cap::CubeOrVolume) && isImageSize(header.width, header.height) &&
           hasNoChainOrAWholeOne(header) && formatOf(header) != TextureFormat::None;
}

/// Reverses four rows of `rowBits` bits each, packed from the lowest bit up.
void reverseBlockRows(std::uint8_t* rows, int rowBits) {
    const std::size_t size = rowBits * kTextureBlockSide / 8;
    std::uint64_t in = 0;
    std::uint64_t out = 0;
    std::memcpy(&in, rows, size);
    // The first row is pushed up furthest. On a little-endian machine the 8-bit rows 11 22 33 44
    // load as 0x44332211, turn into 0x11223344 and are stored as 44 33 22 11.
    for (int row = 0; row < kTextureBlockSide; ++row, in >>= rowBits)
        out = out << rowBits | (in & ((1u << rowBits) - 1));
    std::memcpy(rows, &out, size);
}

// Completes the flip that imageFlipRows began on whole rows of blocks. The per-texel indices and
// alpha values are reversed, while the endpoints serve the whole block and stay put.
void flipBlocks(TextureFormat format, std::span<std::uint8_t> pixels) {
    constexpr int ColourRowBits = 8;
    constexpr int ExplicitAlphaRowBits = 16;
    constexpr int IndexedAlphaRowBits = 12;
    constexpr std::size_t ColourIndexSize = 4;
    constexpr std::size_t AlphaEndpointSize = 2;

    // A single texel still takes a full block: 8 bytes for DXT1, 16 for the others.
    const std::size_t blockSize = textureLevelSize(format, 1, 1);
    for (std::size_t at = 0; at < pixels.size(); at += blockSize) {
        std::uint8_t* block = &pixels[at];
        reverseBlockRows(block + blockSize - ColourIndexSize, ColourRowBits);
        if (format == TextureFormat::DXT3)
            reverseBlockRows(block, ExplicitAlphaRowBits);
        else if (format == TextureFormat::DXT5)
            reverseBlockRows(block + AlphaEndpointSize, IndexedAlphaRowBits);
    }
}

void reorderChannels(TextureFormat format, std::span<std::uint8_t> pixels) {
    const std::size_t pixelSize = textureLevelSize(format, 1, 1);
    for (std::size_t at = 0; at < pixels.size(); at += pixelSize) {
        if (format == TextureFormat::RGBA4444) {
            std::uint16_t alphaFirst = 0;
            std::memcpy(&alphaFirst, &pixels[at], pixelSize);
            // Alpha moves from the top four bits to the bottom: 0xF123 becomes 0x123F.
            const std::uint16_t alphaLast = std::rotl(alphaFirst, 4);
            std::memcpy(&pixels[at], &alphaLast, pixelSize);
        } else if (format != TextureFormat::RGB565) {
            // Blue and red trade places; green and a fourth byte stay.
            std::swap(pixels[at], pixels[at + 2]);
        }
    }
}

}  // namespace

std::optional<Image> imageReadDDS(ByteStream& stream) {
    DDSHeader header;
    if (!readHeader(stream, header))
        return std::nullopt;

    const std::vector<std::uint8_t> body = stream.ReadRest();
    ByteReader reader(body);
    Image image{.format = formatOf(header)};
    // A count of 0 still leaves the image itself to read.
    for (int index = 0; index < std::max(header.mipCount, 1); ++index) {
        MipStruct level{mipSide(header.width, index), mipSide(header.height, index)};
        if (!reader.readArray(level.pixels, textureLevelSize(image.format, level.width, level.height)))
            return std::nullopt;
        // A height of 1 gives one row of blocks in compressed formats, and one row of pixels in
        // the others.
        imageFlipRows(level.pixels, textureLevelSize(image.format, level.width, 1));
        (isBlockCompressed(image.format) ? flipBlocks : reorderChannels)(image.format, level.pixels);
        image.levels.push_back(std::move(level));
    }
    return image;
}

// Needs the header alone, so a file with too few pixels still reports its size.
bool imageGetDDSSize(ByteStream& stream, int& width, int& height) {
    DDSHeader header;
    if (!readHeader(stream, header))
        return false;
    width = header.width;
    height = header.height;
    return true;
}
