/*
 * Turns a compact font description into an opened face, and draws single characters from it as
 * coverage cells. Parsing splits the text into face, height and language; creation has fontconfig
 * choose a file, which FreeType opens; setCellHeight then fixes the size and the ascent.
 * renderGlyph needs all of these and does not check for them, which is why create() gives out a
 * font only when every step has succeeded.
 */
#include "Objects/Texture/Font/SystemFont.h"

#include "Util/Text.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr std::string_view kDigits = "0123456789";
/// FreeType measures in 64ths of a pixel.
constexpr int kSubPixels = 64;

/// The other character sets (ANSI, DEFAULT, SYMBOL, OEM, MAC) prefer no language.
constexpr std::pair<std::string_view, std::string_view> kCharacterSetLanguages[] = {
    {"SHIFTJIS", "ja"},       {"HANGEUL", "ko"}, {"HANGUL", "ko"},     {"JOHAB", "ko"},   {"GB2312", "zh-cn"},
    {"CHINESEBIG5", "zh-tw"}, {"HEBREW", "he"},  {"ARABIC", "ar"},     {"GREEK", "el"},   {"TURKISH", "tr"},
    {"VIETNAMESE", "vi"},     {"THAI", "th"},    {"EASTEUROPE", "pl"}, {"RUSSIAN", "ru"}, {"BALTIC", "lt"},
};

// Case does not matter. An unknown or missing character set gives an empty language, which addText
// then leaves out of the pattern, so it does not influence the match.
std::string_view languageOf(std::string_view characterSet) {
    for (const auto& [name, language] : kCharacterSetLanguages) {
        if (strEqualNoCase(name, characterSet)) {
            return language;
        }
    }
    return {};
}

struct FontLocation {
    std::string file;
    int faceIndex = 0;
};

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

void addText(const Pattern& pattern, const char* property, const std::string& text) {
    if (!text.empty()) {
        FcPatternAddString(pattern.get(), property, reinterpret_cast<const FcChar8*>(text.c_str()));
    }
}

std::optional<FontLocation> findInstalledFont(const SystemFontDescription& description, FontStyle style) {
    // A configuration of our own, because the library's default one is never freed.
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    const Pattern wanted(FcPatternCreate(), &FcPatternDestroy);
    addText(wanted, FC_FAMILY, description.face);
    addText(wanted, FC_LANG, description.language);
    FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, style == FontStyle::Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontMatch expects a pattern that has been through both substitutions: the first applies
    // the configuration's rules, such as aliases for family names, and the second fills in what is
    // still unset.
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result{};
    const Pattern match(FcFontMatch(config.get(), wanted.get(), &result), &FcPatternDestroy);
    // The string stays the property of the match, so it is copied into the location before the
    // pattern is destroyed.
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FontLocation location{reinterpret_cast<const char*>(file)};
    // The result is not checked, because a pattern without an index leaves faceIndex at 0, the
    // first face of the file.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &location.faceIndex);
    return location;
}

}  // namespace

// Works backwards from the last digit. In "Verdana14GREEK" that is position 8, so the character
// set starts at 9 and the last character before the number is at 6: face "Verdana", height 14,
// language "el". Without digits the whole text is the face, the height keeps its default, and
// everything after the first character is tried as a character set.
SystemFontDescription SystemFontDescription::parse(std::string_view text) {
    // The first character always belongs to the face.
    const std::size_t lastDigit = text.find_last_of(kDigits);
    const std::size_t setStart = lastDigit == std::string_view::npos ? 1 : lastDigit + 1;
    const std::size_t faceEnd = lastDigit == std::string_view::npos ? 0 : text.find_last_not_of(kDigits, lastDigit);
    const bool hasHeight = faceEnd != 0 && faceEnd != std::string_view::npos;

    SystemFontDescription description;
    description.face = hasHeight ? text.substr(0, faceEnd + 1) : text;
    // For an empty text setStart is 1, past the end, where substr would throw; the limit prevents
    // that.
    description.language = languageOf(text.substr(std::min(setStart, text.size())));
    // A text of digits alone, such as "14", has no face in front of the number, so it serves as
    // both face and height.
    if (const std::string_view number = hasHeight ? text.substr(faceEnd + 1) : text;
        !number.empty() && isAsciiDigit(number.front())) {
        description.height = parseLeadingInt(number);
    }
    return description;
}

