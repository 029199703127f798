/*
 * Publishes picture functions under a name and does the plain pixel work: resampling, mip chains,
 * level sizes, an alpha test and row flipping. One switch for low textures is shared by the whole
 * module; imageMakeMipmaps reads it, and shutdown clears it.
 */
#include "Objects/Texture/Image.h"

#include "Debug/Debug.h"
#include "Lumenor/TextureSize.h"
#include "Objects/Texture/Resample.h"
#include "Platform/NamedInterface.h"

namespace {

ImageInterface s_interface;
bool s_lowTextures = false;

}  // namespace

bool imageStartup() {
    NamedInterface::i()->add(ImageInterface::Name, &s_interface);
    return true;
}

bool imageShutdown() {
    NamedInterface::i()->remove(ImageInterface::Name);
    s_lowTextures = false;
    return true;
}

void imageEnableLowTex() {
    s_lowTextures = true;
}

bool isImageLowTexEnabled() {
    return s_lowTextures;
}

MipStruct imageResample(int width, int height, const std::uint8_t* pixels, int newWidth, int newHeight) {
    MipStruct level{newWidth, newHeight};
    level.pixels.resize(textureLevelSize(TextureFormat::RGBA8888, newWidth, newHeight));
    if (newWidth == width && newHeight == height)
        std::copy_n(pixels, level.pixels.size(), level.pixels.data());
    else
        resampleBox(pixels, width, height, level.pixels.data(), newWidth, newHeight);
    return level;
}

std::vector<MipStruct> imageMakeMipmaps(int width, int height, const std::uint8_t* pixels, bool generate) {
    // With low textures a chain for 256x128 starts at 128x64, and without `generate` that is its
    // only level. A picture with a side of 1 keeps its first level; for 1x1 the chain would
    // otherwise be empty.
    const int first = s_lowTextures && width > 1 && height > 1 ? 1 : 0;
    const int end = generate ? mipLevelCount(width, height) : first + 1;
    std::vector<MipStruct> levels;
    for (int level = first; level < end; ++level)
        levels.push_back(imageResample(width, height, pixels, mipSide(width, level), mipSide(height, level)));
    return levels;
}

// Compares with the first pixel, so an even alpha gives false whatever its value, as does a single
// pixel.
bool imageHasAlpha(int width, int height, const void* pixels) {
    constexpr std::size_t PixelSize = 4;
    constexpr std::size_t Alpha = 3;
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    for (std::size_t i = 1; i < static_cast<std::size_t>(width) * height; ++i)
        if (bytes[i * PixelSize + Alpha] != bytes[Alpha])
            return true;
    return false;
}

std::size_t imageSizeofTexture(TextureFormat format, int width, int height) {
    if (textureBitsPerPixel(format) == 0)
        dbFatalf("invalid texture format");
    return textureLevelSize(format, width, height);
}

// Swaps rows in place from the outside in: of 5 rows, 0 and 4 then 1 and 3 change places, and row
// 2 stays. rowSize must not be 0, and bytes beyond the last whole row are left alone.
void imageFlipRows(std::span<std::uint8_t> pixels, std::size_t rowSize) {
    const std::size_t rows = pixels.size() / rowSize;
    for (std::size_t row = 0; row < rows / 2; ++row)
        std::ranges::swap_ranges(pixels.subspan(row * rowSize, rowSize),
                                 pixels.subspan((rows - 1 - row) * rowSize, rowSize));
}
