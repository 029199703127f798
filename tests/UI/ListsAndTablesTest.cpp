#include "Debug/ReportCapture.h"
#include "Platform/InputInterface.h"
#include "Scriptory/Scriptory.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundManager.h"
#include "Support/Game/TestApp.h"
#include "UI/Input/CanvasPointer.h"
#include "UI/NewUIScreen.h"
#include "UI/ScreenEntry.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/DestinationTextInput.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/Movie.h"
#include "UI/Widgets/NewDropDownListBox.h"
#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewScrollBar.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/ScrollView.h"
#include "UI/Widgets/Table.h"
#include "UI/Widgets/TableCell.h"
#include "UI/Widgets/TextButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Names the same file that SetUp writes as ui/test/lists.lua; the data: prefix belongs to the path
// the game loads by, not to the one writeData takes.
constexpr const char* kLayoutFile = "data:ui/test/lists.lua";

// A screen with one of each of these widgets, and one whose keys are all missing or mistyped.
constexpr const char* kLayout = R"lua(
Lists = {
    size = {0, 0, 800, 600};
    { type = "ListBox", name = "log", position = {10, 10}, size = {200, 100}, maxItems = 2, selected = 1;
      { type = "TextListBoxItem", text = "one", size = {100, 20}, resizeToListBox = 1 },
      42, "not an item",
      { type = "ListBoxItem", text = "two", size = {100, 20} },
      { type = "TextListBoxItem", text = "three", size = {100, 20}, customData2 = 7 },
      { type = "Nothing" } },
    { type = "DropDownListBox", name = "fleet", position = {300, 10}, size = {160, 20}, minItemsToShow = 5,
      ListBox = { { type = "TextListBoxItem", text = "Kestrel", size = {160, 20} },
                  { type = "TextListBoxItem", text = "Heron", size = {160, 20} },
                  { type = "TextListBoxItem", text = "Osprey", size = {160, 20} } } },
    { type = "Table", name = "ledger", position = {10, 300}, size = {400, 200}, showRowTitles = 0,
      cellPadding = {1, 1}, cellSpacing = {0, 0}, defaultRowHeight = 10,
      Columns = { { width = 100 }, { width = 60, TitleCell = { type = "TextTableCell" } } },
      Rows = { { height = 30, Cells = { { type = "TextTableCell" }, { type = "TextTabelCell" } } },
               { height = 30 },
               { TitleCell = {}, Cells = { 5, { type = "TableCell", customData2 = 3 }, { type = "TableCell" },
                                             { type = "TableCell" } } } } },
    { type = "ScrollView", name = "view", position = {500, 300}, size = {200, 100}, contentsRect = {0, 0, 400, 300};
      { type = "Frame", name = "inside", size = {50, 50} } },
    { type = "DestinationTextInput", name = "chat", position = {10, 550}, size = {300, 20} },
    { type = "Movie", name = "intro", size = {800, 600}, filenameV = "data:ui/test/intro.webm", fixedAspectRatio = 0,
      visible = 0 },
}
Broken = {
    size = {0, 0, 800, 600};
    { type = "ListBox", listBoxStyle = {}, leftScroll = "x", ScrollBar = 3, scrollBarSpace = "wide", maxItems = {},
      ContentsBackgroundGraphic = "none", contentsBorderColor = 5, selected = "first"; 7,
      { type = {}, resizeToListBox = "yes" } },
    { type = "ListBox", maxItems = 0; { type = "TextListBoxItem", text = "dropped" } },
    { type = "DropDownListBox", listBoxStyle = "NoSuchStyle", ListBox = 4, Button = "big", selected = {},
      minItemsToShow = "few", soundOnShowDrop = {} },
    { type = "Table", tableStyle = 9, cellPadding = 3, DefaultCell = { type = "Bogus" }, Columns = 2, Rows = "many",
      rows = "two", columns = {}, selectedRowColor = "NoSuchColour" },
    { type = "ScrollView", scrollViewStyle = {}, contentsRect = {1, 2}, scrollPosition = "top", VertScrollBar = 1,
      ContentsFrame = "frame" },
    { type = "DestinationTextInput", maxTextLength = "long" },
    { type = "Movie", filenameV = {}, fadeOutStart = "soon", fixedAspectRatio = {} },
}
)lua";

// GoogleTest constructs a new fixture for each test, so every test starts its own game and no
// screen, popup or selection carries over from the one before.
class Widgets : public testing::Test {
protected:
    // The files are written before the game starts. A failed ASSERT here keeps the test body from
    // running, so tests may use manager without checking it for null.
    void SetUp() override {
        game.writeData("ui/test/lists.lua", kLayout);
        // The contents are plain text, so the file can be found but yields no stream; the test of
        // a movie without a stream depends on this.
        game.writeData("ui/test/intro.webm", "not really a video");
        ASSERT_TRUE(game.start()) << game.error();
        manager = UIScreenManager::instance();
        ASSERT_NE(manager, nullptr);
    }

