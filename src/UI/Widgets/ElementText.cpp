/*
 * Holds a styled text and draws it through a font label that is compiled again only when something
 * it depends on has changed. Changes of text or wrap width go through rewrap, which breaks the
 * lines anew; draw then compares the dirty flag, box, clip, colour and the display and font
 * generations with the last compile before it prints. Styles arrive through copyTextFrom, which
 * copies the text and its look but not the label, so each object frees only its own.
 */
#include "UI/Widgets/ElementText.h"

#include "Localizer/Localizer.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Scriptory/Scriptory.h"
#include "UI/Draw/UIAlign.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/ElementFactory.h"
#include "UI/StyleSheet.h"
#include "UI/UIScreenManager.h"

namespace UI {

namespace {

constexpr std::size_t kMaxText = 2048;

/// A text made outside a running interface (a tool, a test) does not start the stylesheet as a side effect.
const ElementText* defaultTextStyle() {
    if (!UIScreenManager::instance())
        return nullptr;
    const StyleSheet* sheet = StyleSheet::instance();
    return sheet ? sheet->defaultTextStyle() : nullptr;
}

}  // namespace

ElementText::ElementText(Scriptory& table) {
    // The default style goes in first, so that load overrides just the keys the table has.
    if (const ElementText* style = defaultTextStyle(); style && style != this)
        copyTextFrom(*style);
    load(table);
}

// The white colour lasts only when there is no default style, since copying one replaces it.
ElementText::ElementText(const char16_t* text) : m_colour(UIColors::OpaqueWhite) {
    if (const ElementText* style = defaultTextStyle())
        copyTextFrom(*style);
    // A null text keeps the text that came with the style.
    if (text)
        setText(text, true);
}

ElementText::ElementText(const ElementText& other) {
    copyTextFrom(other);
}

ElementText& ElementText::operator=(const ElementText& other) {
    copyTextFrom(other);
    return *this;
}

ElementText::~ElementText() {
    freeLabel();
}

void ElementText::copyTextFrom(const ElementText& other) {
    if (&other != this) {
        m_text = other.m_text;
        m_wrappedText = other.m_wrappedText;
        m_name = other.m_name;
        m_font = other.m_font;
        m_colour = other.m_colour;
        m_offset = other.m_offset;
        m_typeFace = other.m_typeFace;
        m_hAlign = other.m_hAlign;
        m_vAlign = other.m_vAlign;
        m_fancy = other.m_fancy;
        m_dropShadow = other.m_dropShadow;
        m_compiledBox = other.m_compiledBox;
        m_compiledClip = other.m_compiledClip;
        m_wrapWidth = other.m_wrapWidth;
        m_displayGeneration = other.m_displayGeneration;
    }
    // Also set on self-assignment. The copied box and clip describe a label this object does not
    // have, so without the flag a draw with the same values could skip compiling.
    m_dirty = true;
    freeLabel();
}

void ElementText::load(Scriptory& table) {
    m_dirty = true;
    freeLabel();
    std::string value;
    // Applied before the other keys because the copy replaces every one of their fields, the name
    // and text included; what the table gives itself then wins.
    if (table.GetString("textStyle", value, 1024)) {
        if (StyleSheet* sheet = StyleSheet::instance())
            if (const ElementText* style = sheet->getTextStyle(table, value); style && style != this)
                copyTextFrom(*style);
    }
    table.GetString("font", m_font);
    readColor(table, "color", m_colour);
    table.Get("dropShadow", m_dropShadow);
    table.Get("typeFace", m_typeFace);
    if (table.GetString("hAlign", value))
        m_hAlign = parseHorizontalAlign(value);
    if (table.GetString("vAlign", value))
        m_vAlign = parseVerticalAlign(value);
    int pair[2] = {0, 0};
    // Both numbers are needed; a shorter list leaves the offset of the style.
    if (table.GetIntArray("offset", pair) == 2)
        m_offset = {pair[0], pair[1]};
    table.GetString("name", m_name);
    if (table.GetString("text", value)) {
        std::u16string text = Localizer::ConvertLocIDToLocalized(value);
        if (text.size() > kMaxText - 1)
            text.resize(kMaxText - 1);
        // The text comes last because setText wraps it at once, using the font and offset read
        // above.
        setText(std::u16string_view(text), true);
    }
}

void ElementText::setText(const char16_t* text, bool fancy) {
    if (!text) {
        // Null on an empty text changes nothing, not even the fancy flag.
        if (m_text.empty())
            return;
        m_text.clear();
        m_dirty = true;
        m_fancy = fancy;
        rewrap();
        return;
    }
    setText(std::u16string_view(text), fancy);
}

void ElementText::setText(std::u16string_view text, bool fancy) {
    // Setting the same text every frame thus keeps the compiled label.
    if (fancy == m_fancy && text == m_text)
        return;
    m_text = text;
    m_dirty = true;
    m_fancy = fancy;
    rewrap();
}

void ElementText::setWrapWidth(std::int32_t width) {
    if (width == m_wrapWidth)
        return;
    // Zero and negative widths are both stored as 0, which rewrap takes as no wrapping.
    if (width <= 0) {
        clearWrap();
        return;
    }
    m_wrapWidth = width;
    rewrap();
}

void ElementText::clearWrap() {
    m_wrapWidth = 0;
    m_wrappedText.clear();
}

void ElementText::expandLineBreaks(std::u16string_view sequence) {
    if (m_text.empty() || sequence.empty())
        return;
    std::u16string result;
    result.reserve(m_text.size());
    for (std::size_t i = 0; i < m_text.size();) {
        // Scans from left to right without overlap: with the sequence "||", "a|||b" becomes "a", a
        // line break and "|b". Near the end substr returns fewer characters, which cannot match.
        if (std::u16string_view(m_text).substr(i, sequence.size()) == sequence) {
            result.push_back(u'\n');
            i += sequence.size();
        } else {
            result.push_back(m_text[i++]);
        }
    }
    if (result != m_text) {
        m_text = std::move(result);
        m_dirty = true;
    }
    rewrap();
}

void ElementText::draw(const UIBox& box, const UIBox& clip) {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts)
        return;
    // Line breaks and glyphs are placed in the display's pixels, and a label holds glyphs of the fonts it was compiled
    // in: a window that changed its size since, or fonts loaded again, lay the text out anew, whoever set it.
    if (m_displayGeneration != UIDraw::displayGeneration())
        rewrap();
    const bool stale =
        m_compiledDisplay != UIDraw::displayGeneration() || m_compiledFonts != fonts->getFontGeneration();
    // Font, offset, alignment and shadow are not compared here, so a change to one of them shows
    // only once m_dirty is set. The colour is compared and needs no flag.
    if (m_dirty || stale || box != m_compiledBox || clip != m_compiledClip || m_colour != m_compiledColour) {
        if (m_label == kNoLabel)
            m_label = fonts->labelCreate();
        // The offset moves the text box but not the clip.
        const UIBox textBox{box.x + m_offset.x, box.y + m_offset.y, box.w, box.h};
        if (isLaidOutInLines())
            UIDraw::compileElementTextFancy(m_label, textBox, clip, *this);
        else
            UIDraw::compileElementText(m_label, textBox, clip, *this);
        // Stored without the offset, as the comparison above uses the box the caller passes.
        m_compiledBox = box;
        m_compiledClip = clip;
        m_compiledColour = m_colour;
        m_compiledDisplay = UIDraw::displayGeneration();
        m_compiledFonts = fonts->getFontGeneration();
        m_dirty = false;
    }
    UIDraw::printLabel(*this, m_label);
}

