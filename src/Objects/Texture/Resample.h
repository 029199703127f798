// The arithmetic of mip chains, and two ways to change the size of a picture with four bytes to a pixel.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

/// The length of the chain from this size down to one pixel.
constexpr int mipLevelCount(int width, int height) {
    return static_cast<int>(std::bit_width(static_cast<unsigned>(std::max({width, height, 1}))));
}

constexpr int mipSide(int side, int level) {
    return std::max(side >> level, 1);
}

/// Averages the source pixels under each pixel and those just beyond it: halving takes 3 by 3, which softens a little.
void resampleBox(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst, int dstWidth, int dstHeight);

/// Picks source pixels, so that the first and last rows and columns map onto each other.
void resampleNearest(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst, int dstWidth,
                     int dstHeight);
