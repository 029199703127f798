/*
 * Loads fonts, holds the current drawing state, and turns plain text into drawing calls or labels.
 * The state points into fonts that m_fonts owns, so whatever frees fonts must also drop those
 * pointers and the labels' glyphs. Text is justified first and then goes to the current typeface,
 * shadow before text, either straight to the renderer or into a label that is drawn later. Until a
 * font is loaded, there is no typeface and text has no effect.
 */
#include "Objects/Texture/Font/FontSystem.h"

#include "Debug/Debug.h"
#include "Objects/Core/Constructor.h"
#include "Objects/Texture/Font/BitmapFont.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

constexpr const char* kDefaultFontFile = "data:UI\\Font\\default.rcf";
/// Plain text is cut here, unless a count is given.
constexpr std::size_t kMaxLineLength = 2048;

/// Not a smart pointer: at the process's exit the renderer may be gone before it.
FontSystem* g_instance = nullptr;

}  // namespace

FontSystem::FontSystem() = default;
FontSystem::~FontSystem() = default;

bool FontSystem::Startup() {
    // A second call replaces the instance instead of leaking the first.
    Shutdown();
    g_instance = Constructor::create<FontSystem>().release();
    return true;
}

bool FontSystem::Shutdown() {
    delete g_instance;
    g_instance = nullptr;
    return true;
}

FontSystem* FontSystem::instance() {
    return g_instance;
}

void FontSystem::setResolution(int width, int height) {
    m_resolutionWidth = width;
    m_resolutionHeight = height;
}

void FontSystem::setFontNameMap(const FontNameMap* map) {
    m_fontNameMap = map;
    // Names may now stand for other files, so the fonts loaded under the old map go.
    freeBitmaps();
}

std::string FontSystem::fileForFont(const std::string& name) const {
    // The name's own entry comes first, then the map's "default", then the built-in path.
    if (m_fontNameMap && m_fontNameMap->contains(name)) {
        return m_fontNameMap->at(name);
    }
    dbTracef("No mapping for font '%s' - using 'default'", name.c_str());
    return m_fontNameMap && m_fontNameMap->contains("default") ? m_fontNameMap->at("default") : kDefaultFontFile;
}

bool FontSystem::loadBitmapFont(std::string_view name) {
    if (m_fonts.contains(name)) {
        return true;
    }
    const std::string file = fileForFont(std::string(name));
    // Two names that map to one file, whatever its letter case, share one BitmapFont.
    const auto loaded = std::ranges::find_if(
        m_fonts, [&](const auto& each) { return strEqualNoCase(each.second->getFileName(), file); });
    const auto font = loaded != m_fonts.end()
                          ? loaded->second
                          : std::make_shared<BitmapFont>(file, m_resolutionWidth, m_resolutionHeight);
    m_fonts.emplace(name, font);
    if (!m_state.font) {
        selectFont(*font, name);
    }
    return true;
}

bool FontSystem::reloadAllBitmapFonts() {
    // The names are copied because freeBitmaps() empties the map. Loading then follows their
    // sorted order, and the first name becomes the current font.
    std::vector<std::string> names;
    for (const auto& [name, font] : m_fonts) {
        names.push_back(name);
    }
    freeBitmaps();
    for (const std::string& name : names) {
        loadBitmapFont(name);
    }
    return true;
}

void FontSystem::freeBitmaps() {
    ++m_fontGeneration;
    // The glyphs refer to typefaces that m_fonts.clear() may destroy, so they go first. The labels
    // stay alive and their handles stay valid.
    for (Label& label : m_labels) {
        label.text.clear();
        label.shadow.clear();
    }
    m_state.font = nullptr;
    m_state.typeface = nullptr;
    // The saved state holds font pointers too, and restoring it later would bring them back
    // dangling.
    m_savedState.reset();
    m_lastTypeface = nullptr;
    m_fonts.clear();
}

bool FontSystem::setFont(std::string_view name) {
    const auto font = m_fonts.find(name);
    // The comparison is by name, so going from one name of a shared font to another still counts
    // as a change.
    if (font == m_fonts.end() || (m_state.font && m_state.fontName == name)) {
        return false;
    }
    selectFont(*font->second, name);
    return true;
}

void FontSystem::selectFont(BitmapFont& font, std::string_view name) {
    m_state.font = &font;
    m_state.fontName = name;
    m_state.typeface = &font.getTypeface(Style::Normal);
    // Otherwise the closing tag of a style that this font lacks would switch to the previous font.
    m_lastTypeface = nullptr;
}

bool FontSystem::hasStyle(Style style) const {
    return m_state.font && m_state.font->hasStyle(style);
}

bool FontSystem::setStyle(Style style) {
    if (!hasStyle(style)) {
        return false;
    }
    m_state.typeface = &m_state.font->getTypeface(style);
    return true;
}

float FontSystem::getFontHeight() const {
    return m_state.typeface ? m_state.typeface->getHeight() : 0.0f;
}

