// Pictures in memory, and the files that they come from. Rows run from v = 0 upward.
//
// The readers take untrusted bytes. They give nothing for a file that is cut, corrupt or of a kind they do not know,
// and leave reporting to the caller.
#pragma once

#include "Lumenor/RenderTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class ByteStream;

/// No picture has a longer side.
constexpr int kMaxImageSide = 8192;

constexpr bool isImageSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

/// With the signature: the pixels of a DDS file start here.
constexpr std::size_t kDDSHeaderSize = 128;

/// One level of a picture.
struct MipStruct {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// A picture with at least one level, largest first.
struct Image {
    TextureFormat format = TextureFormat::RGBA8888;
    std::vector<MipStruct> levels;

    int width() const { return levels.front().width; }
    int height() const { return levels.front().height; }
    const std::vector<std::uint8_t>& pixels() const { return levels.front().pixels; }
};

/// Offers the ImageInterface, and takes it back.
bool imageStartup();
bool imageShutdown();

/// From now until imageShutdown, the largest level of each mip chain is dropped.
void imageEnableLowTex();
bool isImageLowTexEnabled();

/// 24 or 32 bits, plain or run-length coded, to one level of RGBA8888. Rows keep the order of the file.
std::optional<Image> imageReadTarga(ByteStream&);
std::optional<Image> imageReadTargaFile(std::string_view path);
/// Takes RGBA8888 pixels, and stores their alpha INVERTED.
bool imageWriteTarga(ByteStream&, int width, int height, const void* pixels);
/// The same as a file, which takes the place of an earlier one only once the whole picture is on the disk. False when
/// it cannot be written to its end; the earlier file then stays, and no part of the new one is left.
bool imageWriteTargaFile(std::string_view path, int width, int height, const void* pixels);
/// `supported` says whether the pixels are plain ones of 24 or 32 bits.
bool imageGetTargaInfo(ByteStream&, int& width, int& height, bool& supported);
bool imageGetTargaSize(ByteStream&, int& width, int& height);

/// A flat surface with one level or a whole chain, turned upside down.
std::optional<Image> imageReadDDS(ByteStream&);
bool imageGetDDSSize(ByteStream&, int& width, int& height);

/// A chunk file: the form HEAD {u32 width, height, format, level count}, then the form MIPS with one form
/// MLVL {u32 level, width, height, byte count; the bytes} for each level.
std::optional<Image> imageReadROT(ByteStream&);
bool imageGetROTSize(ByteStream&, int& width, int& height);
std::vector<std::uint8_t> imageMakeROT(const Image&);

/// The whole chain for RGBA8888 pixels, or without `generate` only its first level.
std::vector<MipStruct> imageMakeMipmaps(int width, int height, const std::uint8_t* pixels, bool generate);

/// RGBA8888 pixels at another size, through a box filter; at the same size, a copy.
MipStruct imageResample(int width, int height, const std::uint8_t* pixels, int newWidth, int newHeight);

void imageFlipRows(std::span<std::uint8_t> pixels, std::size_t rowSize);

/// Whether the alpha of RGBA8888 pixels varies.
bool imageHasAlpha(int width, int height, const void* pixels);

/// The bytes of one level. Fatal for a value that names no format.
std::size_t imageSizeofTexture(TextureFormat, int width, int height);

/// The named interface through which libraries below this one can read and write pictures.
struct ImageInterface {
    static constexpr std::string_view Name = "image";

    decltype(&imageReadTarga) readTarga = imageReadTarga;
    decltype(&imageWriteTarga) writeTarga = imageWriteTarga;
    decltype(&imageReadDDS) readDDS = imageReadDDS;
    decltype(&imageEnableLowTex) enableLowTex = imageEnableLowTex;
};
