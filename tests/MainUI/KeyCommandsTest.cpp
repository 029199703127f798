#include "App/AppObj.h"
#include "Command/Command.h"
#include "MainUI/JammerShip.h"
#include "MainUI/KeyAction.h"
#include "MainUI/KeyBindings.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUICommand.h"
#include "MainUI/MainUICommands.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/PiePlate.h"
#include "Platform/InputInterface.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Scriptory/Scriptory.h"
#include "Ship/AbilityType.h"
#include "Ship/Ship.h"
#include "Sim/GameEventSys.h"
#include "Sim/GameEvents.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "Sim/WaypointManager.h"
#include "Sim/World/UniverseClientData.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/UIEvent.h"
#include "UI/UIScreenManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <utility>

namespace {

using namespace std::chrono_literals;

class KeyCommands : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        ASSERT_TRUE(MainUI::exists());
    }

    static MainUI& ui() { return *MainUI::instance(); }
    static MainUIImpl& impl() { return ui().impl(); }

    void select(const Squadron& squadron) {
        ui().selection().clearSelected();
        ui().selection().selectList(squadron.getShips());
    }
    void key(KeyAction action, int argument = 0) { ui().dispatchKeyCommand(static_cast<int>(action), argument, 0); }
    static void script(const std::string& lua) { EXPECT_TRUE(AppObj::i()->getScriptory().RunString(lua)) << lua; }

    TestGame game;
};

/// The right-click menu as a Shift and right press in the game view opens it, over the object of that id (0: none).
UI::NewUIScreen& openRightClickMenu(std::uint32_t over = 0) {
    MainUI::instance()->impl().rightClickMenuTarget = over;
    UIScreenManager::showScreen("RightClickMenu");
    return *UIScreenManager::instance()->findScreen("RightClickMenu", false);
}

/// A press and a release of the left button at the middle of the element, as the screens hear them.
void clickOn(const UI::InterfaceElement& element) {
    const UIBox box = element.getAbsoluteRect();
    UIScreenManager& screens = *UIScreenManager::instance();
    UIEvent press{.x = box.x + box.w / 2, .y = box.y + box.h / 2, .button = UIMouseButton::Left};
    screens.handleInput(UIEventType::MousePressed, press);
    UIEvent release{.x = press.x, .y = press.y};
    screens.handleInput(UIEventType::MouseReleased, release);
}

Selection selectionOf(std::initializer_list<const Selection*> parts) {
    Selection all;
    for (const Selection* part : parts)
        all.addSelection(*part);
    return all;
}

TEST_F(KeyCommands, TheTacticsKeysCycleThroughTheThreeTacticsByOrders) {
    Squadron& frigates = game.spawn("Kor_Scout", 0);
    select(frigates);
    ASSERT_EQ(frigates.getTactics(), TacticsType::Defensive);
    key(KeyAction::PreviousTactic);
    EXPECT_EQ(frigates.getTactics(), TacticsType::Defensive) << "the order runs with the next step";
    game.step(2);
    EXPECT_EQ(frigates.getTactics(), TacticsType::Passive);
    key(KeyAction::PreviousTactic);
    game.step(2);
    EXPECT_EQ(frigates.getTactics(), TacticsType::Aggressive) << "from the last back to the first";
    key(KeyAction::NextTactic);
    game.step(2);
    EXPECT_EQ(frigates.getTactics(), TacticsType::Passive) << "and from the first to the last";
}

