// Small picture files for the tests of this folder.
#pragma once

#include "Objects/Texture/Image.h"
#include "Objects/Texture/Resample.h"
#include "Orvask/ByteWriter.h"
#include "Orvask/RamStream.h"
#include "Support/Render/RenderTest.h"

namespace pictures {

using Bytes = std::vector<std::uint8_t>;

constexpr Pixel Red{255, 0, 0};
constexpr Pixel Green{0, 255, 0};
constexpr Pixel Blue{0, 0, 255};

inline Bytes solid(int width, int height, const Pixel& colour) {
    Bytes pixels;
    for (int i = 0; i < width * height; ++i)
        for (const int channel : {colour.r, colour.g, colour.b, colour.a})
            pixels.push_back(static_cast<std::uint8_t>(channel));
    return pixels;
}

inline Bytes targa(int side, Pixel colour) {
    colour.a = 255 - colour.a;
    RamStream stream;
    imageWriteTarga(stream, side, side, solid(side, side, colour).data());
    return {stream.GetBuffer().begin(), stream.GetBuffer().end()};
}

/// 4 by 4 and red, then green, then blue.
inline Image colouredChain() {
    return {.levels = {{4, 4, solid(4, 4, Red)}, {2, 2, solid(2, 2, Green)}, {1, 1, solid(1, 1, Blue)}}};
}

struct DDSLayout {
    std::uint32_t flags = 0;
    std::array<char, 4> code{};
    std::uint32_t bits = 0;
    std::array<std::uint32_t, 4> masks{};
};

constexpr DDSLayout kLayout8888{0x41, {}, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};

inline Bytes dds(int width, int height, int mipCount, const DDSLayout& layout, const Bytes& body) {
    ByteWriter file;
    file.writeAll(0x20534444, 124, 0x8100F, height, width, 0, 0, mipCount, std::array<int, 11>{}, 32, layout,
                  mipCount > 0 ? 0x401008 : 0x1000, std::array<int, 4>{});
    file.writeArray(body);
    return file.bytes();
}

inline Bytes colouredDDS() {
    Bytes body;
    for (const Bytes& level : {solid(4, 4, Blue), solid(2, 2, Green), solid(1, 1, Red)})  // stored blue first
        body.insert(body.end(), level.begin(), level.end());
    return dds(4, 4, 3, kLayout8888, body);
}

}  // namespace pictures
