/*
 * Drives a running game through its test harness to check which commands, modes, orders and key
 * commands the interface lets through, where elements tied to the pointer land, and how selection
 * factors are read from Lua. The fixture starts a game first and then keeps pointers into that
 * game's interface, so its tests change live state and read it back, partly through the public
 * interface and partly through the fields of its implementation. The pointer tests inject input
 * and step the game before looking, because the interface catches up while the game runs. The
 * file-reading tests mostly need no game: they run a script in a state of their own and look at
 * the resulting tables.
 */
#include "App/Subtitle/SubtitleManager.h"
#include "Lumenor/rndTable.h"
#include "MainUI/ATIElement.h"
#include "MainUI/KeyAction.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/Region.h"
#include "MainUI/SelectionPriorities.h"
#include "Platform/InputInterface.h"
#include "Scriptory/Scriptory.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCancel = 0;
constexpr int kMove = 8;

// Both pointers refer to the interface of the game held here, so they mean something only once
// SetUp has started it. The assertion on exists() comes before instance() is used, so a game
// without an interface ends the test there.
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

// The constants must be defined before the script runs, since scripts use names such as
// MUI_CM_Attack as plain globals, which would otherwise be nil. A failing script is reported with
// EXPECT because ASSERT cannot be used in a function that returns a value; reading then goes on.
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
    // Leaves the normal mode first, so that finding it again below proves that disabling the
    // commands reset it.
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
    // With the last argument true, the mode is also kept in stickyMode.
    EXPECT_TRUE(impl->setCommandMode(CommandMode::Harvest, true, true));
    EXPECT_EQ(impl->stickyMode, CommandMode::Harvest);
    EXPECT_FALSE(impl->setCommandMode(CommandMode(24), true, false));

    // Harvest is still the current mode here. Disabling all modes drops it, and enabling them
    // again does not bring it back.
    ui->disableAllCommandModes();
    ui->enableAllCommandModes();
    EXPECT_EQ(ui->commandMode(), CommandMode::Normal);
    EXPECT_FALSE(impl->explicitMode);
}

TEST_F(MainInterface, TheMineDiscBlocksPickingOnceForAsLongAsItIsUp) {
    // The checks compare with the count at the start, so they hold even if something else already
    // blocks orders.
    const int before = impl->orderBlockCount;
    impl->setInterfaceState(InterfaceState::MineDisc);
    // Entering the same state twice must add one block, not two: leaving it takes one away, and a
    // second would stay behind for good.
    impl->setInterfaceState(InterfaceState::MineDisc);
    EXPECT_EQ(impl->orderBlockCount, before + 1);
    impl->setInterfaceState(InterfaceState::MoveDisc);
    EXPECT_EQ(impl->orderBlockCount, before);
    impl->setInterfaceState(InterfaceState::Normal);
    EXPECT_EQ(impl->orderBlockCount, before);

    // Unlike the disc, these calls nest: two blocks and one release leave before + 1.
    ui->blockOrders(true);
    ui->blockOrders(true);
    ui->blockOrders(false);
    EXPECT_EQ(impl->orderBlockCount, before + 1);
    // Clears the whole count at once, however many blocks are held.
    ui->allowPlayerOrders(true);
    EXPECT_EQ(impl->orderBlockCount, 0);
}

TEST_F(MainInterface, PoppingAKeyStateEnablesWhatWasOnAndKeepsWhatWasSwitchedOnSince) {
    const int move = int(KeyAction::Move);
    const int guard = int(KeyAction::Guard);
    // A pop yields the union of the saved and the current state. Guard is off when saved and
    // switched on later, so it stays on; move is on when saved and switched off later, so it comes
    // back on.
    impl->setKeyCommandEnabled(guard, false);
    impl->pushKeyCommandState();
    impl->setKeyCommandEnabled(move, false);
    impl->setKeyCommandEnabled(guard, true);
    impl->popKeyCommandState();
    EXPECT_TRUE(impl->isKeyCommandEnabled(move));
    EXPECT_TRUE(impl->isKeyCommandEnabled(guard));

    // Two saved states, to show that popping all of them empties the stack and not just its top.
    impl->pushKeyCommandState();
    impl->pushKeyCommandState();
    impl->setAllKeyCommandsEnabled(false);
    impl->popAllKeyCommandStates();
    EXPECT_TRUE(impl->isKeyCommandEnabled(move));
    EXPECT_TRUE(impl->keyCommandStates.empty());

    for (const int id : {-1, 76, 500}) {
        impl->setKeyCommandEnabled(id, true);
        EXPECT_FALSE(impl->isKeyCommandEnabled(id));
        // There is no result to check here; the call just has to return for an id that is out of
        // range.
        ui->dispatchKeyCommand(id, 0, 0);
    }
}