    // Loads one top-level table of the layout as a screen, shows it and runs a frame before the
    // test measures or clicks anything. Returns null without showing anything when the screen is
    // not found, so callers assert on the result.
    UI::NewUIScreen* load(const char* name) {
        manager->loadScreens({ScreenEntry{kLayoutFile, false, "UIScreen", name}});
        UI::NewUIScreen* screen = manager->findScreen(name, true);
        if (screen) {
            manager->showScreen(screen, 0);
            game.runFrames(1);
        }
        return screen;
    }

    /// A left click at a canvas point, through the platform's input as a player's would come.
    void click(int x, int y) { game.click(CanvasPointer::toWindow(float(x), float(y))); }

    // Makes a row that belongs to no list yet; addItem takes over its ownership. The default
    // height of 20 is what the scroll and position numbers in the tests are worked out from.
    static std::unique_ptr<UI::TextListBoxItem> row(const char* name, int height = 20) {
        auto item = std::make_unique<UI::TextListBoxItem>(name);
        item->setSize(100, height);
        return item;
    }

    // Widgets that a test holds as locals are destroyed when its body ends, before this member, so
    // the game is still there while their destructors run.
    TestApp game;
    UIScreenManager* manager = nullptr;
};

// A missing row gives a text of its own, so a failed comparison prints "(none)" instead of
// dereferencing null.
std::u16string textOf(const UI::ListBoxItem* item) {
    return item ? item->text().text() : u"(none)";
}

}  // namespace

TEST_F(Widgets, AListDropsItsOldestItemsBeyondItsLimitAndAZeroLimitKeepsNone) {
    UI::NewListBox list(nullptr, "log");
    list.setSize(200, 100);
    std::vector<std::int32_t> heard;
    list.selectionListeners().add([&](UI::NewListBox*, std::int32_t index) { heard.push_back(index); });
    // With a limit of 3, adding "d" to a, b, c drops "a" and leaves b, c, d at indices 0, 1, 2.
    list.m_maxItems = 3;
    for (const char* name : {"a", "b", "c"})
        list.addItem(row(name), false);
    list.select(0);
    // Forgets the notification from select(0), so that what is heard below comes from the dropped
    // row alone.
    heard.clear();
    list.addItem(row("d"), false);
    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.getItem(0)->name(), "b");
    EXPECT_EQ(list.getItem(2)->name(), "d");
    // Each row stores its own index, so dropping the first one must renumber all that remain.
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(list.getItem(i)->m_index, i);
    EXPECT_TRUE(list.isItemSelected(0)) << "the new first item takes the dropped item's selection";
    EXPECT_EQ(heard, std::vector<std::int32_t>{0});
    EXPECT_EQ(list.getItem(-1), nullptr);
    EXPECT_EQ(list.getItem(3), nullptr);

    const ReportCapture reports;
    list.clear();
    // Zero is a real limit and not a way to say unlimited; kNoLimit is the value for that. The row
    // handed over is not kept, and a report says so.
    list.m_maxItems = 0;
    list.addItem(row("never"), false);
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(list.contents()->children().size(), 0u);
    EXPECT_TRUE(reports.contains("holds no items"));

    // A copy takes the settings and no rows, and counts what it holds.
    list.m_maxItems = UI::NewListBox::kNoLimit;
    // The limit had to be lifted first, since at zero this row would be refused and the copy would
    // be compared with an empty list.
    list.addItem(row("kept"), false);
    list.select(0);
    const auto copy = list.clone();
    const auto& copied = static_cast<const UI::NewListBox&>(*copy);
    EXPECT_EQ(copied.itemCount(), 0);
    EXPECT_EQ(copied.contents()->children().size(), 0u);
    EXPECT_EQ(copied.selectedIndex(), UI::NewListBox::kNoSelection);
}

