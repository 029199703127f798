/*
 * Moves the camera between the main view and the sensors map, and draws the map's world plane and
 * the outlines of nebulae and dust clouds. enter and leave only start a zoom; update then steps a
 * timer through the states MainView, ZoomingOut, Up and ZoomingIn, and swaps clip planes and
 * movement limit part of the way. What the main view needs back is saved on the way out and
 * restored on the way in, so the order of saving and overwriting matters throughout. The settings
 * and world graphics are shared statics filled by loadSettings, while zoom state belongs to the
 * manager. The static entry points at the end forward to the current manager and do nothing, or
 * give a default, when there is none.
 */
#include "MainUI/SensorsManager.h"

#include "Lumenor/RenderScope.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIShell.h"
#include "MainUI/PiePlate.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/Graphics/OutlineCircleList.h"
#include "SimVis/View/DrawnPose.h"
#include "Sob/Sob.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A frame of 0.5 s moves the zoom on by 0.1 s only, so a hitch cannot skip the whole flight.
constexpr float kLongestStep = 0.1f;      // seconds of one zoom step, however long the frame
constexpr float kFlashPeriod = 0.5f;      // seconds of the world plane's flash
constexpr float kFlashOffFrom = 0.25f;    // the flash's second half is off
constexpr float kLimitedMinimum = 20.0f;  // the zoom limit while a script holds the zoom
// Base and range add up to 1, so the factor is 1.0 at zoom progress 0 and 0.4 at progress 1.
constexpr float kBackgroundBase = 0.4f;   // the sky's brightness on the map, and its range to the main view
constexpr float kBackgroundRange = 0.6f;
constexpr float kBlinkPeriod = 1.0f;  // seconds of one blink

constexpr std::uint32_t kAbove = 0x1;
constexpr std::uint32_t kBelow = 0x2;
constexpr std::uint32_t kFlashOff = 0x4;
constexpr std::array<ATIKeywords::Keyword, 3> kKeywords{{
    {"SVF_Above", kAbove},
    {"SVF_Below", kBelow},
    {"SVF_FlashOff", kFlashOff},
}};

// The values index both kSoundNames and m_sounds, so the three orders must stay in step.
enum Sound : std::size_t { Ambience = 0, In = 1, Out = 2 };
constexpr std::array<std::string_view, 3> kSoundNames{"data:sound/sfx/ui/sensorsmanager/SensorsManagerAmbience",
                                                      "data:sound/sfx/ui/sensorsmanager/SensorsManagerIn",
                                                      "data:sound/sfx/ui/sensorsmanager/SensorsManagerOut"};

// Shared by every manager and changed at run time by setMaxZoomOut and setMinZoomOut; such changes
// last until loadSettings resets them.
SensorsSettings s_settings;
std::unique_ptr<ATIElementList> s_worldGraphics;

CameraCommand* command() {
    return CameraCommand::instance();
}

/// The map's blink: up over the transition, held, down, and off for the rest of each second.
float blinkCurve(float phase, float transition, float onFraction) {
    struct Segment {
        float start, end, from, to;
    };
    // With a transition of 0.1 and an on fraction of 0.5, phase 0.05 gives 0.5, 0.3 gives 1, 0.55
    // gives 0.5 and 0.8 gives 0.
    const Segment segments[] = {{0.0f, transition, 0.0f, 1.0f},
                                {transition, onFraction, 1.0f, 1.0f},
                                {onFraction, onFraction + transition, 1.0f, 0.0f},
                                {onFraction + transition, 1.0f, 0.0f, 0.0f}};
    // The first segment that ends at or after the phase decides. One without length gives its end
    // value, so a transition of 0 switches hard instead of dividing by zero.
    for (const Segment& s : segments)
        if (s.end >= phase)
            return s.end > s.start ? s.from + (s.to - s.from) * (phase - s.start) / (s.end - s.start) : s.to;
    return 0.0f;
}

}  // namespace

