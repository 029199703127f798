#pragma once

#include "UI/Widgets/TextButton.h"

namespace UI {

class NewListBox;

/// A row of a list box: a text button that knows its list and its place. It stays pressed while selected; an item that
/// is not selectable is never selected. Programs derive their own rows from it.
class ListBoxItem : public TextButton {
public:
    /// A toggle button of that name, not selected, selectable, index -1.
    explicit ListBoxItem(std::string_view name = {});
    /// Named "noname"; "selectable", "selected", then the text button's keys.
    explicit ListBoxItem(Scriptory& layout);
    /// The item's look and state; a copy belongs to no list until it is added to one.
    ListBoxItem(const ListBoxItem& other);
    ~ListBoxItem() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void onMousePressed(UIPoint point, std::int32_t button) override;
    void onMouseReleased(UIPoint point, std::int32_t button) override;
    /// Selects this row in its list.
    void onMouseClicked(UIPoint point, std::int32_t button) override;
    void onMouseEnter(UIPoint point, std::int32_t button) override;
    void onMouseExit(UIPoint point, std::int32_t button) override;
    void onKeyPressed(std::uint8_t key, std::int32_t modifiers) override;
    void onKeyReleased(std::uint8_t key, std::int32_t modifiers) override;

    /// False when not selectable; the button's pressed state follows.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void copyListItemFrom(const ListBoxItem& other);

    bool m_selectable = true;
    std::int32_t m_index = -1;        ///< the place in the list; -1 until added and after it is taken out
    NewListBox* m_listBox = nullptr;  ///< the owning list; null outside one

protected:
    /// "selectable", "selected", then the text button's keys.
    void readItem(Scriptory& layout);

private:
    bool m_selected = false;
};

/// A plain text row; from a table it also reads "textColor".
class TextListBoxItem : public ListBoxItem {
public:
    explicit TextListBoxItem(std::string_view name = {});
    explicit TextListBoxItem(Scriptory& layout);
    TextListBoxItem(const TextListBoxItem& other);
    ~TextListBoxItem() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void draw(UIPoint origin, const UIBox& clip) override;
};

}  // namespace UI