// What the strike-group key runs tells the game's listeners: a new strike group is news of its own, and a selection
// that already flew in one says so through its lead ship's voice instead.
TEST_F(KeyCommands, TheStrikeGroupKeyTellsOfTheGroupItFormedOrChanged) {
    struct Heard final : GameEventSys::Listener {
        void onEvent(const GameEventSys::Event& event) override {
            if (const auto* group = event.as<GameEvent_StrikeGroupFormed>())
                formed.push_back(group->strikeGroup);
            else if (const auto* speech = event.as<GameEvent_SpecialSpeech>())
                speeches.emplace_back(speech->ship, speech->speech);
        }
        std::vector<StrikeGroup*> formed;
        std::vector<std::pair<Ship*, GameEvent_SpecialSpeech::Speech>> speeches;
    } heard;
    GameEventSys::instance()->addListener(
        &heard, GameEventSys::Interest::of({GameEventKind::StrikeGroupFormed, GameEventKind::SpecialSpeech}));
    Squadron& left = game.spawn("Kor_AssaultFrigate", 0, {-300, 0, 0});
    Squadron& right = game.spawn("Kor_AssaultFrigate", 0, {300, 0, 0});
    ui().selection().clearSelected();
    ui().selection().selectList(left.getShips());
    ui().selection().selectList(right.getShips());

    script("formStrikeGroup(0)");  // what the key binds
    game.step(2);
    ASSERT_NE(left.getStrikeGroup(), nullptr);
    EXPECT_EQ(right.getStrikeGroup(), left.getStrikeGroup());
    EXPECT_THAT(heard.formed, testing::ElementsAre(left.getStrikeGroup()));
    EXPECT_THAT(heard.speeches, testing::IsEmpty());

    script("formStrikeGroup(2)");
    game.step(2);
    EXPECT_EQ(heard.formed.size(), 1u) << "a group formed again is no new one";
    ASSERT_EQ(heard.speeches.size(), 1u);
    EXPECT_EQ(heard.speeches[0].second, GameEvent_SpecialSpeech::StrikeGroupChanged);
    EXPECT_TRUE(heard.speeches[0].first == left.getLeadShip() || heard.speeches[0].first == right.getLeadShip());
    GameEventSys::instance()->removeListener(&heard);
}

TEST_F(KeyCommands, AScriptsUserEventPassesTheSameGatesAsAKey) {
    Squadron& scouts = game.spawn("Kor_Scout", 0);
    select(scouts);
    script("MainUI_UserEventData(eTactics, AggressiveTactics)");
    game.step(2);
    EXPECT_EQ(scouts.getTactics(), TacticsType::Aggressive);

    script("MainUI_DisableCommand(eTactics, 1) MainUI_UserEventData(eTactics, PassiveTactics)");
    game.step(2);
    EXPECT_EQ(scouts.getTactics(), TacticsType::Aggressive) << "a disabled key command does nothing";

    script("MainUI_PushEnabledCommandState() MainUI_DisableAllCommands(1)");
    EXPECT_FALSE(impl().isKeyCommandEnabled(static_cast<int>(KeyAction::Pause)));
    script("MainUI_PopEnabledCommandState()");
    EXPECT_TRUE(impl().isKeyCommandEnabled(static_cast<int>(KeyAction::Pause)));
    EXPECT_FALSE(impl().isKeyCommandEnabled(static_cast<int>(KeyAction::Tactics))) << "it was off when pushed";
    script("MainUI_DisableAllCommands(0) MainUI_UserEventData2(eTactics, PassiveTactics, 0)");
    game.step(2);
    EXPECT_EQ(scouts.getTactics(), TacticsType::Passive) << "enabling all enables what no state would restore";
    script("MainUI_DisableCommand(99, 1) MainUI_UserEvent(-4)");  // out of range: ignored
}

TEST_F(KeyCommands, PauseIsLocalInASkirmishAndAnOrderInMultiplayerWhereQuickSavesDoNothing) {
    GameSettings::i()->setGameRubric(GameRubric::Skirmish);
    key(KeyAction::Pause);
    EXPECT_TRUE(game.universe().isPaused());
    key(KeyAction::Pause);
    EXPECT_FALSE(game.universe().isPaused());

    GameSettings::i()->setGameRubric(GameRubric::Multiplayer);
    key(KeyAction::Pause);
    EXPECT_FALSE(game.universe().isPaused()) << "an order that every machine executes";
    key(KeyAction::QuickSaveDeterministic);
    key(KeyAction::QuickSave);
    EXPECT_FALSE(std::filesystem::exists(game.files / "quickdet.sav"));
    GameSettings::i()->setGameRubric(GameRubric::Skirmish);
}

