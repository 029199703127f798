/*
 * Leads the drawing of the game view and holds its settings, sky and state blocks in one static
 * state. appStartup() and levelStartup() set up what lasts for the program and for a level, and
 * their counterparts take it down. Each frame, beginFrame() first brings camera, objects and fog
 * up to date and draws the sky, then render3D() draws the scene over it. render3D() relies on the
 * view matrix that beginFrame() loads last.
 */
#include "SimVis/GameRender.h"

#include "FX/FXManager.h"
#include "Lumenor/RenderScope.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIRender.h"
#include "MainUI/SensorsManager.h"
#include "Objects/Core/Light/LensFlareManager.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/Core/Light/ShadowManager.h"
#include "Objects/Mesh/Geometry.h"
#include "Objects/StateBlock/Material.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/Texture/RenderTexture.h"
#include "Platform/CmdLine.h"
#include "Platform/WindowInterface.h"
#include "Sim/Universe.h"
#include "SimVis/BgLightAnim.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/DebugDraw.h"
#include "SimVis/Engines/EngineEffects.h"
#include "SimVis/FogManager.h"
#include "SimVis/Graphics/Background.h"
#include "SimVis/Graphics/LensFlareCollision.h"
#include "SimVis/Graphics/ShipRender.h"
#include "SimVis/Graphics/SobRenderPasses.h"
#include "SimVis/HyperspaceWindow.h"
#include "SimVis/NavLightManager.h"
#include "SimVis/SimVis.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/UniverseInterp.h"
#include "SimVis/View/Viewer.h"

#include <memory>
#include <optional>
#include <utility>

namespace {

// The flare manager is given the address of flareCollision, so this state must stay in one place.
// appShutdown() therefore resets it by assignment.
struct State {
    GameRender::Settings settings;
    GameRender::Blocks blocks;
    std::unique_ptr<Background> background;
    std::optional<float> effectTime;
    std::uint32_t frameNumber = 0;
    LensFlareCollision flareCollision;
};

State s_state;

const rndTable& gl() {
    return *Core::getTable();
}

void findBlocks() {
    using B = GameRender::Blocks;
    // Ties each block's name to the field that receives it. Names paired with null are looked up,
    // but the result is not kept.
    constexpr std::pair<const char*, CompoundStateBlock * B::*> kBlocks[] = {
        {"mouseover", nullptr},
        {"shadowSM", nullptr},
        {"shadowHyperspaceA", &B::shadowHyperspaceA},
        {"shadowHyperspaceB", &B::shadowHyperspaceB},
        {"hyperspacePlaneTextured", &B::hyperspacePlaneTextured},
        {"hyperspacePlaneStencil", nullptr},
        {"shadowDepth", &B::shadowDepth},
        {"shadowLight", nullptr},
        {"shadowLightAlpha", nullptr},
        {"shadowLightAdditive", nullptr},
        {"shadowBase", nullptr},
        {"backfacingWhite", &B::backfacingWhite},
        {"empty", nullptr},
        {"depthFill", &B::depthFill},
    };
    for (const auto& [name, member] : kBlocks) {
        CompoundStateBlock* block = StateBlockManager::i()->findCompoundStateBlock(name);
        if (member)
            s_state.blocks.*member = block;
    }
}

/// Interpolation comes first, so that all the rest sees objects where they will be drawn.
void updateView(Camera& camera, float period) {
    // All three get the camera before any of them runs. The order after that matters: the camera
    // moves once the objects are interpolated, and distances and visible lists are worked out only
    // when it has moved.
    UniverseInterp::instance()->setCamera(&camera);
    CameraDistanceTask::instance()->setCamera(&camera);
    Viewer::instance()->setCamera(&camera);

    UniverseInterp::instance()->execute(period);
    CameraCommand::instance()->execute(period);
    {
        const auto timer = MainUIRender::timePass("CamDist");
        CameraDistanceTask::instance()->execute(period);
    }
    const auto timer = MainUIRender::timePass("Viewer");
    Viewer::instance()->execute(period);
}

float gameTimeFactor() {
    return getRenderDeltaTime() * Universe::instance().getPauseWithSpeedRatio();
}

/// Effects go by the simulation's time as it is drawn, and so stand still with it.
void updateEffects() {
    const float now = Interpolator::getTime();
    // The first call after a reset compares the time with itself, so the step is 0 and the effects
    // do not leap. From 12 to 12.5 the step is 0.5. If time stands still or goes back, nothing is
    // updated, but the new time is still kept for the next step.
    const float step = now - std::exchange(s_state.effectTime, now).value_or(now);
    if (step > 0.0f) {
        const auto timer = MainUIRender::timePass("uEffects");
        FXManager::instance()->update(step);
    }
}

}  // namespace

