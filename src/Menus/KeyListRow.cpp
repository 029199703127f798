#include "Menus/KeyListRow.h"

#include "Menus/ScreenElements.h"
#include "UI/Draw/UIAlign.h"

#include <algorithm>

namespace UI {

namespace {

constexpr std::int32_t kKeysGap = 8;  // canvas units kept clear between an action and its keys

}  // namespace

KeyListRow::KeyListRow(std::string_view name, std::u16string_view action, std::u16string_view keys)
    : TextListBoxItem(name) {
    Menus::styleRow(*this, name, action);
    m_keys.copyTextFrom(m_text);
    // As far in from the right edge as the action stands from the left one.
    m_keys.m_hAlign = UIAlign::Right;
    m_keys.m_offset.x = -m_text.m_offset.x;
    m_keys.setText(keys, false);
}

KeyListRow::KeyListRow(const KeyListRow& other) : TextListBoxItem(other) {
    m_keys.copyTextFrom(other.m_keys);
    m_keys.setText(other.m_keys.text(), false);
}

KeyListRow::~KeyListRow() = default;

std::unique_ptr<InterfaceElement> KeyListRow::clone() const {
    return std::make_unique<KeyListRow>(*this);
}

std::int32_t KeyListRow::keysWidth() const {
    std::int32_t width = 0;
    std::int32_t height = 0;
    m_keys.measureText(m_keys.text(), width, height);
    return width;
}

std::int32_t KeyListRow::keysStart() const {
    return m_width - 2 * m_marginWidth + m_keys.m_offset.x - keysWidth();
}

std::int32_t KeyListRow::keysRoomStart() const {
    return std::max(keysStart(), (m_width - 2 * m_marginWidth) / 2);
}

std::int32_t KeyListRow::actionEnd() const {
    return keysRoomStart() - kKeysGap;
}

void KeyListRow::draw(UIPoint origin, const UIBox& clip) {
    if (!m_visible)
        return;
    NewButton::draw(origin, clip);
    const UIBox box{origin.x + m_marginWidth, origin.y + m_marginHeight, m_width - 2 * m_marginWidth,
                    m_height - 2 * m_marginHeight};
    if (box.w < 1 || box.h < 1 || !box.overlaps(clip))
        return;
    const UIColor shown = shownTextColor();
    const UIColor own = m_text.m_colour;
    m_text.m_colour = shown;
    const UIBox actionRoom{box.x, box.y, std::max(0, actionEnd()), box.h};
    if (actionRoom.w > 0 && actionRoom.overlaps(clip))
        m_text.draw(box, clip.intersect(actionRoom));
    m_text.m_colour = own;
    // Laid out in a box as wide as they are, so that keys wider than their room keep their end, the key itself, in
    // view against the right edge, and are cut at their start.
    m_keys.m_colour = shown;
    const std::int32_t width = keysWidth() + kKeysGap;
    const UIBox keysBox{box.x + box.w - width, box.y, width, box.h};
    const UIBox keysRoom{box.x + keysRoomStart(), box.y, box.w - keysRoomStart(), box.h};
    if (keysRoom.w > 0 && keysRoom.overlaps(clip))
        m_keys.draw(keysBox, clip.intersect(keysRoom));
}

}  // namespace UI
