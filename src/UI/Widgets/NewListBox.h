#pragma once

#include "UI/InterfaceElement.h"

namespace UI {

class ListBoxItem;
class NewFrame;
class NewScrollBar;

/// A vertical list of selectable items in a scrolling pane: a contents frame that stacks the items and sizes itself,
/// and a vertical scroll bar that shifts it. Single or multiple selection, an item limit that drops the oldest items,
/// and an option to stay scrolled to the end. The contents frame owns the items; `items` lists them in display order
/// and every item's index is its place. itemCount always equals the number of items; a limit of 0 keeps no item and
/// never removes from an empty list. The prototype class of list-box styles, whose items are never copied. An item
/// taken out of the list forgets it (index -1, no list).
class NewListBox : public InterfaceElement {
public:
    using SelectionListeners = ListenerList<NewListBox*, std::int32_t /*index*/>;

    static constexpr std::int32_t kNoLimit = -1;
    static constexpr std::int32_t kNoSelection = -1;

    /// Parts, then layout; takes no list-box style.
    explicit NewListBox(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// Parts, "listBoxStyle" or the default list-box style, the common keys, "leftScroll", "hugBottom", "multiSelect",
    /// "ScrollBar", "scrollBarSpace", "maxItems", the contents' look, and the numbered items.
    explicit NewListBox(Scriptory& layout);
    NewListBox(const NewListBox& other);
    ~NewListBox() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    /// Items added as children land in the contents.
    void addChild(std::unique_ptr<InterfaceElement> child) override;
    std::unique_ptr<InterfaceElement> removeChild(InterfaceElement* child) override;
    void arrangeChildren() override {}
    void onResized(std::int32_t oldWidth, std::int32_t oldHeight) override;
    void onChildMoved() override {}
    /// The scroll range follows the contents.
    void onChildResized() override;
    /// The wheel over the list, its items among them, steps its bar.
    void onWheelUp() override;
    void onWheelDown() override;
    bool scrollsWithWheel() const override { return true; }

    /// The settings, the bar's and the contents' look; not the items. itemCount stays the number of items.
    void copyListBoxFrom(const NewListBox& other);
    /// Appends (the list owns it), drops the oldest items beyond maxItems, optionally fits the item to the list's
    /// width, and follows the end with hugBottom.
    void addItem(std::unique_ptr<ListBoxItem> item, bool resizeToListBox);
    /// Takes it out without destroying it and hands it back; null when it is not in the list. The selection stays.
    std::unique_ptr<ListBoxItem> removeItem(ListBoxItem* item);
    std::unique_ptr<ListBoxItem> removeItemAt(std::int32_t index);
    /// Destroys every item.
    void clear();
    /// Takes every item out without destroying it.
    std::vector<std::unique_ptr<ListBoxItem>> removeAllItems();
    ListBoxItem* getItem(std::int32_t index) const;
    std::int32_t itemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    bool isItemSelected(std::int32_t index) const;
    /// Selects (or toggles with multiSelect) and calls the listeners when the item exists.
    void select(std::int32_t index);
    void deselectAll();
    bool selectByCustomData(std::int64_t key);
    bool selectByCustomData2(std::int32_t key);
    ListBoxItem* findByCustomData(std::int64_t key) const;
    void scrollToSelected();
    UIPoint getItemAreaSize() const;
    UIPoint getContentsSize() const;
    void setScrollBarSpace(std::int32_t space);
    SelectionListeners& selectionListeners() { return m_selectionListeners; }
    std::int32_t selectedIndex() const { return m_selectedIndex; }
    NewScrollBar* scrollBar() const { return m_scrollBar; }
    NewFrame* contents() const { return m_contents; }

    bool m_hugBottom = false;
    bool m_multiSelect = false;
    std::int32_t m_maxItems = kNoLimit;
    bool m_leftScroll = false;
    bool m_scrollBarVisible = true;  ///< false lets the contents take the bar's room

private:
    void makeParts();
    void read(Scriptory& layout);
    /// Every item's index becomes its place.
    void renumber();
    /// The width that rows fit to.
    std::int32_t itemWidth() const;
    /// Places the bar and the contents for the scroll offset.
    void layout();

    std::int32_t m_selectedIndex = kNoSelection;  ///< the last selected with multiSelect
    std::int32_t m_scrollOffset = 0;              ///< equals the bar's position
    std::int32_t m_contentHeight = 0;
    std::int32_t m_scrollBarSpace = 0;
    std::vector<ListBoxItem*> m_items;  ///< owned by the contents
    SelectionListeners m_selectionListeners;
    NewScrollBar* m_scrollBar = nullptr;  ///< child "m_sbarVert"
    NewFrame* m_contents = nullptr;       ///< child "m_contents"
    std::int32_t m_scrollBarWidth = 0;
};

}  // namespace UI