bool GameRender::appStartup() {
    StateBlockManager::startup();
    StateBlockManager::i()->attachGL(Core::getTable());
    // The manager must be started before this, since the blocks are found through it.
    findBlocks();
    HyperspaceEffectSettings::load();
    MainUIRender::freezeCamera(CmdLine::Exist("screenshotcam"));
    return LightManager::startup();
}

bool GameRender::appShutdown() {
    // Clearing the state first drops the pointers to the blocks and the sky while the managers
    // still exist.
    s_state = {};
    StateBlockManager::shutdown();
    LightManager::shutdown();
    FogManager::destroy();
    return true;
}

bool GameRender::levelStartup() {
    LensFlareManager::Startup();
    LensFlareManager::Instance()->SetGL(Core::getTable());
    LensFlareManager::Instance()->SetCollisionInterface(&s_state.flareCollision);
    return true;
}

bool GameRender::levelShutdown() {
    FXManager::instance()->destroyAllEffects();
    // The next level's clock may start elsewhere, so its first frame must not be measured against
    // this level's last.
    s_state.effectTime.reset();
    s_state.background.reset();
    LightManager::i()->resetLights();
    return LensFlareManager::Shutdown();
}

GameRender::Settings& GameRender::settings() {
    return s_state.settings;
}

void GameRender::resetLevelLook() {
    FogManager::destroy();
    // Only the glare and the lighting mode go back to their initial values. The other settings,
    // such as the debug displays, carry over from level to level.
    const Settings initial;
    s_state.settings.glareIntensity = initial.glareIntensity;
    s_state.settings.lightingMode = initial.lightingMode;
    if (ShadowManager* shadows = ShadowManager::i())
        *shadows = ShadowManager();
}

const GameRender::Blocks& GameRender::blocks() {
    return s_state.blocks;
}

bool GameRender::isReady() {
    return MainUI::exists();
}

void GameRender::refreshRenderTargetInfo() {
    // Camera, flares and sky may each be absent, so each is tested on its own.
    if (CameraCommand* command = CameraCommand::instance()) {
        const CameraSettings& view = *CameraSettings::instance();
        command->setCameraParams(view.verticalFOV, WindowInterface::i()->getAspectRatio(), view.nearClip, view.farClip);
    }
    // The sky and its suns' flares are drawn in a view of their own, which takes the window's shape too.
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flares->SetAspectRatio(WindowInterface::i()->getAspectRatio());
    if (s_state.background)
        s_state.background->followViewShape();
}

void GameRender::loadBackground(const std::string& name) {
    // Without this reset the new sky would be built while the old one still exists, and both would
    // hold their resources at once.
    s_state.background.reset();
    s_state.background = std::make_unique<Background>(name);
}

Background* getBackground() {
    return s_state.background.get();
}

std::uint32_t GameRender::getFrameNumber() {
    return s_state.frameNumber;
}

void GameRender::applyFog(bool on) {
    // The fog may refuse to become active. apply() therefore reads its actual state, and must
    // follow to pass the change on to the renderer.
    FogManager::instance().setActive(on);
    FogManager::instance().apply(gl());
}