TEST(MouseAttachedElements, ShowAtThePointerOfADrawnGameAndOnlyWhileThereIsOne) {
    TestGame game;
    game.setup.renderDevice = kNullDeviceName;  // the interface updates as it draws
    game.start();
    ATIPlacement2D attached;
    attached.flags = ATIPlacementFlag::AttachToMouse;
    // A required mask of 0 asks for no flag, so the element shows even with the flags of 0 that
    // the lambda passes.
    attached.visibility.required[0] = 0;
    attached.plusWidth = attached.plusHeight = 0.1f;
    const ATIRect squadron{0.1f, 0.1f, 0.05f, 0.05f};
    // Captures by reference, so the factors changed further down take effect at the next call.
    const auto placed = [&] { return attached.place(squadron, {1.0f, 1.0f}, {}, 0); };
    InputInterface& input = *InputInterface::i();

    for (const MousePoint pointer : {MousePoint{0.7f, 0.4f}, MousePoint{0.25f, 0.9f}}) {
        input.injectMouseMove(pointer);
        game.step();
        const std::optional<ATIRect> at = placed();
        ASSERT_TRUE(at) << pointer.x;
        EXPECT_NEAR(at->x + at->w / 2.0f, pointer.x, 0.01f);
        EXPECT_NEAR(at->y + at->h / 2.0f, pointer.y, 0.01f) << "in the units of the squadrons' rectangles";
    }

    // Dragging a band box, from the bottom left to the top right of it.
    attached.factorWidth = attached.factorHeight = 1.0f;
    // The pointer is moved and the game stepped before the button goes down, so the box starts at
    // (0.1, 0.2). Dragged to (0.3, 0.6), its centre is (0.2, 0.4) and its width 0.2, to which
    // plusWidth adds 0.1.
    input.injectMouseMove({0.1f, 0.2f});
    game.step();
    input.injectKey(Key::LeftMouse, KeyEventType::Down);
    game.step();
    input.injectMouseMove({0.3f, 0.6f});
    game.step(2);
    const std::optional<ATIRect> box = placed();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->x + box->w / 2.0f, 0.2f, 0.01f);
    EXPECT_NEAR(box->y + box->h / 2.0f, 0.4f, 0.01f);
    EXPECT_NEAR(box->w, 0.2f + attached.plusWidth, 0.01f) << "as wide as the band box";
    input.injectKey(Key::LeftMouse, KeyEventType::Up);
    game.step(2);
    attached.factorWidth = attached.factorHeight = 0.0f;

    // Shrinks the game view to the left half of the screen: a pointer at x = 0.8 is then outside
    // it and one at 0.3 inside.
    regSetRect(MainUI::instance()->region(), {.left = 0.0f, .bottom = 0.0f, .width = 0.5f, .height = 1.0f});
    input.injectMouseMove({0.8f, 0.4f});
    game.step();
    EXPECT_FALSE(placed()) << "the pointer left the game view";
    input.injectMouseMove({0.3f, 0.4f});
    game.step();
    ASSERT_TRUE(placed());
    game.stop();
    EXPECT_FALSE(placed()) << "the interface is gone";
}

TEST(SelectionPriorityFile, TheFileSetsItsFactorsAndSkipsWhatNamesNoEntry) {
    // Each list holds key and value pairs. The pair 99, 5 and the entry with mode 40 match nothing
    // and are passed over, while the bare string ends the list, so the Guard entry after it is
    // never read.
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
    // The text key is skipped together with its value 2, so AB_Harvest still lines up with 0.5.
    EXPECT_EQ(attack.byAbility(6), 0.5f) << "after a pair whose key is a text";
    EXPECT_EQ(attack.byAbility(1), 1.0f);
    EXPECT_EQ(attack.byType(14), 1.0f);
    EXPECT_EQ(tables.mouseOver[int(CommandMode::Guard)].byType(0), 1.0f) << "after the entry that is not a table";
    // The 77 is dropped and the modes around it keep their order.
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
    // These are the tables the running interface loaded itself, not ones read by the test.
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
    // The same pointer as before the load shows that the manager was kept and its lines cleared,
    // rather than a new, empty manager made.
    ASSERT_EQ(SubtitleManager::i(), subtitles);
    EXPECT_TRUE(subtitles->getRegion(region).lines.empty());
}
