// The mouse over the game view: clicks, drags, the band box, the camera drag, and the passes that pick what lies
// under the mouse and choose the command mode from it.
#include "Command/Dock/DockCommand.h"
#include "Command/Hyperspace/HyperspaceManager.h"
#include "MainUI/Cursor.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/PiePlate.h"
#include "MainUI/Region.h"
#include "MainUI/UISelection.h"
#include "MainUI/Waypoint.h"
#include "Platform/InputInterface.h"
#include "Rules/Players/Player.h"
#include "Ship/AbilityType.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEventSys.h"
#include "Sim/GameEvents.h"
#include "Sim/SobType.h"
#include "Sim/Universe.h"
#include "Sim/WaypointManager.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Resource/Resource.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using namespace SelectionTest;

// The values serve as indices into pressX and pressY, so they must stay within those arrays.
enum Button { LeftButton = 0, MiddleButton = 1, RightButton = 2 };

// The interface commands that a right click runs.
constexpr int kMoveCommandId = 8;
// Both numbers go to MainUI::runKeyCommand() from rightClick() and must keep matching the commands
// meant there.
constexpr int kMoveAttackCommandId = 33;

// The one set of tweaks for this code. mainUITweaks() hands it out by reference, so a changed
// value counts from the next event or frame.
MainUITweaks s_tweaks;

void playSound(const char* path) {
    if (SoundManager* sound = SoundManager::instance())
        sound->play2D(path);
}

// Dereferenced without a test: the input interface must exist before any of the mouse handlers
// runs.
InputInterface& input() {
    return *InputInterface::i();
}

/// The game's own pointer, hidden while the platform's is captured for a drag of the camera or of the disc.
void setCursorVisible(bool visible) {
    if (Cursor* cursor = Cursor::instance())
        cursor->setVisible(visible);
}

// Null as long as there is no CameraCommand, so callers test the result before using it.
GameCamera* gameCamera() {
    CameraCommand* command = CameraCommand::instance();
    return command ? &command->getCamera() : nullptr;
}

void setCursorKind(int kind) {
    if (Cursor* cursor = Cursor::instance())
        cursor->setType(kind);
}

bool shiftDown() {
    return input().isKeyDown(Key::Shift);
}

bool controlDown() {
    return input().isKeyDown(Key::Control);
}

// Each axis is compared alone, not the distance, and equality is not enough. With a threshold of
// 0.01, a move of 0.008 on both axes is still no drag, although the pointer went about 0.011.
bool passesThreshold(float x, float y, float pressX, float pressY, float threshold) {
    return std::abs(x - pressX) > threshold || std::abs(y - pressY) > threshold;
}

// Objects that cannot be focused on are filtered out first. If none is left, the camera stays
// where it is.
void focusOn(const Selection& sobs) {
    Selection focusable;
    sobs.copyIf(isFocusable, focusable);
    if (!focusable.empty())
        if (CameraCommand* camera = CameraCommand::instance())
            camera->focusOnSelection(focusable, true, false, true);
}

}  // namespace

MainUITweaks& mainUITweaks() {
    return s_tweaks;
}

// Events

void MainUIImpl::onRegionEvent(std::uint32_t event, int datum1, int datum2) {
    using namespace RegionEvent;
    // Done before the menu may take the event, so pointerInView stays right even for events that
    // go no further.
    if (event & (Enter | Leave))
        pointerInView = (event & Enter) != 0;
    if (takenByClosingMenu(event))
        return;
    // Only the first matching branch runs, so the order counts if several bits are set: an event
    // with LeftHeld and RightPressed runs leftHeld() alone. Double events of the right and middle
    // buttons act like single ones, while the left button's double press and release have handlers
    // of their own.
    if (event & (LeftHeld | LeftDoubleHeld))
        leftHeld();
    else if (event & (RightHeld | RightDoubleHeld))
        rightHeld();
    else if (event & LeftPressed)
        leftPress();
    else if (event & (RightPressed | RightDoublePressed))
        rightPress();
    else if (event & (MiddlePressed | MiddleDoublePressed))
        focusOn(selection->getSelected());
    else if (event & LeftReleased)
        leftRelease();
    else if (event & (RightReleased | RightDoubleReleased))
        rightRelease();
    else if (event & Keyboard)
        MainUI::instance()->dispatchKeyCommand(datum1, datum2, 0);
    else if (event & LeftDoublePressed)
        leftDoublePress();
    else if (event & LeftDoubleReleased)
        leftDoubleRelease();
}

// Returns true when the event must go no further. A press that closes the menu is remembered, and
// the held events after it and the release are taken along with it. Otherwise the release would
// reach a handler that never saw its press.
bool MainUIImpl::takenByClosingMenu(std::uint32_t event) {
    using namespace RegionEvent;
    constexpr std::uint32_t kPressed =
        LeftPressed | RightPressed | MiddlePressed | LeftDoublePressed | RightDoublePressed | MiddleDoublePressed;
    constexpr std::uint32_t kHeld =
        LeftHeld | RightHeld | MiddleHeld | LeftDoubleHeld | RightDoubleHeld | MiddleDoubleHeld;
    constexpr std::uint32_t kReleased =
        LeftReleased | RightReleased | MiddleReleased | LeftDoubleReleased | RightDoubleReleased | MiddleDoubleReleased;
    if (event & kPressed) {
        // A right press that opens the menu opens it again where it is, aimed at what lies there now.
        const bool reopens = (event & (RightPressed | RightDoublePressed)) != 0 && rightPressOpensMenu();
        // The call stands first on purpose: the menu must be closed even if the press opens it
        // again. With the operands swapped, short-circuiting would skip the closing in exactly
        // that case.
        m_pressClosedMenu = closeRightClickMenu() && !reopens;
        return m_pressClosedMenu;
    }
    if (!m_pressClosedMenu)
        return false;
    // The release of whichever button ends the sequence and is itself still taken.
    if (event & kReleased) {
        m_pressClosedMenu = false;
        return true;
    }
    // Held events are swallowed; others, such as keys or the pointer entering and leaving, pass on
    // to the handlers.
    return (event & kHeld) != 0;
}

// mousePosition is a stored copy. A handler that measures without this call first would work with
// an earlier event's position.
void MainUIImpl::readMousePosition() {
    const MousePoint point = input().getMousePosition();
    mousePosition = {point.x, point.y};
}

// The left button

void MainUIImpl::leftPress() {
    if (rightClickMenuOpen)
        return;
    readMousePosition();
    // The press point serves twice: the drag threshold is measured from it, and it is the fixed
    // corner of the band box.
    pressX[LeftButton] = mousePosition.x;
    pressY[LeftButton] = mousePosition.y;
    // leftRelease() compares this timer with mouseClickSpeed to tell a click from a long hold.
    leftTimer.start();
    leftDragging = false;
    leftDown = true;
    if (isPiePlateState(interfaceState) && s_tweaks.leftClickSnaps)
        piePlate->snapToHighlightedFoot();
}

