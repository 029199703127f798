// The interface commands: the numbered actions through which keys, scripts and the interface itself change the
// command mode, open and close the discs, manage the selection and the control groups, steer the camera and give the
// orders that need no click.
#include "MainUI/MainUICommands.h"

#include "Command/Command.h"
#include "MainUI/KeyAction.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/OrderFeedbackManager.h"
#include "MainUI/PiePlate.h"
#include "MainUI/SensorsManager.h"
#include "MainUI/UISelection.h"
#include "NIS/NISManager.h"
#include "Net/Orders/OrderBuilders.h"
#include "Net/Recorder.h"
#include "Platform/InputInterface.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/GameEventSys.h"
#include "Sim/GameEvents.h"
#include "Sim/Universe.h"
#include "Sim/WaypointManager.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"

namespace {

using namespace SelectionTest;
using Mode = CommandMode;
using State = InterfaceState;

/// Order types of the disc.
namespace DiscOrder {
constexpr int Move = 1;
constexpr int WaypointMove = 7;
constexpr int Hyperspace = 24;
constexpr int RallyPoint = 34;
constexpr int LayMines = 36;
// Shared by two commands: the attack-move disc uses it, and so does the plain move disc when one
// of the movers is already attacking.
constexpr int AttackMove = 42;
}  // namespace DiscOrder

constexpr int kBoxShape = 2;
// Has to equal both the key of setSelection in kHandlers and MainUICommand::SetSelection.
constexpr int kSetSelectionCommand = 12;
constexpr float kMineDiscHeight = 400.0f;
// The mouse wheel sets its own default factor before each notch, so this value does not carry over
// into wheel zooming.
constexpr float kZoomValue = 2.15f;
// Measured in real time, so the game's speed does not stretch or shrink it. The test is strict: a
// press after exactly this time is a new selection.
constexpr float kGroupDoubleTap = 0.25f;  // seconds

/// The screens that a cancel closes, one per press, when nothing else is left to cancel. The transmissions that the
/// task bar opens ("SpeechRecall") close like the other windows of the bar, instead of the press opening the in-game
/// menu over them.
constexpr std::string_view kCancelledScreens[] = {
    "RightClickMenu",  "ObjectivesList", "DiplomacyScreen", "EventsScreen",     "NewBuildMenu",
    "NewResearchMenu", "NewLaunchMenu",  "BuildQueueMenu",  "UnitCapInfoPopup", "StrikeGroupsMenu",
    "TacticsMenu",     "ChatScreen",     "SpeechRecall"};

const Selection& selected(const MainUIImpl& ui) {
    return ui.selection->getSelected();
}

// Commands that open a disc or edit waypoints ask this first, because a recording that is playing
// back must not get new orders from the player. They still return true, as if they had run.
bool isPlayback() {
    return Recorder::isPlayingBack();
}

bool isState(const MainUIImpl& ui, State state) {
    return ui.interfaceState == state;
}

/// The commands marked "states 10 and 1 only".
bool inNormalOrBandBox(const MainUIImpl& ui) {
    // Guards the commands that change the mode from a key, so that such a key cannot swap the mode
    // while a disc or a waypoint path is being placed.
    return isState(ui, State::Normal) || isState(ui, State::BandBox);
}

// The explicit flag matters to cancel(): in the normal state it leaves a mode only while
// ui.explicitMode is set, and otherwise goes on to the selection.
void setMode(MainUIImpl& ui, Mode mode, bool isExplicit = true) {
    ui.setCommandMode(mode, isExplicit, false);
}

void normalMode(MainUIImpl& ui) {
    ui.setCommandMode(Mode::Normal, false, false);
}

/// A mode that a modifier key put up; attacks and repairs remember it.
void modifierMode(MainUIImpl& ui, Mode mode) {
    setMode(ui, mode);
    // Set after the mode change, so that it ends up true whatever setCommandMode() does to it.
    ui.modifierAttack = true;
}

// Filters the selection down to the ships with the ability. Callers use an empty result to mean
// that the command does not apply. Several of them then still pass the whole selection to the
// order.
Selection abled(const MainUIImpl& ui, int ability) {
    return MainUIImpl::abledShips(selected(ui), ability);
}

/// The living object that a targeted command's first argument names.
Sob* namedTarget(const MainUIImpl& ui) {
    // The argument is a signed int that carries the bits of an unsigned id, hence the cast. An id
    // without a living object gives null, upon which the targeted commands either put up their
    // mode for a click or give the order without a target.
    const SobID id(static_cast<std::uint32_t>(ui.keyArgument1));
    return id.getLiving();
}

// Wraps one object for the calls that take a Selection; null gives an empty one.
Selection only(Sob* sob) {
    Selection one;
    if (sob)
        one.add(sob);
    return one;
}

// Readies the disc only. The caller sets the interface state and the command mode afterwards, and
// any extra height or shape too, since the height is reset here.
void startDisc(MainUIImpl& ui, const Selection& ships, int orderType) {
    PiePlate* disc = ui.piePlate;
    if (!disc)
        return;
    // An adjustment begun on an earlier disc must end before its height is reset, or it would go
    // on acting on the new one.
    ui.dropPiePlateAdjustment();
    disc->resetHeight();
    disc->setState(PiePlate::kShown);
    disc->show(true);
    disc->setShips(ships);
    disc->setOrderType(orderType);
}

// The counterpart of startDisc(). It leaves the interface state alone, so a caller that is done
// with the disc must also return to State::Normal.
void cancelDisc(MainUIImpl& ui) {
    if (PiePlate* disc = ui.piePlate) {
        ui.dropPiePlateAdjustment();
        disc->reset();
        disc->show(false);
    }
}

/// The commands that toggle a disc: in its own state they cancel it, in the normal state they open it.
template <class Open>
bool toggleDisc(MainUIImpl& ui, State own, Open open) {
    // With the move disc up, the move command closes it, while the hyperspace command finds a
    // state that is neither its own nor normal and does nothing. A disc thus has to be closed
    // before another kind can open. The callback may also decline to open, which leaves the state
    // normal.
    if (isState(ui, own)) {
        cancelDisc(ui);
        ui.setInterfaceState(State::Normal);
    } else if (isState(ui, State::Normal)) {
        open();
    }
    return true;
}

// These read the key as it is at the moment of the call. The modifier handlers need that on a
// release, to find out which other modifiers are still held.
bool controlDown() {
    return InputInterface::i()->isKeyDown(Key::Control);
}

bool shiftDown() {
    return InputInterface::i()->isKeyDown(Key::Shift);
}

bool altDown() {
    return InputInterface::i()->isKeyDown(Key::Alt);
}

/// A modifier key: pressed when argument 1 is 0, released otherwise.
bool isPress(const MainUIImpl& ui) {
    return ui.keyArgument1 == 0;
}

void focusCamera(const Selection& sobs, bool keepSame) {
    // Objects that the camera cannot focus on are dropped first; if none is left, the camera stays
    // where it is.
    Selection focusable;
    sobs.copyIf(isFocusable, focusable);
    if (CameraCommand* camera = CameraCommand::instance(); camera && !focusable.empty())
        camera->focusOnSelection(focusable, keepSame, false, true);
}

void hotkeyEvent(const Selection& group, int number, NDGameEvent_HotkeyGroupSelected::Action action) {
    raiseGameEvent(NDGameEvent_HotkeyGroupSelected{{Universe::instance().getLocalPlayer()}, group, number, action});
}

/// Hides the first shown screen that a cancel closes; false when none was shown.
bool closeOneScreen(UIScreenManager& screens) {
    // Walks a copy of the list, because hiding a screen may change the manager's own. The screen
    // that closes is the first match in the order of the active screens, not in the order of
    // kCancelledScreens.
    for (UI::NewUIScreen* screen : std::vector(screens.activeScreens())) {
        const bool listed = std::ranges::any_of(
            kCancelledScreens, [&](std::string_view name) { return strEqualNoCase(name, screen->name()); });
        if (listed && screen->isShown()) {
            screens.hideScreen(screen);
            return true;
        }
    }
    return false;
}

// The commands, by number

bool cancel(MainUIImpl& ui) {
    // Works down a list of priorities and stops at the first that applies: the open in-game menu,
    // a call with argument 2 set, a playing cinematic, then whatever the interface state holds.
    UIScreenManager* screens = UIScreenManager::instance();
    if (UI::NewUIScreen* menu = screens ? screens->findScreen("InGameMenu", false) : nullptr; menu && menu->isShown()) {
        if (MainUI* main = MainUI::instance())
            main->dispatchKeyCommand(static_cast<int>(KeyAction::Menu), 0, 0);
        return true;
    }
    // With argument 2 set, the call only drops the command mode; selection, discs and screens stay
    // as they are.
    if (ui.keyArgument2 != 0) {
        normalMode(ui);
        return true;
    }
    if (NISManager* cinematics = NISManager::instance(); cinematics && cinematics->isPlaying()) {
        cinematics->skip();
        return true;
    }
    Universe& universe = Universe::instance();
    // Worked out before the switch because it is used twice. In the normal state it keeps the
    // press from touching the mode or the selection; in the other states the press both ends the
    // state and starts the skipping.
    const bool skipping = universe.canSkip() && !universe.isSkipping();
    switch (ui.interfaceState) {
    case State::MoveDisc:
    case State::HyperspaceDisc:
    case State::RallyPointDisc:
    case State::MineDisc:
    case State::MoveAttackDisc:
        cancelDisc(ui);
        ui.setInterfaceState(State::Normal);
        break;
    case State::BandBox:
        // The left drag is ended only if it is the band box and the camera is not being dragged as
        // well; the box's contents are cleared either way.
        if (ui.leftDragOperation == DragOperation::BandBox && !ui.cameraDragging) {
            ui.bandBoxChanged = false;
            ui.leftDragOperation = DragOperation::None;
        }
        ui.selection->clearBandBox();
        ui.setInterfaceState(State::Normal);
        break;
    case State::WaypointPlacement: endWaypointPlacement(ui); break;
    case State::Unused: break;
    case State::WaypointPathMove:
        ui.setInterfaceState(State::Normal);
        cancelDisc(ui);
        break;
    // This does not throw the path away: if one is being edited, its points are given to the
    // selection as a move order before the state returns to normal.
    case State::TempWaypoint: finishTemporaryWaypoint(ui, true); break;
    case State::Normal:
        if (skipping)
            break;
        // One press undoes one thing. With the attack mode up, ships selected and the build menu
        // shown, the first press leaves the mode, the second clears the selection, the third hides
        // the build menu and the fourth asks for the in-game menu.
        if (ui.commandMode != Mode::Normal && ui.explicitMode) {
            normalMode(ui);
        } else if (!selected(ui).empty() || !ui.selection->getInspected().empty()) {
            ui.selection->clearSelected();
            ui.selection->clearInspected();
        } else if (screens && !closeOneScreen(*screens)) {
            // Nothing was left to cancel: the press asks for the in-game menu, as F10 does.
            if (MainUI* main = MainUI::instance())
                main->dispatchKeyCommand(static_cast<int>(KeyAction::Menu), 0, 0);
        }
        break;
    }
    if (skipping) {
        universe.setSkipping(true);
        if (MainUI* main = MainUI::instance())
            main->fade(1.0f, main->defaultFadeTime());
    }
    // The handlers return true even when they found nothing to do, so a false from runKeyCommand()
    // means that the command was disabled.
    return true;
}

bool waypoint(MainUIImpl& ui) {
    if (isPlayback())
        return true;
    // A second press ends the placement. In any other state but the normal one the command does
    // nothing.
    if (isState(ui, State::WaypointPlacement)) {
        endWaypointPlacement(ui);
        return true;
    }
    if (!isState(ui, State::Normal))
        return true;
    const Selection& sobs = selected(ui);
    Sob* firstWaypoint = nullptr;
    for (Sob* sob : sobs)
        if (sob && sob->getSobType() == SobType::Waypoint && !firstWaypoint)
            firstWaypoint = sob;
    // A selected waypoint means that an existing path is to be edited, so no new one is started.
    // The disc is set up here without startDisc(), and its height is not reset.
    if (firstWaypoint && ui.waypointManager) {
        ui.waypointMode = true;
        ui.waypointManager->selectWaypoint(sobs.empty() ? nullptr : sobs[0]);
        if (PiePlate* disc = ui.piePlate) {
            disc->setState(PiePlate::kShown);
            disc->show(true);
            disc->setShips(sobs);
            disc->setOrderType(DiscOrder::WaypointMove);
        }
        ui.waypointPlacementActive = true;
        if (CameraCommand* camera = CameraCommand::instance())
            camera->focusOnSelection(sobs, false, false, true);
        setMode(ui, Mode::WaypointMove);
    } else if (!sobs.empty()) {
        ui.waypointMode = true;
        // A selection without waypoints starts a fresh path, to which the points placed with the
        // disc will belong.
        if (ui.waypointManager)
            ui.waypointManager->newEditingPath();
        startDisc(ui, sobs, DiscOrder::WaypointMove);
        setMode(ui, Mode::WaypointMove);
        ui.waypointPlacementActive = true;
    } else {
        return true;
    }
    // Set last and shared by both branches; a press with nothing selected has returned before it,
    // so it never enters the state without something to place.
    ui.setInterfaceState(State::WaypointPlacement);
    return true;
}

bool waypointMode(MainUIImpl& ui) {
    ui.waypointMode = !ui.waypointMode;
    if (!ui.waypointMode) {
        // Paths are not shown with the mode off, so their waypoints must not stay selected. They
        // are gathered into a set of their own first, because deselecting changes the selection
        // being read.
        Selection waypoints;
        selected(ui).copyIf([](const Sob* sob) { return sob->getSobType() == SobType::Waypoint; }, waypoints);
        ui.selection->deselectShips(waypoints);
    }
    return true;
}

bool deleteWaypoints(MainUIImpl& ui) {
    if (ui.waypointManager) {
        Selection waypoints;
        // Ships in a mixed selection are left out; only the waypoints reach the manager.
        selected(ui).copyIf([](const Sob* sob) { return sob->getSobType() == SobType::Waypoint; }, waypoints);
        ui.waypointManager->deleteWaypoints(waypoints);
    }
    return true;
}

bool focus(MainUIImpl& ui) {
    // What is merely inspected, such as an object that is not the player's, gets the focus only
    // when nothing is selected.
    const Selection& set = selected(ui).empty() ? ui.selection->getInspected() : selected(ui);
    if (set.empty())
        return true;
    // An open sensors manager takes the focus if it accepts the set; otherwise the game camera
    // does.
    if (SensorsManager::isUp() && SensorsManager::acceptsFocus(set))
        SensorsManager::focusOn(set);
    else if (CameraCommand* camera = CameraCommand::instance())
        camera->focusOnSelection(set, true, false, true);
    return true;
}

bool nextFocus(MainUIImpl&) {
    if (CameraCommand* camera = CameraCommand::instance())
        camera->focusForward();
    return true;
}

bool previousFocus(MainUIImpl&) {
    if (CameraCommand* camera = CameraCommand::instance())
        camera->cancelFocus();
    return true;
}

bool attack(MainUIImpl& ui) {
    // Without argument 2 the command toggles the mode. With it, argument 1 names a target, and the
    // order is given at once if that target is alive.
    if (ui.keyArgument2 == 0) {
        ui.commandMode != Mode::Attack ? setMode(ui, Mode::Attack) : normalMode(ui);
        return true;
    }
    if (abled(ui, AB_Attack).empty())
        return true;
    if (Sob* target = namedTarget(ui)) {
        // The mode ends even when the target turns out not to be attackable, in which case no
        // order is given.
        normalMode(ui);
        if (isAttackable(target))
            ui.orderAttack(selected(ui), only(target), false);
    } else {
        setMode(ui, Mode::Attack);
    }
    return true;
}

bool move(MainUIImpl& ui) {
    // The index is this command's own number in kMainUICommandNames and must follow it if the
    // names move. The other disc commands test their numbers in the same way.
    if (isPlayback() || !ui.commandEnabled[8])
        return true;
    return toggleDisc(ui, State::MoveDisc, [&] {
        const Selection& sobs = selected(ui);
        // The test for an empty selection is needed so that "all are waypoints" cannot hold for
        // nothing and open a disc with nothing to move.
        const bool onlyWaypoints =
            !sobs.empty() && sobs.all([](const Sob* sob) { return sob->getSobType() == SobType::Waypoint; });
        if (onlyWaypoints) {
            startDisc(ui, sobs, DiscOrder::Move);
        } else {
            const Selection movers = abled(ui, AB_Move);
            if (movers.empty())
                return;
            // Ships that are attacking keep at it on the way.
            const bool attacking = movers.any([](const Sob* sob) {
                // An object without a ship, squadron or active command counts as not attacking. A
                // single attacker is enough: with one attacking ship among ten, all ten get the
                // attack-move order.
                const Ship* ship = sob->asShip();
                const Squadron* squadron = ship ? ship->getSquadron() : nullptr;
                const Command* active = squadron ? squadron->getActiveCommand() : nullptr;
                return active && active->getType() == CommandType::Attack;
            });
            startDisc(ui, movers, attacking ? DiscOrder::AttackMove : DiscOrder::Move);
        }
        // Reached only once a disc was started. With no ship able to move, the callback has
        // already returned and the state stays normal.
        ui.setInterfaceState(State::MoveDisc);
        normalMode(ui);
    });
}

bool stop(MainUIImpl& ui) {
    const Selection& sobs = selected(ui);
    // All or nothing: one selected object that is neither an own ship nor a waypoint keeps the
    // halt from being given to the rest.
    const bool ours = sobs.all([](const Sob* sob) { return isOwnShip(sob) || sob->getSobType() == SobType::Waypoint; });
    if (ours) {
        normalMode(ui);
        ui.orderHalt(sobs);
    }
    return true;
}

bool createGroup(MainUIImpl& ui) {
    const int group = ui.keyArgument1;
    if (group < 1 || group > UISelection::kControlGroupCount)
        return true;
    const Selection& sobs = selected(ui);
    // Assigning with nothing selected empties the group. A selection without own ships is
    // different: it leaves the group as it was.
    if (sobs.empty()) {
        ui.selection->clearControlGroup(group);
        return true;
    }
    Selection ships;
    sobs.copyIf(isOwnShip, ships);
    if (ships.empty())
        return true;
    // A copy, since the group is cleared on the next line and the comparison below still needs its
    // earlier members.
    const Selection old = ui.selection->getControlGroup(group);
    ui.selection->clearControlGroup(group);  // the selection becomes the group: earlier members leave it
    ui.selection->assignControlGroup(group, ships);
    // From A and B to A, B and C the group counts as extended: both old members are there and 3 is
    // more than 2. Assigning A and B again counts as created, because the size did not grow.
    const bool extended = ships.containsAllOf(old) && ships.size() > old.size();
    hotkeyEvent(ui.selection->getControlGroup(group), group,
                extended ? NDGameEvent_HotkeyGroupSelected::Extended : NDGameEvent_HotkeyGroupSelected::Created);
    return true;
}

bool selectGroup(MainUIImpl& ui) {
    const int group = ui.keyArgument1;
    if (group < 1 || group > UISelection::kControlGroupCount)
        return true;
    const Selection& members = ui.selection->getControlGroup(group);
    if (members.empty())
        return true;
    // A double tap needs the group to be exactly what is selected, the same group key as last time
    // and a short enough gap. Pressed again after 0.2 seconds it moves the camera; after 0.3
    // seconds it merely selects the group again.
    const bool twice = selected(ui).equals(members) && ui.lastGroupKey == group &&
                       ui.groupKeyTimer.getElapsedTimeReal() < kGroupDoubleTap;
    if (twice) {
        focusCamera(selected(ui), true);
    } else {
        if (!shiftDown())
            ui.selection->clearSelected();
        ui.selection->clearInspected();
        ui.selection->selectControlGroup(group);
    }
    // Restarted after the test above, so the gap is measured from the latest press of a group key,
    // whichever group it was for.
    ui.groupKeyTimer.start();
    ui.lastGroupKey = group;
    hotkeyEvent(members, group, NDGameEvent_HotkeyGroupSelected::Selected);
    return true;
}

/// The objects that the set-selection command takes, handed over by selectThroughCommand() for the one run.
const Selection* s_selectionArgument = nullptr;

bool setSelection(MainUIImpl& ui) {
    // Only code of this program hands a selection over; a number from a key or a script names none.
    if (!s_selectionArgument)
        return true;
    ui.selection->clearSelected();
    ui.selection->clearInspected();
    ui.selection->selectList(*s_selectionArgument);
    // Listeners are told and the capabilities recomputed only after the new selection is complete.
    ui.raiseShipsSelected();
    ui.recomputeCapabilities();
    return true;
}

bool dock(MainUIImpl& ui) {
    const Selection dockers = abled(ui, AB_Dock);
    if (dockers.empty())
        return true;
    // From a key there is no target, and the ships choose where to dock. A target that has died by
    // the time the order is given leads to the same.
    Sob* target = ui.keyArgument2 != 0 ? namedTarget(ui) : nullptr;
    if (target)
        ui.orderDock(selected(ui), only(target));
    else
        ui.orderDockAnywhere(selected(ui));
    if (ui.keyArgument2 != 0)
        normalMode(ui);
    return true;
}

bool guard(MainUIImpl& ui) {
    if (ui.keyArgument2 != 0) {
        // The targeted form works in any interface state, while the key's form below is held to
        // the normal and band-box states.
        if (abled(ui, AB_Guard).empty())
            return true;
        if (Sob* target = namedTarget(ui)) {
            normalMode(ui);
            ui.orderGuard(selected(ui), only(target));
        } else {
            setMode(ui, Mode::Guard);
        }
        return true;
    }
    if (!inNormalOrBandBox(ui))
        return true;
    if (ui.commandMode == Mode::Guard)
        normalMode(ui);
    else if (!abled(ui, AB_Guard).empty())
        setMode(ui, Mode::Guard);
    return true;
}

bool parade(MainUIImpl& ui) {
    if (inNormalOrBandBox(ui))
        ui.orderParade(abled(ui, AB_Parade));
    return true;
}

bool harvest(MainUIImpl& ui) {
    if (ui.keyArgument2 != 0) {
        if (abled(ui, AB_Harvest).empty())
            return true;
        // The mode ends before the order, with or without a living target: lacking one, the ships
        // harvest wherever they can.
        normalMode(ui);
        if (Sob* target = namedTarget(ui))
            ui.orderHarvest(selected(ui), only(target));
        else
            ui.orderHarvestAnywhere(selected(ui));
        return true;
    }
    if (!inNormalOrBandBox(ui))
        return true;
    // A run with argument 1 at 0 puts up the mode. A later run with it set ends the mode and sends
    // the harvesters out without a target, but only if the mode is still up; once something else
    // has ended it, nothing is ordered.
    if (ui.keyArgument1 != 0) {
        if (ui.commandMode == Mode::Harvest) {
            if (const Selection harvesters = abled(ui, AB_Harvest); !harvesters.empty())
                ui.orderHarvestAnywhere(harvesters);
            normalMode(ui);
        }
    } else if (!abled(ui, AB_Harvest).empty()) {
        setMode(ui, Mode::Harvest);
    }
    return true;
}

/// A modifier's press on a shown disc, or during a left drag in a disc state, starts adjusting the disc: Shift raises
/// or lowers the destination as the pointer moves. Its release ends that, and outside a left drag leaves the pointer
/// over the adjusted destination, where a click then gives the order. (The adjustment is not held to the normal and
/// band-box states.)
void adjustDisc(MainUIImpl& ui) {
    PiePlate* disc = ui.piePlate;
    if (!disc)
        return;
    if (isPress(ui)) {
        // The second condition covers a disc that is not in the shown state while the left button
        // is held in one of the disc states.
        if (disc->isState(PiePlate::kShown) || (ui.leftDown && isPiePlateState(ui.interfaceState)))
            ui.startPiePlateAdjustment();
        return;
    }
    // If no adjustment was under way, the release must not move the pointer.
    if (!ui.endPiePlateAdjustment() || ui.leftDragging)
        return;
    CameraCommand* camera = CameraCommand::instance();
    float x = 0.0f, y = 0.0f;
    if (camera &&
        disc->getDestinationScreenPoint(x, y, camera->getCamera().getView(), camera->getCamera().getProjection()))
        InputInterface::i()->setMousePosition({x, y});
}

bool shiftModifier(MainUIImpl& ui) {
    if (inNormalOrBandBox(ui)) {
        // On a press, Shift with Control forces the attack and Shift alone adds to the selection.
        // On a release the mode falls back to that of a modifier still held, Control before Alt,
        // and to normal when neither is.
        if (isPress(ui))
            setMode(ui, controlDown() ? Mode::ForceAttack : Mode::Add);
        else if (controlDown())
            setMode(ui, Mode::Attack);
        else if (altDown())
            setMode(ui, Mode::Eye);
        else
            normalMode(ui);
    }
    // Outside the state check above, because a disc is up in states that the check excludes.
    adjustDisc(ui);
    return true;
}

bool controlModifier(MainUIImpl& ui) {
    if (inNormalOrBandBox(ui)) {
        if (isPress(ui)) {
            // With nothing selected there is nobody to attack with, so the press changes no mode.
            if (!selected(ui).empty())
                shiftDown() ? setMode(ui, Mode::ForceAttack) : modifierMode(ui, Mode::Attack);
        } else if (shiftDown()) {
            modifierMode(ui, Mode::Attack);
        } else if (altDown()) {
            setMode(ui, Mode::Eye);
        } else {
            normalMode(ui);
        }
    }
    adjustDisc(ui);
    return true;
}

bool focusModifier(MainUIImpl& ui) {
    if (!inNormalOrBandBox(ui))
        return true;
    // The release looks at the other two modifiers: both held gives the forced attack, Shift alone
    // adding, Control alone attacking, and neither the normal mode.
    if (isPress(ui))
        setMode(ui, Mode::Eye);
    else if (shiftDown())
        setMode(ui, controlDown() ? Mode::ForceAttack : Mode::Add);
    else if (!controlDown())
        normalMode(ui);
    else
        modifierMode(ui, Mode::Attack);
    return true;
}

bool zoom(MainUIImpl& ui) {
    if (CameraCommand* camera = CameraCommand::instance()) {
        camera->setWheelFactor(kZoomValue);
        // Argument 1 at 0 zooms closer; any other value zooms away.
        camera->zoomClose(isPress(ui));
    }
    return true;
}

bool sensorsToggle(MainUIImpl&) {
    SensorsManager::toggle();
    return true;
}

bool orderFeedback(MainUIImpl& ui) {
    if (OrderFeedbackManager* feedback = OrderFeedbackManager::instance())
        feedback->setEnabled(ui.keyArgument1 != 0);
    return true;
}

bool selectAllVisible(MainUIImpl& ui) {
    // The old selection goes even if no ship qualifies, so the result holds nothing but own,
    // selectable ships that are not culled.
    ui.selection->clearSelected();
    if (const Player* local = Universe::instance().getLocalPlayer())
        for (Sob* ship : local->getOwnedShips())
            if (ship && !ship->isCulled() && isSelectable(ship))
                ui.selection->select(ship);
    return true;
}

bool focusHome(MainUIImpl&) {
    const Player* local = Universe::instance().getLocalPlayer();
    CameraCommand* camera = CameraCommand::instance();
    if (!local || !camera)
        return true;
    std::vector<Sob*> homes;
    for (Sob* sob : local->getOwnedShips()) {
        const Ship* ship = sob ? sob->asShip() : nullptr;
        // A home is a ship that can both build and take in others.
        if (ship && ship->canDoAbility(AB_Builder) && ship->canDoAbility(AB_AcceptDocking))
            homes.push_back(sob);
    }
    if (homes.empty())
        return true;
    // Repeated presses go round the homes. With three of them and the camera on the third, (2 + 1)
    // % 3 gives 0, the first. The first is also taken when the camera's focus is several objects
    // or not a home.
    std::size_t next = 0;
    if (const Selection& focused = camera->getFocusSelection(); focused.size() == 1 && homes.size() > 1)
        if (const auto found = std::ranges::find(homes, focused[0]); found != homes.end())
            next = (static_cast<std::size_t>(found - homes.begin()) + 1) % homes.size();
    camera->focusOnSelection(only(homes[next]), true, false, true);
    return true;
}

bool hyperspace(MainUIImpl& ui) {
    // Beyond the usual checks, the player must be allowed to hyperspace at all; without a local
    // player the command does nothing.
    if (isPlayback() || !ui.commandEnabled[26] || !ui.localPlayer || !ui.localPlayer->canHyperspace())
        return true;
    return toggleDisc(ui, State::HyperspaceDisc, [&] {
        startDisc(ui, abled(ui, AB_Hyperspace), DiscOrder::Hyperspace);
        ui.setInterfaceState(State::HyperspaceDisc);
        normalMode(ui);
    });
}

bool repair(MainUIImpl& ui) {
    if (!inNormalOrBandBox(ui))
        return true;
    if (ui.commandMode == Mode::Repair)
        normalMode(ui);
    else if (!abled(ui, AB_Repair).empty())
        modifierMode(ui, Mode::Repair);
    return true;
}

bool specialAttack(MainUIImpl& ui) {
    if (const int n = ui.keyArgument2; n != 0) {
        Selection chosen;
        // Argument 2 counts from 1 and the ships' index from 0, so an argument of 3 picks the
        // ships whose index is 2. The lambda relies on abled() returning ships only, as it does
        // not test asShip() for null.
        abled(ui, AB_SpecialAttack)
            .copyIf([n](const Sob* sob) { return sob->asShip()->getSpecialAttackIndex() == n - 1; }, chosen);
        if (chosen.empty())
            return true;
        Sob* target = namedTarget(ui);
        if (target && target->asShip()) {
            ui.orderAttack(chosen, only(target), true);
        } else {
            setMode(ui, Mode::SpecialAttack);
            // Stored after the mode is set, so that the mode change cannot overwrite the choice
            // that the coming click needs.
            ui.specialAttackChoice = n;
        }
        return true;
    }
    if (!inNormalOrBandBox(ui))
        return true;
    if (ui.keyArgument1 != 0) {
        if (ui.commandMode == Mode::SpecialAttack)
            normalMode(ui);
    } else if (!abled(ui, AB_SpecialAttack).empty()) {
        setMode(ui, Mode::SpecialAttack);
    }
    return true;
}

bool rallyPoint(MainUIImpl& ui) {
    if (isPlayback() || !ui.commandEnabled[29])
        return true;
    return toggleDisc(ui, State::RallyPointDisc, [&] {
        startDisc(ui, abled(ui, AB_AcceptDocking), DiscOrder::RallyPoint);
        ui.setInterfaceState(State::RallyPointDisc);
        normalMode(ui);
    });
}

bool rallyObject(MainUIImpl& ui) {
    if (!inNormalOrBandBox(ui))
        return true;
    if (ui.commandMode == Mode::SetRallyObject)
        normalMode(ui);
    else if (!abled(ui, AB_AcceptDocking).empty())
        setMode(ui, Mode::SetRallyObject);
    return true;
}

bool retire(MainUIImpl& ui) {
    // From the right-click menu (argument 2 set) in any state, from a key only in the normal and band-box states.
    if (ui.keyArgument2 != 0)
        normalMode(ui);
    else if (!inNormalOrBandBox(ui))
        return true;
    ui.orderRetire(selected(ui));
    return true;
}

bool dropMines(MainUIImpl& ui) {
    if (isPlayback() || !ui.commandEnabled[32])
        return true;
    return toggleDisc(ui, State::MineDisc, [&] {
        startDisc(ui, abled(ui, AB_Mine), DiscOrder::LayMines);
        // Has to follow startDisc(), which resets the height: done before it, the added height
        // would be lost.
        if (PiePlate* disc = ui.piePlate) {
            disc->setShape(kBoxShape);
            disc->addHeight(kMineDiscHeight);
        }
        ui.setInterfaceState(State::MineDisc);
        normalMode(ui);
    });
}

bool moveAttack(MainUIImpl& ui) {
    if (isPlayback() || !ui.commandEnabled[33])
        return true;
    return toggleDisc(ui, State::MoveAttackDisc, [&] {
        Selection movers;
        // Ships must be able both to move and to attack; the others in the selection do not get
        // this order.
        abled(ui, AB_Move).copyIf([](const Sob* sob) { return sob->asShip()->canDoAbility(AB_Attack); }, movers);
        startDisc(ui, movers, DiscOrder::AttackMove);
        ui.setInterfaceState(State::MoveAttackDisc);
        normalMode(ui);
    });
}

bool military(MainUIImpl& ui) {
    if (!ui.commandEnabled[34])
        return true;
    // Toggles the mode. Argument 1 set, or a state other than normal and band box, also leads to
    // the normal mode.
    if (inNormalOrBandBox(ui) && ui.commandMode != Mode::Military && ui.keyArgument1 == 0)
        setMode(ui, Mode::Military);
    else
        normalMode(ui);
    return true;
}

bool defenseField(MainUIImpl& ui) {
    ui.orderDefenseField(abled(ui, AB_DefenseField));
    return true;
}

bool cloak(MainUIImpl& ui) {
    ui.orderCloak(abled(ui, AB_Cloak));
    return true;
}

bool capture(MainUIImpl& ui) {
    if (abled(ui, AB_Capture).empty())
        return true;
    Sob* target = ui.keyArgument2 != 0 ? namedTarget(ui) : nullptr;
    // A living target must also be a ship. Otherwise the capture mode goes up, so that a click can
    // pick one.
    if (target && target->asShip())
        ui.orderCapture(selected(ui), target);
    else
        setMode(ui, Mode::Capture);  // until a click uses it or a cancel ends it, whatever the pointer passes over
    return true;
}

bool sensorPing(MainUIImpl& ui) {
    if (abled(ui, AB_SensorPing).empty())
        return true;
    SquadronList squadrons;
    // The order goes to squadrons, so the selected ships are turned into the squadrons they belong
    // to.
    squadrons.addSquadronsOfShips(selected(ui));
    if (!squadrons.empty())
        sendSensorPingOrder(squadrons, MainUIImpl::localPlayerIndex());
    return true;
}

bool deployMines(MainUIImpl& ui) {
    // Put up as not explicit, unlike the modes of the other commands here.
    if (!abled(ui, AB_Mine).empty())
        setMode(ui, Mode::Mine, false);
    return true;
}

bool scuttle(MainUIImpl& ui) {
    Selection scuttled;
    selected(ui).copyIf([](const Sob* sob) { return isControllableByLocalPlayer(sob) && canScuttle(sob); }, scuttled);
    if (!scuttled.empty())
        sendScuttleOrder(scuttled, MainUIImpl::localPlayerIndex());
    // Subsystems are retired by an order of their own, so one run may send two orders for a mixed
    // selection.
    Selection retired;
    selected(ui).copyIf(isRetirableSubSystem, retired);
    if (!retired.empty())
        sendRetireSubSystemsOrder(retired, MainUIImpl::localPlayerIndex());
    return true;
}

bool temporaryWaypoint(MainUIImpl& ui) {
    if (isPlayback())
        return true;
    if (isState(ui, State::TempWaypoint)) {
        // The second press ends the placement and sends the ships along the path placed so far.
        finishTemporaryWaypoint(ui, true);
    } else if (isState(ui, State::Normal) && !selected(ui).empty()) {
        ui.waypointMode = true;
        if (ui.waypointManager)
            ui.waypointManager->newEditingPath();
        startDisc(ui, selected(ui), DiscOrder::WaypointMove);
        // finishTemporaryWaypoint() takes the object under the pointer as the target of the move,
        // so the mouse-over has to work while this disc is up.
        if (ui.piePlate)
            ui.piePlate->setAllowMouseOver(true);
        ui.waypointPlacementActive = true;
        ui.setInterfaceState(State::TempWaypoint);
        ui.setCommandMode(Mode::WaypointMove, true, true);
    }
    return true;
}

/// Command 13 has none: the tactical overlay is toggled by its key's own handler.
constexpr std::pair<int, MainUICommandHandler> kHandlers[] = {
    {0, cancel},
    {1, waypoint},
    {2, waypointMode},
    {3, deleteWaypoints},
    {4, focus},
    {5, nextFocus},
    {6, previousFocus},
    {7, attack},
    {8, move},
    {9, stop},
    {10, createGroup},
    {11, selectGroup},
    {12, setSelection},
    {14, dock},
    {15, guard},
    {16, parade},
    {17, harvest},
    {18, shiftModifier},
    {19, controlModifier},
    {20, focusModifier},
    {21, zoom},
    {22, sensorsToggle},
    {23, orderFeedback},
    {24, selectAllVisible},
    {25, focusHome},
    {26, hyperspace},
    {27, repair},
    {28, specialAttack},
    {29, rallyPoint},
    {30, rallyObject},
    {31, retire},
    {32, dropMines},
    {33, moveAttack},
    {34, military},
    {35, defenseField},
    {36, cloak},
    {37, capture},
    {38, sensorPing},
    {39, deployMines},
    {40, scuttle},
    {41, temporaryWaypoint},
};

}  // namespace