TEST_F(KeyCommands, SuperTurboTogglesOnItsPressAndItsReleaseSwitchesItOff) {
    key(KeyAction::SuperTurbo, 0);
    EXPECT_TRUE(Task::isSuperTurbo());
    key(KeyAction::SuperTurbo, 0);
    EXPECT_FALSE(Task::isSuperTurbo());
    key(KeyAction::SuperTurbo, 0);
    key(KeyAction::SuperTurbo, 1);
    EXPECT_FALSE(Task::isSuperTurbo());
    key(KeyAction::HUD);   // no task bar: nothing happens
    key(KeyAction::Exit);  // no dialog to ask with: nothing happens
}

bool isMoving(const Squadron& squadron) {
    const Command* command = squadron.getActiveCommand();
    return command && command->getType() == CommandType::Move;
}

constexpr int kCreateGroup = 10;
constexpr int kSelectGroup = 11;
constexpr int kCancel = 0;
constexpr int kStop = 9;

TEST_F(KeyCommands, AGroupIsMadeFromOwnShipsAndItsKeyTwiceQuicklyFocusesTheCamera) {
    Squadron& mine = game.spawn("Kor_Scout", 0, {}, 2);
    Squadron& theirs = game.spawn("Kor_Scout", 1, {3000, 0, 0});
    ui().selection().selectList(mine.getShips());
    ui().selection().selectList(theirs.getShips());
    ui().runKeyCommand(kCreateGroup, 3, 0);
    EXPECT_TRUE(ui().selection().getControlGroup(3).equals(mine.getShips())) << "only the player's own ships";

    ui().selection().clearSelected();
    ui().runKeyCommand(kSelectGroup, 3, 0);
    EXPECT_TRUE(ui().selection().getSelected().equals(mine.getShips()));
    ui().runKeyCommand(kSelectGroup, 3, 0);
    EXPECT_TRUE(CameraCommand::instance()->isFocusedOn(mine.getShips())) << "the second press within 0.25 s";

    // The group made again of other ships is those ships alone: the old ones leave it and show its number no more.
    Squadron& others = game.spawn("Kor_Scout", 0, {0, 0, 2000}, 2);
    ui().selection().clearSelected();
    ui().selection().selectList(others.getShips());
    ui().runKeyCommand(kCreateGroup, 3, 0);
    EXPECT_TRUE(ui().selection().getControlGroup(3).equals(others.getShips())) << "the group is made anew";
    for (const Sob* ship : mine.getShips()) {
        EXPECT_FALSE(ship->isInHotkeyGroup(3));
        EXPECT_EQ(ship->asShip()->getDisplayedHotkeyGroup(), 0);
    }

    ui().runKeyCommand(kCreateGroup, 99, 0);  // no such group: ignored
    ui().selection().clearSelected();
    ui().runKeyCommand(kCreateGroup, 3, 0);
    EXPECT_TRUE(ui().selection().getControlGroup(3).empty()) << "an empty selection empties the group";
}

TEST_F(KeyCommands, TheSetSelectionCommandTakesObjectsOnlyFromTheProgram) {
    Squadron& scouts = game.spawn("Kor_Scout", 0, {}, 2);
    EXPECT_TRUE(selectThroughCommand(ui(), scouts.getShips()));
    EXPECT_TRUE(ui().selection().getSelected().equals(scouts.getShips()));
    ui().runKeyCommand(12, 0x12345678, 1);  // a number is no selection
    EXPECT_TRUE(ui().selection().getSelected().equals(scouts.getShips()));
    ui().disableCommand(12);
    EXPECT_FALSE(selectThroughCommand(ui(), Selection()));
    EXPECT_FALSE(ui().selection().getSelected().empty()) << "a disabled command changes nothing";
}

TEST_F(KeyCommands, CancelTakesOneStepAtATime) {
    Squadron& scouts = game.spawn("Kor_Scout", 0);
    select(scouts);
    ASSERT_TRUE(impl().setCommandMode(CommandMode::Guard, true, false));
    ui().runKeyCommand(kCancel, 0, 0);
    EXPECT_EQ(impl().commandMode, CommandMode::Normal);
    EXPECT_FALSE(ui().selection().getSelected().empty()) << "first the mode";
    ui().runKeyCommand(kCancel, 0, 0);
    EXPECT_TRUE(ui().selection().getSelected().empty()) << "then the selection";
}