void MainUIImpl::leftHeld() {
    if (rightClickMenuOpen || cameraDragging)
        return;
    readMousePosition();
    if (!leftDragging && passesThreshold(mousePosition.x, mousePosition.y, pressX[LeftButton], pressY[LeftButton],
                                         s_tweaks.bandBoxThreshold)) {
        // leftDragging is set afterwards even if startLeftDrag() refuses. The start is thus tried
        // once for each press, and the release does not count as a click.
        startLeftDrag();
        leftDragging = true;
    }
    if (leftDragging)
        runDragOperations();
}

// Chooses what the drag does from the interface state. In states that are neither for the disc nor
// for the box, such as WaypointPathMove, no operation is set.
void MainUIImpl::startLeftDrag() {
    if (cameraDragging || !leftDragAllowed)
        return;
    if (isPiePlateState(interfaceState)) {
        startPiePlateAdjustment();
        // Set here as well, because startPiePlateAdjustment() returns early when a modifier key
        // already has the disc in an adjustment.
        leftDragOperation = DragOperation::DiscAdjust;
    } else if (interfaceState == InterfaceState::BandBox || interfaceState == InterfaceState::Normal) {
        // An explicit mode is kept, since bandBoxPass() filters the box by it; a mode that merely
        // came from hovering is dropped.
        if (!explicitMode)
            resetCommandMode();
        if (interfaceState == InterfaceState::Normal)
            setInterfaceState(InterfaceState::BandBox);
        leftDragOperation = DragOperation::BandBox;
    }
}

void MainUIImpl::leftRelease() {
    if (rightClickMenuOpen)
        return;
    readMousePosition();
    // A button still down when another one is released loses its chance to be a click:
    // rightRelease() finds its timer stopped.
    if (rightDown)
        rightTimer.stop();
    if (middleDown)
        middleTimer.stop();
    // A press ends either as a drag or as a click, never both. The click also needs the other
    // buttons up and the time within the limit.
    if (leftDragging) {
        endLeftDrag();
    } else if (leftTimer.isRunning()) {
        const float elapsed = leftTimer.getElapsedTimeReal();
        leftTimer.stop();
        if (!rightDown && !middleDown && elapsed <= s_tweaks.mouseClickSpeed)
            leftClick();
    }
    leftDragging = false;
    leftDown = false;
    leftDragOperation = DragOperation::None;
}

void MainUIImpl::endLeftDrag() {
    if (cameraDragging)
        return;
    if (isPiePlateState(interfaceState)) {
        float x = 0.0f, y = 0.0f;
        const GameCamera* camera = gameCamera();
        // endPiePlateAdjustment() comes first in the condition because it must run even without a
        // camera. The pointer then moves to where the destination appears on screen, so the disc's
        // next update starts from there.
        if (endPiePlateAdjustment() && camera &&
            piePlate->getDestinationScreenPoint(x, y, camera->getView(), camera->getProjection()))
            input().setMousePosition({x, y});
    } else if (interfaceState == InterfaceState::BandBox) {
        // What the box holds where the button was let go, also when the pointer moved since the last frame.
        runDragOperations();
        bandBoxPass();
        // The order gets a copy of the box's contents, so it does not depend on the list that is
        // cleared right after.
        if (!selection->getBandBox().empty())
            orderOnTargets(Selection(selection->getBandBox()), true);
        selection->clearBandBox();
        // updateBandBoxRect() reports a change only against the stored rectangle; with its size at
        // zero, the next real drag differs from it and is noticed.
        bandBox.width = bandBox.height = 0.0f;
        setInterfaceState(InterfaceState::Normal);
    }
    leftDragOperation = DragOperation::None;
}

void MainUIImpl::leftDoublePress() {
    // Decided at the press and kept for the release, because what lies under the mouse may have
    // changed by then.
    m_doublePassedThrough = selection->getMouseOver().empty();
    if (m_doublePassedThrough) {
        leftPress();
        return;
    }
    // Over an object, the second press widens the selection to the objects of the same type on
    // screen instead of starting a click.
    if (const Viewer* viewer = Viewer::instance())
        selection->selectSameTypeOnScreen(viewer->getRenderList());
    recomputeCapabilities();
}

void MainUIImpl::leftDoubleRelease() {
    // The release is passed on only if the press was. After a press that selected by type it would
    // otherwise be handled as the end of a click.
    if (m_doublePassedThrough)
        leftRelease();
    m_doublePassedThrough = false;
}

// The destination is judged only while the disc is in its shown state; before that no click is
// refused for it.
bool MainUIImpl::badDestination() const {
    return piePlate->isState(PiePlate::kShown) && piePlate->isDestinationInvalid();
}

void MainUIImpl::endDisc() {
    // This call ends only a mode whose key is up; the forced drop after it clears the rest.
    if (piePlate->isHeightMode())
        endPiePlateAdjustment();
    dropPiePlateAdjustment();  // a modifier still held has nothing left to adjust
    piePlate->reset();
    piePlate->show(false);
    setInterfaceState(InterfaceState::Normal);
}

// Leaves the disc without giving an order; an adjustment in progress is dropped whatever keys are
// held.
void MainUIImpl::cancelDisc() {
    dropPiePlateAdjustment();
    piePlate->reset();
    piePlate->show(false);
    setInterfaceState(InterfaceState::Normal);
}

void MainUIImpl::confirmDisc(bool viaLeftClick) {
    const Selection& selected = selection->getSelected();
    const vector3 destination = piePlate->getDestination();
    const vector3 centre = piePlate->getCentre();
    // In this switch "break" means that the order was given and the disc closes, while "return"
    // leaves the disc as it is.
    switch (interfaceState) {
    case InterfaceState::MoveDisc:
        // A left click counts only once the disc is shown; a right click confirms without that
        // test.
        if (viaLeftClick && !piePlate->isState(PiePlate::kShown))
            return;
        if (selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::Waypoint)) {
            // Waypoints are shifted, not ordered: with the centre at (0, 0, 0) and the destination
            // at (100, 0, 0), each moves by 100 along x and their arrangement stays.
            WaypointManager::offsetWaypoints(selected, destination - centre);
        } else {
            orderMove(Selection(selected), destination, centre);
        }
        break;
    case InterfaceState::HyperspaceDisc: {
        if (viaLeftClick && !piePlate->isState(PiePlate::kShown))
            return;
        const Player* local = Universe::instance().getLocalPlayer();
        // The cost is scaled by 1024 to be comparable with the player's raw resource units: a cost
        // of 300 becomes 307200.
        const float cost = HyperspaceManager::computeJumpCost(selected, centre, destination) * 1024.0f;
        // If the units do not suffice, the disc stays up so that a nearer destination can be
        // chosen. An amount equal to the cost is enough.
        if (!local || float(local->getResourceUnitsRaw()) < cost)
            return;
        orderHyperspace(Selection(selected), destination, centre);
        break;
    }
    case InterfaceState::RallyPointDisc: orderRallyPoint(Selection(selected), destination); break;
    case InterfaceState::MineDisc:
        orderLayMines(Selection(selected), centre, destination, piePlate->getBoxCorner());
        break;
    case InterfaceState::MoveAttackDisc: orderAttackMove(Selection(selected), destination, centre); break;
    // The remaining states have no disc order, so nothing is given and nothing is closed.
    default: return;
    }
    endDisc();
}