void ElementText::measure(std::int32_t& width, std::int32_t& height) const {
    width = 0;
    height = 0;
    if (displayText().empty())
        return;
    if (isLaidOutInLines())
        UIDraw::measureElementTextFancy(*this, width, height);
    else
        UIDraw::measureElementText(*this, width, height);
}

void ElementText::measureText(std::u16string_view text, std::int32_t& width, std::int32_t& height) const {
    width = 0;
    height = 0;
    if (text.empty())
        return;
    // The copy brings the font and style along, and its own label handle stays empty. Clearing the
    // wrap keeps the old wrapped lines and width out of the measurement.
    ElementText probe(*this);
    probe.clearWrap();
    probe.m_text = text;
    probe.measure(width, height);
}

void ElementText::charOffset(const UIBox& box, std::int32_t n, std::int32_t& x, std::int32_t& y) const {
    const UIBox textBox{box.x + m_offset.x, box.y + m_offset.y, box.w, box.h};
    if (m_fancy)
        UIDraw::getCharOffsetFancy(*this, textBox, n, x, y);
    else
        UIDraw::getCharOffset(*this, textBox, n, x, y);
}

void ElementText::freeLabel() {
    if (m_label == kNoLabel)
        return;
    // Without a font system there is nothing to return the label to, and the handle is just
    // forgotten.
    if (FontSystem* fonts = FontSystem::instance())
        fonts->labelDestroy(m_label);
    m_label = kNoLabel;
}

void ElementText::rewrap() {
    // Recorded before the early return, so that an unwrapped text also counts as up to date and
    // draw does not call this every frame.
    m_displayGeneration = UIDraw::displayGeneration();
    if (m_wrapWidth == 0)
        return;
    std::u16string wrapped;
    // The horizontal offset uses up part of the width: 200 with an offset of 20 wraps at 180.
    UIDraw::wrapElementText(m_text, m_wrapWidth - m_offset.x, wrapped, *this);
    // Lines that break as before leave the label valid.
    if (wrapped != m_wrappedText) {
        m_wrappedText = std::move(wrapped);
        m_dirty = true;
    }
}

}  // namespace UI
