#pragma once

#include "Lumenor/RenderTypes.h"

#include <cstddef>

constexpr bool isBlockCompressed(TextureFormat format) {
    return format == TextureFormat::DXT1 || format == TextureFormat::DXT3 || format == TextureFormat::DXT5;
}

/// 0 for a value that names no format.
constexpr unsigned textureBitsPerPixel(TextureFormat format) {
    using enum TextureFormat;
    switch (format) {
    case RGBA8888: return 32;
    case RGB888: return 24;
    case RGBA4444:
    case RGB565:
    case LuminanceAlpha: return 16;
    case DXT3:
    case DXT5:
    case Luminance:
    case Alpha: return 8;
    case DXT1: return 4;
    default: return 0;
    }
}

/// The compressed formats store squares of this many pixels a side.
constexpr int kTextureBlockSide = 4;

/// The bytes that the renderer reads for one level of a flat texture.
constexpr std::size_t textureLevelSize(TextureFormat format, int width, int height) {
    const auto padded = [format](std::size_t side) {
        return isBlockCompressed(format) ? (side + kTextureBlockSide - 1) / kTextureBlockSide * kTextureBlockSide
                                         : side;
    };
    return padded(width) * padded(height) * textureBitsPerPixel(format) / 8;
}
