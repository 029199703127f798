#include "App/Subtitle/SubtitleManager.h"
#include "MainUI/KeyAction.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/SelectionPriorities.h"
#include "Scriptory/Scriptory.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCancel = 0;
constexpr int kMove = 8;

class MainInterface : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        ASSERT_TRUE(MainUI::exists());
        ui = MainUI::instance();
        impl = &ui->impl();
    }

    TestGame game;
    MainUI* ui = nullptr;
    MainUIImpl* impl = nullptr;
};

SelectionPriorityTables read(std::string_view lua) {
    Scriptory state("test");
    SelectionPriorityTables::defineConstants(state);
    EXPECT_TRUE(state.RunString(lua));
    SelectionPriorityTables tables;
    tables.read(state);
    return tables;
}

}  // namespace

TEST_F(MainInterface, DisablingEveryCommandKeepsCancelAndTheNormalMode) {
    ASSERT_TRUE(impl->setCommandMode(CommandMode::Attack, true, false));
    ui->disableAllCommands();
    EXPECT_TRUE(ui->isCommandEnabled(kCancel));
    EXPECT_FALSE(ui->isCommandEnabled(kMove));
    EXPECT_EQ(ui->commandMode(), CommandMode::Normal);

    ui->enableCommand(kMove);
    EXPECT_TRUE(ui->isCommandEnabled(kMove));
    // Ids out of range are ignored, not written past the end.
    for (const int id : {-1, 42, 1000}) {
        ui->enableCommand(id);
        ui->disableCommand(id);
        EXPECT_FALSE(ui->isCommandEnabled(id));
        EXPECT_FALSE(ui->runKeyCommand(id, 0, 0));
    }
}

TEST_F(MainInterface, ADisabledModeIsRefusedAndDisablingAllReturnsToNormal) {
    ui->disableCommandMode(CommandMode::Guard);
    EXPECT_FALSE(impl->setCommandMode(CommandMode::Guard, true, false));
    EXPECT_EQ(ui->commandMode(), CommandMode::Normal);
    EXPECT_TRUE(impl->setCommandMode(CommandMode::Harvest, true, true));
    EXPECT_EQ(impl->stickyMode, CommandMode::Harvest);
    EXPECT_FALSE(impl->setCommandMode(CommandMode(24), true, false));

    ui->disableAllCommandModes();
    ui->enableAllCommandModes();
    EXPECT_EQ(ui->commandMode(), CommandMode::Normal);
    EXPECT_FALSE(impl->explicitMode);
}

TEST_F(MainInterface, TheMineDiscBlocksPickingOnceForAsLongAsItIsUp) {
    const int before = impl->orderBlockCount;
    impl->setInterfaceState(InterfaceState::MineDisc);
    impl->setInterfaceState(InterfaceState::MineDisc);
    EXPECT_EQ(impl->orderBlockCount, before + 1);
    impl->setInterfaceState(InterfaceState::MoveDisc);
    EXPECT_EQ(impl->orderBlockCount, before);
    impl->setInterfaceState(InterfaceState::Normal);
    EXPECT_EQ(impl->orderBlockCount, before);

    ui->blockOrders(true);
    ui->blockOrders(true);
    ui->blockOrders(false);
    EXPECT_EQ(impl->orderBlockCount, before + 1);
    ui->allowPlayerOrders(true);
    EXPECT_EQ(impl->orderBlockCount, 0);
}

