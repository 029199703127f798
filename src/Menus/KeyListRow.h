#pragma once

#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/ListBoxItem.h"

#include <cstdint>
#include <string_view>

namespace UI {

/// A row of the options' key list: what a binding does, in the row's own text from its left edge, and its keys in a
/// second text of the same style and state colour against its right edge, so that both stand in straight columns
/// whatever their widths. An action too long for the room that the keys leave it is cut short of them; keys take at
/// most the right half of the row, and keys longer than that are cut at their start.
class KeyListRow final : public TextListBoxItem {
public:
    KeyListRow(std::string_view name, std::u16string_view action, std::u16string_view keys);
    KeyListRow(const KeyListRow& other);
    ~KeyListRow() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void draw(UIPoint origin, const UIBox& clip) override;

    const ElementText& keys() const { return m_keys; }
    /// Canvas units across the row's box: where the action must end, and where the keys start.
    std::int32_t actionEnd() const;
    std::int32_t keysStart() const;

private:
    std::int32_t keysWidth() const;
    /// Where the shown part of the keys starts: at keysStart, or at the middle of the row for longer keys.
    std::int32_t keysRoomStart() const;

    ElementText m_keys;
};

}  // namespace UI
