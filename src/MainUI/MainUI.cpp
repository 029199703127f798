#include "MainUI/MainUI.h"

#include "MainUI/ATIElement.h"
#include "MainUI/Cursor.h"
#include "MainUI/MainUICommand.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIRender.h"
#include "MainUI/MainUIShell.h"
#include "MainUI/PiePlate.h"
#include "MainUI/Region.h"
#include "MainUI/SensorsManager.h"
#include "MainUI/TacticalOverlay.h"
#include "Platform/InputInterface.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sim/World/UniverseClientData.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/GameRender.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "UI/UIScreenManager.h"
#include "UI/UIScript.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<MainUI> s_instance;

constexpr std::uint32_t kHideWaypointPaths = 0x40;  // of the tactical overlay's settings

/// From -1 at the low edge to 1 at the high one, and 0 between the two zones.
float edgeAmount(float position, float zone) {
    if (position < zone)
        return (position - zone) / zone;
    return position > 1.0f - zone ? (position - (1.0f - zone)) / zone : 0.0f;
}

/// What elements attached to the mouse are placed by, in the units of the squadrons' screen rectangles: the band box
/// while one is dragged, else the pointer's point, and nothing while the pointer is outside the game view.
std::optional<ATIRect> mouseRectOf(const MainUIImpl& impl) {
    if (!impl.pointerInView)
        return std::nullopt;
    const auto [x, y] = InputInterface::i()->getMousePosition();
    if (impl.leftDragOperation == DragOperation::BandBox)
        return ATIRect{impl.bandBox.x, impl.bandBox.y, impl.bandBox.width, impl.bandBox.height};
    return ATIRect{x, y, 0.0f, 0.0f};
}

void zoomByWheel() {
    // A turn of the wheel that scrolled a list of a screen over the game is that list's alone, and the in-game menu
    // holds the game still behind it, its camera too, wherever the pointer is (the menu switches panning off as well).
    if (const UIScreenManager* screens = UIScreenManager::instance();
        screens && (screens->tookWheel() || screens->isScreenActive("InGameMenu")))
        return;
    // Several notches may arrive within one frame: each counts.
    for (const KeyCode notch : {Key::WheelUp, Key::WheelDown}) {
        for (int count = InputInterface::i()->getWheelNotches(notch); count > 0; --count) {
            CameraCommand::instance()->setWheelFactor(CameraControl::kDefaultWheelFactor);
            CameraCommand::instance()->zoomClose(notch == Key::WheelUp);
        }
    }
}

vector2 edgePanAmounts(bool edgePanEnabled) {
    const CameraSettings& settings = *CameraSettings::instance();
    const bool lacksModifier =
        settings.panModifierAction == CameraSettings::PanModifierAction::Required && !settings.isPanModifierHeld();
    const auto [x, y] = InputInterface::i()->getMousePosition();
    if (!edgePanEnabled || lacksModifier || x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f)
        return {};

    // Along an edge, the pan leans towards the end that the pointer is nearer to.
    const vector2 edge(edgeAmount(x, settings.panHorizontalZone), edgeAmount(y, settings.panVerticalZone));
    return {edge.y != 0.0f ? 2.0f * x - 1.0f : edge.x, edge.x != 0.0f ? 2.0f * y - 1.0f : edge.y};
}

void pan(float dt, bool edgePanEnabled) {
    using enum CameraSettings::PanKey;
    const auto key = [](CameraSettings::PanKey which) {
        return float(CameraSettings::instance()->isPanKeyDown(which));
    };
    const vector2 amounts =
        edgePanAmounts(edgePanEnabled) +
        vector2(key(PanRight) - key(PanLeft), key(PanForward) + key(PanUp) - key(PanBack) - key(PanDown));
    CameraCommand::instance()->pan(dt, clampRef(amounts.y, -1.0f, 1.0f), clampRef(amounts.x, -1.0f, 1.0f));
}

}  // namespace

MainUI* MainUI::instance() {
    return s_instance.get();
}

bool MainUI::exists() {
    return s_instance != nullptr;
}

void MainUI::destroyInstance() {
    s_instance.reset();
}