TEST_F(KeyCommands, StopHaltsTheOwnShipsByAnOrder) {
    Squadron& scouts = game.spawn("Kor_Scout", 0);
    scouts.move({0, 0, 30000}, false, CommandOrigin::Script);
    game.step(2);
    ASSERT_TRUE(isMoving(scouts));
    select(scouts);
    ui().runKeyCommand(kStop, 0, 0);
    game.step(2);
    EXPECT_FALSE(isMoving(scouts));
}

TEST_F(KeyCommands, BindingAKeyToAKeyCommandMovesItsBindingOrAddsOne) {
    KeyBindings& bindings = AppObj::i()->getKeyBinding();
    const std::size_t count = bindings.size();
    const int menu = static_cast<int>(KeyAction::Menu);
    const bool hadOne = bindings.findByAction(KeyEventType::Down, menu) != nullptr;
    script("bind1('CONTROLKEY+F5KEY', eMenu)");
    const KeyBinding* moved = bindings.findByAction(KeyEventType::Down, menu);
    ASSERT_NE(moved, nullptr);
    EXPECT_THAT(moved->getKeys(), testing::ElementsAre(Key::Control, Key::F1 + 4));
    EXPECT_EQ(moved->getDisplayName(), u"debugbind1");
    EXPECT_EQ(bindings.size(), count + (hadOne ? 0 : 1));
    script("bind1('CONTROLKEY+F6KEY', eMenu)");
    EXPECT_EQ(bindings.size(), count + (hadOne ? 0 : 1)) << "the same binding moves again";

    game.expectReport("no key is named \"NOSUCHKEY\"");
    script("bind1('NOSUCHKEY', eMenu)");
}

}  // namespace

TEST_F(KeyCommands, TheMenuKeyTwiceInOneFrameOpensAndClosesTheMenuAndTheGameRunsOn) {
    UIScreenManager& screens = *UIScreenManager::instance();
    UI::NewUIScreen* menu = screens.findScreen("InGameMenu", false);
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(Universe::instance().isPaused());
    key(KeyAction::Menu);
    EXPECT_TRUE(menu->isShown()) << "at once, not at the next frame";
    EXPECT_TRUE(Universe::instance().isPaused());
    key(KeyAction::Menu);
    EXPECT_FALSE(menu->isShown());
    EXPECT_FALSE(Universe::instance().isPaused()) << "the pause from before the menu is back";
}

TEST_F(KeyCommands, RetireFromTheRightClickMenuOrdersTheShipsHomeAndLeavesTheMode) {
    game.spawn("Kor_Carrier", 0, {0, 0, 0});
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {3000, 0, 0});
    game.step(2);
    select(fighters);
    ASSERT_TRUE(impl().setCommandMode(CommandMode::Guard, true, false));
    constexpr int kRetire = 31;
    ui().runKeyCommand(kRetire, 0, 1);  // the menu's entry: argument 2 set, no target
    EXPECT_EQ(impl().commandMode, CommandMode::Normal);
    game.run(1s);
    const Command* command = fighters.getActiveCommand();
    ASSERT_NE(command, nullptr) << "the fighters were idle";
    EXPECT_EQ(command->getType(), CommandType::Dock) << "they fly to the carrier to be taken apart";
}