void endWaypointPlacement(MainUIImpl& ui) {
    // Unlike a temporary path, this one is finished and kept, and no move is ordered here.
    if (ui.waypointManager)
        ui.waypointManager->finishEditing();
    cancelDisc(ui);
    ui.setInterfaceState(State::Normal);
    normalMode(ui);
    ui.waypointPlacementActive = false;
}

void finishTemporaryWaypoint(MainUIImpl& ui, bool confirm) {
    // Without a path being edited no order is given and the disc is left as it is; the flags and
    // states below are still brought up to date.
    if (ui.waypointManager && ui.waypointManager->hasEditingPath()) {
        const Selection& under = ui.selection->getMouseOver();
        // Nothing under the pointer, or a null entry, gives a default id in place of a target.
        const SobID target = under.empty() || !under[0] ? SobID() : under[0]->getSobID();
        // Must come before dropEditingPath(), since the points are read from the path that call
        // discards.
        ui.orderTemporaryWaypointMove(selected(ui), ui.waypointManager->getPathPoints(), target);
        ui.waypointManager->dropEditingPath();
        cancelDisc(ui);
    }
    // Without confirm, the interface state and the mode stay for the caller to deal with, although
    // the placement itself no longer counts as active.
    if (confirm) {
        ui.setInterfaceState(State::Normal);
        normalMode(ui);
    }
    ui.waypointPlacementActive = false;
}

bool selectThroughCommand(MainUI& ui, const Selection& sobs) {
    // The pointer is valid for this one run only. It is cleared afterwards so that command 12 from
    // a key or a script finds null and does nothing. The set handed over must not be the live
    // selection itself, which the handler clears before it reads the list. The result is false
    // when the command is disabled.
    s_selectionArgument = &sobs;
    const bool ran = ui.runKeyCommand(kSetSelectionCommand, 0, 0);
    s_selectionArgument = nullptr;
    return ran;
}

MainUICommandHandler findCommandHandler(int id) {
    for (const auto& [command, handler] : kHandlers)
        if (command == id)
            return handler;
    // Number 13 and numbers out of range end here. runKeyCommand() takes null for an enabled
    // command as success, not as a failure.
    return nullptr;
}