bool MainUI::startModule() {
    s_instance = std::make_unique<MainUI>();
    s_instance->setLocalPlayer(Universe::instance().getLocalPlayer());
    return true;
}

bool MainUI::stopModule() {
    if (s_instance)
        s_instance->impl().popAllKeyCommandStates();
    destroyInstance();
    return true;
}

bool MainUI::saveCampaign() {
    if (s_instance)
        s_instance->m_selection.clearAll();
    return true;
}

void MainUI::restoreControlGroups() {
    const Player* player = Universe::instance().getLocalPlayer();
    if (!s_instance || !player)
        return;
    for (const Squadron* squadron : player->getOwnedSquadrons()) {
        const Selection& ships = squadron->getShips();
        if (ships.empty())
            continue;
        // Each ship keeps showing the group that it showed when the game was saved, which putting it back in its
        // groups one by one would replace with the highest of them.
        std::vector<std::pair<Ship*, std::int32_t>> shown;
        for (Sob* sob : ships)
            if (Ship* ship = const_cast<Ship*>(sob->asShip()))
                shown.emplace_back(ship, ship->getDisplayedHotkeyGroup());
        // Group 20 is the one that scripts use for themselves.
        for (int group = 1; group < UISelection::kControlGroupCount; ++group)
            if (ships.front()->testLocalFlags(
                    SobLocalFlag(std::uint32_t(SobLocalFlag::FirstHotkeyGroup) << (group - 1))))
                s_instance->m_selection.assignControlGroup(group, ships);
        for (const auto& [ship, group] : shown)
            if (ship->isInHotkeyGroup(group))
                ship->setDisplayedHotkeyGroup(group);
    }
}

MainUI::MainUI()
    : m_sensorsManager(std::make_unique<SensorsManager>()), m_piePlate(std::make_unique<PiePlate>()),
      m_impl(std::make_unique<MainUIImpl>(m_piePlate.get(), &m_selection, m_sensorsManager.get())),
      m_region(regCreate(nullptr, {}, RegionEvent::All)) {
    enableAllCommands();
    enableAllCommandModes();
    setInputEnabled(true);
    regSetDrawFunction(m_region, [this] { draw(); });
    regSetEventFunction(m_region, [this](std::uint32_t event, int datum1, int datum2) {
        m_impl->onRegionEvent(event, datum1, datum2);
    });
    regSetCommandFunction(m_region, [](const std::string& command) {
        UI::runUIScript(command);
        return true;
    });
    GameRender::refreshRenderTargetInfo();
}

MainUI::~MainUI() {
    ATIElementList::setMouseRect(std::nullopt);
    // The menus and the next game need the pointer that a drag of the camera or of the disc holds.
    m_impl->endCameraDrag();
    m_impl->dropPiePlateAdjustment();
    regDelete(m_region);
    m_sensorsManager.reset();
    m_impl.reset();
    m_piePlate.reset();
    if (const auto reset = mainUIShell().resetSubtitleRegions)
        reset();
}

// Commands

void MainUI::enableAllCommands() {
    m_impl->commandEnabled.set();
    m_allCommandsDisabled = false;
}

void MainUI::disableAllCommands() {
    m_impl->commandEnabled.reset();
    m_impl->commandEnabled.set(int(MainUICommand::Cancel));
    m_impl->resetCommandMode();
    m_allCommandsDisabled = true;
}

void MainUI::enableCommand(int id) {
    if (id < 0 || id >= MainUIImpl::kCommandCount)
        return;
    m_impl->commandEnabled.set(id);
    m_allCommandsDisabled = false;
}

void MainUI::disableCommand(int id) {
    if (id >= 0 && id < MainUIImpl::kCommandCount)
        m_impl->commandEnabled.reset(id);
}

bool MainUI::isCommandEnabled(int id) const {
    return id >= 0 && id < MainUIImpl::kCommandCount && m_impl->commandEnabled.test(id);
}

