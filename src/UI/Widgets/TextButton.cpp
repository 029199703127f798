/*
 * Draws a button's label in a colour chosen from the button's state, and fills both button and
 * label from a style and a layout. Values arrive in layers: a style is copied whole, then read
 * lays the layout's keys over it, so a key wins over the style. Drawing runs the base button
 * first, then lends the state's colour to m_text for one call and takes it back. Both copy paths
 * list the five state colours by hand, so a new colour field has to be added to each.
 */
#include "UI/Widgets/TextButton.h"

#include "Localizer/Localizer.h"
#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/StyleSheet.h"

namespace UI {

namespace {

// In UTF-16 units; read cuts a label to one less, so 3000 units become 2047.
constexpr std::size_t kMaxText = 2048;

}  // namespace

TextButton::TextButton(InterfaceElement* parent, std::string_view name) : NewButton(parent, name) {
    m_overTextColor = m_clickedTextColor = m_pressedTextColor = m_flashTextColor = m_disabledTextColor =
        m_text.m_colour;
}

TextButton::TextButton(Scriptory& layout) : NewButton(nullptr, {}) {
    // The copy has to come before read, or the style would overwrite the keys just taken from the
    // layout.
    if (const TextButton* style = defaultStyle(); style && style != this)
        copyTextButtonFrom(*style);
    read(layout);
}

const TextButton* TextButton::defaultStyle() {
    const StyleSheet* sheet = StyleSheet::instance();
    return sheet ? sheet->defaultButtonStyle() : nullptr;
}

TextButton::TextButton(const TextButton& other) : NewButton(other) {
    m_text.copyTextFrom(other.m_text);
    m_overTextColor = other.m_overTextColor;
    m_clickedTextColor = other.m_clickedTextColor;
    m_pressedTextColor = other.m_pressedTextColor;
    m_flashTextColor = other.m_flashTextColor;
    m_disabledTextColor = other.m_disabledTextColor;
}

TextButton::~TextButton() = default;

std::unique_ptr<InterfaceElement> TextButton::clone() const {
    return std::make_unique<TextButton>(*this);
}

UIColor TextButton::shownTextColor() const {
    // The first matching state decides alone. A disabled button under the mouse without a disabled
    // colour gets the text's own colour, not the hover one.
    if (!m_enabled) {
        if (m_disabledTextColor.isSet())
            return m_disabledTextColor;
    } else if (m_flashOn) {
        if (m_flashTextColor.isSet())
            return m_flashTextColor;
        if (m_overTextColor.isSet())
            return m_overTextColor;
    } else if (m_mouseDown && m_mouseOver) {
        // Needs the mouse both down and over: dragging off the button while holding drops to the
        // toggle's colour or the text's own.
        if (m_clickedTextColor.isSet())
            return m_clickedTextColor;
        if (m_pressedTextColor.isSet())
            return m_pressedTextColor;
    } else if (m_toggleButton && m_pressed) {
        if (m_pressedTextColor.isSet())
            return m_pressedTextColor;
    } else if (m_mouseOver && m_flashesLeft == 0) {
        // While flashes remain, the dark half of a flash shows the text's own colour even under
        // the mouse, so the flashing stays visible there.
        if (m_overTextColor.isSet())
            return m_overTextColor;
    }
    return m_text.m_colour;
}

void TextButton::draw(UIPoint origin, const UIBox& clip) {
    if (!m_visible)
        return;
    NewButton::draw(origin, clip);
    const UIColor own = m_text.m_colour;
    const UIColor shown = shownTextColor();
    // The margins come off both sides: a width of 100 with a margin of 8 leaves 84 for the text.
    const UIBox box{origin.x + m_marginWidth, origin.y + m_marginHeight, m_width - 2 * m_marginWidth,
                    m_height - 2 * m_marginHeight};
    if (box.w < 1 || box.h < 1 || !box.overlaps(clip))
        return;
    // The label is laid out again only when the state's colour differs from the one it was laid out in.
    m_text.m_colour = shown;
    m_text.draw(box, clip.intersect(box));
    // Without this the lent colour would become the fallback that shownTextColor returns at the
    // next draw.
    m_text.m_colour = own;
}

void TextButton::read(Scriptory& layout) {
    std::string styleName;
    bool styled = false;
    if (layout.GetString("buttonStyle", styleName, 255)) {
        if (StyleSheet* sheet = StyleSheet::instance())
            if (const TextButton* style = sheet->getButtonStyle(layout, styleName); style && style != this) {
                copyTextButtonFrom(*style);
                styled = true;
            }
    }
    load(layout, styled);
    if (const auto scope = layout.Enter("Text"))
        m_text.load(layout);
    // The colour is written straight into the field, so the text has to be told that it changed.
    if (readColor(layout, "textColor", m_text.m_colour))
        m_text.markDirty();
    std::string value;
    if (layout.GetString("text", value, 1024)) {
        std::u16string text = Localizer::ConvertLocIDToLocalized(value);
        if (text.size() > kMaxText - 1)
            text.resize(kMaxText - 1);
        m_text.setText(std::u16string_view(text), true);
    }
    readColor(layout, "overTextColor", m_overTextColor);
    readColor(layout, "pressedTextColor", m_pressedTextColor);
    readColor(layout, "clickedTextColor", m_clickedTextColor);
    readColor(layout, "flashTextColor", m_flashTextColor);
    readColor(layout, "disabledTextColor", m_disabledTextColor);
}

void TextButton::copyTextButtonFrom(const TextButton& other) {
    if (&other == this)
        return;
    copyButtonFrom(other);
    m_text.copyTextFrom(other.m_text);
    m_overTextColor = other.m_overTextColor;
    m_clickedTextColor = other.m_clickedTextColor;
    m_pressedTextColor = other.m_pressedTextColor;
    m_flashTextColor = other.m_flashTextColor;
    m_disabledTextColor = other.m_disabledTextColor;
}

}  // namespace UI
