/*
 * Lays text out as textured quads cut from glyph pages, either into a CompiledText for later or
 * straight to the renderer. Both ways go through layOut, which finds each glyph, has buildGlyph
 * make it if it is new, and moves the pen on by its advance. addGlyph turns pixel cells into
 * screen units and page fractions, so a cell with a picture needs its page added first.
 */
#include "Objects/Texture/Font/Typeface.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kSubstituteCharacter = u'?';
constexpr int kTextUnit = 0;

// Rounds down to a pixel edge: 0.5004 across 1000 pixels becomes 500 / 1000 = 0.5. Off the grid,
// texels would no longer fall exactly on pixels. The product is taken in double to lose less
// before the floor.
float snapToPixel(float position, float pixelsAcross) {
    return static_cast<float>(std::floor(static_cast<double>(position) * pixelsAcross) / pixelsAcross);
}

// Corner y runs upward on the screen but v runs down the picture, hence the 1 - y: the bottom
// corners get the v of the picture's lower edge.
void appendQuad(CompiledText::Batch& batch, const Glyph& glyph, vector2 pen) {
    constexpr vector2 Corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const vector2& corner : Corners) {
        FatVertex& vertex = batch.emplace_back();
        vertex.position = {pen.x + corner.x * glyph.advance, pen.y + corner.y * glyph.height, 0.0f, 1.0f};
        vertex.uv[0] = {glyph.textureCorner.x + corner.x * glyph.textureSize.x,
                        glyph.textureCorner.y + (1.0f - corner.y) * glyph.textureSize.y};
    }
}

void draw(const rndTable& gl, const CompiledText::Batch& batch) {
    gl.drawImmediate(PrimitiveType::Quads, static_cast<int>(batch.size()), batch.data(),
                     VertexComponent::Position2D | VertexComponent::TexCoord0);
}

}  // namespace

Typeface::Typeface(vector2 screenSize) : m_screenSize(screenSize) {}

Typeface::~Typeface() = default;

void Typeface::addPage(TextureFormat format, int width, int height, const void* pixels) {
    TextureRegistry& registry = *TextureRegistry::instance();
    Texture& page = *m_pages.emplace_back(registry.createBlank(registry.genTextureName(), TextureTarget::Texture2D));
    // Glyphs may touch on a page with no gap between them; nearest filtering keeps a neighbour's
    // texels from blending into an edge.
    Texture::setFilter(TextureFilter::Nearest);
    Texture::setWrap(TextureWrap::Clamp);
    page.setData(format, 0, width, height, 0, pixels);
}

const Glyph& Typeface::addGlyph(const GlyphCell& cell) {
    const PixelRect& rect = cell.rect;
    Glyph glyph{.page = cell.page, .advance = rect.width / m_screenSize.x, .height = rect.height / m_screenSize.y};
    // A cell without width may name a page that does not exist, so the page is not touched and the
    // texture fields stay zero.
    if (rect.width > 0) {
        const auto pageWidth = static_cast<float>(getPage(cell.page).getWidth());
        const auto pageHeight = static_cast<float>(getPage(cell.page).getHeight());
        glyph.textureCorner = {rect.x / pageWidth, rect.y / pageHeight};
        glyph.textureSize = {rect.width / pageWidth, rect.height / pageHeight};
    }
    raiseHeightTo(rect.height);
    // References into an unordered_map survive later insertions, so glyph pointers given out
    // earlier stay valid while more glyphs are added.
    return m_glyphs[cell.character] = glyph;
}

void Typeface::raiseHeightTo(int pixels) {
    m_height = std::max(m_height, pixels / m_screenSize.y);
}

// A failed build is not remembered: a character that the typeface lacks goes to buildGlyph again
// at each request.
const Glyph* Typeface::findOrBuildGlyph(char16_t character) {
    const auto found = m_glyphs.find(character);
    return found != m_glyphs.end() ? &found->second : buildGlyph(character);
}

const Glyph* Typeface::getGlyph(char16_t character) {
    const Glyph* glyph = findOrBuildGlyph(character);
    return glyph ? glyph : findOrBuildGlyph(kSubstituteCharacter);
}

// Measuring builds glyphs that are not there yet, so it can add pages and change the bound texture
// just as printing does.
float Typeface::getPrintWidth(std::u16string_view text) {
    float width = 0.0f;
    for (const char16_t character : text) {
        if (const Glyph* glyph = getGlyph(character)) {
            width += glyph->advance;
        }
    }
    return width;
}

template <class Place>
void Typeface::layOut(vector2 position, std::u16string_view text, Place place) {
    // Only the start is snapped. Advances are whole pixels divided by the screen width, so the
    // glyphs that follow stay on the grid.
    vector2 pen{snapToPixel(position.x, m_screenSize.x), snapToPixel(position.y, m_screenSize.y)};
    for (const char16_t character : text) {
        if (const Glyph* glyph = getGlyph(character); glyph && glyph->advance > 0.0f) {
            place(*glyph, pen);
            pen.x += glyph->advance;
        }
    }
}

void Typeface::compile(CompiledText& compiled, vector2 position, const vector4& colour, std::u16string_view text) {
    CompiledText::Pages& pages = compiled.pagesOf(*this);
    // Sorting quads by page and then by colour lets the later print bind each page once.
    layOut(position, text, [&](const Glyph& glyph, vector2 pen) { appendQuad(pages[glyph.page][colour], glyph, pen); });
}

void Typeface::print(const rndTable& gl, vector2 position, const vector4& colour, std::u16string_view text) {
    const ScopedColour textColour(gl, colour);
    gl.setActiveTexture(kTextUnit);

    // The page is bound only when its run is drawn, because building a glyph binds another.
    std::size_t runPage = 0;
    // Draws the quads gathered so far from one page. Glyphs on pages 0, 0, 1, 0 make three runs,
    // which keeps the text's order. An empty run draws nothing, so a text that begins on another
    // page than 0 costs no extra call.
    const auto drawRun = [&] {
        if (!m_run.empty()) {
            getPage(runPage).bind(kTextUnit);
            draw(gl, m_run);
            m_run.clear();
        }
    };
    layOut(position, text, [&](const Glyph& glyph, vector2 pen) {
        if (glyph.page != runPage) {
            drawRun();
            runPage = glyph.page;
        }
        appendQuad(m_run, glyph, pen);
    });
    // No page change follows the last run, so it is drawn here; otherwise it would be lost and its
    // quads would turn up in the next print.
    drawRun();
}

// Looks up and builds no glyphs; the page numbers must come from this same typeface.
void Typeface::print(const rndTable& gl, const CompiledText::Pages& pages) const {
    gl.setActiveTexture(kTextUnit);
    for (const auto& [page, batches] : pages) {
        getPage(page).bind(kTextUnit);
        for (const auto& [colour, batch] : batches) {
            const ScopedColour batchColour(gl, colour);
            draw(gl, batch);
        }
    }
}
