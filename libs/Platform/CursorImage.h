#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// The first picture of a Windows ".cur" file.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
    /// 0xAARRGGBB, top row first.
    std::vector<std::uint32_t> pixels;

    /// Nothing for a file that is damaged or holds a compressed picture.
    static std::optional<CursorImage> decode(std::span<const std::uint8_t> file);
};
