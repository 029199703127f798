/*
 * Feeds localised text into an ElementText and keeps the wrap width and the element's size in step
 * with it. setText and setWrapping both end in arrangeChildren, which resizes the element only
 * when m_autosize is set. Wrapping reverses the dependency: the width then decides the line breaks
 * instead of following from them.
 */
#include "UI/Widgets/NewTextLabel.h"

#include "Localizer/Localizer.h"
#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"

namespace UI {

namespace {
// Counted in UTF-16 units with one held back, so a layout's text keeps at most 2047; setText
// itself applies no limit.
constexpr std::size_t kMaxText = 2048;
}

NewTextLabel::NewTextLabel(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}

NewTextLabel::NewTextLabel(Scriptory& layout) {
    readLabelKeys(layout);
}

void NewTextLabel::readLabelKeys(Scriptory& layout) {
    m_wrapping = true;  // counts as wrapping while its keys are read
    readCommonKeys(*this, layout);
    if (const auto scope = layout.Enter("Text"))
        m_text.load(layout);
    // Must come before setText below, which expands the two-character line breaks only if
    // m_wrapping already has its final value.
    setWrapping(layout.GetOr("wrapping", false));
    if (readColor(layout, "textColor", m_text.m_colour))
        m_text.markDirty();
    setDropShadow(layout.GetOr("dropShadow", false));
    std::string value;
    if (layout.GetString("text", value, 1024)) {
        std::u16string text = Localizer::ConvertLocIDToLocalized(value);
        if (text.size() > kMaxText - 1)
            text.resize(kMaxText - 1);
        setText(text, true);
    }
}

NewTextLabel::NewTextLabel(const NewTextLabel& other)
    : InterfaceElement(other), m_text(other.m_text), m_wrapping(other.m_wrapping) {}

NewTextLabel::~NewTextLabel() = default;

std::unique_ptr<InterfaceElement> NewTextLabel::clone() const {
    return std::make_unique<NewTextLabel>(*this);
}

void NewTextLabel::draw(UIPoint origin, const UIBox& clip) {
    if (!m_visible)
        return;
    drawSelf(origin, clip);
    const UIBox box = innerBox(origin);
    // Margins wider than the element give a negative box: width 8 with margins of 5 leaves -2.
    if (box.w < 1 || box.h < 1 || !box.overlaps(clip))
        return;
    m_text.draw(box, clip.intersect(box));
}

void NewTextLabel::setSize(std::int32_t w, std::int32_t h) {
    if (!m_wrapping) {
        InterfaceElement::setSize(w, h);
        return;
    }
    // The margin comes off both sides: w = 200 with a margin of 5 wraps at 190.
    if (w != m_width)
        m_text.setWrapWidth(w - 2 * m_marginWidth);
    resize(w, h);
}

void NewTextLabel::arrangeChildren() {
    if (!m_autosize)
        return;
    std::int32_t textW = 0, textH = 0;
    m_text.measure(textW, textH);
    // A wrapped text was broken to fit m_width, so only the height follows it. Unwrapped, a text
    // 80 wide with margins of 5 makes the element 90 wide.
    const std::int32_t w = m_wrapping ? m_width : textW + 2 * m_marginWidth;
    resize(w, textH + 2 * m_marginHeight);
}

void NewTextLabel::setText(std::u16string_view text, bool fancy) {
    m_text.setText(text, fancy);
    if (m_wrapping)
        m_text.expandLineBreaks(u"\\n");
    arrangeChildren();
}

void NewTextLabel::setWrapping(bool wrapping) {
    m_wrapping = wrapping;
    if (wrapping) {
        m_text.expandLineBreaks(u"\\n");
        m_text.setWrapWidth(m_width - 2 * m_marginWidth);
    } else {
        m_text.clearWrap();
    }
    arrangeChildren();
}

void NewTextLabel::setDropShadow(bool dropShadow) {
    if (m_text.m_dropShadow != dropShadow) {
        m_text.m_dropShadow = dropShadow;
        m_text.markDirty();
    }
}

UIBox NewTextLabel::innerBox(UIPoint origin) const {
    return {origin.x + m_marginWidth, origin.y + m_marginHeight, m_width - 2 * m_marginWidth,
            m_height - 2 * m_marginHeight};
}

}  // namespace UI