std::unique_ptr<SystemFont> SystemFont::create(const SystemFontDescription& description, FontStyle style) {
    const auto location = findInstalledFont(description, style);
    std::unique_ptr<SystemFont> font(new SystemFont);
    // The order matters, as each step uses the result of the one before, and the first failure
    // stops the chain. The unfinished font is then released by its destructor; FT_Done_FreeType
    // merely returns an error for a library that is still null.
    const bool ready = location && FT_Init_FreeType(&font->m_library) == 0 &&
                       FT_New_Face(font->m_library, location->file.c_str(), location->faceIndex, &font->m_face) == 0 &&
                       font->setCellHeight(description.height);
    return ready ? std::move(font) : nullptr;
}

SystemFont::~SystemFont() {
    // The library takes its face with it.
    FT_Done_FreeType(m_library);
}

// Asks FreeType to scale the distance from ascender to descender, not the em square, to the cell
// height. The ascent is the same share of the height, rounded: with ascender 1900, descender -500
// and height 12 it is (22800 + 1200) / 2400 = 10 rows.
bool SystemFont::setCellHeight(int height) {
    const long extent = m_face->ascender - m_face->descender;
    FT_Size_RequestRec request{.type = FT_SIZE_REQUEST_TYPE_REAL_DIM, .height = FT_Long{height} * kSubPixels};
    if (height <= 0 || extent <= 0 || FT_Request_Size(m_face, &request) != 0) {
        return false;
    }
    m_height = height;
    m_ascent = static_cast<int>((m_face->ascender * long{height} + extent / 2) / extent);
    return true;
}

std::optional<SystemFont::Picture> SystemFont::renderGlyph(char16_t character) {
    // Control characters succeed with an empty picture of no width, so they are not replaced by a
    // substitute as a lacking character would be.
    if (character < u' ') {
        return Picture{};
    }
    const FT_UInt index = FT_Get_Char_Index(m_face, character);
    // Index 0 is FreeType's glyph for characters that the face lacks.
    if (index == 0 || m_height > kMaxGlyphSide ||
        FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlotRec& glyph = *m_face->glyph;
    // Rounds the advance to whole pixels: 480 units are 7.5 pixels and give (480 + 32) / 64 = 8.
    const int width = static_cast<int>((glyph.advance.x + kSubPixels / 2) / kSubPixels);
    if (width < 0 || width > kMaxGlyphSide) {
        return std::nullopt;
    }

    // Ink that hangs over the cell's sides is moved inside where it fits, and cut off where it does not.
    const int inkWidth = static_cast<int>(glyph.bitmap.width);
    const int inkHeight = static_cast<int>(glyph.bitmap.rows);
    // Ink 5 wide in a cell of 6 may start at 0 or 1, so an offset of -1 becomes 0 and one of 3
    // becomes 1. Wider ink must bypass the clamp, whose upper bound would fall below its lower
    // one.
    const int left = inkWidth <= width ? std::clamp(glyph.bitmap_left, 0, width - inkWidth) : glyph.bitmap_left;
    // bitmap_top counts upward from the base line, while rows count down from the cell's top: an
    // ascent of 10 and a bitmap_top of 7 start the ink in row 3. The result is negative for ink
    // that rises above the cell.
    const int top = m_ascent - glyph.bitmap_top;

    Picture picture{width, std::vector<std::uint8_t>(static_cast<std::size_t>(width * m_height))};
    // Copies only where ink and cell overlap; the rest keeps the zeros it was created with. Source
    // rows are pitch bytes apart, which can be more than the ink's width.
    for (int y = std::max(top, 0); y < std::min(top + inkHeight, m_height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + inkWidth, width); ++x) {
            picture.coverage[static_cast<std::size_t>(y * width + x)] =
                glyph.bitmap.buffer[(y - top) * glyph.bitmap.pitch + (x - left)];
        }
    }
    return picture;
}