void SensorsSettings::read(Scriptory& config) {
    // Each script key is paired with the field it fills, so a new number needs only one more row
    // here.
    const std::pair<const char*, float*> numbers[] = {
        {"smTwkZoomTime", &zoomTime},
        {"smTwkZoomMainView", &zoomMainView},
        {"smTwkZoomOutDistance", &zoomOutDistance},
        {"smTwkMinZoomOutDistance", &minZoomOutDistance},
        {"smTwkMaxZoomOutDistance", &maxZoomOutDistance},
        {"smTwkNearClipPlane", &nearClipPlane},
        {"smTwkFarClipPlane", &farClipPlane},
        {"smTwkFocusCull", &focusCull},
        {"smTwkMaxMovementDistance", &maxMovementDistance},
        {"smTwkBlinkOnFraction", &blinkOnFraction},
        {"smTwkBlinkTransitionTime", &blinkTransitionTime},
        {"smTwkHighlightMaxAlpha", &highlightMaxAlpha},
        {"friendlyPixelSize", &friendlyPixelSize},
        {"alliedPixelSize", &alliedPixelSize},
        {"enemyPixelSize", &enemyPixelSize},
        {"missilePixelSize", &missilePixelSize},
        {"miscPixelSize", &miscPixelSize},
        {"worldPlaneToWorldBoundSize", &worldPlaneToWorldBoundSize},
        {"horizonToCameraZoom", &horizonToCameraZoom},
        {"letterboxAspect", &letterboxAspect},
    };
    for (const auto& [key, value] : numbers)
        config.Get(key, *value);
    const std::pair<const char*, vector4*> colours[] = {
        {"friendlyPixelColour", &friendlyPixelColour}, {"alliedPixelColour", &alliedPixelColour},
        {"enemyPixelColour", &enemyPixelColour},       {"neutralPixelColour", &neutralPixelColour},
        {"missilePixelColour", &missilePixelColour},   {"miscPixelColour", &miscPixelColour},
        {"worldPlaneColour", &worldPlaneColour},       {"worldLineColour", &worldLineColour},
    };
    for (const auto& [key, value] : colours)
        config.Get(key, *value);
    config.Get("smTwkWidescreen", widescreen);
    // A zoom of no time would divide by zero: it takes one frame instead.
    zoomTime = std::max(zoomTime, 1e-3f);
}

// The camera's limits while a script holds the zoom

void SensorsCameraLimits::switchOn(float maxZoomOutDistance) {
    // A second call while on must do nothing: it would save the script's limits as if they were
    // the camera's own.
    if (m_on || !command())
        return;
    GameCamera& camera = command()->getCamera();
    // The camera's values are saved before the two setters below overwrite them. While the hold
    // lasts, the getters answer from these copies, so the zoom code never takes the script's
    // limits for the real ones.
    m_distance = command()->getCurrentCamera().distance;
    m_min = camera.getMinDistance();
    m_max = camera.getMaxDistance();
    camera.setMinDistance(kLimitedMinimum);
    camera.setMaxDistance(maxZoomOutDistance);
    m_on = true;
}

// Puts back the saved limits, including changes made to them through the setters during the hold.
// The flag falls even when no camera command exists, so the hold ends either way.
void SensorsCameraLimits::switchOff() {
    if (!m_on)
        return;
    m_on = false;
    if (!command())
        return;
    command()->getCamera().setMinDistance(m_min);
    command()->getCamera().setMaxDistance(m_max);
}

// While the hold is on, or without a camera command, this and the accessors below work on the
// stored copy; otherwise they go straight to the camera.
float SensorsCameraLimits::getDistance() const {
    return m_on || !command() ? m_distance : command()->getCurrentCamera().distance;
}

void SensorsCameraLimits::setDistance(float distance) {
    if (m_on || !command())
        m_distance = distance;
    else
        command()->getCurrentCamera().distance = distance;
}

float SensorsCameraLimits::getMinDistance() const {
    return m_on || !command() ? m_min : command()->getCamera().getMinDistance();
}

