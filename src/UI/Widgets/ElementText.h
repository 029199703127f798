#pragma once

#include "UI/Draw/UIBox.h"
#include "UI/Draw/UIColor.h"
#include "UI/Draw/UIRenderProxy.h"

#include <cstdint>
#include <string>
#include <string_view>

class Scriptory;

namespace UI {

/// The block of text that labels, text buttons and text inputs carry: a wide text with its style (font, colour,
/// alignment, offset, drop shadow), an optional wrap width, and a label of the font system that is compiled again only
/// when the text, the box or the clip changes, so an element may set the same text every frame at no cost. Boxes are
/// in canvas units. Also the prototype class of text styles. Not polymorphic; owns its label.
class ElementText {
public:
    /// Defaults (black), the default text style, then load.
    explicit ElementText(Scriptory& table);
    /// Defaults (white), the default text style, then setText(text, true) when a text is given.
    explicit ElementText(const char16_t* text = nullptr);
    /// No label of its own, then copyTextFrom.
    ElementText(const ElementText& other);
    ElementText& operator=(const ElementText& other);
    ~ElementText();

    /// Every value but the label; marks dirty.
    void copyTextFrom(const ElementText& other);
    /// "textStyle", "font", "color", "dropShadow", "typeFace", "hAlign", "vAlign", "offset", "name", "text".
    void load(Scriptory& table);
    /// Null empties; the same text with the same flag does nothing; otherwise dirty, and re-wrapped when wrapping.
    void setText(const char16_t* text, bool fancy);
    void setText(std::u16string_view text, bool fancy);
    /// w <= 0 clears the wrap.
    void setWrapWidth(std::int32_t width);
    void clearWrap();
    std::int32_t getWrapWidth() const { return m_wrapWidth; }
    /// Every occurrence of the sequence becomes a line feed; re-wraps.
    void expandLineBreaks(std::u16string_view sequence);
    const std::u16string& displayText() const { return m_wrapWidth != 0 ? m_wrappedText : m_text; }
    const std::u16string& text() const { return m_text; }
    /// Whether the shown text is laid out and measured line by line: text with markup, and wrapped text, whose line
    /// breaks a single plain line would run together.
    bool isLaidOutInLines() const { return m_fancy || m_wrapWidth != 0; }
    /// Compiles when needed, then prints through the current renderer.
    void draw(const UIBox& box, const UIBox& clip);
    /// Canvas units, rounded up; 0, 0 for an empty text.
    void measure(std::int32_t& width, std::int32_t& height) const;
    /// Another text in this style, unwrapped.
    void measureText(std::u16string_view text, std::int32_t& width, std::int32_t& height) const;
    /// Where character n of the shown text starts inside the box, offset and alignment included.
    void charOffset(const UIBox& box, std::int32_t n, std::int32_t& x, std::int32_t& y) const;
    void markDirty() { m_dirty = true; }

    std::u16string m_text;
    std::u16string m_wrappedText;  ///< the text with line breaks for the wrap width
    std::string m_name = "unnamed";
    std::string m_font = "default";
    UIColor m_colour = UIColors::OpaqueBlack;
    UIPoint m_offset;             ///< shift inside the element's box; text inputs scroll with its x
    std::int32_t m_typeFace = 0;  ///< stored and copied, not drawn
    std::int32_t m_hAlign = 0;    ///< UIAlign
    std::int32_t m_vAlign = 0;
    bool m_dirty = true;
    bool m_fancy = false;  ///< markup tags, laid out and measured by the markup-aware calls
    bool m_dropShadow = false;
    UIFontLabel m_label = kNoLabel;
    UIBox m_compiledBox;  ///< before the offset
    UIBox m_compiledClip;
    UIColor m_compiledColour;      ///< the label holds its colour: another one (a button's state) compiles it again
    std::int32_t m_wrapWidth = 0;  ///< canvas units; 0 no wrapping
    std::uint32_t m_displayGeneration = 0;  ///< the display size that the wrap was made for
    std::uint32_t m_compiledDisplay = 0;    ///< the display size that the label was laid out in
    std::uint32_t m_compiledFonts = 0;      ///< the fonts' generation whose glyphs the label holds

private:
    void freeLabel();
    void rewrap();
};

}  // namespace UI