// The range is the height of the rows less the visible height. Ten rows of 20 make 200; a list 100
// high shows 100 of them without a margin and 90 with a margin of 5 above and below, so the
// maximum is 100 or 110.
TEST_F(Widgets, TheScrollRangeFollowsTheRowsAndAHuggingListStaysAtTheEnd) {
    for (const std::int32_t margin : {0, 5}) {
        UI::NewListBox list;
        list.m_marginWidth = list.m_marginHeight = margin;
        list.setSize(200, 100);
        for (int i = 0; i < 10; ++i)
            list.addItem(row("line"), true);
        std::int32_t min = -1, max = -1;
        list.scrollBar()->getRange(min, max);
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, 100 + 2 * margin) << "margin " << margin;
        // Row 9 lies below nine rows of 20. The value is the same for both margins, so a row's
        // position does not include the margin.
        EXPECT_EQ(list.getItem(9)->getRect().y, 180) << "rows stack";
    }

    UI::NewListBox log;
    // Following the end depends on where the bar stands when a row comes: at the end it moves
    // along, anywhere else it stays put. Eight rows of 20 in a height of 100 put the end at 60.
    log.m_hugBottom = true;
    log.setSize(200, 100);
    for (int i = 0; i < 8; ++i)
        log.addItem(row("line"), true);
    EXPECT_EQ(log.scrollBar()->getPosition(), 60) << "scrolled to the end as lines came";
    log.scrollBar()->setPosition(10);
    log.addItem(row("line"), true);
    EXPECT_EQ(log.scrollBar()->getPosition(), 10) << "a list scrolled up stays where it is";
    // The contents move against the bar, so scrolling down by 10 places them at -10.
    EXPECT_EQ(log.contents()->getPosition().y, -10);
}

TEST_F(Widgets, ClicksSelectRowsAsTheListAllows) {
    UI::NewListBox list;
    list.setSize(200, 100);
    std::vector<std::int32_t> heard;
    list.selectionListeners().add([&](UI::NewListBox*, std::int32_t index) { heard.push_back(index); });
    for (const char* name : {"a", "b", "c"})
        list.addItem(row(name), true);
    int clicks = 0;
    // The listener is there to show that a row which cannot be selected still reports its clicks;
    // only the selection ignores them.
    list.getItem(2)->clickListeners().add([&](UI::NewButton*) { ++clicks; });
    list.getItem(2)->m_selectable = false;

    list.getItem(1)->simulateClick({5, 5}, UIMouseButton::Left);
    list.getItem(1)->simulateClick({5, 5}, UIMouseButton::Left);
    EXPECT_TRUE(list.isItemSelected(1)) << "clicking the chosen row again keeps it";
    // The second click leaves the selection as it was but is still announced, so listeners must
    // expect the same index twice in a row.
    EXPECT_EQ(heard, (std::vector<std::int32_t>{1, 1}));
    list.getItem(2)->simulateClick({5, 5}, UIMouseButton::Left);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(list.isItemSelected(2));
    EXPECT_EQ(list.selectedIndex(), 1);

    // With several rows allowed, a click adds a row to the selection, and a click on a selected
    // row takes it out. Row 1 is still selected from before, so clicking 0 gives both, and
    // clicking 1 then leaves only 0.
    list.m_multiSelect = true;
    list.getItem(0)->simulateClick({5, 5}, UIMouseButton::Left);
    EXPECT_TRUE(list.isItemSelected(0));
    EXPECT_TRUE(list.isItemSelected(1));
    list.getItem(1)->simulateClick({5, 5}, UIMouseButton::Left);
    EXPECT_FALSE(list.isItemSelected(1)) << "released on a chosen row, it lets go";
    EXPECT_EQ(list.selectedIndex(), 0);

    // Removing hands the row back to the caller, who now owns it. Its link to the list is cleared,
    // and the rows behind it move up, so "b" goes from index 1 to 0.
    std::unique_ptr<UI::ListBoxItem> taken = list.removeItemAt(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->m_listBox, nullptr);
    EXPECT_EQ(list.getItem(0)->name(), "b");
    EXPECT_EQ(list.getItem(0)->m_index, 0);
}