float SensorsCameraLimits::getMaxDistance() const {
    return m_on || !command() ? m_max : command()->getCamera().getMaxDistance();
}

// During a hold the new limit is only noted here and reaches the camera in switchOff.
void SensorsCameraLimits::setMinDistance(float distance) {
    if (m_on || !command())
        m_min = distance;
    else
        command()->getCamera().setMinDistance(distance);
}

void SensorsCameraLimits::setMaxDistance(float distance) {
    if (m_on || !command())
        m_max = distance;
    else
        command()->getCamera().setMaxDistance(distance);
}

// The module

bool SensorsManager::startModule() {
    ATIKeywords::add(kKeywords);
    loadSettings(kFile);
    if (MainUI* ui = MainUI::instance()) {
        // The view is the map's from the farthest that the game camera zooms, or from the settings' own distance
        // when that is nearer: there its marks lose the main view's flag and blink, and the filters choose them.
        const CameraSettings* camera = CameraSettings::instance();
        // The running camera's limit comes first, then the default of the camera settings; 0 means
        // that neither is known.
        const float reach = command() ? command()->getCamera().getMaxDistance()
                            : camera  ? camera->defaultMaxDistance
                                      : 0.0f;
        // With a maxDistance of 12000 and a reach of 8000 the map's marks begin at 8000; with no
        // reach known they begin at 12000. Without camera settings the map's own farthest distance
        // stands in.
        const float first = !camera        ? s_settings.maxZoomOutDistance
                            : reach > 0.0f ? std::min(camera->maxDistance, reach)
                                           : camera->maxDistance;
        ui->setSensorsDistances(first, s_settings.minZoomOutDistance, 1.0f);
        // A manager built before this load took its distance from the earlier settings, so it is
        // given the loaded one.
        if (SensorsManager* manager = ui->sensorsManager())
            manager->m_smDistance = s_settings.zoomOutDistance;
    }
    return true;
}

bool SensorsManager::stopModule() {
    // The list goes before the keywords it may have been read with are removed.
    s_worldGraphics.reset();
    ATIKeywords::remove(kKeywords);
    return true;
}

void SensorsManager::loadSettings(std::string_view path) {
    // Everything returns to the defaults first, so a file that fails to load leaves default
    // settings and no world graphics rather than a mix with the previous file.
    s_settings = {};
    s_worldGraphics.reset();
    Scriptory lua{"SensorsManager", Scriptory::kDataBudget};
    if (!lua.LoadFile(path))
        return;
    s_settings.read(lua);
    if (lua.GetType("worldGraphics") == LuaType::Table) {
        s_worldGraphics = std::make_unique<ATIElementList>();
        s_worldGraphics->read(lua, "worldGraphics");
    }
}

SensorsSettings& SensorsManager::settings() {
    return s_settings;
}

// Gives null when there is no interface or it has no manager; callers must check.
SensorsManager* SensorsManager::current() {
    MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr;
    return ui ? ui->sensorsManager() : nullptr;
}

SensorsManager::SensorsManager()
    : m_smDistance(s_settings.zoomOutDistance), m_outlines{std::make_unique<OutlineCircleList>(),
                                                           std::make_unique<OutlineCircleList>()} {
    for (std::size_t i = 0; i < m_sounds.size(); ++i)
        m_sounds[i].load(kSoundNames[i]);
}

SensorsManager::~SensorsManager() {
    // Destroyed while up, it leaves at once.
    if (m_state != State::MainView && command()) {
        // The view is switched for only a part of each zoom, so a manager destroyed early in a
        // zoom out has nothing to restore here. finish runs in either case and gives control back
        // to the player.
        if (m_viewSwitched)
            restoreView();
        finish();
    }
    // Must follow finish: under a script's hold, finish writes the main view's farthest distance
    // into the stored limits, and only this call hands it to the camera.
    m_cameraLimits.switchOff();
    // The music would no longer follow the fighting in the next game.
    if (SoundManager* sound = SoundManager::instance(); sound && m_ambientOn) {
        // A manager destroyed while zooming in has already stopped the ambience in leave, which
        // clears m_ambientOn.
        sound->stopChannel(m_ambientChannel, 0.0f);
        sound->setSensorsManagerMode(false);
    }
}

