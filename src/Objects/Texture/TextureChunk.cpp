/*
 * Reads textures out of mesh chunks and writes single levels back. imageGetTexture reads the name
 * and asks the registry first; for a new name it reads the whole chain into an Image, checks it,
 * and only then creates and fills a texture. One table translates between format codes and formats
 * in both directions. Writing either packs RGBA8888 pixels down or copies bytes that are already
 * in the format.
 */
#include "Objects/Texture/TextureChunk.h"

#include "Debug/Debug.h"
#include "Lumenor/TextureSize.h"
#include "Objects/Texture/Image.h"
#include "Objects/Texture/Resample.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/ByteWriter.h"
#include "Util/Text.h"

namespace {

// Searched by code and by format, and the first match wins, so a format or code listed twice would
// not survive the trip there and back.
constexpr std::pair<TextureFormat, ChunkID> kFormatCodes[] = {
    {TextureFormat::RGBA8888, "8888"},       {TextureFormat::RGBA4444, "4444"},  {TextureFormat::RGB888, "8880"},
    {TextureFormat::RGB565, "5650"},         {TextureFormat::DXT1, "DXT1"},      {TextureFormat::DXT3, "DXT3"},
    {TextureFormat::DXT5, "DXT5"},           {TextureFormat::Luminance, "LUM8"}, {TextureFormat::Alpha, "ALPH"},
    {TextureFormat::LuminanceAlpha, "LUMA"},
};

/// Sampling stops at the first smaller level whose sides are no longer than this.
constexpr int kSmallestSampledSide = 2;

std::string sharedName(const std::string& name) {
    const std::string upper = toUpper(name);
    const std::size_t root = upper.find("DATASRC");
    return root == std::string::npos ? name : upper.substr(root);
}

bool readLevels(ByteReader& chunk, std::int32_t count, Image& image) {
    for (int index = 0; index < count; ++index) {
        MipStruct level;
        if (!chunk.readAll(level.width, level.height) || !isImageSize(level.width, level.height))
            return false;
        // The first level sets the size of the chain, and index 0 is tested first because the
        // image has no level to measure yet. After 8 by 4 must come 4 by 2, 2 by 1 and 1 by 1. A
        // chain may stop early, but a fifth level is refused.
        const bool continuesChain = index == 0 || (index < mipLevelCount(image.width(), image.height()) &&
                                                   level.width == mipSide(image.width(), index) &&
                                                   level.height == mipSide(image.height(), index));
        if (!continuesChain ||
            !chunk.readArray(level.pixels, imageSizeofTexture(image.format, level.width, level.height)))
            return false;
        image.levels.push_back(std::move(level));
    }
    // A count of zero or less skips the loop and fails here.
    return count > 0;
}

// Needs the texture bound. With levels of 16, 8, 4, 2 and 1 pixels a side, all five are uploaded
// but sampling stops at level 3, the one of 2 by 2. With the low texture setting the largest is
// left out, the rest move up by one, and the last sampled level is 2.
void upload(const Image& image, Texture& texture) {
    const int count = static_cast<int>(image.levels.size());
    const int skipped = count > 1 && isImageLowTexEnabled() ? 1 : 0;
    int lastSampled = count - 1;
    for (int index = skipped; index < count; ++index) {
        const MipStruct& level = image.levels[index];
        texture.setData(image.format, index - skipped, level.width, level.height, 0, level.pixels.data());
        if (index > 0 && std::max(level.width, level.height) <= kSmallestSampledSide)
            lastSampled = std::min(lastSampled, index);
    }
    texture.setMaxLevel(lastSampled - skipped);
    // An image of one level shows its pixels unsmoothed; others keep the filters from the
    // texture's constructor.
    if (count == 1) {
        Texture::setFilter(TextureFilter::Nearest);
        Texture::setAnisotropy(0);
    }
}

// Expects whole pixels of four bytes and keeps the top bits of each channel. Red 255, green 128,
// blue 0, alpha 255 becomes 0xF80F in RGBA4444 and 0xFC00 in RGB565. The last branch writes red,
// green and blue as they are.
void writePacked(ByteWriter& chunk, TextureFormat format, std::span<const std::uint8_t> rgba) {
    for (std::size_t at = 0; at < rgba.size(); at += 4) {
        const unsigned r = rgba[at], g = rgba[at + 1], b = rgba[at + 2], a = rgba[at + 3];
        if (format == TextureFormat::RGBA4444)
            chunk.write(static_cast<std::uint16_t>(r >> 4 << 12 | g >> 4 << 8 | b >> 4 << 4 | a >> 4));
        else if (format == TextureFormat::RGB565)
            chunk.write(static_cast<std::uint16_t>(r >> 3 << 11 | g >> 2 << 5 | b >> 3));
        else
            chunk.writeArray(rgba.subspan(at, 3));
    }
}

}  // namespace

