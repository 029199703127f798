#pragma once

#include "UI/InterfaceElement.h"
#include "UI/Widgets/ElementText.h"

namespace UI {

/// Shows one block of text: a localised string, optionally wrapped at the inner width (the element less its margins)
/// and, with autoarrange, sizing the element to its text. The text is laid out again only when it or the box changes.
class NewTextLabel : public InterfaceElement {
public:
    /// Empty text, no wrapping.
    explicit NewTextLabel(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// The common keys, then "Text", "wrapping" (absent means off), "textColor", "dropShadow", "text".
    explicit NewTextLabel(Scriptory& layout);
    NewTextLabel(const NewTextLabel& other);
    ~NewTextLabel() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    /// The element, then the text in the inner box clipped to it.
    void draw(UIPoint origin, const UIBox& clip) override;
    /// While wrapping, a new width moves the wrap and is applied even with autoarrange set.
    void setSize(std::int32_t w, std::int32_t h) override;
    /// With autoarrange: the size of the text plus the margins (the width stays while wrapping).
    void arrangeChildren() override;
    /// While wrapping, "\n" (backslash, n) becomes a line break and the text is wrapped again; ends with
    /// arrangeChildren.
    virtual void setText(std::u16string_view text, bool fancy);

    void setWrapping(bool wrapping);
    void setDropShadow(bool dropShadow);
    ElementText& text() { return m_text; }
    const ElementText& text() const { return m_text; }
    /// The element's box less its margins, at `origin`.
    UIBox innerBox(UIPoint origin) const;

protected:
    /// The keys of the constructor from a layout, read over what the element holds (a style copied in first).
    void readLabelKeys(Scriptory& layout);

    ElementText m_text;
    bool m_wrapping = false;
};

}  // namespace UI