void MainUIImpl::leftClick() {
    if (cameraDragging || !leftClickAllowed)
        return;
    // Tested before the state is looked at: a bad destination only plays the sound, and the disc
    // stays up.
    if (badDestination()) {
        playSound(kBadClickSound);
        return;
    }
    // Cancelling outranks acknowledging when both tweaks are on. With both off, a left click in a
    // disc or waypoint state does nothing.
    const bool cancels = s_tweaks.leftClickCancels;
    const bool acknowledges = s_tweaks.leftClickAcknowledges;
    switch (interfaceState) {
    case InterfaceState::Unused: return;
    case InterfaceState::MoveDisc:
    case InterfaceState::HyperspaceDisc:
    case InterfaceState::RallyPointDisc:
    case InterfaceState::MineDisc:
    case InterfaceState::MoveAttackDisc:
        if (cancels)
            cancelDisc();
        else if (acknowledges)
            confirmDisc(true);
        return;
    case InterfaceState::WaypointPathMove:
        if (cancels)
            cancelDisc();
        else if (acknowledges)
            orderWaypointPathMove(true);
        return;
    case InterfaceState::WaypointPlacement:
    case InterfaceState::TempWaypoint:
        if (cancels)
            WaypointTools::cancel(*this);
        else if (acknowledges)
            WaypointTools::acknowledge(*this);
        return;
    // Only these two states let the click reach the objects under the mouse.
    case InterfaceState::BandBox:
    case InterfaceState::Normal: clickOnMouseOver(); return;
    }
}

// Settles a left click in a fixed order: the add and eye modes, an empty click, an order on the
// targets, and last a new selection or inspection.
void MainUIImpl::clickOnMouseOver() {
    if (!selectAllowed)
        return;
    const Selection& over = selection->getMouseOver();
    if (commandMode == CommandMode::Add) {
        addClick();
        return;
    }
    if (commandMode == CommandMode::Eye) {
        focusOn(over);
        return;
    }
    Selection clicked;
    over.copyIf(isSelectable, clicked);
    // If the click hit own objects together with enemy or allied ones, only the own ones remain:
    // an own frigate and an enemy fighter leave the frigate. Without an own object nothing is
    // removed.
    if (clicked.any(isControllableByLocalPlayer) && clicked.any([](const Sob* s) { return isEnemy(s) || isAllied(s); }))
        clicked.removeIf([](const Sob* s) { return !isControllableByLocalPlayer(s); });

    if (clicked.empty()) {
        // In an explicit mode a click on nothing only leaves the mode and keeps the selection; it
        // takes another such click to clear it.
        if (explicitMode) {
            setCursorKind(0);
            resetCommandMode();
        } else {
            selection->clearSelected();
            selection->clearInspected();
            recomputeCapabilities();
        }
        return;
    }
    // The modes in which a click orders the selection onto what it hit. Attack and repair do so only while a modifier
    // key holds the interface in them; otherwise the click selects.
    struct TargetOrder {
        CommandMode mode;
        bool onlyWithModifier;
        // A pointer to a member function, so the table can be static; it is called on this object
        // once a row is found.
        void (MainUIImpl::*give)(const Selection& targets);
    };
    static constexpr TargetOrder kTargetOrders[] = {
        {CommandMode::Attack, true, &MainUIImpl::attackTargets},
        {CommandMode::ForceAttack, false, &MainUIImpl::forceAttackTargets},
        {CommandMode::Guard, false, &MainUIImpl::guardTargets},
        {CommandMode::Repair, true, &MainUIImpl::repairTargets},
        {CommandMode::SpecialAttack, false, &MainUIImpl::specialAttackTargets},
    };
    // Finds the row by its mode; the end means that a click in this mode gives no order.
    const auto* order = std::ranges::find(kTargetOrders, commandMode, &TargetOrder::mode);
    // Hovering over an enemy can set the attack mode by itself. A click then selects or inspects
    // unless modifierAttack is set, while a row such as force attack gives its order without the
    // modifier.
    if (order != std::ranges::end(kTargetOrders) && (modifierAttack || !order->onlyWithModifier)) {
        (this->*order->give)(clicked);
        resetCommandMode();
        return;
    }

    const bool anyOwn = clicked.any(isControllableByLocalPlayer);
    // Every clicked object must be a ship, because the first one is used as a ship below without
    // another test.
    if (anyOwn && clicked.all([](const Sob* s) { return s->asShip() != nullptr; })) {
        Sob* first = clicked.front();
        const Squadron* squadron = first->asShip()->getSquadron();
        const StrikeGroup* strikeGroup = squadron ? squadron->getStrikeGroup() : nullptr;
        // A click on an unselected member of a strike group takes the whole group. Clicking a ship
        // that is already selected narrows the selection to its near squadron mates through
        // groupOf().
        if (strikeGroup && !first->isSelected()) {
            selection->clearSelected();
            selection->clearInspected();
            for (const Squadron* member : strikeGroup->getSquadrons())
                if (!member->getShips().equals(selection->getSelected()))
                    selection->selectList(member->getShips());
        } else {
            selection->setSelection(groupOf(first), nullptr);
        }
    } else if (anyOwn) {
        if (selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::OwnSubSystem))
            raiseSubSystemSelected();
        selection->setSelection(clicked, nullptr);
    } else {
        // Without an own object the click only inspects, and the selection gives way to looking
        // rather than commanding.
        selection->setInspected(clicked);
    }
    if (anyOwn && selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::OwnShip))
        raiseShipsSelected();
    // The capabilities are cached and contextualMode() reads them, so they are renewed after the
    // selection may have changed.
    recomputeCapabilities();
    setCursorKind(0);
    resetCommandMode();
}

