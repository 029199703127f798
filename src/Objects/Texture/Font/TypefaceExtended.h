#pragma once

#include "Objects/Texture/Font/PagePacker.h"
#include "Objects/Texture/Font/SystemFont.h"
#include "Objects/Texture/Font/Typeface.h"

/// A typeface whose glyphs are drawn with an installed font when they are first asked for, onto pages that it adds as
/// they fill.
class TypefaceExtended final : public Typeface {
public:
    TypefaceExtended(vector2 screenSize, std::unique_ptr<SystemFont> font);

private:
    const Glyph* buildGlyph(char16_t character) override;
    GlyphCell allocate(char16_t character, int width, int height);

    std::unique_ptr<SystemFont> m_font;
    std::vector<PagePacker> m_packers;  ///< One for each page.
};