// Zooming

void SensorsManager::toggleView() {
    // The enabled flag blocks this toggle, but enter and leave do not test it, so open and close
    // still work. During a zoom neither branch applies and the key press is dropped.
    if (!m_enabled)
        return;
    if (m_state == State::MainView)
        enter();
    else if (m_state == State::Up)
        leave();
}

// Starts the zoom out, and only from the main view; update does the rest.
void SensorsManager::enter() {
    CameraCommand* camera = command();
    if (m_state != State::MainView || !camera)
        return;
    MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr;
    if (s_settings.widescreen && ui)
        ui->setLetterbox(true, s_settings.zoomTime, false);
    if (SoundManager* sound = SoundManager::instance()) {
        sound->play2D(m_sounds[Out]);
        m_ambientChannel = sound->play2D(m_sounds[Ambience], s_settings.zoomTime);
        sound->setSensorsManagerMode(true);
    }
    m_zoomTimer = 0.0f;
    m_ambientOn = true;
    m_state = State::ZoomingOut;
    // Read through m_cameraLimits, so that under a script's hold the limits saved are the camera's
    // own, and before the farthest distance is raised below.
    m_mainViewDistance = m_cameraLimits.getDistance();
    m_savedMaxDistance = m_cameraLimits.getMaxDistance();
    m_savedMinDistance = m_cameraLimits.getMinDistance();
    // The limits may have moved since the distance was last stored, so it is brought back between
    // them.
    m_smDistance = std::clamp(m_smDistance, s_settings.minZoomOutDistance, s_settings.maxZoomOutDistance);
    // m_fromCamera is the main view's end of the flight and m_toCamera the map's, in both
    // directions; they differ in distance only.
    m_fromCamera = camera->getCurrentCamera();
    m_toCamera = m_fromCamera;
    m_toCamera.distance = m_smDistance;
    // applyCamera writes the camera each frame of the zoom, so its own smoothing and the player's
    // input are both off until the flight ends.
    camera->setInterpolate(false);
    m_cameraLimits.setMaxDistance(s_settings.maxZoomOutDistance);
    camera->allowControl(false);
}

void SensorsManager::leave() {
    CameraCommand* camera = command();
    if (m_state != State::Up || !camera)
        return;
    MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr;
    if (s_settings.widescreen && ui)
        ui->setLetterbox(false, s_settings.zoomTime, false);
    // Keeps the distance the player chose on the map, so the next enter returns to it.
    m_smDistance = m_cameraLimits.getDistance();
    if (SoundManager* sound = SoundManager::instance()) {
        sound->play2D(m_sounds[In]);
        sound->stopChannel(m_ambientChannel, s_settings.zoomTime);
        sound->setSensorsManagerMode(false);
    }
    m_ambientOn = false;
    // The timer starts full and runs down, so progress falls from 1 to 0 and the same blend serves
    // both directions.
    m_zoomTimer = s_settings.zoomTime;
    m_state = State::ZoomingIn;
    m_toCamera = camera->getCurrentCamera();
    // Copied from the camera as it now stands, so a turn made on the map is kept and only the
    // distance returns to the main view's.
    m_fromCamera = m_toCamera;
    m_fromCamera.distance = m_mainViewDistance;
    // The map's nearest distance would hold the camera out during the flight in, so it is lowered
    // now; the farthest stays raised until finish.
    m_cameraLimits.setMinDistance(m_savedMinDistance);
    camera->setInterpolate(false);
    camera->allowControl(false);
}

