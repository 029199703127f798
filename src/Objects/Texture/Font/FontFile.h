#pragma once

#include "Objects/Texture/Font/FontStyle.h"
#include "Objects/Texture/Font/Typeface.h"

#include <array>
#include <string>

/// What a bitmap font file (".rcf") holds: a typeface for each style and size of screen. It is a chunk file:
///
///     FORM FONT
///         NAME  string
///         ATTR  u16, bool bold, bool italic, bool underline: the styles that it has
///         FORM TYPE, any number
///             NAME  string, the style and the screen's width: "Normal_1024", "Bold_800"
///             ATTR  string
///             FORM IMAG, one for each page
///                 NAME  string
///                 ATTR  u32 format (0: RGBA, 1: alpha), u32 width, u32 height, u32 size of the data
///                 DATA  the pixels, top row first
///             GLPH, any number: u16 character, u32 page, x, y, width, height, six spare u32, a spare bool
struct FontFile {
    struct Page {
        TextureFormat format = TextureFormat::None;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };

    /// Every cell lies within its page.
    struct Face {
        std::string name;
        std::vector<Page> pages;
        std::vector<GlyphCell> cells;
    };

    std::array<bool, kFontStyleCount> hasStyle{true};
    std::vector<Face> faces;

    /// Damage gets a warning that names the file; the typefaces that were read whole before it remain.
    static FontFile read(std::vector<std::uint8_t> bytes, std::string_view fileName);
};