bool MainUI::offersCommand(int id) const {
    if (!isCommandEnabled(id))
        return false;
    if (const int key = MainUIImpl::keyCommandOfCommand(id); key >= 0) {
        const bool direct = MainUIImpl::commandOfKeyCommand(key) < 0;  // its key's own handler, as dispatched
        if (!m_impl->isKeyCommandEnabled(key) || (direct && m_allCommandsDisabled))
            return false;
    }
    return m_impl->selectionCanDo(id);
}

void MainUI::enableAllCommandModes() {
    m_impl->commandModeEnabled.set();
}

void MainUI::disableAllCommandModes() {
    m_impl->commandModeEnabled.reset();
    m_impl->resetCommandMode();
}

void MainUI::enableCommandMode(CommandMode mode) {
    if (isCommandMode(int(mode)))
        m_impl->commandModeEnabled.set(int(mode));
}

void MainUI::disableCommandMode(CommandMode mode) {
    if (isCommandMode(int(mode)))
        m_impl->commandModeEnabled.reset(int(mode));
}

void MainUI::resetCommandMode() {
    m_impl->resetCommandMode();
}

bool MainUI::runKeyCommand(int id, int argument1, int argument2) {
    if (!isCommandEnabled(id))
        return false;
    const MainUICommandHandler handler = findCommandHandler(id);
    if (!handler)
        return true;
    m_impl->keyArgument1 = argument1;
    m_impl->keyArgument2 = argument2;
    return handler(*m_impl);
}

void MainUI::dispatchKeyCommand(int id, int argument1, int argument2) {
    if (!m_impl->isKeyCommandEnabled(id))
        return;
    if (const int command = MainUIImpl::commandOfKeyCommand(id); command >= 0) {
        runKeyCommand(command, argument1, argument2);
        return;
    }
    if (!m_allCommandsDisabled)
        runDirectKeyHandler(id, argument1);
}

// Permissions

void MainUI::setInputEnabled(bool enabled) {
    setAllCommandsEnabled(enabled);
    setAllCommandModesEnabled(enabled);
    if (!enabled)
        if (Cursor* cursor = Cursor::instance())
            cursor->setType(0);
    m_impl->selectAllowed = enabled;
    m_impl->overlaysVisible = enabled;
    setClicksAllowed(enabled);
}

void MainUI::setClicksAllowed(bool allowed) {
    MainUIImpl& ui = *m_impl;
    ui.leftClickAllowed = ui.middleClickAllowed = ui.rightClickAllowed = allowed;
    ui.leftDragAllowed = ui.middleDragAllowed = ui.rightDragAllowed = allowed;
}

bool MainUI::setMouseOverEnabled(bool enabled) {
    return std::exchange(m_impl->mouseOverEnabled, enabled);
}

bool MainUI::setEdgePanEnabled(bool enabled) {
    return std::exchange(m_impl->edgePanEnabled, enabled);
}

bool MainUI::setSelectAllowed(bool allowed) {
    return std::exchange(m_impl->selectAllowed, allowed);
}

bool MainUI::setPanningAllowed(bool allowed) {
    return std::exchange(m_impl->panningAllowed, allowed);
}

std::uint32_t MainUI::rightClickMenuTarget(int command) const {
    return m_impl->rightClickMenuTargetFor(command);
}

bool MainUI::setRightClickMenuAllowed(bool allowed) {
    return std::exchange(m_impl->rightClickMenuAllowed, allowed);
}

void MainUI::setOverlaysVisible(bool visible) {
    m_impl->overlaysVisible = visible;
}

bool MainUI::overlaysVisible() const {
    return m_impl->overlaysVisible;
}

void MainUI::setLeftClickAllowed(bool allowed) {
    m_impl->leftClickAllowed = allowed;
}

void MainUI::setMiddleClickAllowed(bool allowed) {
    m_impl->middleClickAllowed = allowed;
}

void MainUI::setRightClickAllowed(bool allowed) {
    m_impl->rightClickAllowed = allowed;
}

void MainUI::setLeftDragAllowed(bool allowed) {
    m_impl->leftDragAllowed = allowed;
}

void MainUI::setMiddleDragAllowed(bool allowed) {
    m_impl->middleDragAllowed = allowed;
}