void SensorsManager::applyCamera() {
    CameraCommand* camera = command();
    if (!camera)
        return;
    CameraState& current = camera->getCurrentCamera();
    // Both ends follow the camera's present target, which may move during the zoom, so the blend
    // concerns distance alone.
    m_fromCamera.target = current.target;
    m_toCamera.target = current.target;
    CameraState next = m_fromCamera;
    // From 2000 to 10000 at progress 0.25 gives 1500 + 2500 = 4000.
    next.distance = m_fromCamera.distance * (1.0f - m_zoomProgress) + m_toCamera.distance * m_zoomProgress;
    next.autoMove = current.autoMove;
    next.userControl = current.userControl;
    current = next;
}

void SensorsManager::switchView() {
    // update calls this in every frame past the switch time; a second run would save the map's
    // clip planes and movement limit over those of the main view.
    if (m_viewSwitched || !command())
        return;
    GameCamera& camera = command()->getCamera();
    m_savedNearClip = camera.getNearPlane();
    m_savedFarClip = camera.getFarPlane();
    // Only the far plane changes here. The near plane waits until the zoom is over, in update.
    camera.setFarPlane(s_settings.farClipPlane);
    m_viewSwitched = true;
    if (mainUIShell().sensorsViewSwitched)
        mainUIShell().sensorsViewSwitched(true);
    if (MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr) {
        ui->impl().viewMode = 1;
        // Orders on the map reach as far as the map does.
        if (PiePlate* disc = ui->piePlate()) {
            m_savedMovementLimit = disc->getMaxMoveDistance();
            disc->setMaxMoveDistance(s_settings.maxMovementDistance);
        }
    }
}

// Undoes switchView once; later calls in the same zoom find the flag down and return.
void SensorsManager::restoreView() {
    if (!m_viewSwitched || !command())
        return;
    GameCamera& camera = command()->getCamera();
    camera.setNearPlane(m_savedNearClip);
    camera.setFarPlane(m_savedFarClip);
    m_viewSwitched = false;
    if (mainUIShell().sensorsViewSwitched)
        mainUIShell().sensorsViewSwitched(false);
    if (MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr) {
        ui->impl().viewMode = 0;
        if (PiePlate* disc = ui->piePlate())
            disc->setMaxMoveDistance(m_savedMovementLimit);
    }
}

// Ends the zoom in and hands the camera back. Callers must have checked that a camera command
// exists, as it is used here without a test.
void SensorsManager::finish() {
    CameraCommand* camera = command();
    m_state = State::MainView;
    m_cameraLimits.setMaxDistance(m_savedMaxDistance);
    camera->allowControl(true);
    camera->setInterpolate(true);
    m_cameraLimits.setDistance(m_mainViewDistance);
    // Planes are written only when a positive far plane has been saved; a far plane of zero would
    // leave nothing to see.
    if (m_savedFarClip > 0.0f) {
        camera->getCamera().setNearPlane(m_savedNearClip);
        camera->getCamera().setFarPlane(m_savedFarClip);
    }
}

void SensorsManager::keepFocusDistance() {
    CameraCommand* camera = command();
    if (!camera || !camera->isFocusSelection() || camera->getFocusSelection().empty())
        return;
    const CameraSettings* settings = CameraSettings::instance();
    if (!settings)
        return;
    // The distance at which the focused ships fit the view. With 2200 needed and a main view end
    // of 1500, the blend runs towards 2200; a smaller need changes nothing.
    const float needed =
        settings->fittingDistance(getRenderBounds(camera->getFocusSelection(), nullptr, nullptr, nullptr));
    m_fromCamera.distance = std::max(m_fromCamera.distance, needed);
}