TEST_F(Widgets, LayoutsBuildListsDropDownsTablesAndViewsAndAPlayerPicksFromThem) {
    UI::NewUIScreen* screen = load("Lists");
    ASSERT_NE(screen, nullptr);
    auto* log = dynamic_cast<UI::NewListBox*>(screen->getElement("log"));
    ASSERT_NE(log, nullptr);
    // The layout offers three real rows for a limit of 2, so "one" is dropped again as the oldest.
    // The number, the string and the entry of type "Nothing" do not count towards the limit.
    ASSERT_EQ(log->itemCount(), 2) << "entries that are no items are skipped, and the limit holds";
    EXPECT_EQ(textOf(log->getItem(0)), u"two");
    EXPECT_EQ(textOf(log->getItem(1)), u"three");
    EXPECT_TRUE(log->selectByCustomData2(7));
    EXPECT_EQ(log->selectedIndex(), 1);

    auto* fleet = dynamic_cast<UI::NewDropDownListBox*>(screen->getElement("fleet"));
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->listBox().itemCount(), 3);
    // The drop-down covers 160 by 20 from (300, 10), so this point lies inside its closed box.
    click(310, 20);
    ASSERT_TRUE(fleet->isOpen());
    EXPECT_EQ(manager->getModalPopup(), &fleet->listBox());
    // Three rows would need only 60, but minItemsToShow asks for five, so the list is 100 high
    // plus its margins.
    EXPECT_EQ(fleet->listBox().height(), 5 * 20 + 2 * fleet->listBox().m_marginHeight) << "at least five rows";
    // The list opens directly below the box: 10 for its top plus 20 for its height gives 30.
    EXPECT_EQ(fleet->listBox().getPosition(), (UIPoint{300, 30}));
    // The row's position is asked for while the list is open, since the click needs the place
    // where it stands on the canvas now.
    const UIPoint heron = fleet->listBox().getItem(1)->getAbsolutePosition();
    click(heron.x + 10, heron.y + 10);
    EXPECT_FALSE(fleet->isOpen());
    EXPECT_EQ(manager->getModalPopup(), nullptr);
    EXPECT_EQ(fleet->listBox().selectedIndex(), 1);

    auto* ledger = dynamic_cast<UI::Table*>(screen->getElement("ledger"));
    ASSERT_NE(ledger, nullptr);
    // The last row of the layout lists three usable cells, yet the table keeps the two columns
    // that were declared; surplus cells add none.
    ASSERT_EQ(ledger->columnCount(), 2);
    ASSERT_EQ(ledger->rowCount(), 3);
    // For a title cell the spelling "TextTableCell" does make a text cell, unlike in the cells of
    // a row, as the next check shows.
    EXPECT_NE(dynamic_cast<UI::TextTableCell*>(ledger->columnTitle(1)), nullptr);
    EXPECT_NE(dynamic_cast<UI::TextTableCell*>(ledger->getCell(0, 0)), nullptr)
        << "\"TextTableCell\" is skipped without taking a column, and \"TextTabelCell\" makes a text cell";
    // The first row's one text cell went to column 0, so column 1 holds a cell of another kind.
    EXPECT_EQ(dynamic_cast<UI::TextTableCell*>(ledger->getCell(1, 0)), nullptr);
    EXPECT_EQ(ledger->rowHeight(0), 30);
    EXPECT_EQ(ledger->rowHeight(1), 10) << "a height without cells keeps the default";
    EXPECT_EQ(ledger->getCell(0, 2)->m_customData2, 3) << "a number among the cells is skipped without a column";
    // Column 0 is 100 wide and the next one starts where it ends, with a width of 60. Row titles
    // are off and the spacing is zero, so nothing else shifts them.
    EXPECT_EQ(ledger->getCell(0, 1)->getRect(), (UIBox{0, 0, 100, 10}));
    EXPECT_EQ(ledger->getCell(1, 1)->getRect(), (UIBox{100, 0, 60, 10}));
    // The second row is 10 high, so 5 below its top hits its middle.
    const UIPoint second = ledger->getRow(1)->frame()->getAbsolutePosition();
    click(second.x + 20, second.y + 5);
    EXPECT_EQ(ledger->getSelectedRow(), ledger->getRow(1));
    EXPECT_EQ(ledger->getRow(1)->frame()->m_backgroundColor, ledger->m_selectedRowColor);
    // The rows show through a view as wide as the table less its bar, and a text cell's button fills the cell
    // inside its padding; a click on that text selects its row.
    EXPECT_EQ(ledger->contents()->contents()->width(), ledger->contents()->viewport().w);
    EXPECT_GT(ledger->contents()->contents()->width(), 300);
    const auto* text = dynamic_cast<UI::TextTableCell*>(ledger->getCell(0, 0));
    ASSERT_NE(text, nullptr);
    // The cell is 100 by 30, and a padding of 1 on every side leaves 98 by 28 starting at (1, 1).
    EXPECT_EQ(text->button()->getRect(), (UIBox{1, 1, 98, 28}));
    const UIPoint first = text->button()->getAbsolutePosition();
    click(first.x + 5, first.y + 5);
    EXPECT_EQ(ledger->getSelectedRow(), ledger->getRow(0));

    auto* view = dynamic_cast<UI::ScrollView*>(screen->getElement("view"));
    ASSERT_NE(view, nullptr);
    UI::InterfaceElement* inside = screen->getElement("inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->parent(), view->contents()) << "children of a view go into its contents";
}

TEST_F(Widgets, EveryKeyMissingOrMistypedGivesWidgetsThatStillWork) {
    // Created before the screen loads, because the complaints about bad keys are raised while the
    // widgets are being built.
    const ReportCapture reports;
    UI::NewUIScreen* screen = load("Broken");
    ASSERT_NE(screen, nullptr);
    // A few frames run on top of the one in load, since a badly set up widget could also fail
    // later, when it is updated or drawn.
    game.runFrames(3);
    EXPECT_TRUE(reports.contains("Invalid table cell type Bogus"));
    EXPECT_TRUE(reports.contains("holds no items"));
    // Bad layout data may be reported, but never as a fatal error.
    EXPECT_TRUE(reports.fatals.empty());
}

