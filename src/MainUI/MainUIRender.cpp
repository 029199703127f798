/*
 * Draws one frame of the main screen and keeps the state that drawing needs: the tweaks, the
 * sensors fade, the timing chart and the overlay hook. renderMainScreen moves the fades, the
 * interpolator and the camera on, then calls drawScreen, which updates the camera, draws the 3D
 * world and lays the 2D layer over it. redrawMainScreen goes straight to drawScreen with a period
 * of 0, so the picture is drawn again without time passing. The passes time themselves through
 * timePass, which has a chart to write to only while the chart is shown.
 */
#include "MainUI/MainUIRender.h"

#include "Lumenor/RenderScope.h"
#include "MainUI/ATI.h"
#include "MainUI/Cursor.h"
#include "MainUI/EventPointerDrawing.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIMarks.h"
#include "MainUI/OrderFeedbackManager.h"
#include "MainUI/PiePlate.h"
#include "MainUI/PingManager.h"
#include "MainUI/ScreenEffects.h"
#include "MainUI/SensorsBlobs.h"
#include "MainUI/SensorsManager.h"
#include "MainUI/TacticalOverlay.h"
#include "MainUI/Waypoint.h"
#include "NIS/NIS.h"
#include "NIS/NISManager.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Objects/Core/Draw.h"
#include "Objects/Core/Light/LensFlareManager.h"
#include "Platform/InputInterface.h"
#include "Platform/WindowInterface.h"
#include "Script/ScriptGlobals.h"
#include "ScriptAPI/RuleProfiler.h"
#include "Sim/EventPointerManager.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "Sim/WaypointManager.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/DetailScaler.h"
#include "SimVis/GameRender.h"
#include "SimVis/Graphics/Background.h"
#include "SimVis/View/Interpolator.h"
#include "Sound/SoundManager.h"
#include "UI/UIScreenManager.h"
#include "Util/StatMonitor.h"

#include <algorithm>
#include <variant>

