/*
 * Supplies a typeface per style, taken from a font file or made from an installed font. The
 * constructor uploads the styles that the file has in a fitting size; a slot left empty is filled
 * by getTypeface on first request and then kept. The window must exist before a typeface is made,
 * since its size is passed to each one.
 */
#include "Objects/Texture/Font/BitmapFont.h"

#include "Debug/Debug.h"
#include "Objects/Texture/Font/FontFile.h"
#include "Objects/Texture/Font/TypefaceExtended.h"
#include "Orvask/FilePath.h"
#include "Platform/WindowInterface.h"

#include <algorithm>

namespace {

// Both searches below take the first entry that fits, so the descending order is what makes them
// find the largest.
constexpr std::array kSizeClassesDescending{2048, 1920, 1600, 1280, 1024, 800, 640};
// Indexed by the number of the FontStyle, so the order must match that enum. The names are also
// part of the face names in a font file, as in Bold_1024.
constexpr std::array<const char*, kFontStyleCount> StyleNames{"Normal", "Bold", "Italic", "Underline"};
constexpr auto kNormalStyle = static_cast<std::size_t>(FontStyle::Normal);

/// The one that is installed with the game.
constexpr const char* kFallbackFace = "DejaVu Sans";

/// The style's typeface for the size class, or for the next smaller one that has it.
const FontFile::Face* findTypeface(const FontFile& file, std::size_t style, int sizeClass) {
    for (const int size : kSizeClassesDescending) {
        const auto face =
            std::ranges::find(file.faces, strFormat("%s_%d", StyleNames[style], size), &FontFile::Face::name);
        // Sizes above the class are passed over. For class 1280, a file with Normal_1600 and
        // Normal_1024 gives Normal_1024; with Normal_1600 alone it gives null.
        if (size <= sizeClass && face != file.faces.end()) {
            return &*face;
        }
    }
    return nullptr;
}

std::unique_ptr<Typeface> upload(const FontFile::Face& face) {
    auto typeface = std::make_unique<Typeface>(WindowInterface::i()->getSize());
    for (const FontFile::Page& page : face.pages) {
        typeface->addPage(page.format, page.width, page.height, page.pixels.data());
    }
    for (const GlyphCell& cell : face.cells) {
        typeface->addGlyph(cell);
    }
    return typeface;
}

}  // namespace

// The screen size matters only for a font file. Without one, no typeface is made here and the name
// is parsed later, in createSystemTypeface.
BitmapFont::BitmapFont(std::string_view file, int screenWidth, int screenHeight) : m_fileName(file) {
    // The name comes from a script. With no alias it can only describe an installed font.
    if (auto bytes = FilePath::ContainsAlias(file) ? FilePath::ReadFile(file) : std::nullopt) {
        loadFile(std::move(*bytes), sizeClassFor(screenWidth, screenHeight));
    }
}

int BitmapFont::sizeClassFor(int screenWidth, int screenHeight) {
    // Multiplying before dividing keeps the integer ratio from collapsing to 1. A 1920 by 1080
    // screen gives min(1920, 1440) = 1440 and so class 1280. A screen narrower than every class
    // gets the smallest, 640.
    const int usableWidth = std::min(screenWidth, screenHeight * 4 / 3);
    const auto fitting = std::ranges::find_if(kSizeClassesDescending, [&](int size) { return size <= usableWidth; });
    return fitting == kSizeClassesDescending.end() ? kSizeClassesDescending.back() : *fitting;
}

void BitmapFont::loadFile(std::vector<std::uint8_t> bytes, int sizeClass) {
    const FontFile file = FontFile::read(std::move(bytes), m_fileName);
    if (file.faces.empty()) {
        dbFatalf("Error: BitmapFont::load: Could not create normal font from (%s)", m_fileName.c_str());
    }
    for (std::size_t style = 0; style < kFontStyleCount; ++style) {
        // A style that the file has only in larger sizes is left empty here, so getTypeface will
        // later use an installed font for it.
        if (const FontFile::Face* face = file.hasStyle[style] ? findTypeface(file, style, sizeClass) : nullptr) {
            m_typefaces[style] = upload(*face);
        }
    }
    // The normal style must come from the file itself, so any face, even one too large for the
    // screen, is preferred to an installed font.
    if (!m_typefaces[kNormalStyle]) {
        m_typefaces[kNormalStyle] = upload(file.faces.front());
    }
}

// Tells whether the slot is filled at this moment, so the answer can turn from false to true once
// getTypeface has been called for the style.
bool BitmapFont::hasStyle(FontStyle style) const {
    const auto index = static_cast<std::size_t>(style);
    return index < kFontStyleCount && m_typefaces[index] != nullptr;
}

// A filled slot is never replaced, so the reference stays valid as long as the font. A style
// outside the array makes at() throw.
Typeface& BitmapFont::getTypeface(FontStyle style) {
    std::unique_ptr<Typeface>& typeface = m_typefaces.at(static_cast<std::size_t>(style));
    if (!typeface) {
        typeface = createSystemTypeface(style);
    }
    return *typeface;
}

// Never returns null, which getTypeface relies on when it dereferences the result. It tries the
// named font, then the fallback face, and last a plain Typeface without pages or glyphs.
std::unique_ptr<Typeface> BitmapFont::createSystemTypeface(FontStyle style) const {
    auto font = SystemFont::create(SystemFontDescription::parse(m_fileName), style);
    if (!font) {
        dbWarningf("Font '%s' is neither a file nor a usable installed font", m_fileName.c_str());
        font = SystemFont::create({kFallbackFace}, style);
    }
    if (!font) {
        return std::make_unique<Typeface>(WindowInterface::i()->getSize());
    }
    return std::make_unique<TypefaceExtended>(WindowInterface::i()->getSize(), std::move(font));
}