TEST_F(Widgets, ADropDownDestroyedWhileOpenLeavesNothingBehind) {
    auto box = std::make_unique<UI::NewDropDownListBox>(nullptr, "doomed");
    for (const char* name : {"a", "b", "c"})
        box->addItem(row(name), false);
    // Opening registers the drop-down and its list with the manager. Both pointers must be
    // withdrawn when the box is destroyed, or the next frames would use freed widgets.
    box->showDrop();
    ASSERT_TRUE(box->isOpen());
    ASSERT_EQ(manager->getModalPopup(), &box->listBox());
    const ReportCapture reports;
    box.reset();
    EXPECT_EQ(manager->getOpenDropDown(), nullptr);
    EXPECT_EQ(manager->getModalPopup(), nullptr);
    EXPECT_TRUE(reports.contains("destroyed while open"));
    // Running frames shows that the manager really goes on without the destroyed box, beyond its
    // two getters returning null.
    game.runFrames(2);

    // A row added through the drop-down closes it when clicked; one added to the list directly does not.
    UI::NewDropDownListBox other(nullptr, "other");
    other.addItem(row("through"), false);
    // Goes past the drop-down, so this row never gets the listener that closes the list. It can be
    // selected, but the list stays open.
    other.listBox().addItem(row("direct"), false);
    other.showDrop();
    other.listBox().getItem(1)->simulateClick({5, 5}, UIMouseButton::Left);
    EXPECT_TRUE(other.isOpen());
    other.listBox().getItem(0)->simulateClick({5, 5}, UIMouseButton::Left);
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(other.listBox().selectedIndex(), 0);
    // The drop-down takes its listener off the row before handing it back, as the row may outlive
    // it or be put into another list.
    std::unique_ptr<UI::ListBoxItem> taken = other.removeItem(other.listBox().getItem(0));
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->mouseClickedListeners().empty()) << "a row taken out no longer closes anything";
}

TEST_F(Widgets, AScrollViewShowsItsContentsThroughTheViewport) {
    UI::ScrollView view(nullptr, "view");
    view.setSize(200, 100);
    view.setContentsRect({0, 0, 100, 50});
    EXPECT_EQ(view.contents()->getRect(), (UIBox{0, 0, 100, 50})) << "small contents keep their size";
    view.setContentsRect({0, 0, 500, 400});
    const UIBox port = view.viewport();
    view.setHorzScrollBarVisible(false);
    EXPECT_GT(view.viewport().h, port.h) << "a hidden bar gives its height to the viewport";
    // Without the horizontal bar the viewport takes the view's full height of 100.
    EXPECT_EQ(view.viewport().h, 100);

    auto owned = std::make_unique<UI::NewFrame>(nullptr, "child");
    // Ownership moves into the view on the next line, so a plain pointer is kept to look at the
    // child afterwards.
    UI::NewFrame* child = owned.get();
    view.addChild(std::move(owned));
    EXPECT_EQ(child->parent(), view.contents());
    auto* vertical = dynamic_cast<UI::NewScrollBar*>(view.findChild("m_sbarVert"));
    ASSERT_NE(vertical, nullptr);
    std::int32_t min = -1, max = -1;
    vertical->getRange(min, max);
    // The bar covers what does not fit: contents 400 high in a viewport of 100 give a maximum of
    // 300.
    EXPECT_EQ(max, 400 - view.viewport().h);
    vertical->setPosition(30);
    EXPECT_EQ(view.contents()->getPosition(), (UIPoint{0, -30}));
    // Scrolled up by 30, the frame must be 130 high for its lower edge to reach the bottom of the
    // 100 high viewport.
    EXPECT_EQ(view.contents()->height(), view.viewport().h + 30) << "the visible part covers the viewport";
}