void SensorsManager::update(float seconds) {
    const float dt = std::min(seconds, kLongestStep);
    if (m_state != State::MainView && command()) {
        // Taken from the timer before this frame's step, so the final values 1 and 0 are set by
        // hand where a zoom ends.
        m_zoomProgress = std::clamp(m_zoomTimer / s_settings.zoomTime, 0.0f, 1.0f);
        if (MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr)
            ui->impl().sensorsFactor = (1.0f - m_zoomProgress) * kBackgroundRange + kBackgroundBase;
        // One timer value serves both directions. With a zoom time of 2 s and a share of 0.25 it
        // is 0.5: the view switches 0.5 s into the zoom out, but 1.5 s into the zoom in.
        const float switchTime = s_settings.zoomMainView * s_settings.zoomTime;
        if (m_state == State::ZoomingOut) {
            m_zoomTimer += dt;
            if (m_zoomTimer > s_settings.zoomTime) {
                m_state = State::Up;
                m_zoomProgress = 1.0f;
                // Does nothing if the view switched on the way; needed when the zoom is so short
                // that no earlier frame passed the switch time.
                switchView();
                applyCamera();
                // The nearest distance rises only now that the camera stands at the map's
                // distance. The near plane is set after switchView, which has to save the main
                // view's first.
                m_cameraLimits.setMinDistance(s_settings.minZoomOutDistance);
                command()->getCamera().setNearPlane(s_settings.nearClipPlane);
                command()->allowControl(true);
                command()->setInterpolate(true);
            } else {
                if (m_zoomTimer >= switchTime)
                    switchView();
                applyCamera();
            }
        } else if (m_state == State::ZoomingIn) {
            m_zoomTimer -= dt;
            if (m_zoomTimer <= 0.0f) {
                m_zoomProgress = 0.0f;
                restoreView();
                applyCamera();
                finish();
                // The factor set above used the progress before this frame's step, and in the main
                // view it is no longer computed, so full brightness is set here.
                if (MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr)
                    ui->impl().sensorsFactor = 1.0f;
            } else {
                if (m_zoomTimer <= switchTime)
                    restoreView();
                keepFocusDistance();
                applyCamera();
            }
        }
    }
    // Outside the state test, so blink and flash keep running in the main view too.
    updateBlink(dt);
}

void SensorsManager::updateBlink(float seconds) {
    m_blinkTime += seconds;
    // The fraction of the running time: 2.3 gives a phase of 0.3.
    const float phase = m_blinkTime * kBlinkPeriod - std::floor(m_blinkTime * kBlinkPeriod);
    m_blinkValue = blinkCurve(phase, s_settings.blinkTransitionTime, s_settings.blinkOnFraction);
    m_flashTime += seconds;
    // One subtraction is enough, as update passes steps of at most 0.1 s and the period is 0.5 s.
    if (m_flashTime >= kFlashPeriod)
        m_flashTime -= kFlashPeriod;
}

void SensorsManager::focusOnObjects(const Selection& objects) {
    CameraCommand* camera = command();
    if (!m_enabled || !camera)
        return;
    // A copy, since the cull below removes objects and the caller's selection must stay whole. An
    // empty one falls back to the local player's ships.
    Selection focus = objects;
    if (focus.empty())
        if (const Player* local = Universe::instance().getLocalPlayer())
            focus = local->getOwnedShips();
    // Only what lies near the centre: a straggler far away would pull the camera out.
    vector3 centre;
    // Without a positive bounding radius there is no cull. The centre is that of the whole
    // selection, stragglers included.
    if (focus.getBounds(nullptr, nullptr, &centre) > 0.0f)
        focus.keepIf(
            [&](const Sob* sob) { return sob && (sob->getPosition() - centre).length() <= s_settings.focusCull; });
    // If nothing is left, the camera keeps its focus but the map still closes. The focus is set
    // before leave, because the zoom in reads it in keepFocusDistance.
    if (!focus.empty())
        camera->focusOnSelection(focus, false, false, false);
    leave();
}

void SensorsManager::setSensorsDistance(float distance) {
    m_smDistance = std::clamp(distance, s_settings.minZoomOutDistance, s_settings.maxZoomOutDistance);
}