// The right-click menu remembers what it opened over, and aims at it only while that still is what the order can go
// to: a ship that changes sides while the menu is open is no longer guarded but attacked, one scuttled is aimed at by
// nothing (the guard waits for a click, as its key has it), and a loaded game starts with no remembered object.
TEST_F(KeyCommands, TheRightClickMenuAimsOnlyAtWhatItsOrderCanStillGoTo) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    Squadron& collector = game.spawn("Kor_Collector", 0, {2000, 0, 0});
    Squadron& other = game.spawn("Kor_Collector", 0, {-2000, 0, 0});
    game.step(2);
    using enum MainUICommand;
    const auto aimed = [](MainUICommand command) { return ui().rightClickMenuTarget(int(command)); };
    Ship* ship = collector.getShips().front()->asShip();
    const std::uint32_t id = ship->getSobID().getId();
    select(frigates);
    impl().rightClickMenuTarget = id;  // as a Shift and right press over the collector leave it
    EXPECT_EQ(aimed(Guard), id);
    EXPECT_EQ(aimed(Attack), 0u);

    ship->setOwner(&game.player(1));
    EXPECT_EQ(aimed(Guard), 0u) << "a rival's ship is not guarded";
    EXPECT_EQ(aimed(Attack), id);
    ship->setOwner(&game.player(0));

    const SobID scuttled = other.getShips().front()->getSobID();
    impl().rightClickMenuTarget = scuttled.getId();
    select(other);
    ui().runKeyCommand(40, 0, 0);  // the menu's Scuttle
    ASSERT_TRUE(game.runUntil([&] { return !scuttled.getLiving(); }, 30s)) << "the collector was not scuttled";
    select(frigates);
    EXPECT_EQ(aimed(Guard), 0u);
    ui().runKeyCommand(int(Guard), int(aimed(Guard)), 1);
    EXPECT_EQ(impl().commandMode, CommandMode::Guard) << "the guard waits for a click";

    impl().rightClickMenuTarget = id;
    game.saveAndLoad();
    EXPECT_EQ(aimed(Guard), 0u) << "the loaded game's objects are not the menu's";
}

// The right-click menu lights its Move as the move disc takes the selection: for waypoints alone, or for the ships of
// it that can move. Waypoints beside ships that cannot move, like those ships alone or nothing, leave it dimmed, and a
// click on it then puts up no disc.
TEST_F(KeyCommands, TheRightClickMenusMoveIsLitForWaypointsAloneOrForShipsThatCanMove) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    Squadron& anchored = game.spawn("Kor_AssaultFrigate", 0, {2000, 0, 0});
    for (Sob* ship : anchored.getShips())
        ship->asShip()->setAbilityActive(AB_Move, false);  // as a mission can hold a ship in place
    WaypointManager& waypoints = Universe::instance().getClientData().waypointManager;
    waypoints.newEditingPath();
    const Selection waypoint = waypoints.addWaypoint({0, 0, 3000});
    ASSERT_EQ(waypoint.size(), 1u);
    game.step(2);
    const Selection nothing;
    const struct {
        const char* selected;
        Selection sobs;
        bool lit;
    } cases[] = {
        {"a ship that can move", selectionOf({&frigates.getShips()}), true},
        {"a waypoint alone", selectionOf({&waypoint}), true},
        {"a waypoint and a ship that can move", selectionOf({&waypoint, &frigates.getShips()}), true},
        {"a ship that cannot move", selectionOf({&anchored.getShips()}), false},
        {"a waypoint and a ship that cannot move", selectionOf({&waypoint, &anchored.getShips()}), false},
        {"nothing", nothing, false},
    };
    for (const auto& [selected, sobs, lit] : cases) {
        ui().selection().select(sobs);
        UI::NewUIScreen& menu = openRightClickMenu();
        UI::InterfaceElement& move = *menu.getElement("btnMove");
        EXPECT_EQ(move.isEnabled(), lit) << selected;
        clickOn(move);
        EXPECT_EQ(ui().isMoveDiscUp(), lit) << selected;
        EXPECT_EQ(menu.isShown(), !lit) << selected << ": a dimmed row leaves the menu open";
        UIScreenManager::instance()->hideScreen(&menu);
        ui().runKeyCommand(int(MainUICommand::Cancel), 0, 0);
    }
}

// A press on another window beside the open right-click menu closes it and does nothing more: the task bar's button
// under it opens no window, nor does its release click it. The next click on that button opens its window.
TEST_F(KeyCommands, APressOnAnotherWindowBesideTheRightClickMenuOnlyClosesIt) {
    UIScreenManager& screens = *UIScreenManager::instance();
    UI::NewUIScreen* bar = screens.findScreen("NewTaskbar", false);
    UI::NewUIScreen* objectives = screens.findScreen("ObjectivesList", false);
    ASSERT_TRUE(bar && objectives);
    screens.showScreen(bar, ScreenTransition::Popup);
    UI::InterfaceElement& button = *bar->getElement("btnObjectives");
    UI::NewUIScreen& menu = openRightClickMenu();
    ASSERT_TRUE(menu.isShown());
    clickOn(button);
    EXPECT_FALSE(menu.isShown());
    EXPECT_FALSE(objectives->isShown()) << "the press only closed the menu";
    clickOn(button);
    EXPECT_TRUE(objectives->isShown()) << "with the menu closed, the button does its work";
}