// With titles 50 wide, columns of 50 and no spacing, column 2 starts at 50 + 2 * 50 = 150. Once
// the titles are hidden, everything moves left by 50 and column 1 starts at 50.
TEST_F(Widgets, TablesPlaceColumnsAndRowsAndSortStably) {
    UI::Table table(nullptr, "plain");
    table.m_showRowTitles = true;
    table.m_titleWidth = 50;
    table.m_cellSpacing = {0, 0};
    table.m_defaultColWidth = 50;
    table.m_defaultRowHeight = 10;
    table.setSize(400, 300);
    for (int i = 0; i < 3; ++i)
        table.insertColumn(i, nullptr);
    const char* names[] = {"b", "a", "b", "c"};
    for (int i = 0; i < 4; ++i) {
        UI::TableRow* row = table.insertRow(std::make_unique<UI::TableRow>(table), i, true);
        // The original row number travels with the cell, so the order after a sort can be read
        // even for rows with equal texts.
        row->cell(0)->m_customData = i;
        auto label = std::make_unique<UI::NewTextLabel>(nullptr, "lblDefaultCell");
        // The two pointers enclose exactly one character, which widens the plain char to char16_t.
        label->setText(std::u16string(names[i], names[i] + 1), false);
        if (i != 3)
            row->cell(0)->addChild(std::move(label));  // the last row's cell has no label: it sorts as empty
    }
    table.layout();
    EXPECT_EQ(table.getCell(0, 0)->getRect().x, 50);
    EXPECT_EQ(table.getCell(2, 0)->getRect().x, 150);
    EXPECT_EQ(table.getRow(1)->frame()->getRect().y, 10);
    table.m_showRowTitles = false;
    // Changing the setting alone moves nothing that the test relies on; the cells are measured
    // again after this call.
    table.layout();
    EXPECT_EQ(table.getCell(1, 0)->getRect().x, 50);

    const auto order = [&] {
        std::vector<std::int64_t> ids;
        for (std::int32_t i = 0; i < table.rowCount(); ++i)
            ids.push_back(table.getCell(0, i)->m_customData);
        return ids;
    };
    table.selectRow(1);
    // Both calls pass Unsorted, and the table chooses the direction itself: ascending first, then
    // descending when the same column is sorted again. The texts are b, a, b and empty for rows 0
    // to 3, so ascending gives 3, 1, 2, 0.
    table.sortAlphabetically(0, UI::Table::Unsorted);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{3, 1, 2, 0})) << "ascending: equal texts come out reversed";
    EXPECT_EQ(table.getSelectedRow(), table.getRow(1)) << "the selection stays with its row";
    table.sortAlphabetically(0, UI::Table::Unsorted);
    // The second sort starts from 3, 1, 2, 0, not from the first order, so the two rows with "b"
    // stay as 2 before 0.
    EXPECT_EQ(order(), (std::vector<std::int64_t>{2, 0, 1, 3})) << "descending keeps equal texts in order";
    EXPECT_EQ(table.getRow(3)->frame()->getRect().y, 30);

    EXPECT_TRUE(table.selectRow(2));
    // An index past the end is refused and leaves the selection on row 2, which the next check
    // relies on.
    EXPECT_FALSE(table.selectRow(9));
    table.removeRow(0);
    // The selection follows the row and not the number: with row 0 gone, the selected row 2 is now
    // row 1.
    EXPECT_EQ(table.getSelectedRow(), table.getRow(1));
    const auto copy = table.clone();
    // Unlike a list box, a table takes its rows along when copied; three of the four are left
    // after the removal.
    EXPECT_EQ(static_cast<const UI::Table&>(*copy).rowCount(), 3);
    EXPECT_EQ(static_cast<const UI::Table&>(*copy).columnCount(), 3);
}

TEST_F(Widgets, ATextTitleCopiedIntoAnotherTableKeepsAButtonOfItsOwnThatSorts) {
    Scriptory lua("ledger");
    lua.RunString(R"(ledger = { size = {300, 200}, DefaultColTitleCell = { type = "TextTableCell" },
        Columns = { { TitleCell = { type = "TextTableCell", TextButton = { text = "Ship" } } } },
        Rows = { { Cells = { { type = "TextTabelCell", TextButton = { text = "Quill" } } } },
                 { Cells = { { type = "TextTabelCell", TextButton = { text = "Ibis" } } } } } })");
    // The Table constructor reads its keys from the table that has been entered, so this comes
    // before it.
    const auto table = lua.Enter("ledger");
    const UI::Table source(lua);
    const auto copy = source.clone();
    auto& ledger = static_cast<UI::Table&>(*copy);
    const auto* title = dynamic_cast<UI::TextTableCell*>(ledger.columnTitle(0));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->button(), nullptr);
    // A copied cell must point to the button among its own children. If it kept the source's
    // pointer, clicks and texts would go to the wrong table.
    EXPECT_EQ(title->button()->parent(), title) << "the title's button is one of its own children";
    EXPECT_EQ(title->button()->text().text(), u"Ship");
    const auto firstShip = [&] {
        const auto* cell = dynamic_cast<UI::TextTableCell*>(ledger.getCell(0, 0));
        return cell ? std::u16string(cell->button()->text().text()) : u"(none)";
    };
    // The rows start as Quill, Ibis. The first click sorts them ascending and brings Ibis to the
    // top, the second turns the order round.
    title->button()->onMouseClicked({5, 5}, UIMouseButton::Left);
    EXPECT_EQ(firstShip(), u"Ibis") << "a click on the copied title sorts the copy";
    title->button()->onMouseClicked({5, 5}, UIMouseButton::Left);
    EXPECT_EQ(firstShip(), u"Quill");
    // The source was never sorted, so its row 1 still holds "Ibis", which replaces "Quill" in the
    // copy. The receiving cell keeps a button of its own.
    ledger.setCell(0, 0, *source.getCell(0, 1));
    const auto* cell = dynamic_cast<UI::TextTableCell*>(ledger.getCell(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->button()->parent(), cell);
    EXPECT_EQ(firstShip(), u"Ibis") << "a cell takes another's values with its text";
}

