/*
 * Reads and writes textures as IFF chunks: a HEAD with the sides, format and level count, then
 * MIPS holding an MLVL for each level. HEAD has to come first, because readHead lays out the empty
 * levels that readLevel fills by index. imageReadROT wants the pixels of every level,
 * imageGetROTSize needs only the HEAD, and imageMakeROT writes the fields in the order in which
 * the readers take them.
 */
#include "Lumenor/TextureSize.h"
#include "Objects/Texture/Image.h"
#include "Objects/Texture/Resample.h"
#include "Orvask/IFFWriter.h"

namespace {

/// Gives the image its format, and its levels with their sizes but no pixels.
bool readHead(IFFChunk& chunk, Image& image) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t count = 0;
    // Levels already present mean a second HEAD, which is refused. The sides are checked before
    // mipLevelCount uses them.
    if (!image.levels.empty() || !chunk.readAll(width, height, image.format, count) || !isImageSize(width, height) ||
        textureBitsPerPixel(image.format) == 0 || count < 1 || count > mipLevelCount(width, height))
        return false;
    for (int index = 0; index < count; ++index)
        image.levels.push_back({mipSide(width, index), mipSide(height, index)});
    return true;
}

bool readLevel(IFFChunk& chunk, Image& image) {
    std::uint32_t index = 0;
    std::uint32_t statedSides[2]{};  // the head decides
    std::uint32_t size = 0;
    // The index also fails when no HEAD has come yet, as there are no levels then.
    if (!chunk.readAll(index, statedSides[0], statedSides[1], size) || index >= image.levels.size())
        return false;
    MipStruct& level = image.levels[index];
    const std::size_t needed = textureLevelSize(image.format, level.width, level.height);
    // A chunk may state more bytes than the level needs, and the surplus is not read; fewer are
    // refused.
    return size >= needed && chunk.canRead(size, 1) && chunk.readArray(level.pixels, needed);
}

bool parse(ByteStream& stream, Image& image, bool withLevels) {
    IFF iff;
    if (!iff.attach(stream))
        return false;
    iff.addHandler("HEAD", ChunkKind::Form, [&](IFF&, IFFChunk& chunk) { return readHead(chunk, image); });
    if (withLevels) {
        iff.addHandler("MIPS", ChunkKind::Form, [&](IFF&, IFFChunk&) {
            iff.addHandler("MIPS", [](IFF&, IFFChunk&) { return false; });  // they do not nest
            iff.addHandler("MLVL", ChunkKind::Form, [&](IFF&, IFFChunk& chunk) { return readLevel(chunk, image); });
            return iff.parse();
        });
    }
    // A file without a HEAD leaves no levels, and fails here.
    return iff.parse() && !image.levels.empty();
}

}  // namespace

// A level that no MLVL filled still has no pixels, and fails the whole image.
std::optional<Image> imageReadROT(ByteStream& stream) {
    Image image;
    if (!parse(stream, image, true) ||
        std::ranges::any_of(image.levels, [](const MipStruct& level) { return level.pixels.empty(); }))
        return std::nullopt;
    return image;
}

bool imageGetROTSize(ByteStream& stream, int& width, int& height) {
    Image image;
    if (!parse(stream, image, false))
        return false;
    width = image.width();
    height = image.height();
    return true;
}

std::vector<std::uint8_t> imageMakeROT(const Image& image) {
    IFFWriter writer;
    writer.beginForm("HEAD");
    writer.writeAll(image.width(), image.height(), image.format, static_cast<std::uint32_t>(image.levels.size()));
    writer.end();
    writer.beginForm("MIPS");
    for (std::uint32_t index = 0; const MipStruct& level : image.levels) {
        writer.beginForm("MLVL");
        writer.writeAll(index++, level.width, level.height, static_cast<std::uint32_t>(level.pixels.size()));
        writer.writeArray(level.pixels);
        writer.end();
    }
    return writer.finish();
}