// The menu of the game, opened by its key over the right-click menu, has its own clicks: its Resume closes it at the
// first click, and the right-click menu under it stays open for a choice.
TEST_F(KeyCommands, TheGamesMenuOpenedOverTheRightClickMenuTakesItsOwnClicks) {
    UI::NewUIScreen& menu = openRightClickMenu();
    UI::NewUIScreen* gameMenu = UIScreenManager::instance()->findScreen("InGameMenu", false);
    ASSERT_NE(gameMenu, nullptr);
    key(KeyAction::Menu);
    ASSERT_TRUE(gameMenu->isShown());
    clickOn(*gameMenu->getElement("btnResume"));
    EXPECT_FALSE(gameMenu->isShown());
    EXPECT_FALSE(Universe::instance().isPaused());
    EXPECT_TRUE(menu.isShown());
}

// The modifier keys as the game binds them, pressed and let go as a hand does, one frame each.
TEST_F(KeyCommands, ShiftAndControlPutUpTheirModesWhileHeldAndShiftRaisesTheMoveDisc) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    game.step(2);
    select(frigates);
    const auto hold = [&](KeyCode modifier, KeyEventType type) {
        InputInterface::i()->injectKey(modifier, type);
        game.step(1);
    };
    hold(Key::Shift, KeyEventType::Down);
    EXPECT_EQ(impl().commandMode, CommandMode::Add) << "a click while Shift is held adds to the selection";
    hold(Key::Shift, KeyEventType::Up);
    EXPECT_EQ(impl().commandMode, CommandMode::Normal);
    hold(Key::Control, KeyEventType::Down);
    EXPECT_EQ(impl().commandMode, CommandMode::Attack);
    hold(Key::Control, KeyEventType::Up);
    EXPECT_EQ(impl().commandMode, CommandMode::Normal) << "no attack mode is left behind, as after Ctrl+1";

    key(KeyAction::Move);
    ASSERT_TRUE(impl().piePlate->isActive());
    hold(Key::Shift, KeyEventType::Down);
    EXPECT_TRUE(impl().piePlate->isHeightMode()) << "Shift alone lifts the destination as the pointer moves";
    hold(Key::Shift, KeyEventType::Up);
    EXPECT_FALSE(impl().piePlate->isHeightMode());
    EXPECT_TRUE(impl().piePlate->isActive()) << "the disc stays for the click that gives the order";
}

// The capture key's mode waits for the click on a prize, however many frames the pointer takes to get there.
TEST_F(KeyCommands, TheCaptureKeysModeLastsUntilItIsUsedOrCancelled) {
    Squadron& boarders = game.spawn("Kor_BoardingFrigate", 0, {0, 0, 0});
    game.step(2);
    select(boarders);
    key(KeyAction::Capture);
    game.step(3);
    EXPECT_EQ(impl().commandMode, CommandMode::Capture);
    key(KeyAction::Cancel);
    EXPECT_EQ(impl().commandMode, CommandMode::Normal);
    EXPECT_FALSE(ui().selection().getSelected().empty()) << "the cancel took the mode first";
}

// Shift locks the pointer while it lifts the destination. A game that ends meanwhile (a mission that goes on to the
// next, a network game that its host ends) gives the pointer back to the menus and the next game.
TEST_F(KeyCommands, AGameThatEndsWhileShiftLiftsTheMoveDiscGivesThePointerBack) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    game.step(2);
    select(frigates);
    key(KeyAction::Move);
    InputInterface& input = *InputInterface::i();
    input.injectKey(Key::Shift, KeyEventType::Down);
    game.step(1);
    ASSERT_TRUE(impl().piePlate->isHeightMode());
    ASSERT_TRUE(input.isPointerLocked());

    game.match().end();
    EXPECT_FALSE(input.isPointerLocked()) << "the pointer would keep its place in the menus, only moving";
}