TEST_F(Widgets, ADestinationIsCompletedAndFoundAndHeadersAreNeverFormats) {
    Scriptory lua("input");
    lua.RunString("chat = { size = {300, 20} }");
    const auto table = lua.Enter("chat");
    UI::DestinationTextInput input(lua);
    // A destination's index is its place in this order: Alpha 0, Alfred 1, Bravo 2.
    for (const char16_t* name : {u"Alpha", u"Alfred", u"Bravo"})
        input.addDestination(name);
    input.setPrefix(u"/");
    // Only %s stands for the name. The %d and %n are there to show that the rest is copied as it
    // is and never reaches a formatting function.
    input.setHeaderFormat(u"[%s %d%n]");
    input.setTerminator(u">");
    std::vector<std::int32_t> accepted;
    std::u16string message;
    // Reads the index and the text while the accept is being handled, so the checks see what a
    // real receiver would get.
    input.addAcceptListener([&](UI::InterfaceElement*, std::uint8_t, std::int32_t) {
        accepted.push_back(input.getDestinationIndex());
        message = input.realText();
    });
    // handleEditKey takes key codes and not characters. 'a' (97) and 'A' (65) both become 65, and
    // only the second argument, 0x10 for a capital, tells them apart; the slash has a code of its
    // own.
    const auto type = [&](std::u16string_view keys) {
        for (const char16_t c : keys)
            input.handleEditKey(c == u'/' ? 191 : static_cast<std::uint8_t>(c >= u'a' ? c - 32 : c),
                                c >= u'A' && c <= u'Z' ? 0x10 : 0);
    };
    type(u"/al");
    EXPECT_EQ(input.realText(), u"/al") << "two destinations match";
    type(u"p");
    // "/alp" fits Alpha alone, so the typed prefix and letters are replaced by the finished header
    // without any further key.
    EXPECT_EQ(input.realText(), u"[Alpha %d%n]") << "the header takes the name literally";
    type(u" hi");
    input.handleEditKey(13, 0);
    EXPECT_EQ(accepted, std::vector<std::int32_t>{0});
    // The header is cut off, but the space typed after it stays part of the message.
    EXPECT_EQ(message, u" hi");

    // Text that was set rather than typed has no header yet. It is split when accepted: between
    // the prefix and the terminator stands the name, matched without regard to case, and the rest
    // is the message.
    input.setText(u"/bravo>ready", false);
    input.moveCursorToEnd();
    input.handleEditKey(13, 0);
    EXPECT_EQ(accepted.back(), 2);
    EXPECT_EQ(message, u"ready");
    input.setText(u"/Alph>x", false);
    input.handleEditKey(13, 0);
    // Accepting needs the full name. "Alph" would fit only Alpha, yet it gives -1 and the text
    // goes out whole, prefix included.
    EXPECT_EQ(accepted.back(), -1);
    EXPECT_EQ(message, u"/Alph>x");
}

TEST_F(Widgets, AMovieWithoutAStreamEndsThroughItsCallbackAndPutsTheSoundsBack) {
    UI::NewUIScreen* screen = load("Lists");
    ASSERT_NE(screen, nullptr);
    auto* movie = dynamic_cast<UI::Movie*>(screen->getElement("intro"));
    ASSERT_NE(movie, nullptr);
    int ended = 0;
    movie->setEndCallback([&] { ++ended; });
    game.runFrames(2);
    EXPECT_EQ(ended, 0) << "a movie never played does nothing";

    SoundManager* sound = SoundManager::instance();
    const PatchHandle click("sfx/interface_click");
    // Finds out first whether a sound can play at all. On a machine without sound the later checks
    // would fail for a reason that has nothing to do with movies.
    const bool audible = sound && sound->play2D(click) != kNoSoundChannel;
    movie->play();
    game.runFrames(2);
    // A movie that cannot be shown still ends through its callback, so whoever waits for it is not
    // left waiting.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(movie->isVisible());
    if (audible)
        EXPECT_NE(sound->play2D(click), kNoSoundChannel) << "the other sounds are on again";

    const ReportCapture reports;
    movie->m_filenameV = "data:ui/test/missing.webm";
    movie->play();
    // The spelling is that of the message itself, and the comparison is literal, so both must
    // change together.
    EXPECT_TRUE(reports.contains("Unabled to find data:ui/test/missing.webm"));
    movie->m_filenameV = "data:ui/test/intro.webm";
    movie->m_filenameA = "no_such_track";
    movie->play();
    EXPECT_TRUE(reports.contains("Unable to find sound file no_such_track"));
    // The count rises by one over the two failed plays, and no frame ran in between, so the
    // callback came from within play() itself.
    EXPECT_EQ(ended, 2) << "a missing track plays nothing, and the movie is over at once";
    EXPECT_FALSE(movie->isVisible());
    if (audible)
        EXPECT_NE(sound->play2D(click), kNoSoundChannel) << "a missing track leaves the other sounds on";
    auto copy = movie->clone();
    copy.reset();  // a copy shares nothing that it could free twice
    game.runFrames(2);
    // Destroying the copy neither ends the original nor calls its callback.
    EXPECT_EQ(ended, 2);
}