void GameRender::beginFrame(Camera& camera, float period) {
    ++s_state.frameNumber;
    // Fog changes run on the plain frame period, whereas SimVis::update() gets the period scaled
    // by the game's speed.
    FogManager::instance().update(period);
    updateView(camera, period);
    // The joints are updated after the view, so that they start from the interpolated objects.
    updateMeshJoints();
    SimVis::update(camera, Interpolator::getTime(), period * gameTimeFactor());

    // The counts are cleared before the sky is drawn, so that they cover it as well as the scene.
    Geometry::setStats({});
    Material::setStats(0);
    RenderTextureManager::i()->setStats(0, 0);
    gl().setDepthWrite(true);
    if (s_state.settings.showBackground && s_state.background) {
        const auto timer = MainUIRender::timePass("rBackground");
        // The lights are animated just before the sky is drawn, so that it shows this frame's
        // state.
        if (BgLightAnim* animation = BgLightAnim::instance())
            animation->update();
        s_state.background->render(camera);
    }

    gl().setMatrixMode(MatrixMode::ModelView);
    // Loaded after the sky, which is drawn in a view of its own, so that the scene gets the
    // camera's matrix.
    gl().loadMatrix(camera.getView());
    gl().pushAttributes({});
}

void GameRender::render3D(const Camera& camera, float period) {
    // Paired with the call at the end. An early return put between them would leave the timer
    // running.
    renderTimer(true);
    gl().checkpoint("starting 3d", 2);
    const ScopedAttributes states(gl(), {RenderState::DepthTest});
    // Brought up to date before anything is drawn, so that the effects rendered further down match
    // the time of the objects.
    updateEffects();
    gl().checkpoint("post effects", 1);

    applyFog(true);
    drawSolidSobs(camera);
    gl().checkpoint("solid sobs", 0);
    ShipRender::drawBattleScars(camera);
    gl().checkpoint("battle scar", 0);
    ShipRender::drawHyperspaceBattleScars(camera);
    gl().checkpoint("battle scar HS", 0);
    // Fog covers the solid objects and their scars only. It must be off before the clouds, effects
    // and lights that follow, or they would be fogged too.
    applyFog(false);
    {
        const auto timer = MainUIRender::timePass("rNebula");
        drawClouds(camera, period * gameTimeFactor());
    }
    gl().checkpoint("dust clouds", 0);

    // The map of the sensors view shows only the effects that were made for it.
    const bool sensorsUp = SensorsManager::isUp();
    if (s_state.settings.renderEffects) {
        const auto timer = MainUIRender::timePass("rEffects");
        // Set anew each frame before the effects are drawn, so that opening or closing the sensors
        // view takes effect at once.
        FXManager::instance()->setSensorsViewOnly(sensorsUp);
        FXManager::instance()->render(camera);
    }
    gl().checkpoint("camera effects", 0);
    LightManager::i()->executeLights(gl(), 0, 0, 0, {});
    drawAsteroidAvoidance();
    // The waypoints and the sensors view are the interface's, drawn over this.
    if (s_state.settings.renderShips) {
        {
            const auto timer = MainUIRender::timePass("rNavLights");
            NavLightManager::render(camera, period * gameTimeFactor());
        }
        // Engine trails are left out while the sensors view is up, but the navigation lights above
        // are drawn in both views.
        if (!sensorsUp) {
            const auto timer = MainUIRender::timePass("rTrails");
            renderEngineEffects(camera, period * gameTimeFactor());
        }
    }
    {
        const auto timer = MainUIRender::timePass("rGlare");
        gl().setGlareIntensity(s_state.settings.glareIntensity);
    }
    gl().checkpoint("glare", 1);
    if (s_state.settings.showAIPaths) {
        DebugDraw::drawAIPaths(gl());
        gl().checkpoint("ai paths", 1);
    }
    if (s_state.settings.showLevelVolumes)
        DebugDraw::drawLevelVolumes(gl());
    // The selection belongs to the interface, which may not exist yet.
    if (s_state.settings.showShipDebug && MainUI::exists())
        DebugDraw::drawSubSystemAxes(gl(), MainUI::instance()->selection().getSelected());
    if (s_state.settings.showPathTolerance)
        DebugDraw::drawPathTolerances(gl());
    // Cleared even when no labels are to be drawn, so that those of an earlier frame do not linger
    // once the display is switched off.
    DebugDraw::frameLabels().clear();
    if (s_state.settings.showResourceDebug)
        DebugDraw::drawResourceDebug(gl(), camera, DebugDraw::frameLabels());
    if (s_state.settings.showWeaponDebug)
        DebugDraw::drawWeaponDebug(gl());
    gl().checkpoint("done 3d", 2);
    renderTimer(false);
}
