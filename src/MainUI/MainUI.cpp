#include "MainUI/MainUI.h"

#include "MainUI/MainUIRender.h"
#include "MainUI/Region.h"
#include "Platform/InputInterface.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/GameRender.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<MainUI> s_instance;

/// From -1 at the low edge to 1 at the high one, and 0 between the two zones.
float edgeAmount(float position, float zone) {
    if (position < zone)
        return (position - zone) / zone;
    return position > 1.0f - zone ? (position - (1.0f - zone)) / zone : 0.0f;
}

}  // namespace

MainUI* MainUI::instance() {
    return s_instance.get();
}

bool MainUI::startModule() {
    s_instance = std::make_unique<MainUI>();
    return true;
}

bool MainUI::stopModule() {
    s_instance.reset();
    return true;
}

MainUI::MainUI() : m_region(regCreate(nullptr, {}, RegionEvent::All)) {
    regSetDrawFunction(m_region, [this] { draw(); });
    regSetEventFunction(m_region, std::bind_front(&MainUI::onEvent, this));
    // PENDING(MainUI): install the player's key bindings
    GameRender::refreshRenderTargetInfo();
}

MainUI::~MainUI() {
    setCameraDrag(false);
    regDelete(m_region);
}

bool MainUI::setPanningAllowed(bool allowed) {
    return std::exchange(m_panningAllowed, allowed);
}

bool MainUI::setEdgePanEnabled(bool enabled) {
    return std::exchange(m_edgePanEnabled, enabled);
}

void MainUI::draw() {
    zoomByWheel();
    pan(Task::getCurrentPeriod());
    MainUIRender::renderMainScreen();
}

void MainUI::onEvent(std::uint32_t event, int datum1, int datum2) {
    using namespace RegionEvent;
    if (event & (RightHeld | RightDoubleHeld)) {
        const MousePoint movement = InputInterface::i()->getMouseMovement();
        if (movement.x != 0.0f || movement.y != 0.0f)
            setCameraDrag(true);
        CameraCommand::instance()->setDragInput(movement.x, movement.y);
    } else if (event & (RightReleased | RightDoubleReleased)) {
        setCameraDrag(false);
    }
}

void MainUI::setCameraDrag(bool on) {
    if (std::exchange(m_cameraDrag, on) != on)
        InputInterface::i()->lockPointer(on);
}

void MainUI::zoomByWheel() {
    for (const KeyCode notch : {Key::WheelUp, Key::WheelDown}) {
        if (InputInterface::i()->isKeyDown(notch)) {
            CameraCommand::instance()->setWheelFactor(CameraControl::kDefaultWheelFactor);
            CameraCommand::instance()->zoomClose(notch == Key::WheelUp);
        }
    }
}

void MainUI::pan(float dt) {
    if (!m_panningAllowed)
        return;
    using enum CameraSettings::PanKey;
    const auto key = [](CameraSettings::PanKey which) {
        return float(CameraSettings::instance()->isPanKeyDown(which));
    };
    const vector2 amounts = edgePanAmounts() + vector2(key(PanRight) - key(PanLeft),
                                                       key(PanForward) + key(PanUp) - key(PanBack) - key(PanDown));
    CameraCommand::instance()->pan(dt, clampRef(amounts.y, -1.0f, 1.0f), clampRef(amounts.x, -1.0f, 1.0f));
}

vector2 MainUI::edgePanAmounts() const {
    const CameraSettings& settings = *CameraSettings::instance();
    const bool lacksModifier =
        settings.panModifierAction == CameraSettings::PanModifierAction::Required && !settings.isPanModifierHeld();
    const auto [x, y] = InputInterface::i()->getMousePosition();
    if (!m_edgePanEnabled || lacksModifier || x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f)
        return {};

    // Along an edge, the pan leans towards the end that the pointer is nearer to.
    const vector2 edge(edgeAmount(x, settings.panHorizontalZone), edgeAmount(y, settings.panVerticalZone));
    return {edge.y != 0.0f ? 2.0f * x - 1.0f : edge.x, edge.x != 0.0f ? 2.0f * y - 1.0f : edge.y};
}