namespace {

/// The campaign's opening, as the game's data holds it, in a box of the screen that plays it by itself.
constexpr const char* kBriefing = R"lua(
Briefing = {
    size = {0, 0, 800, 600};
    { type = "Movie", name = "opening", position = {100, 100}, size = {320, 180}, autoPlay = 1,
      filenameV = "data:movies/opening.webm" },
}
)lua";

/// The briefing screen of kBriefing, loaded, and its movie; null when either is missing.
std::pair<UI::NewUIScreen*, UI::Movie*> briefingMovie() {
    // Needs a started game, because the manager comes from it, and ui/test/briefing.lua must have
    // been written by then.
    UIScreenManager* manager = UIScreenManager::instance();
    manager->loadScreens({ScreenEntry{"data:ui/test/briefing.lua", false, "UIScreen", "Briefing"}});
    UI::NewUIScreen* screen = manager->findScreen("Briefing", true);
    // A movie is only returned along with its screen, so a caller that has checked the movie may
    // use the screen too.
    return {screen, screen ? dynamic_cast<UI::Movie*>(screen->getElement("opening")) : nullptr};
}

}  // namespace

TEST(MovieElement, AMovieShowsItsPicturesOneAfterAnotherIsHeardAndEndsByItself) {
    // Set before the game starts, since OpenAL Soft reads it when it looks for a driver. The last
    // argument of 0 leaves a value alone that the environment already has.
    setenv("ALSOFT_DRIVERS", "null", 0);  // a device that hears without a sound card
    TestApp game;
    game.writeData("ui/test/briefing.lua", kBriefing);
    ASSERT_TRUE(game.start({"-fixedFrame", "30"})) << game.error();
    UIScreenManager* manager = UIScreenManager::instance();
    const auto [screen, movie] = briefingMovie();
    ASSERT_NE(movie, nullptr);
    int ended = 0;
    // Set before the screen shows, because the movie starts by itself at that moment.
    movie->setEndCallback([&] { ++ended; });
    manager->showScreen(screen, 0);
    game.runFrames(3);
    EXPECT_TRUE(movie->isVisible()) << "it plays as its screen shows";
    const std::int32_t early = movie->shownFrame();
    game.runFrames(30);
    EXPECT_GT(movie->shownFrame(), early) << "a second later another picture shows";
    if (SoundManager* sound = SoundManager::instance(); sound && sound->hasDevice())
        EXPECT_TRUE(sound->isChannelPlaying(movie->soundChannel())) << "its own sound track plays";
    EXPECT_EQ(ended, 0);
    // At 30 frames a second these are five seconds more. About 1.1 seconds had passed before, so
    // the end of a four second movie falls inside this run.
    game.runFrames(5 * 30);
    EXPECT_EQ(ended, 1) << "four seconds of movie are over";
    EXPECT_FALSE(movie->isVisible());
    game.runFrames(30);
    EXPECT_EQ(ended, 1) << "and it does not play again by itself";
}

TEST(MovieElement, ADamagedMovieThatNobodyWaitsForIsPassedOverAndTheGameGoesOn) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    TestApp game;
    std::string briefing = kBriefing;
    // Swaps the file name and leaves the data: prefix in place. Were the name not found, replace
    // would throw, and the test could not go on with the good movie by mistake.
    briefing.replace(briefing.find("movies/opening.webm"), std::string_view("movies/opening.webm").size(),
                     "movies/damaged.webm");
    game.writeData("ui/test/briefing.lua", briefing);
    game.writeData("movies/damaged.webm", "not really a video");
    ASSERT_TRUE(game.start({"-fixedFrame", "30"})) << game.error();
    UIScreenManager* manager = UIScreenManager::instance();
    const auto [screen, movie] = briefingMovie();
    ASSERT_NE(movie, nullptr);

    // No end callback is set here, so the movie has to hide itself and let the frames go on
    // without anyone reacting to its end.
    const ReportCapture reports;
    manager->showScreen(screen, 0);
    EXPECT_NO_THROW(game.runFrames(3));
    EXPECT_TRUE(reports.contains("cannot play data:movies/damaged.webm"));
    EXPECT_FALSE(movie->isVisible());
    EXPECT_NO_THROW(game.runFrames(30)) << "nor does it try again";
}
