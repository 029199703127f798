#pragma once

#include "Objects/Core/Core.h"
#include "Objects/Texture/Font/CompiledText.h"

#include <string_view>
#include <unordered_map>

class Texture;

/// Where a character's picture lies: in pixels, from the left and from the first row of one of its typeface's pages.
struct GlyphCell {
    char16_t character = 0;
    std::size_t page = 0;
    PixelRect rect;
};

/// A character ready to draw.
struct Glyph {
    std::size_t page = 0;
    vector2 textureCorner;  ///< Top left, in fractions of the page.
    vector2 textureSize;
    float advance = 0.0f;  ///< In screen units; it is also the picture's width.
    float height = 0.0f;
};

/// The glyphs of one font in one style and size, drawn at one texel to a pixel.
///
/// Positions and sizes are in screen units, 0 to 1 across the window, and a position is the bottom left corner of the
/// first glyph. Markup and line breaks mean nothing here.
class Typeface {
public:
    /// The window's size in pixels.
    explicit Typeface(vector2 screenSize);
    virtual ~Typeface();

    /// Appends a page of the pixels given, top row first.
    void addPage(TextureFormat format, int width, int height, const void* pixels);
    std::size_t getPageCount() const { return m_pages.size(); }
    /// Replaces a glyph of the same character. The page must exist, unless the cell has no width.
    const Glyph& addGlyph(const GlyphCell& cell);

    /// The glyph of "?" for a character that the typeface lacks; null when it lacks that too.
    const Glyph* getGlyph(char16_t character);
    /// Of the highest glyph.
    float getHeight() const { return m_height; }
    float getPrintWidth(std::u16string_view text);

    /// Both start at the pixel that the position lies in.
    void compile(CompiledText& compiled, vector2 position, const vector4& colour, std::u16string_view text);
    void print(const rndTable& gl, vector2 position, const vector4& colour, std::u16string_view text);
    void print(const rndTable& gl, const CompiledText::Pages& pages) const;

protected:
    /// Makes a glyph that is asked for the first time; null when it cannot.
    virtual const Glyph* buildGlyph(char16_t character) { return nullptr; }

    Texture& getPage(std::size_t page) const { return *m_pages[page]; }
    void raiseHeightTo(int pixels);

private:
    const Glyph* findOrBuildGlyph(char16_t character);
    /// Calls place(glyph, pen) for each glyph that has a picture.
    template <class Place>
    void layOut(vector2 position, std::u16string_view text, Place place);

    vector2 m_screenSize;
    std::vector<CorePtr<Texture>> m_pages;
    std::unordered_map<char16_t, Glyph> m_glyphs;
    float m_height = 0.0f;
    CompiledText::Batch m_run;  ///< Of immediate printing; kept for its capacity.
};