void SensorsManager::setMaxZoomOut(float distance) {
    const CameraSettings* camera = CameraSettings::instance();
    // The map's farthest distance never falls below the camera's default farthest.
    s_settings.maxZoomOutDistance = std::max(distance, camera ? camera->defaultMaxDistance : 0.0f);
    const float lo = s_settings.minZoomOutDistance, hi = s_settings.maxZoomOutDistance;
    // The map's distance is set anew at a share between the limits: 5000 and 25000 with a share of
    // 0.5 give 15000. The bounds are sorted because std::clamp needs the lower one first, and a
    // script may set them crossed.
    m_smDistance = std::clamp(lo + (hi - lo) * s_settings.zoomMainView, std::min(lo, hi), std::max(lo, hi));
}

void SensorsManager::setMinZoomOut(float distance) {
    const CameraSettings* camera = CameraSettings::instance();
    s_settings.minZoomOutDistance = std::max(distance, camera ? camera->defaultMaxDistance : 0.0f);
    const float lo = s_settings.minZoomOutDistance, hi = s_settings.maxZoomOutDistance;
    // Placed anew exactly as in setMaxZoomOut, so either setter discards the distance the player
    // had chosen.
    m_smDistance = std::clamp(lo + (hi - lo) * s_settings.zoomMainView, std::min(lo, hi), std::max(lo, hi));
}

void SensorsManager::enableCameraZoom(bool enabled) {
    if (enabled)
        m_cameraLimits.switchOff();
    else
        m_cameraLimits.switchOn(s_settings.maxZoomOutDistance);
}

// Drawing

std::uint32_t SensorsManager::worldGraphicsFlags(const vector3& eye) const {
    // An eye exactly on the plane, at y = 0, counts as below, so one of the two flags is set in
    // every case.
    std::uint32_t flags = eye.y > 0.0f ? kAbove : kBelow;
    if (m_flashOn && m_flashTime >= kFlashOffFrom)
        flags |= kFlashOff;
    return flags;
}