namespace MainUIRender {
namespace {

// Stops the camera's float and shake in renderMainScreen. The camera's own update in drawScreen
// still runs while this is set.
bool s_cameraFrozen = false;

/// The cinematics' debug view, while the interface shows it.
const NISManager* shownNISDebug() {
    // Null when the view is switched off as well as when there is no manager, so callers need one
    // test for both.
    const MainUI* ui = MainUI::instance();
    return ui && ui->isNISDebugShown() ? NISManager::instance() : nullptr;
}

/// The cinematic's title cards over the game and its letterbox, on the clock that timed them.
void drawNISCards(const rndTable& gl) {
    if (const NISManager* nis = NISManager::instance(); nis && nis->playing())
        nis->renderCards(gl, nis->playing()->renderTime());
}
// Moved on once per frame in draw3D, before anything reads it. Its level decides whether the
// sensors view's marks are drawn, and is copied to the interface's state.
SensorsFade s_sensorsFade;

// Used both in the channel list and when drawScreen logs the rate; sharing the constant keeps the
// two names equal.
constexpr std::string_view kRateChannel = "fps";
constexpr float kMostFramesPerSecond = 120.0f;
constexpr float kPassMilliseconds = 33.0f;

/// The chart's channels in the order that it lists them. Weapon fire is drawn among the effects and there is no
/// separate shadow pass, so those two channels keep their places and read 0.
constexpr std::string_view kFrameChannels[] = {
    "NISRender", "CamDist",  "Viewer",     "CamCom",  "muiRenTime",  "rShips",        "rResPatches", "rWepFire",
    "uEffects",  "rEffects", "rNavLights", "rTrails", "rBackground", "rGlare",        "rNebula",     "rWaypoints",
    "rPieplate", "rSensors", "rOrders",    "r2D",     "r2DDebug",    "shadowProcess", kRateChannel};

/// The frame's timing channels, made in their order before any pass times itself.
struct FrameChart {
    FrameChart() {
        // The rate channel has its own range because it counts frames per second, while the others
        // hold milliseconds.
        for (const std::string_view name : kFrameChannels)
            monitor.addChannel(name, 0.0f, name == kRateChannel ? kMostFramesPerSecond : kPassMilliseconds);
    }
    StatMonitor monitor{"main screen", 0.05f, 0.55f, 0.4f, 0.2f};
};

// The chart is built on the first call, with all its channels in place before the caller gets the
// monitor. Later calls return the same one.
StatMonitor& frameMonitor() {
    static FrameChart chart;
    return chart.monitor;
}

// The one set of tweaks, which bindTweaks offers to the scripts and tweaks() hands out.
Tweaks s_tweaks;
// Null means no overlay; draw2D tests it each frame.
FrameOverlay s_frameOverlay = nullptr;

/// The cursor of each command mode; modes not listed show the plain one.
constexpr std::pair<std::int32_t, std::int32_t> kModeCursors[] = {
    {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 11},  {7, 7},   {8, 6},
    {9, 8},   {10, 9},  {11, 15}, {12, 10}, {13, 12}, {14, 13}, {15, 16}, {16, 17},
    {17, 16}, {18, 18}, {19, 19}, {20, 20}, {21, 21}, {22, 23}, {23, 22}};

// Falls back to 800 by 600 when there is no window or one of its sides is 0, so that the letterbox
// sums have a usable size.
vector2 windowSize() {
    const WindowInterface* window = WindowInterface::i();
    if (!window || window->getWidth() <= 0 || window->getHeight() <= 0)
        return {800.0f, 600.0f};
    return {static_cast<float>(window->getWidth()), static_cast<float>(window->getHeight())};
}

/// The sensors view shows while the interface may show it and it has not faded out.
bool isSensorsViewShown(const MainUIImpl& impl) {
    return impl.viewMode == 1 && s_sensorsFade.getLevel() > 0.0f;
}

/// The sensors view's blobs, grouped afresh for this frame.
void drawBlobs(MainUI& ui, const Camera& camera, float period) {
    // Relies on updateBlobs having refilled the list earlier in the same frame; draw3D makes the
    // two calls in that order. The bodies go first so that the overlays lie on top of them.
    SensorsBlobList& blobs = *ui.blobSet();
    blobs.update(period, camera, ui.selection().getMouseOver());
    const float alpha = SensorsManager::getTransition();
    blobs.drawBodies(alpha, camera);
    blobs.drawOverlays(alpha, camera, ui.isMoveDiscUp(), ui.piePlateOrigin().y);
}

// Draws the world and then what lies over it, in an order that matters: the sensors fade is
// updated before the marks that depend on it, and the blobs are refreshed before they are drawn.
// MainUI may be missing, so each block that uses it asks for it again.
void draw3D(const rndTable& gl, Camera& camera, float period) {
    const ScopedAttributes states(gl, {});
    const ScopedMatrix projection(gl, MatrixMode::Projection);
    gl.loadMatrix(camera.getProjection());
    const ScopedMatrix modelView(gl);

    gl.checkpoint("starting 3D drawing screen", 2);
    if (MainUI* ui = MainUI::instance()) {
        MainUIImpl& impl = ui->impl();
        // The sky and the flares dim as the view moves out to the map.
        LensFlareManager::Instance()->SetColourMultiplier(impl.sensorsFactor);
        if (Background* sky = getBackground())
            sky->setBrightness(impl.sensorsFactor);
        // The sensors view is wanted once the camera is far enough out. With camera zoom disabled
        // the distance does not count and the view is wanted at any range.
        const bool wanted = CameraCommand::instance()->getCamera().getState().distance >= impl.sensorsFirstDistance ||
                            !SensorsManager::isCameraZoomEnabled();
        // In a redraw the period is 0, so with a fade time above 0 the level stays where it was.
        s_sensorsFade.update(wanted, period, s_tweaks.sensorsFadeTime);
        impl.sensorsFadeLevel = s_sensorsFade.getLevel();
    }
    GameRender::beginFrame(camera, period);
    // The listener follows the camera, so sounds are placed relative to what is being looked at.
    if (SoundManager* sound = SoundManager::instance())
        sound->setListener(camera.getEyePosition(), camera.getUp(), camera.getForward());
    GameRender::render3D(camera, period);
    if (MainUI* ui = MainUI::instance(); ui && ui->overlaysVisible())
        MainUIMarks::draw(ui->impl(), isSensorsViewShown(ui->impl()));
    SensorsManager* sensors = SensorsManager::current();
    // Read once, so that the blobs, the sensors drawing and the pings agree within the frame.
    const bool sensorsShown = sensors && sensors->isActive();
    // Called even while the sensors are hidden, since this is also what empties the blob list.
    if (MainUI* ui = MainUI::instance())
        ui->impl().updateBlobs(sensorsShown, camera);
    if (sensorsShown) {
        const auto timer = timePass("rSensors");
        sensors->drawWorldGraphics(period);
        sensors->drawOutlines();
        if (MainUI* ui = MainUI::instance())
            drawBlobs(*ui, camera, period);
    }
    // The centre is brought up to date just before drawing, so that the disc is drawn from this
    // frame's centre.
    if (MainUI* ui = MainUI::instance(); ui && ui->piePlate()) {
        const auto timer = timePass("rPieplate");
        ui->piePlate()->updateCentre();
        ui->piePlate()->render(camera, camera.getProjection());
    }
    // The arrow belongs to a path move that is still being chosen, while the paths have a
    // visibility switch of their own; both need the overlays to be visible.
    if (MainUI* ui = MainUI::instance(); ui && ui->overlaysVisible() && ui->impl().waypointManager) {
        const auto timer = timePass("rWaypoints");
        WaypointManager& waypoints = *ui->impl().waypointManager;
        if (ui->impl().interfaceState == InterfaceState::WaypointPathMove)
            WaypointDrawing::drawArrow(waypoints, camera);
        if (ui->waypointPathsVisible())
            WaypointDrawing::render(waypoints, Task::getTotalTime());
    }
    // Draws the marks of the ships that the order builders passed to the feedback manager. They
    // are timed by total task time, not by this frame's period.
    if (OrderFeedbackManager* feedback = OrderFeedbackManager::instance();
        feedback && MainUI::instance() && MainUI::instance()->overlaysVisible()) {
        const auto timer = timePass("rOrders");
        feedback->render(camera, Task::getTotalTime());
    }
    if (const NISManager* nis = shownNISDebug())
        nis->renderDebug3D(gl);
    // One settings bit turns the pings off altogether. The last argument tells them whether the
    // sensors view is up.
    if (PingManager* pings = PingManager::instance();
        pings && !(TacticalOverlay::getSettings() & TOSetting::NoATIAtAll))
        pings->render(camera, sensorsShown ? 1.0f : 0.0f);
    DebugRender::Display();
}

/// The cursor for this frame: the edge-scroll arrow while scrolling, else the command mode's; hidden while orders are
/// blocked, while the camera is dragged and while the disc's height is dragged. The in-game menu holds the game still
/// behind it: over it the pointer is the plain one, whatever mode the view was in as it opened.
void chooseCursor(MainUI* ui, EdgeScroll edge) {
    Cursor* cursor = Cursor::instance();
    if (!cursor)
        return;
    if (!ui) {
        cursor->setType(Cursor::Normal);
        return;
    }
    // Returns before the tests below and also shows the cursor, because a block or a drag from
    // before the menu opened could have left it hidden.
    if (const UIScreenManager* screens = UIScreenManager::instance();
        screens && screens->isScreenActive("InGameMenu")) {
        cursor->setType(Cursor::Normal);
        cursor->setVisible(true);
        return;
    }
    const MainUIImpl& impl = ui->impl();
    // The scroll arrow wins over the mode's cursor, so the pointer shows the pan even while a
    // command waits for its target.
    cursor->setType(edge != EdgeScroll::None ? cursorForEdgeScroll(edge)
                                             : cursorForMode(static_cast<std::int32_t>(impl.commandMode)));
    const PiePlate* disc = impl.piePlate;
    // A disc that exists but is not being dragged in height must not hide the cursor, so both its
    // state and its mode are checked.
    const bool heightDrag = disc && disc->isState(0) && disc->isHeightMode();
    // The block is a count, not a flag, so the cursor comes back only when the count has dropped
    // to 0.
    cursor->setVisible(impl.orderBlockCount <= 0 && impl.rightDragOperation != DragOperation::CameraDrag &&
                       !heightDrag);
}

// The box is drawn while the left button drags it out, and is left out while the right button
// drags the camera.
void drawBandBox(const MainUIImpl& impl) {
    if (impl.leftDragOperation != DragOperation::BandBox || impl.rightDragOperation == DragOperation::CameraDrag)
        return;
    const ScreenRect& box = impl.bandBox;
    Draw::getInstance()->rectOutline({box.x, box.y, box.width, box.height}, s_tweaks.bandboxColour,
                                     static_cast<float>(s_tweaks.bandboxWidth));
}

// The order sets what covers what: the band box and the event pointers lie under the letterbox and
// the fade, while the cinematic's cards, the overlay and the debug text are drawn after them and
// stay readable over a faded screen.
void draw2D(const rndTable& gl, const Camera& camera, EdgeScroll edge) {
    const auto timer = timePass("r2D");
    // Clears the depth left by the world, so that nothing in the 2D layer is hidden behind it.
    gl.clear(ClearFlag::Depth);
    gl.checkpoint("starting main 2d screen", 2);
    const ScopedAttributes states(gl, {});
    LensFlareManager::Instance()->Render(&camera, camera.getView(), camera.getProjection(), Task::getTotalTime());
    MainUI* ui = MainUI::instance();
    if (ui && ui->overlaysVisible())
        drawBandBox(ui->impl());
    chooseCursor(ui, edge);
    if (EventPointerManager* pointers = Universe::instance().getEventPointerManager(); pointers && ui)
        EventPointerDrawing::render(*pointers, camera);
    if (ui)
        drawLetterboxAndFade(ui->screenEffects());
    {
        const auto timer = timePass("NISRender");
        drawNISCards(gl);
    }
    if (const NISManager* nis = shownNISDebug())
        nis->renderDebug2D(gl);
    if (s_frameOverlay)
        s_frameOverlay();
    {
        const auto timer = timePass("r2DDebug");
        GameRender::drawDebugText();
        RuleProfiler::draw();
    }
    gl.checkpoint("end main 3d screen", 2);
}

/// The edge that scrolls the camera now, for the cursor's arrow; the interface's update pans the camera itself.
EdgeScroll currentEdgeScroll() {
    // Repeats the conditions for edge panning to choose an arrow and records the direction for
    // redrawMainScreen.
    MainUI* ui = MainUI::instance();
    const CameraSettings* settings = CameraSettings::instance();
    if (!ui || !settings)
        return EdgeScroll::None;
    MainUIImpl& impl = ui->impl();
    // Cleared before the early returns, so that a scroll that is no longer allowed does not leave
    // its old direction behind.
    impl.edgePanDirection = 0;
    // Matters only when the settings require a modifier key for panning; with any other setting
    // this is false and the edges work by themselves.
    const bool modifierMissing =
        settings->panModifierAction == CameraSettings::PanModifierAction::Required && !settings->isPanModifierHeld();
    if (!impl.panningAllowed || !impl.edgePanEnabled || impl.bandBoxChanged || modifierMissing)
        return EdgeScroll::None;
    // The position has to be a fraction of the window, from 0 to 1, as edgeScrollDirection takes
    // anything beyond that as outside.
    const MousePoint mouse = InputInterface::i()->getMousePosition();
    const EdgeScroll edge =
        edgeScrollDirection(mouse.x, mouse.y, settings->panHorizontalZone, settings->panVerticalZone);
    impl.edgePanDirection = static_cast<int>(edge);
    return edge;
}

// The camera is updated before either layer is drawn, so that the world and the 2D layer use the
// same view.
void drawScreen(float period, EdgeScroll edge) {
    const rndTable& gl = *Core::getTable();
    GameCamera& camera = CameraCommand::instance()->getCamera();
    gl.checkpoint("starting main screen", 2);
    {
        const auto timer = timePass("CamCom");
        camera.update();
    }
    {
        const auto timer = timePass("muiRenTime");
        draw3D(gl, camera, period);
    }
    draw2D(gl, camera, edge);
    // Shown last, so that the passes above have already logged their times. A period of 0.02 gives
    // a rate of 50; the period of 0 in a redraw logs 0 instead of dividing by it.
    if (StatMonitor* monitor = shownFrameTimings()) {
        monitor->logValue(monitor->addChannel(kRateChannel, 0.0f, kMostFramesPerSecond),
                          period > 0.0f ? 1.0f / period : 0.0f);
        monitor->display();
    }
    gl.checkpoint("finishing main screen", 2);
}

}  // namespace

/// The tweaks as script globals: name, member and what it does.
struct TweakLine {
    const char* name;
    // Holds a pointer to the member, not its value, so one table can describe fields of three
    // types. A tweak of another type needs its type added here.
    std::variant<vector4 Tweaks::*, float Tweaks::*, std::int32_t Tweaks::*> member;
    const char* help;
};
// A new tweak needs a member in Tweaks and a line here; bindTweaks walks the table.
const TweakLine kTweakLines[] = {
    {"muiTwkFriendlyMouseOverColour", &Tweaks::friendlyMouseOverColour,
     "Colour of wire mesh indicating the mouse is over a friendly ship"},
    {"muiTwkAllyMouseOverColour", &Tweaks::allyMouseOverColour,
     "Colour of wire mesh indicating the mouse is over an ally ship"},
    {"muiTwkEnemyMouseOverColour", &Tweaks::enemyMouseOverColour,
     "Colour of wire mesh indicating the mouse is over a enemy ship"},
    {"muiTwkNeutralMouseOverColour", &Tweaks::neutralMouseOverColour,
     "Colour of wire mesh indicating the mouse is over a neutral ship"},
    {"muiTwkResourceMouseOverColour", &Tweaks::resourceMouseOverColour,
     "Colour of wire mesh indicating the mouse is over a resource"},
    {"muiTwkBandboxColour", &Tweaks::bandboxColour, "Colour of the bandbox rectangle"},
    {"muiTwkShipSelectionBoxColour", &Tweaks::shipSelectionBoxColour, "Colour of the selection box rectangle"},
    {"muiTwkHotkeyGroupTextColour", &Tweaks::hotkeyGroupTextColour, "Colour of the hotkey group number"},
    {"muiTwkFriendlyHealthBarColour", &Tweaks::friendlyHealthBarColour, "Colour of the health bar for friendly ships"},
    {"muiTwkFriendlyHealthBarColourHurt", &Tweaks::friendlyHealthBarColourHurt,
     "Colour of the health bar for friendly ships when hurt"},
    {"muiTwkFriendlyHealthBarColourDying", &Tweaks::friendlyHealthBarColourDying,
     "Colour of the health bar for friendly ships when dying"},
    {"muiTwkFriendlyHealthBarBackgroundColour", &Tweaks::friendlyHealthBarBackgroundColour,
     "Colour of the healthbar background for friendly ships"},
    {"muiTwkFriendlyHealthBarBackgroundColourHurt", &Tweaks::friendlyHealthBarBackgroundColourHurt,
     "Colour of the healthbar background for friendly ships when hurt"},
    {"muiTwkFriendlyHealthBarBackgroundColourDying", &Tweaks::friendlyHealthBarBackgroundColourDying,
     "Colour of the healthbar background for friendly ships when dying"},
    {"muiTwkResourceBarColour", &Tweaks::resourceBarColour, "Colour of the resource bar"},
    {"muiTwkResourceBarBackgroundColour", &Tweaks::resourceBarBackgroundColour,
     "Colour of the resource bar background"},
    {"muiTwkAllyHealthBarColour", &Tweaks::allyHealthBarColour, "Colour of the health bar for ally ships"},
    {"muiTwkAllyHealthBarBackgroundColour", &Tweaks::allyHealthBarBackgroundColour,
     "Colour of the health bar for ally ships"},
    {"muiTwkEnemyHealthBarColour", &Tweaks::enemyHealthBarColour, "Colour of the health bar for enemy ships"},
    {"muiTwkEnemyHealthBarBackgroundColour", &Tweaks::enemyHealthBarBackgroundColour,
     "Colour of the health bar for enemy ships"},
    {"muiTwkMinimumHealthBarSize", &Tweaks::minimumHealthBarSize,
     "the screen width percentage that a healthbar's minimum width should be"},
    {"muiTwkMinimumSelectionBoxSize", &Tweaks::minimumSelectionBoxSize,
     "the screen width percentage that a selection box's width/height will be"},
    {"muiTwkHealthBarLengthFactor", &Tweaks::healthBarLengthFactor, "Currently not used"},
    {"muiTwkShowShipNames", &Tweaks::showShipNames, "set to 1 to show ship name, 0 to not show"},
    {"muiTwkBandboxWidth", &Tweaks::bandboxWidth, "number of pixels width of the bandbox"},
    {"muiTwkSensorsFadeTime", &Tweaks::sensorsFadeTime, "The number of seconds it takes sensors to fade on/off"},
    {"muiTwkSecSensorNoise", &Tweaks::secSensorNoise, "The fraction of time a target is lost by secondary sensors"},
    {"muiHurtHealthValue", &Tweaks::hurtHealthValue, "if the health is greater than this, in the green"},
    {"muiDyingHealthValue", &Tweaks::dyingHealthValue,
     "if the health is greater than this, in the yellow, if lower in the red"},
    {"muiTwkMouseOverAlpha", &Tweaks::mouseOverAlpha, "alpha to use on moused over entities"},
    {"muiTwkMouseOverPulseAlphaOffset", &Tweaks::mouseOverPulseAlphaOffset,
     "minimum percentage of moused over alpha to use when pulsing"},
    {"muiTwkMouseOverPulseFreqMult", &Tweaks::mouseOverPulseFreqMult, "moused over pulsing frequency multiplier"},
    {"muiTwkWidescreenAspect", &Tweaks::widescreenAspect, "the aspect of the letter boxes"},
    {"muiTwkLetterBoxStartColour", &Tweaks::letterBoxStartColour,
     "the colour of the letterboxes at the start of the on transition"},
    {"muiTwkLetterBoxEndColour", &Tweaks::letterBoxEndColour,
     "the colour of the letterboxes at the end of the on transition"},
};

Tweaks& tweaks() {
    return s_tweaks;
}

// Also sets up the waypoint and event pointer drawing, so one call prepares all of this drawing
// for the scripts.
void bindTweaks() {
    WaypointDrawing::bindTweaks();
    EventPointerDrawing::install();
    // The visitor is compiled once for each type in the variant, which lets the binding call see
    // the member's real type.
    for (const TweakLine& line : kTweakLines)
        std::visit([&](auto member) { sctBindGlobalVar(line.name, s_tweaks.*member, line.help); }, line.member);
}

// Mode and cursor numbers often differ: mode 6 shows cursor 11 and mode 8 shows cursor 6. A mode
// that is not in the table, such as 0, falls through to the plain cursor.
std::int32_t cursorForMode(std::int32_t commandMode) {
    for (const auto& [mode, cursor] : kModeCursors)
        if (mode == commandMode)
            return cursor;
    return Cursor::Normal;
}

std::int32_t cursorForEdgeScroll(EdgeScroll direction) {
    switch (direction) {
    case EdgeScroll::Left: return Cursor::EdgeLeft;
    case EdgeScroll::Top: return Cursor::EdgeUp;
    case EdgeScroll::Right: return Cursor::EdgeRight;
    case EdgeScroll::Bottom: return Cursor::EdgeDown;
    case EdgeScroll::None: break;
    }
    return Cursor::Normal;
}

// y counts upwards here: a small y is the bottom edge. In a corner the vertical edge wins because
// it is tested last. With zones of 0.02, the point (0.01, 0.99) is first Left and then becomes
// Top. Outside the window there is no scrolling.
EdgeScroll edgeScrollDirection(float x, float y, float horizontalZone, float verticalZone) {
    if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f)
        return EdgeScroll::None;
    EdgeScroll direction = EdgeScroll::None;
    if (x < horizontalZone)
        direction = EdgeScroll::Left;
    else if (x > 1.0f - horizontalZone)
        direction = EdgeScroll::Right;
    if (y < verticalZone)
        direction = EdgeScroll::Bottom;
    else if (y > 1.0f - verticalZone)
        direction = EdgeScroll::Top;
    return direction;
}