void FontSystem::stateSaver(bool save) {
    if (save) {
        m_savedState = m_state;
    } else if (m_savedState) {
        // m_lastTypeface belongs to the current font. If the restored state uses another font, it
        // is cleared, so that a closing tag can't switch to a typeface of the font just left. The
        // slot stays filled and can be restored again.
        m_lastTypeface = m_savedState->font == m_state.font ? m_lastTypeface : nullptr;
        m_state = *m_savedState;
    }
}

// The caller makes sure that there is a typeface. With x = 0.5 and a width of 0.2, right-justified
// text starts at 0.3 and centred text at 0.4.
vector2 FontSystem::justify(float x, float y, std::u16string_view text) const {
    switch (m_state.justification) {
    case Justification::Right: return {x - m_state.typeface->getPrintWidth(text), y};
    case Justification::Centre: return {x - m_state.typeface->getPrintWidth(text) * 0.5f, y};
    default: return {x, y};
    }
}

/// A shadow fades with its text.
vector4 FontSystem::shadowColour() const {
    // Text at alpha 0.5 gives its shadow 0.5 as well. At alpha 1 the shadow keeps its own.
    return {m_state.shadowColour.xyz(), m_state.colour.w < 1.0f ? m_state.colour.w : m_state.shadowColour.w};
}

void FontSystem::print(float x, float y, const PrintText& text) {
    printSubString(x, y, text, kMaxLineLength);
}

void FontSystem::printSubString(float x, float y, const PrintText& text, std::size_t count) {
    if (!m_state.typeface) {
        return;
    }
    const std::u16string_view line = text.first(count);
    const vector2 position = justify(x, y, line);
    // The shadow goes first, so that the text covers it.
    if (m_state.dropShadow) {
        m_state.typeface->print(*m_gl, position + m_state.shadowOffset, shadowColour(), line);
    }
    m_state.typeface->print(*m_gl, position, m_state.colour, line);
}

vector2 FontSystem::getPrintSize(const PrintText& text) {
    return getSubStringPrintSize(text, kMaxLineLength);
}

vector2 FontSystem::getSubStringPrintSize(const PrintText& text, std::size_t count) {
    return {getPrintCharOffset(text, count), getFontHeight()};
}

float FontSystem::getPrintCharOffset(const PrintText& text, std::size_t count) {
    return m_state.typeface ? m_state.typeface->getPrintWidth(text.first(count)) : 0.0f;
}

FontSystem::Handle FontSystem::labelCreate() {
    if (m_freeHandles.empty()) {
        m_labels.emplace_back();
        return static_cast<Handle>(m_labels.size() - 1);
    }
    // A freed handle is used again, so one kept after labelDestroy() may come to name another
    // label.
    const Handle handle = m_freeHandles.back();
    m_freeHandles.pop_back();
    m_labels[handle].alive = true;
    return handle;
}

void FontSystem::labelDestroy(Handle handle) {
    // A dead handle isn't found, so it can't enter the free list twice.
    if (Label* label = findLabel(handle)) {
        *label = {.alive = false};
        m_freeHandles.push_back(handle);
    }
}

FontSystem::Label* FontSystem::findLabel(Handle handle) {
    // INVALID_HANDLE fails the size check. The pointer holds until labelCreate() grows the vector.
    return handle < m_labels.size() && m_labels[handle].alive ? &m_labels[handle] : nullptr;
}

FontSystem::Label* FontSystem::beginLabel(Handle handle, const vector4& clip) {
    // Without a typeface the label isn't touched; otherwise its old contents are replaced.
    Label* label = m_state.typeface ? findLabel(handle) : nullptr;
    if (label) {
        *label = {};
        label->clip.Set(clip.x, clip.y, clip.z, clip.w);
    }
    return label;
}

void FontSystem::compile(Handle handle, float x, float y, const vector4& clip, const PrintText& text) {
    if (Label* label = beginLabel(handle, clip)) {
        const std::u16string_view line = text.first(kMaxLineLength);
        compileText(*label, justify(x, y, line), line);
    }
}

// Shadows go into a list of their own. compileFancy() calls this for run after run, and print()
// then draws all of a label's shadows before its text, so no run's shadow falls on its neighbour.
void FontSystem::compileText(Label& label, vector2 position, std::u16string_view text) {
    if (m_state.dropShadow) {
        m_state.typeface->compile(label.shadow, position + m_state.shadowOffset, shadowColour(), text);
    }
    m_state.typeface->compile(label.text, position, m_state.colour, text);
}

void FontSystem::print(Handle handle) {
    if (Label* label = findLabel(handle)) {
        // One clip spans both lists, and ClipEnd() then puts the scissor switch back for later
        // drawing.
        label->clip.ClipBegin();
        label->shadow.print(*m_gl);
        label->text.print(*m_gl);
        label->clip.ClipEnd();
    }
}
