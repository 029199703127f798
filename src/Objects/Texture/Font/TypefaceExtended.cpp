/*
 * Builds glyphs on demand: the system font renders a character, a packer finds room for it, the
 * pixels are copied into that page's texture, and the cell is registered with the base class.
 * allocate adds a page and its packer together, so that one index serves both.
 */
#include "Objects/Texture/Font/TypefaceExtended.h"

#include "Objects/Texture/Texture.h"

namespace {

constexpr int kPageSide = 256;
static_assert(SystemFont::kMaxGlyphSide <= kPageSide, "an empty page takes any glyph");

}  // namespace

TypefaceExtended::TypefaceExtended(vector2 screenSize, std::unique_ptr<SystemFont> font)
    : Typeface(screenSize), m_font(std::move(font)) {
    // Gives the line height before any glyph is built.
    raiseHeightTo(m_font->getHeight());
}

const Glyph* TypefaceExtended::buildGlyph(char16_t character) {
    const auto picture = m_font->renderGlyph(character);
    if (!picture) {
        return nullptr;
    }
    // Needs no room on a page. The packer refuses a width of 0, so allocate would add pages
    // without end.
    if (picture->width == 0) {
        return &addGlyph({character});
    }
    const GlyphCell cell = allocate(character, picture->width, m_font->getHeight());
    Texture& page = getPage(cell.page);
    page.bind();
    page.setSubData(TextureFormat::Alpha, 0, cell.rect.x, cell.rect.y, 0, cell.rect.width, cell.rect.height, 0,
                    picture->coverage.data());
    return &addGlyph(cell);
}

GlyphCell TypefaceExtended::allocate(char16_t character, int width, int height) {
    // Earlier pages are tried first, and the loop ends at the latest with a fresh page, which has
    // room for any picture.
    for (std::size_t page = 0;; ++page) {
        if (page == m_packers.size()) {
            const std::vector<std::uint8_t> blank(kPageSide * kPageSide);
            addPage(TextureFormat::Alpha, kPageSide, kPageSide, blank.data());
            m_packers.emplace_back(kPageSide, kPageSide);
        }
        if (const auto rect = m_packers[page].place(width, height)) {
            return {character, page, *rect};
        }
    }
}