// Gives how hard to pan on each axis, from -1 to 1, negative towards the left and the bottom. A
// zone of 0 is never divided by: with x between 0 and 1, neither side's test can then be true.
vector2 edgeScrollAmounts(float x, float y, float horizontalZone, float verticalZone) {
    if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f)
        return {};
    // Left and bottom are tested first, so if zones wider than half the window overlap, only one
    // side of each pair can hold.
    const bool left = x < horizontalZone;
    const bool right = !left && x > 1.0f - horizontalZone;
    const bool bottom = y < verticalZone;
    const bool top = !bottom && y > 1.0f - verticalZone;
    // The strength grows with the depth inside the zone. With a zone of 0.02, x = 0.005 gives
    // -0.015 / 0.02 = -0.75, and x = 0.995 gives 0.75.
    float horizontal =
        left ? -(horizontalZone - x) / horizontalZone : (right ? (x - (1.0f - horizontalZone)) / horizontalZone : 0.0f);
    float vertical =
        bottom ? -(verticalZone - y) / verticalZone : (top ? (y - (1.0f - verticalZone)) / verticalZone : 0.0f);
    // Along an edge the pan leans towards the end that the pointer is nearer to.
    if (bottom || top)
        horizontal = 2.0f * x - 1.0f;
    // At the bottom edge with x = 0.25 the horizontal part becomes -0.5, while the vertical part
    // keeps its depth in the zone. In a corner both parts are replaced, and both come out close to
    // full strength.
    if (left || right)
        vertical = 2.0f * y - 1.0f;
    return {horizontal, vertical};
}