void MainUIImpl::addClick() {
    const Selection& over = selection->getMouseOver();
    // A copy that may grow: if the first object is a ship, its near squadron mates join in, while
    // the mouse-over itself stays as it is.
    Selection add(over);
    if (!over.empty() && over.front()->asShip())
        add.addSelection(groupOf(over.front()));
    selection->clearInspected();
    const Selection& selected = selection->getSelected();
    Selection selectable;
    over.copyIf(isSelectable, selectable);

    // What is added depends on what is selected: nothing yet, only enemies, or a set of the same
    // kind as the objects under the mouse. A combination that no branch covers changes nothing
    // more.
    if (selected.empty()) {
        if (selectable.empty())
            return;
        // Enemies are inspected, never put into the selection that receives orders.
        if (selectable.all(isEnemy)) {
            selection->setInspected(over);
        } else {
            selection->setSelection(add, nullptr);
            if (selectable.all(isOwnShip))
                raiseShipsSelected();
        }
    } else if (selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::Enemy)) {
        selection->setInspected(over);
    } else if (!over.empty() && over.allOfType(SobType::Waypoint)) {
        // Waypoints join only a selection made up of waypoints, so ships and waypoints are not
        // mixed here.
        if (selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::Waypoint))
            selection->selectList(over);
    } else if (!over.empty() && over.all(isOwnShip)) {
        if (selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::OwnShip)) {
            // Walks a snapshot while the selection changes. Each ship is tested at its own turn: a
            // selected one is dropped, another is added, so a repeated click takes ships out
            // again.
            for (Sob* sob : add.snapshot()) {
                if (sob->isSelected())
                    selection->deselectShip(sob);
                else
                    selection->select(sob);
            }
        } else {
            // A selection that is not purely own ships is replaced, not extended.
            selection->setSelection(add, nullptr);
        }
        raiseShipsSelected();
    }
    recomputeCapabilities();
}

// The right button

bool MainUIImpl::closeRightClickMenu() {
    UIScreenManager* screens = UIScreenManager::instance();
    UI::NewUIScreen* menu = screens ? screens->findScreen("RightClickMenu", false) : nullptr;
    // The result tells whether a menu was really up; takenByClosingMenu() uses up the press only
    // in that case.
    if (!menu || !menu->isShown())
        return false;
    screens->hideScreen(menu);
    return true;
}

// Only a test, without effects, because one press asks it twice: in takenByClosingMenu() and again
// in rightPress(). Both must get the same answer, or a closed menu would not come back.
bool MainUIImpl::rightPressOpensMenu() const {
    return rightClickMenuAllowed && !leftDown && !middleDown && shiftDown() && !piePlate->isActive();
}

void MainUIImpl::rightPress() {
    readMousePosition();
    pressX[RightButton] = mousePosition.x;
    pressY[RightButton] = mousePosition.y;
    rightTimer.start();
    rightDragging = false;
    // These two belong to one press: rightHeld() sums the movement from here and skips the first
    // reading.
    m_rightMovement = 0.0f;
    m_rightHeldBefore = false;
    rightDown = true;
    rightClickMenuOpen = false;
    if (rightClickMenuAllowed) {
        // With the left button already down, the camera drag starts at once, without waiting for
        // the threshold.
        if (leftDown) {
            startCameraDrag();
            return;
        }
        if (rightPressOpensMenu()) {
            // Stays set until the right button comes up; meanwhile the left button's handlers and
            // rightHeld() return at once.
            rightClickMenuOpen = true;
            const Selection& over = selection->getMouseOver();
            // An id of 0 stands for a menu opened over empty space.
            rightClickMenuTarget = over.empty() ? 0 : over.front()->getSobID().getId();
            UIScreenManager::showScreen("RightClickMenu");
            return;
        }
    }
    // Does the same for an interface that does not allow the menu; with the menu allowed, this
    // case has already returned above.
    if (leftDown)
        startCameraDrag();
}

void MainUIImpl::rightHeld() {
    if (rightClickMenuOpen)
        return;
    readMousePosition();
    // While the pointer is held in place, only its movement tells a drag. The frame of the press may have moved it
    // to where the button went down: that movement is no drag.
    if (std::exchange(m_rightHeldBefore, true)) {
        const MousePoint movement = input().getMouseMovement();
        // Sums absolute amounts, so movements do not cancel out: 0.01 to the right and 0.01 back
        // add up to 0.02, although the pointer is where it was.
        m_rightMovement += std::abs(movement.x) + std::abs(movement.y);
    }
    // Either measure is enough: the distance from the press point, or the summed movement when the
    // pointer does not travel.
    if (!rightDragging && (passesThreshold(mousePosition.x, mousePosition.y, pressX[RightButton], pressY[RightButton],
                                           s_tweaks.cameraDragThreshold) ||
                           m_rightMovement > s_tweaks.cameraDragThreshold)) {
        startRightDrag();
        // Set even if the drag was refused, so that a long move with the right button does not end
        // as a click.
        rightDragging = true;
    }
    if (rightDragging)
        runDragOperations();
}

void MainUIImpl::startRightDrag() {
    if (!rightDragAllowed)
        return;
    // The camera drag gives up a box in progress. The later left release then finds no box state
    // and orders nothing.
    if (interfaceState == InterfaceState::BandBox) {
        selection->clearBandBox();
        leftDragOperation = DragOperation::None;
        setInterfaceState(InterfaceState::Normal);
    }
    startCameraDrag();
}

void MainUIImpl::startCameraDrag() {
    // May be called by the press and again by the held handler; the second call must not save the
    // disc's state anew.
    if (cameraDragging)
        return;
    cameraDragging = true;
    resumePiePlateAdjustment = false;
    const InterfaceState state = interfaceState;
    // These are the move, hyperspace, rally point, mine and move-attack discs. The waypoint tools,
    // states 2 and 9, do not have their disc held here.
    if (state == InterfaceState::MoveDisc || (int(state) >= 5 && int(state) <= 8)) {
        if (piePlate->isHeightMode() || piePlate->isAngleMode()) {
            // Remembered so that endCameraDrag() takes up the adjustment again. The call below
            // ends only modes whose keys are up.
            resumePiePlateAdjustment = true;
            endPiePlateAdjustment();
        }
        // The former setting is saved first, since the next line overwrites it; endCameraDrag()
        // puts it back.
        piePlateHeldPlanarPoint = piePlate->isHoldingPlanarPoint();
        piePlate->setHoldPlanarPoint(true);
    }
    rightDragOperation = DragOperation::CameraDrag;
    // Comes after the adjustment was ended, because ending it would unlock the pointer again.
    input().lockPointer(true);
    setCursorVisible(false);
    pointerHidden = true;
}

