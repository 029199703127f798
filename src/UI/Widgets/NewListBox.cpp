/*
 * Keeps rows in two places that must agree: the contents frame owns them as children, and m_items
 * holds raw pointers to them in display order. A change of the bar's position reaches a listener
 * set in makeParts, which stores it as the scroll offset and calls layout to shift the contents
 * the other way. In the other direction, onChildResized turns the contents' height into the bar's
 * range. makeParts has to run first in a constructor, because reading, copying and adding rows use
 * both parts without a null check.
 */
#include "UI/Widgets/NewListBox.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "UI/Draw/UILine.h"
#include "UI/ElementFactory.h"
#include "UI/StyleSheet.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/GraphicRegistry.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/NewScrollBar.h"

#include <algorithm>

namespace UI {

namespace {

constexpr std::size_t kStyleNameLength = 255;
constexpr std::string_view kScrollBarName = "m_sbarVert";
constexpr std::string_view kContentsName = "m_contents";

// Moves ownership to the derived type. The cast is unchecked, so the element must be known to be a
// row; null comes back as null.
std::unique_ptr<ListBoxItem> asItem(std::unique_ptr<InterfaceElement> element) {
    return std::unique_ptr<ListBoxItem>(static_cast<ListBoxItem*>(element.release()));
}

std::shared_ptr<Graphic> makeGraphic(Scriptory& layout) {
    GraphicRegistry* registry = GraphicRegistry::instance();
    return registry ? registry->create(layout) : std::make_shared<Graphic>(layout);
}

/// The bar's settings, keeping the list's own name for it and its vertical orientation.
void copyBarInto(NewScrollBar& bar, const NewScrollBar& source) {
    bar.copyScrollBarFrom(source);
    bar.setName(kScrollBarName);
    bar.setOrientation(NewScrollBar::Vertical);
}

}  // namespace

NewListBox::NewListBox(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {
    makeParts();
    layout();
}

NewListBox::NewListBox(Scriptory& layout) : InterfaceElement(DefaultsOnly{}) {
    makeParts();
    read(layout);
    this->layout();
}

NewListBox::NewListBox(const NewListBox& other) : InterfaceElement(DefaultsOnly{}) {
    // The parts are made anew, since the child pointers of the source belong to the source;
    // copyListBoxFrom then writes into them.
    makeParts();
    copyListBoxFrom(other);
}

NewListBox::~NewListBox() {
    // The contents own the items and go with the children.
    m_items.clear();
}

std::unique_ptr<InterfaceElement> NewListBox::clone() const {
    return std::make_unique<NewListBox>(*this);
}

void NewListBox::makeParts() {
    auto contents = std::make_unique<NewFrame>(nullptr, kContentsName);
    m_contents = contents.get();
    // Called on the base by name: m_contents is already set, so the list's own addChild would put
    // the frame into itself.
    InterfaceElement::addChild(std::move(contents));
    auto bar = std::make_unique<NewScrollBar>(nullptr, kScrollBarName);
    bar->setOrientation(NewScrollBar::Vertical);
    m_scrollBar = bar.get();
    InterfaceElement::addChild(std::move(bar));
    m_scrollBarWidth = m_scrollBar->incrementButton() ? m_scrollBar->incrementButton()->width() : 0;
    // Hears each setPosition call of the bar, also those that leave the position as it was.
    m_scrollBar->positionListeners().add([this](NewScrollBar*, std::int32_t position) {
        m_scrollOffset = position;
        layout();
    });
    m_selectedIndex = kNoSelection;
    m_scrollOffset = 0;
    m_contents->setAutosize(true);
    m_contents->setAutoarrange(true);
}

void NewListBox::read(Scriptory& layout) {
    StyleSheet* sheet = StyleSheet::instance();
    const NewListBox* style = nullptr;
    if (std::string name; layout.GetString("listBoxStyle", name, kStyleNameLength) && sheet)
        style = sheet->getListBoxStyle(layout, name);
    if (!style && sheet)
        style = sheet->defaultListBoxStyle();
    // The style is copied before the keys below are read, so the layout's own values win. The
    // pointer test covers a list that is itself the style.
    if (style && style != this)
        copyListBoxFrom(*style);

    layout.GetBool("leftScroll", m_leftScroll);
    layout.GetBool("hugBottom", m_hugBottom);
    layout.GetBool("multiSelect", m_multiSelect);
    readCommonKeys(*this, layout);
    if (const auto table = layout.Enter("ScrollBar")) {
        // A complete bar is read from the table and then copied, so that m_scrollBar stays the
        // same object and keeps its position listener.
        const NewScrollBar bar(layout);
        copyBarInto(*m_scrollBar, bar);
    }
    if (std::int32_t space = 0; layout.GetInt("scrollBarSpace", space))
        setScrollBarSpace(space);
    layout.GetInt("maxItems", m_maxItems);
    if (const auto table = layout.Enter("ContentsBackgroundGraphic")) {
        m_contents->m_backgroundRepeat = m_backgroundRepeat;
        m_contents->m_backgroundGraphic = makeGraphic(layout);
    }
    readColor(layout, "contentsBorderColor", m_contents->m_borderColor);
    layout.GetInt("contentsBorderWidth", m_contents->m_borderWidth);
    layout.GetInt("contentsOuterBorderWidth", m_contents->m_outerBorderWidth);

    // The rows of a table are arranged once, after the last: arranging after every row made a long list quadratic.
    std::int32_t min = 0, max = 0;
    m_scrollBar->getRange(min, max);
    // Noted before the rows change the range. A range of 0 to 0 with position 0 counts as the end.
    const bool atEnd = m_scrollBar->getPosition() == max;
    const bool arranging = m_contents->m_autoarrange;
    const bool sizing = m_contents->m_autosize;
    m_contents->m_autoarrange = m_contents->m_autosize = false;
    for (int n = 1; layout.GetType(n) != LuaType::Nil; ++n) {
        if (layout.GetType(n) != LuaType::Table)
            continue;
        const auto entry = layout.Enter(n);
        bool resizeToListBox = false;
        layout.GetBool("resizeToListBox", resizeToListBox);
        std::string type;
        layout.GetString("type", type, kStyleNameLength);
        if (type == "ListBoxItem") {
            addItem(std::make_unique<ListBoxItem>(layout), resizeToListBox);
        } else if (type == "TextListBoxItem") {
            addItem(std::make_unique<TextListBoxItem>(layout), resizeToListBox);
        } else if (type == "Line") {
            UILine line;
            line.read(layout);
            addLine(line);
        }
    }
    m_contents->m_autoarrange = arranging;
    m_contents->m_autosize = sizing;
    m_contents->arrangeChildren();
    onChildResized();
    if (m_hugBottom && atEnd) {
        m_scrollBar->getRange(min, max);
        m_scrollBar->setPosition(max);
    }
    // Comes after the rows, because select looks the index up among them; the first row is 0,
    // though the table counts from 1.
    if (std::int32_t selected = 0; layout.GetInt("selected", selected))
        select(selected);
}

// Does not enter the child in m_items, so a row added this way gets no index and select does not
// find it; addItem does both.
void NewListBox::addChild(std::unique_ptr<InterfaceElement> child) {
    if (!m_contents) {
        InterfaceElement::addChild(std::move(child));
        return;
    }
    m_contents->addChild(std::move(child));
}

std::unique_ptr<InterfaceElement> NewListBox::removeChild(InterfaceElement* child) {
    if (!child || child == m_contents || child == m_scrollBar)
        return nullptr;  // the list's own parts stay
    // Rows leave through removeItem, so that m_items does not keep a pointer to a row that has
    // gone.
    if (auto* item = dynamic_cast<ListBoxItem*>(child); item && std::ranges::find(m_items, item) != m_items.end())
        return removeItem(item);
    if (m_contents)
        if (auto removed = m_contents->removeChild(child))
            return removed;
    return InterfaceElement::removeChild(child);
}

void NewListBox::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {
    layout();
    onChildResized();
}

// The bar scrolls by what does not fit. Contents 300 high in a list 110 high with a margin of 5
// give a range of 0 to 300 + 10 - 110 = 200 and a visible length of 100; contents that fit give 0
// to 0.
void NewListBox::onChildResized() {
    if (!m_contents || !m_scrollBar)
        return;
    m_contentHeight = m_contents->height();
    m_scrollBar->setRange(0, std::max(0, m_contents->height() + 2 * m_marginHeight - m_height));
    m_scrollBar->setVisibleLength(m_height - 2 * m_marginHeight);
}

void NewListBox::onWheelUp() {
    if (m_scrollBar)
        m_scrollBar->onWheelUp();
}

void NewListBox::onWheelDown() {
    if (m_scrollBar)
        m_scrollBar->onWheelDown();
}

void NewListBox::copyListBoxFrom(const NewListBox& other) {
    if (&other == this)
        return;
    copyFrom(other);
    // The items are not copied, so neither is a selection among them.
    m_selectedIndex = other.m_selectedIndex < itemCount() ? other.m_selectedIndex : kNoSelection;
    m_scrollOffset = other.m_scrollOffset;
    m_contentHeight = other.m_contentHeight;
    m_scrollBarWidth = other.m_scrollBarWidth;
    m_leftScroll = other.m_leftScroll;
    m_scrollBarVisible = other.m_scrollBarVisible;
    m_hugBottom = other.m_hugBottom;
    m_multiSelect = other.m_multiSelect;
    m_maxItems = other.m_maxItems;
    copyBarInto(*m_scrollBar, *other.m_scrollBar);
    // The contents' look and any decorations among their children; the rows belong to the source alone.
    m_contents->copyFrom(*other.m_contents);
    m_contents->setName(kContentsName);
    for (const InterfaceElement* child : other.m_contents->childPointers())
        if (!dynamic_cast<const ListBoxItem*>(child))
            m_contents->addChild(child->clone());
    setScrollBarSpace(other.m_scrollBarSpace);
    layout();
    onChildResized();
}

void NewListBox::addItem(std::unique_ptr<ListBoxItem> item, bool resizeToListBox) {
    if (!item)
        return;
    if (resizeToListBox)
        item->setSize(itemWidth(), item->height());
    if (m_maxItems == 0) {
        dbTracef("list box %s holds no items (maxItems is 0): item %s dropped", m_name.c_str(), item->name().c_str());
        return;
    }
    // Makes room first: with a limit of 3 and 3 rows, one goes and the new one makes 3 again.
    // kNoLimit is tested apart because any count is >= -1. A selected row that is dropped passes
    // its selection to the new first row.
    while (m_maxItems != kNoLimit && itemCount() >= m_maxItems && !m_items.empty()) {
        const bool wasSelected = m_items.front()->isSelected();
        std::unique_ptr<ListBoxItem> oldest = removeItem(m_items.front());
        if (wasSelected)
            select(0);
    }

    ListBoxItem* const added = item.get();
    m_items.push_back(added);
    added->m_listBox = this;
    std::int32_t min = 0, max = 0;
    m_scrollBar->getRange(min, max);
    const bool atEnd = m_scrollBar->getPosition() == max;
    for (InterfaceElement* child : added->childPointers())
        child->setGiveParentMouseInputRecursive(true);
    added->m_index = itemCount() - 1;
    m_contents->addChild(std::move(item));
    m_contentHeight = added->height() * itemCount();
    if (m_hugBottom && atEnd) {
        m_scrollBar->getRange(min, max);
        m_scrollBar->setPosition(max);
    }
}

// Takes the pointer out of m_items, then the row out of the contents, and closes the gap in the
// indexes: removing 1 from 0, 1, 2 turns the old 2 into 1.
std::unique_ptr<ListBoxItem> NewListBox::removeItem(ListBoxItem* item) {
    const auto found = std::ranges::find(m_items, item);
    if (!item || found == m_items.end())
        return nullptr;
    m_items.erase(found);
    std::unique_ptr<ListBoxItem> removed = asItem(m_contents->removeChild(item));
    renumber();
    if (removed) {
        removed->m_index = -1;
        removed->m_listBox = nullptr;
    }
    return removed;
}

std::unique_ptr<ListBoxItem> NewListBox::removeItemAt(std::int32_t index) {
    ListBoxItem* item = getItem(index);
    return item ? removeItem(item) : nullptr;
}

void NewListBox::renumber() {
    std::int32_t index = 0;
    for (ListBoxItem* item : m_items) {
        if (!item) {
            dbTracef("null item found in list box");
            continue;
        }
        item->m_index = index++;
    }
}

// The pointers go before the rows they point to. deleteAllChildren takes decorations as well, and
// the empty contents are arranged to bring their height up to date.
void NewListBox::clear() {
    m_items.clear();
    m_selectedIndex = kNoSelection;
    m_contents->deleteAllChildren();
    m_contents->arrangeChildren();
}

std::vector<std::unique_ptr<ListBoxItem>> NewListBox::removeAllItems() {
    std::vector<std::unique_ptr<ListBoxItem>> removed;
    // Taking a row out of the contents leaves m_items alone, so the loop stays valid and the
    // vector is emptied afterwards. Unlike clear, this leaves decorations in place.
    for (ListBoxItem* item : m_items) {
        if (auto taken = asItem(m_contents->removeChild(item))) {
            taken->m_index = -1;
            taken->m_listBox = nullptr;
            removed.push_back(std::move(taken));
        }
    }
    m_items.clear();
    m_selectedIndex = kNoSelection;
    return removed;
}

ListBoxItem* NewListBox::getItem(std::int32_t index) const {
    return index >= 0 && index < itemCount() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

bool NewListBox::isItemSelected(std::int32_t index) const {
    const ListBoxItem* item = getItem(index);
    return item && item->isSelected();
}

// In single selection the other rows are unmarked; with multiSelect they stay as they are. An
// index that no row has calls no listeners.
void NewListBox::select(std::int32_t index) {
    bool found = false;
    // Walks a copy of the pointers, so the loop's iterators stay valid if setSelected leads to a
    // change of m_items.
    for (ListBoxItem* item : std::vector(m_items)) {
        if (item->m_index == index) {
            found = true;
            if (item->isSelected() && m_multiSelect) {
                item->setSelected(false);
                m_selectedIndex = 0;  // not -1: callers have always seen 0 here
            } else {
                item->setSelected(true);
                m_selectedIndex = index;
            }
        } else if (!m_multiSelect) {
            item->setSelected(false);
        }
    }
    // Runs last, when the rows and m_selectedIndex already show the new state.
    if (found)
        m_selectionListeners(this, index);
}

// Calls no listeners, unlike select.
void NewListBox::deselectAll() {
    for (ListBoxItem* item : m_items)
        item->setSelected(false);
    m_selectedIndex = kNoSelection;
}

bool NewListBox::selectByCustomData(std::int64_t key) {
    for (const ListBoxItem* item : m_items)
        if (item->m_customData == key) {
            // The first match wins, and returning at once keeps the loop from going on over
            // m_items after the listeners have run.
            select(item->m_index);
            return true;
        }
    return false;
}

bool NewListBox::selectByCustomData2(std::int32_t key) {
    for (const ListBoxItem* item : m_items)
        if (item->m_customData2 == key) {
            select(item->m_index);
            return true;
        }
    return false;
}

ListBoxItem* NewListBox::findByCustomData(std::int64_t key) const {
    for (ListBoxItem* item : m_items)
        if (item->m_customData == key)
            return item;
    return nullptr;
}

// A row's y within the contents is the position that brings it to the top. setPosition clamps it:
// y 280 in a range of 0 to 200 scrolls to 200. Without a selection the list goes to the top.
void NewListBox::scrollToSelected() {
    const ListBoxItem* item = getItem(m_selectedIndex);
    m_scrollBar->setPosition(item ? item->getPosition().y : 0);
}

UIPoint NewListBox::getItemAreaSize() const {
    const std::int32_t button = m_scrollBar->incrementButton() ? m_scrollBar->incrementButton()->width() : 0;
    return {m_width - 2 * m_marginWidth - m_scrollBarSpace - button, m_items.empty() ? 0 : m_items.front()->height()};
}

UIPoint NewListBox::getContentsSize() const {
    return {m_contents->width(), m_contents->height()};
}

// The y is kept because it carries the scroll offset. A space of 4 gives the contents a margin of
// 4 and a start at -4.
void NewListBox::setScrollBarSpace(std::int32_t space) {
    m_scrollBarSpace = space;
    m_contents->m_marginWidth = space;
    m_contents->setPosition(-space, m_contents->getPosition().y);
}

// A list 200 wide with margin 2, a bar of 16 and a space of 4 leaves 200 - 4 - 16 - 4 = 176.
std::int32_t NewListBox::itemWidth() const {
    return m_width - 2 * m_marginWidth - m_scrollBar->width() - m_scrollBarSpace;
}

void NewListBox::layout() {
    if (!m_contents || !m_scrollBar)
        return;
    m_contents->setAutoarrangeWidth(itemWidth());
    // With the bar hidden the contents sit at the top, whatever the scroll offset.
    if (!m_scrollBarVisible) {
        m_contents->setPosition(-m_scrollBarSpace, 0);
        return;
    }
    std::int32_t contentsX = -m_scrollBarSpace;
    if (m_leftScroll) {
        // Two arguments place the bar in the list; the one-argument setPosition would scroll it
        // and call back into this method.
        m_scrollBar->setPosition(0, 0);
        contentsX = m_scrollBarWidth + 2 * m_marginWidth;
    } else {
        m_scrollBar->setPosition(m_width - 2 * m_marginWidth - m_scrollBarWidth, 0);
    }
    m_contents->setPosition(contentsX, -m_scrollOffset);
    m_scrollBar->setSize(m_scrollBar->width(), m_height - 2 * m_marginHeight);
}

}  // namespace UI