// The height of one bar as a fraction of the window. barsHeight covers both bars, hence the half:
// 120 pixels of a 600 pixel window give 0.1 for each bar when fully on, and 0.05 when the amount
// is 0.5.
float letterboxBarHeight(float width, float height, float aspect, float amount) {
    if (height <= 0.0f)
        return 0.0f;
    return ScreenEffects::barsHeight(width, height, aspect) / height * amount * 0.5f;
}

// Blends all four components, alpha included, so the bars can fade in as well as change colour. An
// amount of 0 gives the start colour and 1 the end colour.
vector4 letterboxColour(float amount) {
    const vector4& from = s_tweaks.letterBoxStartColour;
    const vector4& to = s_tweaks.letterBoxEndColour;
    return from + (to - from) * amount;
}

// Works in fractions of the screen, with one bar at each end. The fade comes second and covers the
// whole screen, so it darkens or colours the bars as well.
void drawLetterboxAndFade(const ScreenEffects& effects) {
    Draw* draw = Draw::getInstance();
    const float amount = effects.getLetterboxAmount();
    if (amount > 0.0f) {
        const vector2 size = windowSize();
        const float bar = letterboxBarHeight(size.x, size.y, effects.getLetterboxAspectRatio(), amount);
        const vector4 colour = letterboxColour(amount);
        draw->rectAlpha({0.0f, 0.0f, 1.0f, bar}, colour, true);
        draw->rectAlpha({0.0f, 1.0f - bar, 1.0f, bar}, colour, true);
    }
    if (const float level = effects.getFadeLevel(); level > 0.0f) {
        vector4 colour = effects.getFadeColour();
        // The fade level takes the place of the colour's own alpha, and is capped because it may
        // be above 1.
        colour.w = std::min(level, 1.0f);
        draw->rectAlpha({0.0f, 0.0f, 1.0f, 1.0f}, colour, true);
    }
}