void MainUIImpl::endCameraDrag() {
    // Lets rightRelease() and endRightDrag() call this without knowing whether a drag was running.
    if (!cameraDragging)
        return;
    cameraDragging = false;
    rightDragOperation = DragOperation::None;
    input().lockPointer(false);
    setCursorVisible(true);
    pointerHidden = false;
    if (resumePiePlateAdjustment) {
        startPiePlateAdjustment();
    } else {
        readMousePosition();
        // A left button still down starts over from the present position. Measured from its old
        // press point it could begin a drag at once, and the stopped timer keeps its release from
        // being a click.
        if (leftDown) {
            pressX[LeftButton] = mousePosition.x;
            pressY[LeftButton] = mousePosition.y;
            leftTimer.stop();
        }
        if (middleDown) {
            pressX[MiddleButton] = mousePosition.x;
            pressY[MiddleButton] = mousePosition.y;
            middleTimer.stop();
        }
    }
    // Comes last, after the adjustment was taken up again or the press points were reset.
    piePlate->setHoldPlanarPoint(piePlateHeldPlanarPoint);
}

void MainUIImpl::rightRelease() {
    readMousePosition();
    if (rightDragging) {
        endRightDrag();
    } else {
        // A camera drag can run without rightDragging, when the press itself started it with the
        // left button down; it must end here too.
        if (!rightClickMenuOpen)
            endCameraDrag();
        // The counterpart of leftRelease(): a button still down will not end as a click.
        if (leftDown)
            leftTimer.stop();
        if (middleDown)
            middleTimer.stop();
        if (rightTimer.isRunning()) {
            const float elapsed = rightTimer.getElapsedTimeReal();
            rightTimer.stop();
            if (!rightClickMenuOpen && !leftDown && !middleDown && elapsed <= s_tweaks.mouseClickSpeed)
                rightClick();
        }
    }
    rightDragging = false;
    rightDown = false;
    // Cleared only now, because the tests above still need to know whether this press opened the
    // menu.
    rightClickMenuOpen = false;
}

void MainUIImpl::endRightDrag() {
    // The drag ends first so that the pointer is unlocked before it is placed.
    endCameraDrag();
    const GameCamera* camera = gameCamera();
    if (isPiePlateState(interfaceState) && piePlate->isActive() && camera) {
        float x = 0.0f, y = 0.0f;
        // The pointer goes back to the disc's destination, which may have moved on screen with the
        // camera; otherwise the next update would pull the disc to where the pointer was left.
        if (piePlate->getDestinationScreenPoint(x, y, camera->getView(), camera->getProjection()))
            input().setMousePosition({x, y});
    }
    if (interfaceState == InterfaceState::WaypointPathMove && waypointHitPath >= 0 && camera) {
        // Projects the point where the mouse met the path by hand, since the path has no disc that
        // could be asked for it.
        const vector4 clip =
            camera->getProjection() *
            (camera->getView() * vector4(waypointHitPoint.x, waypointHitPoint.y, waypointHitPoint.z, 1.0f));
        // A w of zero or less lies in or behind the camera's plane, where the division would fail
        // or mirror the point onto the screen.
        if (clip.w > 0.0f) {
            const float x = clip.x / clip.w;
            const float y = clip.y / clip.w;
            // Inside the view both coordinates lie between -1 and 1, while the pointer uses 0 to
            // 1: x = 0.5 becomes 0.75 and y = -1 becomes 0. A point off screen leaves the pointer
            // alone.
            if (x >= -1.0f && x <= 1.0f && y >= -1.0f && y <= 1.0f)
                input().setMousePosition({x * 0.5f + 0.5f, y * 0.5f + 0.5f});
        }
    }
}

void MainUIImpl::rightClick() {
    if (leftDown || !rightClickAllowed)
        return;
    if (badDestination()) {
        playSound(kBadClickSound);
        return;
    }
    switch (interfaceState) {
    case InterfaceState::Unused: return;
    case InterfaceState::MoveDisc:
    case InterfaceState::HyperspaceDisc:
    case InterfaceState::RallyPointDisc:
    case InterfaceState::MineDisc:
    // The right button confirms whatever the tweaks for the left click say; false also lifts the
    // need for a shown disc.
    case InterfaceState::MoveAttackDisc: confirmDisc(false); return;
    case InterfaceState::WaypointPathMove: orderWaypointPathMove(false); return;
    case InterfaceState::WaypointPlacement:
    case InterfaceState::TempWaypoint: WaypointTools::acknowledge(*this); return;
    case InterfaceState::BandBox:
    case InterfaceState::Normal: break;
    }
    // True for own ships, own subsystems or a mixture; the move-attack command and the orders on
    // targets need this.
    const bool controlled = selection->hasOnlyCategories(UISelection::Selected, SelectionCategory::OwnShip,
                                                         SelectionCategory::OwnSubSystem);
    const bool ownShips = selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::OwnShip);
    const bool waypoints = selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::Waypoint);
    // Leaves the command mode and gives the order as its key would.
    const auto runAsKeyCommand = [this](int command) {
        setCursorKind(0);
        resetCommandMode();
        MainUI::instance()->runKeyCommand(command, 0, 0);
    };
    switch (commandMode) {
    // Gives no order yet: it only enters the state in which the next click sends the selection
    // along the path.
    case CommandMode::WaypointMove: setInterfaceState(InterfaceState::WaypointPathMove); return;
    case CommandMode::Move:
        if (controlled || ownShips || waypoints) {
            runAsKeyCommand(kMoveCommandId);
            return;
        }
        // A selection that cannot take the command falls through to the order on targets below.
        break;
    case CommandMode::MoveAttack:
        if (controlled) {
            runAsKeyCommand(kMoveAttackCommandId);
            return;
        }
        break;
    default: break;
    }
    // The first object's whole squadron becomes the target, so pointing at one ship is enough. The
    // false marks an order that does not come from a band box.
    if (controlled)
        orderOnTargets(withSquadronOfFirst(selection->getMouseOver()), false);
}

// Adjusting the disc with the modifier keys

void MainUIImpl::startPiePlateAdjustment() {
    // Read before either mode is switched on, so that it tells whether the pointer was already
    // locked for an adjustment.
    const bool busy = piePlate->isHeightMode() || piePlate->isAngleMode();
    // Control turns the mine disc's angle. In every other case the height is adjusted, by the left
    // button or by shift.
    if (interfaceState == InterfaceState::MineDisc && controlDown()) {
        if (!piePlate->isAngleMode())
            piePlate->setAngleMode(true);
    } else {
        // Nothing begins without one of the two, and a height adjustment already running is not
        // started twice.
        if ((!leftDown && !shiftDown()) || piePlate->isHeightMode())
            return;
        piePlate->setHeightMode(true);
    }
    // The second of two overlapping adjustments shares the lock of the first.
    if (busy)
        return;
    input().lockPointer(true);
    setCursorVisible(false);
    leftDragOperation = DragOperation::DiscAdjust;
}

