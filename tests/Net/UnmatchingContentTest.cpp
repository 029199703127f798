// The table of content that differs from the host's, on the real message screen.
#include "Menus/UnmatchingContent.h"
#include "Menus/ErrorMessage.h"
#include "Menus/MenuScreenTypes.h"
#include "Support/Game/TestApp.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/Table.h"
#include "UI/Widgets/TableCell.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <gmock/gmock.h>

namespace {

class UnmatchingContent : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.start()) << game.error();
        manager = UIScreenManager::instance();
        UI::registerMenuScreenTypes();  // as the front end does when it starts
        ASSERT_TRUE(manager->loadScreen("data:ui/newui/frontend/dialogs.lua", "ErrorMessage", "ErrorMessage", true));
        game.runFrames(1);
        dialog = dynamic_cast<UI::ErrorMessage*>(manager->findScreen("ErrorMessage", true));
        ASSERT_TRUE(dialog);
    }
    /// The table that stands in the message area, if any.
    UI::Table* table() const {
        UI::InterfaceElement* area = dialog->getElement("lblMessage");
        for (const auto& child : area ? area->children() : decltype(area->children()){})
            if (auto* found = dynamic_cast<UI::Table*>(child.get()))
                return found;
        return nullptr;
    }
    static const UI::TextButton& cellButton(const UI::Table& table, int column, int row) {
        return *dynamic_cast<UI::TextTableCell&>(*table.getCell(column, row)).button();
    }
    std::u16string line() const {
        auto* label = dynamic_cast<UI::NewTextLabel*>(dialog->getElement("lblMessageLine1"));
        return label ? label->text().text() : u"";
    }

    TestApp game;
    UIScreenManager* manager = nullptr;
    UI::ErrorMessage* dialog = nullptr;
};

}  // namespace

/// Both sides' entries side by side, the shared ones first; an entry that one side lacks reads "(missing)" in the
/// table's colour for it. The table comes with its own message, after the one showing, and goes when it is answered.
TEST_F(UnmatchingContent, TheTableShowsWithItsMessageAndMarksWhatEachSideLacks) {
    UI::ErrorMessage::showMessage(u"An earlier notice.", UI::ErrorMessage::kOkButton);
    UI::showUnmatchingContent({u"Velkaris2 v1.2", u"Sable Reach"}, {u"Velkaris2 v1.2", u"Sable Reach II"});
    game.runFrames(1);
    EXPECT_EQ(line(), u"An earlier notice.");
    EXPECT_EQ(table(), nullptr) << "the earlier message keeps its area";

    dialog->accept();
    game.runFrames(1);
    EXPECT_EQ(line(), u"Your content differs from the host's:");
    const UI::Table* shown = table();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->rowCount(), 3);
    const struct {
        int column, row;
        std::u16string text;
        bool missing;
    } cells[] = {
        {0, 0, u"Velkaris2 v1.2", false}, {1, 0, u"Velkaris2 v1.2", false}, {0, 1, u"Sable Reach", false},
        {1, 1, u"(missing)", true},       {0, 2, u"(missing)", true},       {1, 2, u"Sable Reach II", false},
    };
    const UIColor missingColour{220, 90, 70, 255};
    for (const auto& cell : cells) {
        const UI::TextButton& button = cellButton(*shown, cell.column, cell.row);
        EXPECT_EQ(button.text().text(), cell.text) << cell.column << "," << cell.row;
        EXPECT_EQ(button.text().m_colour == missingColour, cell.missing) << cell.column << "," << cell.row;
    }

    dialog->accept();
    game.runFrames(1);
    EXPECT_EQ(table(), nullptr) << "the next message has the area to itself";
}

TEST_F(UnmatchingContent, RowsAreCutAtSixtyFour) {
    std::vector<std::u16string> local, host;
    for (int i = 0; i < 50; ++i) {
        local.push_back(toWide("ours " + std::to_string(i)));
        host.push_back(toWide("theirs " + std::to_string(i)));
    }
    const auto rows = UI::unmatchingContentRows(local, host);
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_EQ(rows.front(), (UI::UnmatchingContentRow{u"ours 0", u"", false, true}));
    EXPECT_EQ(rows.back(), (UI::UnmatchingContentRow{u"", u"theirs 13", true, false}));
}