// Moves the level towards what is wanted. At rest, a change of wish only switches the state; the
// level starts to move with the next call.
void SensorsFade::update(bool wanted, float dt, float fadeTime) {
    switch (m_state) {
    case State::Shown:
        if (!wanted)
            m_state = State::Fading;
        return;
    case State::Hidden:
        if (wanted)
            m_state = State::Fading;
        return;
    case State::Fading: {
        // A fade time of 0 completes at once.
        const float step = fadeTime > 0.0f ? dt / fadeTime : 1.0f;
        // The wish is read on every step, so a change halfway through turns the fade around from
        // its present level without a jump. With a fade time of 0.5 and steps of 0.1 seconds, the
        // level changes by 0.2 a call.
        if (wanted) {
            m_level = std::min(m_level + step, 1.0f);
            if (m_level >= 1.0f)
                m_state = State::Shown;
        } else {
            m_level = std::max(m_level - step, 0.0f);
            if (m_level <= 0.0f)
                m_state = State::Hidden;
        }
        return;
    }
    }
}

// Replaces the hook called near the end of each 2D pass; passing null removes it. The function
// must stay callable for as long as it is set.
void setFrameOverlay(FrameOverlay overlay) {
    s_frameOverlay = overlay;
}

// Draws a frame in which time passes. The edge direction is read before the camera moves, and
// everything that depends on time is moved on before drawScreen, so the picture shows this frame's
// state.
void renderMainScreen() {
    const float period = Task::getCurrentPeriod();
    const float renderDelta = period * getRenderDeltaTime();
    const EdgeScroll edge = currentEdgeScroll();
    if (MainUI* ui = MainUI::instance()) {
        // The fade follows the game's speed and stands still while the game is paused. The
        // letterbox takes the plain period instead.
        ui->screenEffects().updateFade(renderDelta);
        ui->screenEffects().updateLetterbox(period);
    }
    Interpolator::instance().frameRendered(period + Task::getFrameElapsed());
    if (!s_cameraFrozen) {
        GameCamera& camera = CameraCommand::instance()->getCamera();
        camera.updateFloat(renderDelta);
        camera.updateShake(renderDelta);
    }
    drawScreen(period, edge);
    DetailScaler::instance()->frameTick();
}