// Ends the modes whose keys are up and returns true only if that ended the last one. With height
// and angle both on, letting go of shift while control is held ends the height, returns false and
// keeps the pointer locked.
bool MainUIImpl::endPiePlateAdjustment() {
    bool ended = false;
    if (!shiftDown() && piePlate->isHeightMode()) {
        piePlate->setHeightMode(false);
        ended = true;
    }
    if (!controlDown() && piePlate->isAngleMode()) {
        piePlate->setAngleMode(false);
        ended = true;
    }
    if (!ended || piePlate->isHeightMode() || piePlate->isAngleMode())
        return false;
    input().lockPointer(false);
    setCursorVisible(true);
    leftDragOperation = DragOperation::None;
    return true;
}

// Unlike endPiePlateAdjustment(), this does not ask the keys: both modes end at once, for a disc
// that is about to close.
void MainUIImpl::dropPiePlateAdjustment() {
    piePlate->setHeightMode(false);
    piePlate->setAngleMode(false);
    // Only the disc's own operation is cleared; a band box in progress is left alone.
    if (leftDragOperation == DragOperation::DiscAdjust)
        leftDragOperation = DragOperation::None;
    // Only a drag of the camera and the adjustment hold the pointer; the drag gives it back as it ends.
    if (cameraDragging || !input().isPointerLocked())
        return;
    input().lockPointer(false);
    setCursorVisible(true);
}

void MainUIImpl::updateBandBoxRect() {
    readMousePosition();
    // The smaller coordinates make the corner, so the size is never negative whichever way the
    // mouse went. A press at (0.6, 0.2) dragged to (0.4, 0.5) gives corner (0.4, 0.2), width 0.2
    // and height 0.3.
    const float left = std::min(pressX[LeftButton], mousePosition.x);
    const float bottom = std::min(pressY[LeftButton], mousePosition.y);
    const ScreenRect box{left, bottom, std::abs(mousePosition.x - pressX[LeftButton]),
                         std::abs(mousePosition.y - pressY[LeftButton])};
    // An unchanged rectangle leaves the flag alone, which lets bandBoxPass() skip frames in which
    // the mouse rests.
    if (box.x != bandBox.x || box.y != bandBox.y || box.width != bandBox.width || box.height != bandBox.height) {
        bandBox = box;
        bandBoxChanged = true;
    }
}

void MainUIImpl::runDragOperations() {
    // The box stands still while the camera is dragged, because the same mouse movement then turns
    // the view.
    if (leftDragOperation == DragOperation::BandBox && rightDragOperation != DragOperation::CameraDrag && selectAllowed)
        updateBandBoxRect();
    if (rightDragOperation == DragOperation::CameraDrag)
        if (CameraCommand* camera = CameraCommand::instance()) {
            const MousePoint movement = input().getMouseMovement();
            camera->setDragInput(movement.x, movement.y);
        }
}

// The passes of each frame

void MainUIImpl::mouseOverPass() {
    cursorRelation = CursorRelation::Mixed;
    GameCamera* camera = gameCamera();
    const Viewer* viewer = Viewer::instance();
    // Done before the tests below, so the group targets are renewed even in frames where nothing
    // may be picked.
    if (camera)
        selection->rebuildGroupTargets(*camera, viewer ? &viewer->getRenderList() : nullptr, blobSet(), viewMode == 1);
    // A disc blocks the picking while its height is adjusted or when it does not allow a
    // mouse-over.
    const bool piePlateBlocks = piePlate->isActive() && (piePlate->isHeightMode() || !piePlate->allowsMouseOver());
    // While picking is blocked the mouse-over is emptied, not kept, so that a click cannot act on
    // an object from an earlier frame.
    if (!mouseOverEnabled || orderBlockCount > 0 || leftDragOperation == DragOperation::BandBox ||
        rightDragOperation == DragOperation::CameraDrag || piePlateBlocks || !camera || !viewer) {
        selection->clearMouseOver();
        return;
    }
    readMousePosition();
    selection->collectMouseOverCandidates(viewer->getRenderList(), mousePosition.x, mousePosition.y);
    // The voted mode only chooses which priorities pick the object. The command mode itself is set
    // afterwards by contextualMode(), from what was picked.
    const CommandMode priorityMode = explicitMode ? commandMode : voteMode();
    selection->pickMouseOver(priorities.mouseOver[std::size_t(priorityMode)], priorities.mouseOverMix);
    contextualMode();
    // Over an object the disc's destination is hidden, as a click would then concern the object.
    if (piePlate->isActive())
        piePlate->setShowDestination(selection->getMouseOver().empty());
}