CorePtr<Texture> imageGetTexture(ByteReader& chunk, std::string& name, std::string_view fileName) {
    ChunkID code;
    std::int32_t count = 0;
    if (!chunk.readAll(name, code, count) || name.empty())
        return nullptr;

    TextureRegistry& registry = *TextureRegistry::i();
    const std::string key = sharedName(name);
    // A known texture is returned before its format and levels are looked at, so the rest of the
    // chunk stays unread.
    if (Texture* known = registry.find(key, true, false, true))
        return CorePtr<Texture>(known);

    const std::optional<TextureFormat> format = imageBitsToFormat(code);
    if (!format)
        dbFatalf("invalid texture format\n%s", std::string(fileName).c_str());
    Image image{.format = *format};
    // All levels are read before createBlank, so a damaged chunk leaves no half-filled texture
    // under this name.
    if (!readLevels(chunk, count, image)) {
        chunk.fail();
        return nullptr;
    }
    CorePtr<Texture> texture(registry.createBlank(key, TextureTarget::Texture2D));
    upload(image, *texture);
    return texture;
}

bool imageReadTexture(ByteReader& chunk, int width, int height, TextureFormat format,
                      std::vector<std::uint8_t>& pixels) {
    // The format and size are checked before a byte count is worked out from them.
    return textureBitsPerPixel(format) != 0 && isImageSize(width, height) &&
           chunk.readArray(pixels, textureLevelSize(format, width, height));
}

bool imageWriteTexture(ByteWriter& chunk, int width, int height, std::span<const std::uint8_t> source, ChunkID code) {
    using enum TextureFormat;
    // The table has no entry for None, so None can stand for an unknown code here.
    const TextureFormat format = imageBitsToFormat(code).value_or(None);
    if (format == None || !isImageSize(width, height))
        return false;

    const bool packs = format == RGBA4444 || format == RGB565 || format == RGB888;
    const std::size_t start = isBlockCompressed(format) ? kDDSHeaderSize : 0;
    // The size is that of the source, not of the output: 4 by 4 pixels of RGB565 need 64 bytes of
    // RGBA8888 and become 32. A short source is refused before anything is written.
    const std::size_t size = textureLevelSize(packs ? RGBA8888 : format, width, height);
    if (source.size() < start + size)
        return false;
    if (packs)
        writePacked(chunk, format, source.first(size));
    else
        chunk.writeArray(source.subspan(start, size));
    return true;
}

std::optional<TextureFormat> imageBitsToFormat(ChunkID code) {
    for (const auto& [format, known] : kFormatCodes)
        if (known == code)
            return format;
    return std::nullopt;
}

std::optional<ChunkID> imageFormatToBits(TextureFormat format) {
    for (const auto& [known, code] : kFormatCodes)
        if (known == format)
            return code;
    return std::nullopt;
}

int imageBytesFromBits(ChunkID bits) {
    // These codes are letters, whose values would add up to far more than 32 and give 0 below.
    if (bits == ChunkID("FXT1") || bits == ChunkID("S3TC"))
        return 4;
    int sum = 0;
    // The letters count as numbers, not as digits: the bytes 5, 6, 5, 0 add up to 16 bits and give
    // 2, and 5, 5, 5, 0 round up from 15 to 2 as well. Four zeros give 1.
    for (const char channel : bits.letters)
        sum += static_cast<unsigned char>(channel);
    return sum > 32 ? 0 : std::max((sum + 7) / 8, 1);
}