// Uses the edge direction stored by the last full frame instead of reading the mouse, so the
// cursor keeps its arrow. The fades, the interpolator and the detail scaler are not moved on.
void redrawMainScreen() {
    const MainUI* ui = MainUI::instance();
    drawScreen(0.0f, ui ? static_cast<EdgeScroll>(ui->impl().edgePanDirection) : EdgeScroll::None);
}

void freezeCamera(bool frozen) {
    s_cameraFrozen = frozen;
}

float getWidescreenAspect() {
    return s_tweaks.widescreenAspect;
}

// Gives the chart whether or not it is shown, and builds it if this is the first use.
const StatMonitor& frameTimingChart() {
    return frameMonitor();
}

// Null while the chart is switched off; drawScreen then skips logging, and timePass hands the null
// on to its timer.
StatMonitor* shownFrameTimings() {
    const MainUI* ui = MainUI::instance();
    return ui && ui->isStatMonitorShown() ? &frameMonitor() : nullptr;
}

// Keep the result in a named variable: the timer covers the scope it lives in, which is why some
// passes sit in a block of their own. A temporary would end at once.
StatMonitor::Timer timePass(std::string_view channel) {
    return {shownFrameTimings(), channel, 0.0f, kPassMilliseconds};
}

}  // namespace MainUIRender

// Despite the name this is a factor for the period, not a time. It is 0 while paused and follows
// slow motion, but is capped at 1: with a period of 0.02, half speed gives 0.01, and eightfold
// speed still gives 0.02.
float getRenderDeltaTime() {
    const Universe& universe = Universe::instance();
    return universe.isPaused() ? 0.0f : std::min(universe.getSpeedMultiple(), 1.0f);
}