// Two rounds decide. Each ship first counts how many candidates suit each mode and votes for the
// strongest; then the mode with the most votes wins. In both rounds the mode order settles ties.
CommandMode MainUIImpl::voteMode() const {
    const Selection& selected = selection->getSelected();
    // Without a mode order there is nothing to vote for: the normal mode picks.
    if (selected.empty() || priorities.modeOrder.empty())
        return CommandMode::Normal;
    const Selection& candidates = selection->getMouseOverCandidates();
    // If a candidate is itself selected, no offers are gathered, and only the waypoint and move
    // modes can get a count.
    const bool overSelection = candidates.intersects(selected);
    const bool firstSelectable =
        !candidates.empty() && !candidates.front()->testLocalFlags(SobLocalFlag::NotSelectable);
    // Uses the last result of waypointHitTest(), which contextualMode() runs only after this vote.
    const bool waypointVote = waypointMode && !piePlate->isActive() && m_waypointHit;

    // What each candidate offers, taken once rather than once for every selected ship.
    struct Offer {
        bool harvestable, repairable, dockable, attackable, capturable, salvageable, gate, gateFormer;
        const Ship* ship;
    };
    std::vector<Offer> offers;
    if (!overSelection) {
        offers.reserve(candidates.size());
        for (const Sob* c : candidates)
            offers.push_back({isHarvestable(c), isRepairable(c),
                              c->asShip() && c->asShip()->canDoAbility(AB_AcceptDocking) && !isEnemy(c),
                              isAttackableEnemy(c), isCapturable(c), isSalvageable(c), isUsableGate(c),
                              canFormGate(c) && canPayGateCost(c), c->asShip()});
    }

    // Ships of one type with the same abilities cast the same vote; it is counted once for each such group.
    struct Voter {
        const ShipStatic* type;
        std::uint32_t abilities;
        int mode;
    };
    std::vector<Voter> voters;
    std::array<int, kCommandModeCount> votes{};
    for (const Sob* sob : selected) {
        const Ship* ship = sob->asShip();
        if (!ship)
            continue;
        if (!isControllableByLocalPlayer(sob)) {
            // A ship that the player does not command votes for the normal mode, number 0.
            ++votes[0];
            continue;
        }
        // The bits are private to this function and must match the masks used below; they differ
        // from SelectionCapability, where 0x1 is attack. A ship that can harvest and dock gets
        // 0x5.
        const std::uint32_t abilities =
            (ship->canDoAbility(AB_Harvest) ? 0x1u : 0) | (ship->canDoAbility(AB_Repair) ? 0x2u : 0) |
            (canDock(ship) ? 0x4u : 0) | (ship->canDoAbility(AB_Attack) ? 0x8u : 0) |
            (ship->canDoAbility(AB_Capture) ? 0x10u : 0) | (ship->canDoAbility(AB_Salvage) ? 0x20u : 0) |
            (ship->canDoAbility(AB_HyperspaceViaGate) ? 0x40u : 0) |
            (ship->canDoAbility(AB_FormHyperspaceGate) ? 0x80u : 0);
        const auto same = std::ranges::find_if(voters, [&](const Voter& voter) {
            return voter.type == &ship->getShipStatic() && voter.abilities == abilities;
        });
        if (same != voters.end()) {
            // The result is reused but every ship keeps its weight: five equal ships are worked
            // out once and still cast five votes.
            ++votes[std::size_t(same->mode)];
            continue;
        }
        std::array<int, kCommandModeCount> counts{};
        // Adding a bool counts 1 or 0, here and in the lines below.
        counts[int(CommandMode::WaypointMove)] += waypointVote;
        for (const Offer& offer : offers) {
            counts[int(CommandMode::Harvest)] += (abilities & 0x1) && offer.harvestable;
            counts[int(CommandMode::Repair)] += (abilities & 0x2) && offer.repairable;
            // The pairwise test comes last, since it needs the ship that only a dockable offer is
            // sure to have.
            counts[int(CommandMode::Dock)] +=
                (abilities & 0x4) && offer.dockable && DockCommand::canDockWith(*offer.ship, *ship);
            counts[int(CommandMode::Attack)] += (abilities & 0x8) && offer.attackable;
            counts[int(CommandMode::Capture)] += (abilities & 0x10) && offer.capturable;
            counts[int(CommandMode::Salvage)] += (abilities & 0x20) && offer.salvageable;
            counts[int(CommandMode::HyperspaceViaGate)] += (abilities & 0x40) && offer.gate;
            counts[int(CommandMode::FormGate)] += (abilities & 0x80) && offer.gateFormer;
        }
        // Every ship gets one count for a move, so a move is the choice when nothing else applies.
        ++counts[int(!candidates.empty() && firstSelectable ? CommandMode::ShipRelativeMove : CommandMode::Move)];
        int vote = 0, best = 0;
        // Because of ">=", the later of two equal modes wins: with the order move, attack and a
        // count of 1 each, the vote is attack. A mode missing from the order cannot win.
        for (const CommandMode mode : priorities.modeOrder)
            if (counts[int(mode)] > 0 && counts[int(mode)] >= best) {
                best = counts[int(mode)];
                vote = int(mode);
            }
        voters.push_back({&ship->getShipStatic(), abilities, vote});
        ++votes[std::size_t(vote)];
    }
    int chosen = -1, most = 0;
    for (const CommandMode mode : priorities.modeOrder)
        if (votes[int(mode)] > 0 && votes[int(mode)] >= most) {
            most = votes[int(mode)];
            chosen = int(mode);
        }
    // If no listed mode got a vote, for instance because no ship is selected, the first mode of
    // the order is taken.
    return chosen >= 0 ? CommandMode(chosen) : priorities.modeOrder.front();
}

void MainUIImpl::contextualMode() {
    const Selection& over = selection->getMouseOver();
    const Selection& selected = selection->getSelected();
    // The first test that fits decides, so the order is a ranking; a group that is not uniform in
    // one of these ways ends as mixed.
    if (over.all(isAttackableEnemy))
        cursorRelation = CursorRelation::Enemy;
    else if (over.all(isControllableByLocalPlayer))
        cursorRelation = CursorRelation::Own;
    else if (over.all(isHarvestable))
        cursorRelation = CursorRelation::Harvestable;
    else if (over.all(isAllied))
        cursorRelation = CursorRelation::Allied;
    else
        cursorRelation = CursorRelation::Mixed;

    // A mode chosen on purpose is not overruled by what lies under the mouse, though the pointer's
    // relation has already been renewed above.
    if (explicitMode && !sticky)
        return;
    // Each frame starts again from no mode, so a mode found by hovering does not outlive the
    // object that offered it.
    resetCommandMode();
    // Objects that the player does not command, or merely inspects, offer no mode and no highlight.
    const bool uncontrolled = selected.any(
        [](const Sob* s) { return !isControllableByLocalPlayer(s) || s->getSobType() == SobType::Waypoint; });
    if (uncontrolled || !selection->getInspected().empty())
        return;
    {
        // Tells whether the objects were examined at all. The fallback to a move below applies
        // only then, not over the selection itself.
        bool stepRan = false;
        if (waypointMode && !piePlate->isActive() && waypointHitTest()) {
            // A path under the mouse goes before any object.
            setCommandMode(CommandMode::WaypointMove, false, false);
        } else if (over.empty() || !selected.containsAllOf(over)) {
            stepRan = true;
            using namespace SelectionCapability;
            // The first object that offers a mode ends the search. The order of the tests ranks
            // the modes: a damaged ship is repaired before docking is considered, while an
            // undamaged one becomes a repair target only after docking, capture and attack were
            // ruled out.
            for (const Sob* sob : over) {
                CommandMode found = CommandMode::Normal;
                if ((capabilities & Harvest) && isHarvestable(sob)) {
                    cursorRelation = CursorRelation::HarvestSoon;
                    found = CommandMode::Harvest;
                } else if ((capabilities & Repair) && isRepairable(sob) && isDamaged(sob)) {
                    found = CommandMode::Repair;
                } else if ((capabilities & Dock) && sob->asShip() && sob->asShip()->canDoAbility(AB_AcceptDocking) &&
                           !isEnemy(sob) && selected.any([&](const Sob* s) {
                               return s->asShip() && canDock(s) && DockCommand::canDockWith(*sob->asShip(), *s);
                           })) {
                    found = CommandMode::Dock;
                } else if ((capabilities & Capture) && isCapturable(sob)) {
                    found = CommandMode::Capture;
                } else if ((capabilities & Attack) && isAttackableEnemy(sob)) {
                    found = CommandMode::Attack;
                } else if ((capabilities & Repair) && isRepairable(sob)) {
                    found = CommandMode::Repair;
                } else if ((capabilities & Salvage) && isSalvageable(sob)) {
                    found = CommandMode::Salvage;
                } else if ((capabilities & HyperspaceViaGate) && isUsableGate(sob)) {
                    found = CommandMode::HyperspaceViaGate;
                } else if ((capabilities & FormGate) && canFormGate(sob) && canPayGateCost(sob)) {
                    found = CommandMode::FormGate;
                }
                if (found != CommandMode::Normal) {
                    setCommandMode(found, false, false);
                    break;
                }
            }
        }
        if (!selected.empty() && commandMode == CommandMode::Normal && stepRan) {
            // Over something selectable the move is relative to it; over empty space or an
            // unselectable object it is an ordinary move.
            const bool relative = !over.empty() && !over.front()->testLocalFlags(SobLocalFlag::NotSelectable);
            setCommandMode(relative ? CommandMode::ShipRelativeMove : CommandMode::Move, false, false);
            if (relative) {
                vector3 centre;
                over.getBounds(nullptr, nullptr, &centre);
                mouseOverCentre = centre;
                // A unit vector from the middle of the objects towards the camera, kept beside the
                // centre for the relative move.
                if (const GameCamera* camera = gameCamera())
                    mouseOverToCamera = (camera->getEyePosition() - centre).normalized();
            }
        }
    }
    // A sticky mode was reset above and returns here, but only where the context offers nothing
    // more specific than a move.
    if (sticky && (commandMode == CommandMode::Normal || commandMode == CommandMode::Move))
        setCommandMode(stickyMode, true, true);
    mouseOverHighlight();
}

