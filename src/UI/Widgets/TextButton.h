#pragma once

#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/NewButton.h"

namespace UI {

/// A button with a text whose colour follows the button's state (disabled, flashing, held, toggled on, hovered). A
/// state colour counts as set when its alpha is not 0; it replaces the text's colour for one draw only, so it never
/// sticks. The prototype class of button styles. The text is laid out again only when it or the box changes.
class TextButton : public NewButton {
public:
    /// The button part of the default button style, the default text style; the state colours start as the text's.
    explicit TextButton(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// The default button style whole, then read.
    explicit TextButton(Scriptory& layout);
    TextButton(const TextButton& other);
    ~TextButton() override;

    /// The stylesheet's default button style; null when it has none.
    static const TextButton* defaultStyle();

    std::unique_ptr<InterfaceElement> clone() const override;
    void draw(UIPoint origin, const UIBox& clip) override;

    /// "buttonStyle", the button's keys, "Text", "textColor", "text" and the five state colours.
    void read(Scriptory& layout);
    /// The button part (copyButtonFrom), the text and the state colours.
    void copyTextButtonFrom(const TextButton& other);
    ElementText& text() { return m_text; }
    const ElementText& text() const { return m_text; }
    /// The colour that the text is drawn in now, from the button's state.
    UIColor shownTextColor() const;

    UIColor m_overTextColor;
    UIColor m_clickedTextColor;
    UIColor m_pressedTextColor;
    UIColor m_flashTextColor;
    UIColor m_disabledTextColor;

protected:
    ElementText m_text;
};

}  // namespace UI