// However the disc goes while Shift lifts its destination, the pointer that the lift holds in place comes back.
TEST_F(KeyCommands, TheDiscGoingWhileShiftLiftsItsDestinationGivesThePointerBack) {
    Squadron& frigates = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    game.step(2);
    InputInterface& input = *InputInterface::i();
    const auto press = [&](KeyCode button) {
        input.injectKey(button, KeyEventType::Down);
        game.step(1);
        input.injectKey(button, KeyEventType::Up);
        game.step(1);
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a right click gives the order", [&] { press(Key::RightMouse); }},
        {"the cancel key", [&] { key(KeyAction::Cancel); }},
        {"a left click gives the order", [&] { press(Key::LeftMouse); }},
    };
    for (const auto& [way, goes] : ways) {
        SCOPED_TRACE(way);
        select(frigates);
        key(KeyAction::Move);
        input.injectKey(Key::Shift, KeyEventType::Down);
        game.step(1);
        ASSERT_TRUE(input.isPointerLocked());
        goes();
        EXPECT_FALSE(impl().piePlate->isActive());
        input.injectKey(Key::Shift, KeyEventType::Up);
        game.step(1);
        EXPECT_FALSE(input.isPointerLocked()) << "the pointer would stay in place with no disc to lift";
    }
}

// The right-click menu's Special attack is each selected ship's own, whichever of the special attacks that is: the
// scouts' stun pulse and the jammers' other pulse both go at the rival frigate that the menu opened over. Opened over
// nothing, it puts up the mode in which a click on a target sends every ship with its own.
TEST(RightClickMenu, ItsSpecialAttackIsEachSelectedShipsOwn) {
    TestGame game;
    game.writeData("scripts/specialattacks.lua", kTwoSpecialAttacks);
    game.writeData("ship/kor_jammer/kor_jammer.ship", kJammerShip);
    game.start();
    Squadron& scouts = game.spawn("Kor_Scout", 0, {0, 0, 0});
    Squadron& jammers = game.spawn("Kor_Jammer", 0, {300, 0, 0});
    Squadron& rival = game.spawn("Drk_AssaultFrigate", 1, {0, 0, 3000});
    game.run(1s);
    ASSERT_EQ(scouts.getFirstShip()->getSpecialAttackIndex(), 0);
    ASSERT_EQ(jammers.getFirstShip()->getSpecialAttackIndex(), 1);
    MainUI& ui = *MainUI::instance();
    const Selection both = selectionOf({&scouts.getShips(), &jammers.getShips()});
    ui.selection().select(both);

    UI::NewUIScreen& menu = openRightClickMenu(rival.getFirstShip()->getSobID().getId());
    clickOn(*menu.getElement("btnSpecialAttack"));
    EXPECT_FALSE(menu.isShown());
    game.step(2);
    for (const Squadron* squadron : {&scouts, &jammers})
        EXPECT_TRUE(squadron->getFirstShip()->isDoingAbility(AB_SpecialAttack)) << squadron->getName();

    // Opened over nothing, or over a rival's part that is no ship, which the order cannot go to.
    Squadron& carrier = game.spawn("Kor_Carrier", 1, {0, 0, -3000});
    game.step(2);
    const std::vector<SubSystem*> parts = carrier.getFirstShip()->asShip()->getSubSystems();
    ASSERT_FALSE(parts.empty());
    const std::uint32_t part = parts.front()->getSobID().getId();
    for (const std::uint32_t over : {0u, part}) {
        ui.runKeyCommand(int(MainUICommand::Cancel), 0, 1);
        ui.selection().select(both);
        UI::NewUIScreen& opened = openRightClickMenu(over);
        if (over != 0)
            ASSERT_EQ(ui.rightClickMenuTarget(int(MainUICommand::Attack)), part) << "the part is a rival's to attack";
        clickOn(*opened.getElement("btnSpecialAttack"));
        EXPECT_EQ(ui.commandMode(), CommandMode::SpecialAttack) << over;
        EXPECT_EQ(ui.impl().specialAttackChoice, 0) << over << ": not one kind of special attack, but each ship's own";
    }
}