void MainUIImpl::mouseOverHighlight() {
    const Selection& over = selection->getMouseOver();
    if (over.empty())
        return;
    Sob* first = over.front();
    // In the normal mode a click would select, so the highlight is widened to what the click would
    // take.
    if (commandMode == CommandMode::Normal) {
        if (over.all(isControllableByLocalPlayer)) {
            // Works on a copy, since setMouseOver() replaces the very list that "over" refers to.
            Selection highlight(over);
            if (first->asShip())
                highlight.addSelection(groupOf(first));
            // If exactly these objects are already selected, widening the highlight would show
            // nothing new.
            if (!highlight.equals(selection->getSelected()))
                selection->setMouseOver(highlight, first);
        } else if (over.all(isHarvestable) && isResource(first)) {
            // A resource that belongs to a group stands for the group; the object under the mouse
            // is passed along as the first.
            if (const Resource* resource = Resource::from(first))
                if (const Selection* group = resource->getResourceGroup())
                    selection->setMouseOver(*group, first);
        }
    } else if (commandMode == CommandMode::Harvest && isResource(first)) {
        // The part of the group that the first selected harvester can take.
        Selection harvestable;
        over.copyIf(isHarvestable, harvestable);
        selection->setMouseOver(harvestable, nullptr);
    }
}

// Leaves its result in members: the vote of the next frame reads the flag, and endRightDrag()
// reads the point and the path number.
bool MainUIImpl::waypointHitTest() {
    m_waypointHit = false;
    const GameCamera* camera = gameCamera();
    if (!camera || !waypointManager)
        return false;
    readMousePosition();
    vector3 join;
    m_waypointHit = waypointManager->hitTestPaths(camera->getEyePosition(),
                                                  camera->getPickDirection(mousePosition.x, mousePosition.y), join);
    if (m_waypointHit) {
        waypointHitPoint = join;
        waypointHitPath = int(waypointManager->getCurrentPath().size());
    } else {
        // Marks a miss; after a hit the value is zero or more, and endRightDrag() tests for that.
        waypointHitPath = -1;
    }
    return m_waypointHit;
}

void MainUIImpl::bandBoxPass() {
    // Runs only after the rectangle changed, so a resting mouse costs nothing. endLeftDrag() calls
    // it directly to catch a last movement.
    if (!selectAllowed || !bandBoxChanged)
        return;
    const Viewer* viewer = Viewer::instance();
    if (viewer) {
        // Only a mode set on purpose filters the box; one that came from hovering counts as
        // normal.
        const CommandMode mode = explicitMode ? commandMode : CommandMode::Normal;
        selection->bandBoxSelect(viewer->getRenderList(), bandBox, bandBoxFilterOf(mode, waypointMode),
                                 priorities.bandBox[std::size_t(mode)], priorities.bandBoxMix);
    }
    bandBoxChanged = false;
}

void MainUIImpl::updatePiePlate() {
    if (!piePlate->isActive())
        return;
    // When the last selected object is gone, these discs have nobody to order and close. The other
    // states keep theirs but are not updated.
    if (selection->getSelected().empty()) {
        switch (interfaceState) {
        case InterfaceState::MoveDisc:
        case InterfaceState::HyperspaceDisc:
        case InterfaceState::RallyPointDisc:
        case InterfaceState::MoveAttackDisc:
            dropPiePlateAdjustment();
            piePlate->reset();
            setInterfaceState(InterfaceState::Normal);
            piePlate->show(false);
            break;
        default: break;
        }
        return;
    }
    // The point on the plane stays put while the mouse serves the camera or the height, or the
    // same movement would shift it too.
    piePlate->setHoldPlanarPoint(cameraDragging || piePlate->isHeightMode());
    if (interfaceState == InterfaceState::HyperspaceDisc) {
        const float cost = HyperspaceManager::computeJumpCost(selection->getSelected(), piePlate->getCentre(),
                                                              piePlate->getDestination());
        // Uses the same factor of 1024 as confirmDisc(), so the cost shown and the cost tested
        // agree in scale.
        piePlate->setHyperspaceCost(int(std::min(cost * 1024.0f, float(std::numeric_limits<int>::max()))));
    }
    if (GameCamera* camera = gameCamera()) {
        readMousePosition();
        piePlate->update(mousePosition.x, mousePosition.y, *camera);
    }
    // The disc becomes shown only after an update outside a camera drag. badDestination() and the
    // confirming left click depend on this state.
    if (!cameraDragging)
        piePlate->setState(PiePlate::kShown);
}

// Groups

Selection MainUIImpl::groupOf(Sob* sob) const {
    Selection group;
    const Ship* ship = sob->asShip();
    const Squadron* squadron = ship ? ship->getSquadron() : nullptr;
    // A lone object forms a group of one, so callers always get at least the object they asked
    // about.
    if (!squadron) {
        group.add(sob);
        return group;
    }
    // Squared distances are compared, which spares the root. With a limit of 1000 the bound is
    // 1000000: a member 900 away (810000) joins, one 1200 away (1440000) does not.
    const float limitSq = square(s_tweaks.maxDistanceForGroupSelection);
    group.add(sob);
    for (Sob* member : squadron->getShips())
        if ((member->getPosition() - sob->getPosition()).lengthSq() <= limitSq)
            group.add(member);
    return group;
}

// Adds the whole squadron however far its ships are spread, unlike groupOf(), since it names
// targets and not a selection. An empty list stays empty, and only the first object is widened.
Selection MainUIImpl::withSquadronOfFirst(const Selection& sobs) const {
    Selection targets(sobs);
    if (!sobs.empty())
        if (const Ship* ship = sobs.front()->asShip(); ship && ship->getSquadron())
            targets.addSelection(ship->getSquadron()->getShips());
    return targets;
}