TEST_F(MainInterface, PoppingAKeyStateEnablesWhatWasOnAndKeepsWhatWasSwitchedOnSince) {
    const int move = int(KeyAction::Move);
    const int guard = int(KeyAction::Guard);
    impl->setKeyCommandEnabled(guard, false);
    impl->pushKeyCommandState();
    impl->setKeyCommandEnabled(move, false);
    impl->setKeyCommandEnabled(guard, true);
    impl->popKeyCommandState();
    EXPECT_TRUE(impl->isKeyCommandEnabled(move));
    EXPECT_TRUE(impl->isKeyCommandEnabled(guard));

    impl->pushKeyCommandState();
    impl->pushKeyCommandState();
    impl->setAllKeyCommandsEnabled(false);
    impl->popAllKeyCommandStates();
    EXPECT_TRUE(impl->isKeyCommandEnabled(move));
    EXPECT_TRUE(impl->keyCommandStates.empty());

    for (const int id : {-1, 76, 500}) {
        impl->setKeyCommandEnabled(id, true);
        EXPECT_FALSE(impl->isKeyCommandEnabled(id));
        ui->dispatchKeyCommand(id, 0, 0);
    }
}

TEST(SelectionPriorityFile, TheFileSetsItsFactorsAndSkipsWhatNamesNoEntry) {
    const SelectionPriorityTables tables = read(R"(
        MouseOverMix = { depthLogMax = 13 }
        MouseOverPriorities = {
            { mode = MUI_CM_Attack, byType = { SobType_Ship, 3, 99, 5 }, byOwner = { SOS_Enemy, 4 },
              byAbility = { "AB_Move", 2, AB_Harvest, 0.5 } },
            { mode = 40, byType = { SobType_Ship, 7 } },
            "the list ends here",
            { mode = MUI_CM_Guard, byType = { SobType_Ship, 9 } },
        }
        ModeOrder = { MUI_CM_Move, 77, MUI_CM_Attack })");
    EXPECT_EQ(tables.mouseOverMix.depthLogMax, 13.0f);
    EXPECT_EQ(tables.mouseOverMix.dist2DModifier, 1.0f) << "a missing key keeps its default";
    EXPECT_EQ(tables.bandBoxMix.priorityMin, 0.9f);
    const SelectionPriorities& attack = tables.mouseOver[int(CommandMode::Attack)];
    EXPECT_EQ(attack.byType(0), 3.0f);
    EXPECT_EQ(attack.byOwner(SelectionPriorities::Enemy), 4.0f);
    EXPECT_EQ(attack.byAbility(6), 0.5f) << "after a pair whose key is a text";
    EXPECT_EQ(attack.byAbility(1), 1.0f);
    EXPECT_EQ(attack.byType(14), 1.0f);
    EXPECT_EQ(tables.mouseOver[int(CommandMode::Guard)].byType(0), 1.0f) << "after the entry that is not a table";
    EXPECT_EQ(tables.modeOrder, (std::vector{CommandMode::Move, CommandMode::Attack}));
}

TEST(SelectionPriorityFile, AMissingFileLeavesEveryFactorAtOne) {
    SelectionPriorityTables tables;
    tables.load("data:ui/no such file.lua");
    EXPECT_TRUE(tables.modeOrder.empty());
    for (const SelectionPriorities& record : tables.bandBox)
        for (const float factor : record.values)
            EXPECT_EQ(factor, 1.0f);
}

TEST(SelectionPriorityFile, TheGamesFileReachesPastTheLargestLevel) {
    TestGame game;
    game.start();
    const SelectionPriorityTables& tables = MainUI::instance()->impl().priorities;
    EXPECT_GE(tables.mouseOverMix.depthLogMax, 13.0f);
    EXPECT_GE(tables.bandBoxMix.depthLogMax, 13.0f);
    ASSERT_FALSE(tables.modeOrder.empty());
}

TEST(MainInterfaceEnd, NoSubtitleLineOfAGameThatEndsIsLeftForTheNext) {
    TestGame game;
    game.start();
    SubtitleManager* subtitles = SubtitleManager::i();
    ASSERT_NE(subtitles, nullptr);
    const int region = 0;
    subtitles->getRegion(region).lines.push_back({});
    // Loading a save ends the running game and its interface; the subtitles outlive both.
    game.saveAndLoad();
    ASSERT_TRUE(MainUI::exists());
    ASSERT_EQ(SubtitleManager::i(), subtitles);
    EXPECT_TRUE(subtitles->getRegion(region).lines.empty());
}