void MainUI::setRightDragAllowed(bool allowed) {
    m_impl->rightDragAllowed = allowed;
}

void MainUI::setSavedPanning(bool panning) {
    m_impl->savedPanning = panning;
}

bool MainUI::savedPanning() const {
    return m_impl->savedPanning;
}

void MainUI::allowPlayerOrders(bool allowed) {
    m_impl->orderBlockCount = allowed ? 0 : 1;
}

void MainUI::blockOrders(bool blocked) {
    m_impl->orderBlockCount += blocked ? 1 : -1;
}

void MainUI::clearButtons() {
    MainUIImpl& ui = *m_impl;
    for (Timer* timer : {&ui.leftTimer, &ui.middleTimer, &ui.rightTimer})
        timer->stop();
    ui.leftDragging = ui.middleDragging = ui.rightDragging = false;
    ui.leftDown = ui.middleDown = ui.rightDown = false;
    ui.endCameraDrag();
}

void MainUI::setCommandEnabled(MainUICommand command, bool enabled) {
    enabled ? enableCommand(int(command)) : disableCommand(int(command));
}

void MainUI::runKeyCommand(MainUICommand command, bool on) {
    runKeyCommand(int(command), on, 0);
}

// Queries

bool MainUI::isMoveDiscUp() const {
    const InterfaceState state = m_impl->interfaceState;
    return state == InterfaceState::MoveDisc || state == InterfaceState::MoveAttackDisc;
}

bool MainUI::isWaypointState() const {
    const InterfaceState state = m_impl->interfaceState;
    return state == InterfaceState::WaypointPlacement || state == InterfaceState::WaypointPathMove ||
           state == InterfaceState::TempWaypoint;
}

bool MainUI::waypointPathsVisible() const {
    return m_impl->waypointMode && (TacticalOverlay::getSettings() & kHideWaypointPaths) == 0;
}

bool MainUI::isCameraDragging() const {
    return m_impl->rightDragOperation == DragOperation::CameraDrag;
}

InterfaceState MainUI::interfaceState() const {
    return m_impl->interfaceState;
}

CommandMode MainUI::commandMode() const {
    return m_impl->commandMode;
}

vector3 MainUI::piePlateOrigin() const {
    return m_piePlate->getCentre();
}

vector3 MainUI::piePlateDestination() const {
    return m_piePlate->getDestination();
}

SensorsBlobList* MainUI::blobSet() {
    return m_impl->blobSet();
}

void MainUI::setSensorsDistances(float first, float second, float factor) {
    MainUIImpl& ui = *m_impl;
    ui.sensorsNearDistance = std::min(first, second);
    ui.sensorsFarDistance = std::max(first, second);
    ui.sensorsFactor = std::clamp(factor, 0.0f, 1.0f);
    ui.sensorsFirstDistance = first;
}

void MainUI::setLocalPlayer(Player* player) {
    m_impl->localPlayer = player;
    m_impl->waypointManager = &Universe::instance().getClientData().waypointManager;
}

// Each frame

void MainUI::update(float dt) {
    // What has gone out of the player's sight leaves what the player has selected and inspects.
    m_selection.pruneInvisible(UISelection::Selected);
    m_selection.pruneInvisible(UISelection::Inspected);
    // A screen shown over the view may claim the press that drags the camera, and with it the release: the drag ends
    // now, or the pointer would stay held and hidden until the window lost the focus.
    if (m_impl->cameraDragging && !regHoldsMousePress(m_region))
        clearButtons();
    // The wheel and the pan keys; the pointer at the screen's edge pans unless the player switched that off.
    zoomByWheel();
    if (m_impl->panningAllowed)
        pan(dt, m_impl->edgePanEnabled && !m_impl->cameraDragging);
    m_impl->mouseOverPass();
    m_impl->bandBoxPass();
    ATIElementList::setMouseRect(mouseRectOf(*m_impl));
    m_impl->updatePiePlate();
    m_sensorsManager->update(dt);
}

void MainUI::draw() {
    update(Task::getCurrentPeriod());
    if (m_drawingEnabled)
        MainUIRender::renderMainScreen();
}