void SensorsManager::drawWorldGraphics(float seconds) {
    const rndTable* gl = Core::getTable();
    CameraCommand* camera = command();
    if (!s_worldGraphics || !gl || !camera)
        return;
    const Universe& universe = Universe::instance();
    const vector3& inner = universe.getWorldBoundsInner();
    // The plane is square, sized by the longer horizontal side of the inner bounds.
    const float m = std::max(inner.x, inner.z) * s_settings.worldPlaneToWorldBoundSize;
    float t = m_cameraLimits.getMaxDistance();
    float k = 1.0f;
    if (m_state == State::ZoomingIn || m_state == State::ZoomingOut) {
        k = std::clamp(m_zoomTimer / s_settings.zoomTime, 0.0f, 1.0f);
        // The farthest distance was already raised when the zoom began, so the horizon grows by
        // blending from the saved one: 10000 to 30000 at k = 0.25 gives 15000, without a jump.
        t = m_savedMaxDistance + (t - m_savedMaxDistance) * k;
    }
    const float horizon = s_settings.horizonToCameraZoom * t;
    vector4 plane = s_settings.worldPlaneColour, line = s_settings.worldLineColour;
    // The plane and its lines fade in and out with the zoom; the cap keeps alpha at 1 or less when
    // the settings give more.
    plane.w = std::min(1.0f, plane.w * k);
    line.w = std::min(1.0f, line.w * k);
    // Slot 0 is left empty: the scales take slots 1 and 2, the camera's target 3, and the colours
    // 4 and 5. The order counts, as the elements receive them by place.
    const std::array<ATIParameter, 6> parameters{
        ATIParameter{},
        ATIParameter::ofScale({m, 1.0f, m}),
        ATIParameter::ofScale({horizon, horizon, horizon}),
        ATIParameter::ofPosition(camera->getCamera().getTarget()),
        ATIParameter::ofColour(plane),
        ATIParameter::ofColour(line),
    };
    const ScopedAttributes states(*gl, {});
    const ScopedDepthWrite depth(*gl, false);
    const ScopedBlendFactors blend(*gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    s_worldGraphics->draw3D(camera->getCamera(), {}, {1.0f, 1.0f, 1.0f}, 1.0f, parameters,
                            worldGraphicsFlags(camera->getCamera().getEyePosition()), seconds);
}

// Builds the outlines afresh in each call from drawn positions, so they follow moving clouds
// without lag against the picture.
void SensorsManager::drawOutlines() {
    const rndTable* gl = Core::getTable();
    if (!isActive() || !gl)
        return;
    constexpr std::array<std::pair<OutlineKind, SobType>, 2> kOutlined{
        {{OutlineKind::Nebulae, SobType::Nebula}, {OutlineKind::DustClouds, SobType::DustCloud}}};
    const vector4& colour = ITweak::i()->dustCloud.sensorsOutlineColour;
    for (const auto& [kind, type] : kOutlined) {
        // Each kind has its own list, so overlaps are clipped among nebulae and among dust clouds,
        // but not between the two.
        OutlineCircleList& outlines = *m_outlines[static_cast<std::size_t>(kind)];
        outlines.clear();
        for (const Sob* sob : Universe::instance().getAwakeTypeList(type))
            if (sob)
                outlines.addSphereSlice(getInterpolatedPosition(*sob), sob->getBoundingRadius(), colour, 0.0f);
        // Runs after all circles of the kind are in, since each must be clipped against the
        // others.
        outlines.clipOverlaps();
    }
    const ScopedAttributes states(*gl, {});
    const ScopedDepthWrite depth(*gl, false);
    const ScopedBlendFactors blend(*gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    for (const auto& outlines : m_outlines)
        outlines->draw(*gl);
}

// The entry points

bool SensorsManager::isUp() {
    const SensorsManager* manager = current();
    return manager && manager->isActive();
}

// 0 is the main view and 1 the map; without a manager it reads as the main view.
float SensorsManager::getTransition() {
    const SensorsManager* manager = current();
    return manager ? manager->getZoomProgress() : 0.0f;
}

// Unlike toggle, this opens the map even when toggling is not allowed.
void SensorsManager::open() {
    if (SensorsManager* manager = current())
        manager->enter();
}

void SensorsManager::close() {
    if (SensorsManager* manager = current())
        manager->leave();
}

void SensorsManager::toggle() {
    if (SensorsManager* manager = current())
        manager->toggleView();
}

void SensorsManager::setToggleAllowed(bool allowed) {
    if (SensorsManager* manager = current())
        manager->setEnabled(allowed);
}

void SensorsManager::setFlashWorldPlane(bool on) {
    if (SensorsManager* manager = current())
        manager->setFlash(on);
}

void SensorsManager::setCameraZoomLocked(bool locked) {
    if (SensorsManager* manager = current())
        manager->enableCameraZoom(!locked);
}

// Without a manager nothing holds the zoom, so the answer is true.
bool SensorsManager::isCameraZoomEnabled() {
    const SensorsManager* manager = current();
    return !manager || manager->cameraZoomEnabled();
}

void SensorsManager::setMinZoomOutDistance(float distance) {
    if (SensorsManager* manager = current())
        manager->setMinZoomOut(distance);
}

void SensorsManager::setMaxZoomOutDistance(float distance) {
    if (SensorsManager* manager = current())
        manager->setMaxZoomOut(distance);
}

void SensorsManager::setZoomOutDistance(float distance) {
    if (SensorsManager* manager = current())
        manager->setSensorsDistance(distance);
}

// The answer rests on the manager's state alone; the selection is not looked at.
bool SensorsManager::acceptsFocus(const Selection& sobs) {
    const SensorsManager* manager = current();
    return manager && manager->isEnabled() && manager->isActive();
}

void SensorsManager::focusOn(const Selection& sobs) {
    if (SensorsManager* manager = current())
        manager->focusOnObjects(sobs);
}

bool SensorsManager::isBlinkOn() {
    const SensorsManager* manager = current();
    return manager && manager->blinkOn();
}

// Read from the shared settings, so it needs no manager.
float SensorsManager::highlightMaxAlpha() {
    return s_settings.highlightMaxAlpha;
}
