#pragma once

#include "UI/InterfaceElement.h"

namespace UI {

class ListBoxItem;
class NewButton;
class NewListBox;

/// A closed box that shows the selected row and a small button; a click opens its list below the box as the screen
/// manager's modal popup, and a click on a row, or a release outside the list, closes it. At most one drop-down is
/// open in the program; destroying the open one closes it first, so the manager never names a dead list. The list is
/// owned here and is not a child.
class NewDropDownListBox : public InterfaceElement {
public:
    explicit NewDropDownListBox(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// Parts, "listBoxStyle" or the default drop-down style, the common keys, "ListBox", "Button", "selected",
    /// "minItemsToShow", "maxItemsToShow", "soundOnShowDrop", "soundOnHideDrop".
    explicit NewDropDownListBox(Scriptory& layout);
    NewDropDownListBox(const NewDropDownListBox& other);
    ~NewDropDownListBox() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void draw(UIPoint origin, const UIBox& clip) override;
    void onMouseClicked(UIPoint point, std::int32_t button) override { showDrop(); }
    void onResized(std::int32_t oldWidth, std::int32_t oldHeight) override;
    /// The button follows.
    void onEnabledChanged(bool enabled) override;

    void copyDropDownFrom(const NewDropDownListBox& other);
    /// Opens the list as the modal popup, between minItemsToShow and maxItemsToShow rows tall.
    void showDrop();
    /// Plays soundOnHideDrop; no drop-down is open and the popup is cleared.
    void hideDrop();
    bool isOpen() const;
    /// The item closes the drop-down when clicked.
    void addItem(std::unique_ptr<ListBoxItem> item, bool resizeToListBox);
    /// Null when the item is not in the list; its close registration is taken off.
    std::unique_ptr<ListBoxItem> removeItem(ListBoxItem* item);
    void clearItems();
    std::vector<std::unique_ptr<ListBoxItem>> removeAllItems();
    void selectItem(std::int32_t index);
    bool selectByCustomData(std::int64_t key);
    bool selectByCustomData2(std::int32_t key);
    void setListHeight(std::int32_t height);
    NewListBox& listBox() const { return *m_listBox; }

    std::int32_t m_minItemsToShow = 0;
    std::int32_t m_maxItemsToShow = 10;
    std::string m_soundOnShowDrop;
    std::string m_soundOnHideDrop;

private:
    void makeParts();
    void read(Scriptory& layout);
    /// No drop-down is open any more, and this one's list is no longer the popup; no sound.
    void close();
    void registerClose(ListBoxItem& item);

    std::unique_ptr<NewListBox> m_listBox;  ///< "m_listBox", 200 x 24
    NewButton* m_dropDownButton = nullptr;  ///< child "m_dropDownButton", 24 x 24
    std::vector<std::pair<ListBoxItem*, ListenerId>> m_closeRegistrations;
};

}  // namespace UI
