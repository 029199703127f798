/*
 * Shows the chosen row of a list in a box and opens the whole list below it as a modal popup. The
 * button is a child of the box, while the list has no parent and is owned through a pointer, so
 * its screen, width and position are passed on by hand. A click on the button runs showDrop, which
 * registers box and list with the screen manager; a click on a row then closes whatever the
 * manager holds as open. Rows carry that closing listener from the moment they are added, and
 * m_closeRegistrations remembers it so that rows handed back can be freed of it.
 */
#include "UI/Widgets/NewDropDownListBox.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/StyleSheet.h"
#include "UI/UIScreenManager.h"
#include "UI/UISoundMap.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewScrollBar.h"

#include <algorithm>

namespace UI {

namespace {

constexpr std::size_t kStyleNameLength = 255;
constexpr std::string_view kListName = "m_listBox";
constexpr std::string_view kButtonName = "m_dropDownButton";
constexpr std::int32_t kListWidth = 200;
constexpr std::int32_t kListHeight = 24;
constexpr std::int32_t kButtonSize = 24;

/// What a row added through the drop-down does after its own click handling: close whichever drop-down is open.
void closeOpenDropDown(InterfaceElement*, std::int32_t, std::int32_t, std::int32_t) {
    // The open drop-down is looked up at the moment of the click, so the listener holds no pointer
    // to a box. With no manager or nothing open the click closes nothing.
    if (UIScreenManager* manager = UIScreenManager::instance())
        if (NewDropDownListBox* open = manager->getOpenDropDown())
            open->hideDrop();
}

}  // namespace

NewDropDownListBox::NewDropDownListBox(InterfaceElement* parent, std::string_view name)
    : InterfaceElement(parent, name) {
    makeParts();
}

NewDropDownListBox::NewDropDownListBox(Scriptory& layout) : InterfaceElement(DefaultsOnly{}) {
    // The parts must exist before anything is read or copied, since read and copyDropDownFrom use
    // both without a null check.
    makeParts();
    read(layout);
}

NewDropDownListBox::NewDropDownListBox(const NewDropDownListBox& other) : InterfaceElement(DefaultsOnly{}) {
    makeParts();
    copyDropDownFrom(other);
}

NewDropDownListBox::~NewDropDownListBox() {
    if (isOpen()) {
        dbTracef("drop-down list box %s destroyed while open: closed", m_name.c_str());
        // The manager holds plain pointers to this box and its list, so they are withdrawn before
        // the list is destroyed. close is used instead of hideDrop, so no sound plays.
        close();
    }
}

std::unique_ptr<InterfaceElement> NewDropDownListBox::clone() const {
    return std::make_unique<NewDropDownListBox>(*this);
}

void NewDropDownListBox::makeParts() {
    m_listBox = std::make_unique<NewListBox>(nullptr, kListName);
    m_listBox->setScreen(screen());
    m_listBox->setSize(kListWidth, kListHeight);
    auto* button = new NewButton(this, kButtonName);  // owned by this element as its child
    m_dropDownButton = button;
    button->setPosition(m_listBox->getItemAreaSize().x, 0);
    button->setSize(kButtonSize, kButtonSize);
    // Capturing this is fine for a child, which does not outlive its owner. The listener also
    // survives every later copyButtonFrom on this button, because that leaves click listeners
    // alone.
    button->clickListeners().add([this](NewButton*) { showDrop(); });
    // Comes last, when both parts exist for onResized to arrange.
    setSize(m_listBox->width(), button->height());
}

void NewDropDownListBox::read(Scriptory& layout) {
    StyleSheet* sheet = StyleSheet::instance();
    if (std::string name; layout.GetString("listBoxStyle", name, kStyleNameLength)) {
        // A named style that is not found copies nothing, not even the default style, which is
        // used only when the key is absent.
        if (const NewDropDownListBox* style = sheet ? sheet->getDropDownListBoxStyle(layout, name) : nullptr;
            style && style != this)
            copyDropDownFrom(*style);
    } else if (const NewDropDownListBox* style = sheet ? sheet->defaultDropDownListBoxStyle() : nullptr;
               style && style != this) {
        copyDropDownFrom(*style);
    }
    readCommonKeys(*this, layout);
    // A "ListBox" table replaces the whole list, including one that a style has just filled. The
    // popup is closed first because the manager may still point at the old list, and the
    // registrations are dropped because they name its rows.
    if (const auto table = layout.Enter("ListBox")) {
        if (isOpen())
            close();
        m_closeRegistrations.clear();
        m_listBox = std::make_unique<NewListBox>(layout);
        m_listBox->setScreen(screen());
        m_listBox->setSize(m_width, m_listBox->height());  // as wide as the box, as a resize would make it
        // These rows were made by the list itself and did not pass through addItem, so each gets
        // its closing listener here.
        for (std::int32_t i = 0; i < m_listBox->itemCount(); ++i)
            registerClose(*m_listBox->getItem(i));
    }
    // Read after the list, since the index counts the rows of whichever list is now in place.
    if (std::int32_t selected = 0; layout.GetInt("selected", selected))
        selectItem(selected);
    layout.GetInt("minItemsToShow", m_minItemsToShow);
    layout.GetInt("maxItemsToShow", m_maxItemsToShow);
    layout.GetString("soundOnShowDrop", m_soundOnShowDrop);
    layout.GetString("soundOnHideDrop", m_soundOnHideDrop);
    if (const auto table = layout.Enter("Button")) {
        // The keys are read into a temporary button and copied over, so the child itself, its
        // owner and its link to showDrop stay. Name and position are then set again, the latter
        // from the item area of the list that may just have been replaced.
        const NewButton button(layout);
        m_dropDownButton->copyButtonFrom(button);
        m_dropDownButton->setName(kButtonName);
        m_dropDownButton->setPosition(m_listBox->getItemAreaSize().x, 0);
    }
}

void NewDropDownListBox::draw(UIPoint origin, const UIBox& clip) {
    if (!m_visible)
        return;
    // Drawing may run code that destroys this element, so the token is checked before any member
    // is touched again.
    const auto alive = lifeToken();
    InterfaceElement::draw(origin, clip);
    if (alive.expired())
        return;
    // With nothing selected there is no row, and the box alone is drawn.
    ListBoxItem* selected = m_listBox->getItem(m_listBox->selectedIndex());
    if (!selected)
        return;
    // The chosen row is shown in the box, enabled or not as the box is.
    const bool enabled = selected->isEnabled();
    selected->m_enabled = m_enabled;
    const auto itemAlive = selected->lifeToken();
    selected->draw(origin, clip);
    // The row's own flag is put back only if the row outlived its drawing.
    if (!itemAlive.expired())
        selected->m_enabled = enabled;
}

void NewDropDownListBox::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {
    // Ignores a resize that comes before makeParts has set both pointers.
    if (!m_listBox || !m_dropDownButton)
        return;
    m_listBox->setSize(m_width, m_listBox->height());
    // Keeps the button at the right edge: a box 300 wide with a button of 24 puts it at 276. The
    // list follows in width only.
    m_dropDownButton->setPosition(m_width - m_dropDownButton->width(), 0);
}

void NewDropDownListBox::onEnabledChanged(bool enabled) {
    if (m_dropDownButton)
        m_dropDownButton->setEnabled(enabled);
}

void NewDropDownListBox::copyDropDownFrom(const NewDropDownListBox& other) {
    if (&other == this)
        return;
    // The copied parts bring the names of their source, so each gets its fixed name back below.
    copyFrom(other);
    m_minItemsToShow = other.m_minItemsToShow;
    m_maxItemsToShow = other.m_maxItemsToShow;
    m_dropDownButton->copyButtonFrom(*other.m_dropDownButton);
    m_dropDownButton->setName(kButtonName);
    m_listBox->copyListBoxFrom(*other.m_listBox);
    m_listBox->setName(kListName);
    m_soundOnShowDrop = other.m_soundOnShowDrop;
    m_soundOnHideDrop = other.m_soundOnHideDrop;
}

void NewDropDownListBox::showDrop() {
    UIScreenManager* manager = UIScreenManager::instance();
    if (!manager)
        return;
    // The box may have joined a screen after the list was made, and the list, having no parent,
    // does not learn of it otherwise.
    m_listBox->setScreen(screen());
    manager->setOpenDropDown(this);
    manager->setModalPopup(m_listBox.get());

    // The row count is held between the two limits. With limits 2 and 8 and rows 24 high, 20 rows
    // give 8 * 24 = 192 plus both margins, and 5 rows give 120 plus margins.
    std::int32_t rows = m_listBox->itemCount();
    if (rows < m_minItemsToShow)
        rows = m_minItemsToShow;
    else if (rows > m_maxItemsToShow)
        rows = m_maxItemsToShow;
    // The first row's height stands for all rows. An empty list has none to measure, so it opens
    // with only its margins, whatever the minimum says.
    const ListBoxItem* first = m_listBox->getItem(0);
    const std::int32_t height = first ? rows * first->height() : 0;
    m_listBox->setSize(m_listBox->width(), height + 2 * m_listBox->m_marginHeight);
    // The scroll bar is shown only when the rows area is taller than the shortest length the bar
    // can have.
    m_listBox->scrollBar()->setVisible(m_listBox->scrollBar()->minimumLength() < height);
    const UIPoint at = getAbsolutePosition();
    // The popup has no parent to be placed against, so it takes screen coordinates, directly under
    // the box.
    m_listBox->setPosition(at.x, at.y + m_height);
    UISoundMap::playElementSound(m_soundOnShowDrop);
    // Done after the resize, because which rows fit depends on the final height.
    m_listBox->scrollToSelected();
}

void NewDropDownListBox::hideDrop() {
    UISoundMap::playElementSound(m_soundOnHideDrop);
    close();
}

void NewDropDownListBox::close() {
    UIScreenManager* manager = UIScreenManager::instance();
    if (!manager)
        return;
    // Each pointer is cleared only if it is this box's own, so closing twice, or closing a box
    // that is not open, changes nothing.
    if (manager->getOpenDropDown() == this)
        manager->setOpenDropDown(nullptr);
    // Another drop-down's list that is up stays up.
    if (manager->getModalPopup() == m_listBox.get())
        manager->setModalPopup(nullptr);
}

bool NewDropDownListBox::isOpen() const {
    const UIScreenManager* manager = UIScreenManager::instance();
    return manager && manager->getOpenDropDown() == this;
}

void NewDropDownListBox::registerClose(ListBoxItem& item) {
    m_closeRegistrations.emplace_back(&item, item.mouseClickedListeners().add(closeOpenDropDown));
}

void NewDropDownListBox::addItem(std::unique_ptr<ListBoxItem> item, bool resizeToListBox) {
    if (!item)
        return;
    // Registered before the move, after which item is null.
    registerClose(*item);
    m_listBox->addItem(std::move(item), resizeToListBox);
}

std::unique_ptr<ListBoxItem> NewDropDownListBox::removeItem(ListBoxItem* item) {
    std::unique_ptr<ListBoxItem> removed = m_listBox->removeItem(item);
    if (!removed)
        return nullptr;
    // The latest registration for that address is the one of this item.
    const auto found = std::find_if(m_closeRegistrations.rbegin(), m_closeRegistrations.rend(),
                                    [&](const auto& entry) { return entry.first == item; });
    // A reverse iterator's base() is one place after its element, so the step with next gives the
    // forward iterator erase needs. With three entries and a match on the last, it yields index 2.
    if (found != m_closeRegistrations.rend()) {
        removed->mouseClickedListeners().remove(found->second);
        m_closeRegistrations.erase(std::next(found).base());
    }
    return removed;
}

void NewDropDownListBox::clearItems() {
    m_listBox->clear();
    // The rows are not handed back, so only the entries are dropped; nobody is left to need the
    // listener removed.
    m_closeRegistrations.clear();
}

std::vector<std::unique_ptr<ListBoxItem>> NewDropDownListBox::removeAllItems() {
    std::vector<std::unique_ptr<ListBoxItem>> removed = m_listBox->removeAllItems();
    // These rows go to the caller and may be used elsewhere, where a leftover listener would close
    // whatever drop-down is open. The search runs from the newest entry and stops at the first
    // match.
    for (const auto& item : removed)
        for (auto entry = m_closeRegistrations.rbegin(); entry != m_closeRegistrations.rend(); ++entry)
            if (entry->first == item.get()) {
                item->mouseClickedListeners().remove(entry->second);
                break;
            }
    m_closeRegistrations.clear();
    return removed;
}

void NewDropDownListBox::selectItem(std::int32_t index) {
    m_listBox->setScreen(screen());
    m_listBox->select(index);
}

bool NewDropDownListBox::selectByCustomData(std::int64_t key) {
    m_listBox->setScreen(screen());
    return m_listBox->selectByCustomData(key);
}

bool NewDropDownListBox::selectByCustomData2(std::int32_t key) {
    m_listBox->setScreen(screen());
    return m_listBox->selectByCustomData2(key);
}

void NewDropDownListBox::setListHeight(std::int32_t height) {
    // Lasts only until the next showDrop, which works out the height anew from the rows.
    m_listBox->setSize(m_listBox->width(), height);
}

}  // namespace UI
