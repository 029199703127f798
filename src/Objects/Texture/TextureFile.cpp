/*
 * Loads a picture file into a chain of levels and uploads it. TextureFile::read picks a reader by
 * extension: two formats go through readChain, a single Targa has its levels made from it, and a
 * list of Targas gets its levels from several files. The result holds pixels in memory until
 * upload passes them, after an optional edit, to a texture.
 */
#include "Objects/Texture/TextureFile.h"

#include "Objects/Texture/Texture.h"
#include "Orvask/FilePath.h"
#include "Orvask/FileStream.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

namespace {

std::optional<Image> readTargaWithMips(const std::string& path, bool generate) {
    std::optional<Image> image = imageReadTargaFile(path);
    // The chain is built from the old pixels before the assignment replaces them.
    if (image)
        image->levels = imageMakeMipmaps(image->width(), image->height(), image->pixels().data(), generate);
    return image;
}

std::optional<Image> readChain(const std::string& path, std::optional<Image> (*reader)(ByteStream&)) {
    FileStream file;
    std::optional<Image> image = file.Open(path, StreamMode::Read) ? reader(file) : std::nullopt;
    // The low texture setting drops the largest level, so a 256 by 256 chain then starts at 128 by
    // 128. An only level is kept, as the image would be empty without it.
    if (image && image->levels.size() > 1 && isImageLowTexEnabled())
        image->levels.erase(image->levels.begin());
    return image;
}

std::vector<std::string> readLevelNames(const std::string& path) {
    std::vector<std::string> names;
    Scriptory script{{}, Scriptory::DataBudget};
    if (!script.LoadFile(path))
        return names;
    const auto mips = script.Enter("mips");
    // The order of the entries gives the level numbers. An entry without a name is passed over, so
    // those after it move up by one.
    for (const Scriptory::Entry& entry : script.Entries())
        if (std::string name; script.Get(entry.key, name))
            names.push_back(aliasedTexturePath(name));
    return names;
}

MipStruct resized(const Image& image, int width, int height) {
    return imageResample(image.width(), image.height(), image.pixels().data(), width, height);
}

/// The first file gives the size, and the last one the levels that no file is named for.
std::optional<Image> readListedTargas(const std::string& path, bool generate) {
    const std::vector<std::string> names = readLevelNames(path);
    if (names.empty())
        return std::nullopt;
    const std::optional<Image> first = imageReadTargaFile(names.front());
    const std::optional<Image> last = imageReadTargaFile(names.back());
    if (!first || !last)
        return std::nullopt;

    // The last picture is stretched to the size of the first, so that the chain made from it has
    // the right sizes. With three names and seven levels, levels 0 to 2 are then replaced by their
    // files and levels 3 to 6 stay as they are. Names beyond the end of the chain are ignored.
    const MipStruct filler = resized(*last, first->width(), first->height());
    Image image{.levels = imageMakeMipmaps(filler.width, filler.height, filler.pixels.data(), generate)};
    for (std::size_t index = 0; index < std::min(names.size(), image.levels.size()); ++index) {
        const std::optional<Image> named = index == 0 ? first : imageReadTargaFile(names[index]);
        // One unreadable file among those needed fails the whole list.
        if (!named)
            return std::nullopt;
        MipStruct& level = image.levels[index];
        // A file of another size is fitted to the level it replaces.
        level = resized(*named, level.width, level.height);
    }
    return image;
}

}  // namespace

std::optional<TextureFile> TextureFile::read(const std::string& path, bool generateMipMaps) {
    const std::string extension = toLower(FilePath::SplitPath(path).extension);
    std::optional<Image> image;
    if (extension == ".rot")
        image = readChain(path, imageReadROT);
    else if (extension == ".tga")
        image = readTargaWithMips(path, generateMipMaps);
    else if (extension == ".dds")
        image = readChain(path, imageReadDDS);
    else if (extension == ".mtga")
        image = readListedTargas(path, generateMipMaps);

    if (!image)
        return std::nullopt;
    // The callback of upload is not run on pictures from DDS files.
    return TextureFile{std::move(*image), extension != ".dds"};
}

// The texture must be bound on the active unit. A filter that blends levels is chosen only when
// there are several to blend.
void TextureFile::upload(Texture& texture, TextureRegistry::MipMapEditCB edit) {
    const TextureFilter filter = image.levels.size() > 1 ? TextureFilter::LinearMipLinear : TextureFilter::Linear;
    for (int index = 0; MipStruct & level : image.levels) {
        // The edit comes before the upload of the same level and works on the stored pixels, so
        // its changes stay in the image and a second upload would edit them again.
        if (edit && editable)
            edit(image.format, index, level.width, level.height, level.pixels.data());
        texture.setTexture(image.format, index++, level.width, level.height, 0, level.pixels.data(), filter, 0,
                           TextureWrap::Repeat);
    }
}

// A path without an alias is taken to lie under "data", so scripts may name textures either way.
std::string aliasedTexturePath(std::string_view path) {
    return FilePath::ContainsAlias(path) ? std::string(path) : FilePath::MakePath("data", "", path, "");
}
