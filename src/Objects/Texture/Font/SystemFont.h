#pragma once

#include "Objects/Texture/Font/FontStyle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// An installed font as data names it: face, height and character set without separators, as in "Verdana14GREEK".
struct SystemFontDescription {
    static constexpr int kDefaultHeight = 12;

    std::string face;
    int height = kDefaultHeight;  ///< Of a character's cell, in pixels.
    std::string language;         ///< One that the character set is for; empty when any font will do.

    static SystemFontDescription parse(std::string_view text);
};

/// Draws characters with an installed font. A face that is not installed gives the most similar one that is.
class SystemFont {
public:
    /// The largest width and height of a picture.
    static constexpr int kMaxGlyphSide = 100;

    /// A character's cell: as wide as its advance and as high as the font.
    struct Picture {
        int width = 0;
        std::vector<std::uint8_t> coverage;  ///< Top row first.
    };

    /// Null when no font is installed or the height is impossible.
    static std::unique_ptr<SystemFont> create(const SystemFontDescription& description, FontStyle style);
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;
    ~SystemFont();

    int getHeight() const { return m_height; }
    /// Nothing when the font lacks the character or its picture would be too large.
    std::optional<Picture> renderGlyph(char16_t character);

private:
    SystemFont() = default;

    bool setCellHeight(int height);

    struct FT_LibraryRec_* m_library = nullptr;
    struct FT_FaceRec_* m_face = nullptr;
    int m_height = 0;
    int m_ascent = 0;  ///< Rows above the base line.
};
