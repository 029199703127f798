#include "MainUI/MainUIRender.h"

#include "Lumenor/RenderScope.h"
#include "MainUI/ATI.h"
#include "MainUI/MainUI.h"
#include "MainUI/SensorsBlobs.h"
#include "MainUI/SensorsManager.h"
#include "MainUI/TacticalOverlay.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Objects/Core/Light/LensFlareManager.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Sim/Interpolator.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/DetailScaler.h"
#include "SimVis/GameRender.h"
#include "Sob/Sob.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

bool s_cameraFrozen = false;

/// The sensors view's blobs, grouped afresh for this frame.
void drawBlobs(const Camera& camera, float period) {
    const MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr;
    if (!ui)
        return;
    SensorsBlobList& blobs = SensorsBlobs::current();
    SensorsBlobs::rebuild(camera);
    blobs.update(period, camera, ui->selection().getMouseOver());
    const float alpha = SensorsManager::getTransition();
    blobs.drawBodies(alpha, camera);
    blobs.drawOverlays(alpha, camera, ui->isMoveDiscUp(), ui->piePlateOrigin().y);
}

/// Every squadron's tactical icon and marks, by its owner's relation to the local player.
void drawShipMarks() {
    const Player* local = Universe::instance().getLocalPlayer();
    const int localIndex = local ? local->getIndex() : -1;
    const std::uint32_t settings = TacticalOverlay::getSettings();
    for (const auto& [id, squadron] : Universe::instance().getSquadrons()) {
        if (!squadron || squadron->isInHyperspace())
            continue;
        const Player* owner = squadron->getPlayer();
        const bool own = owner && owner->getIndex() == localIndex;
        const bool allied = owner && !own && AllianceManager::areAllied(owner->getIndex(), localIndex);
        const ATIRelation* record = ATI::relation(own ? "friendly" : allied ? "allied" : "enemy");
        if (!record)
            continue;
        const bool near = (settings & (own ? TOSetting::Friendly : TOSetting::Enemy)) != 0;
        std::uint32_t flags = AVF::MainGameView | AVF::SMBlinkOn | (near ? AVF::NearTOs : 0);
        if (squadron->getShips().any([](const Sob* sob) { return sob && sob->isSelected(); }))
            flags |= AVF::Selected | AVF::GroupNumber | AVF::CommandIcon | AVF::TacticsIcon;
        record->drawSquadron(*squadron, flags, Task::getTotalTime());
    }
}

void draw3D(const rndTable& gl, Camera& camera, float period) {
    const ScopedAttributes states(gl, {});
    const ScopedMatrix projection(gl, MatrixMode::Projection);
    gl.loadMatrix(camera.getProjection());
    const ScopedMatrix modelView(gl);

    gl.checkpoint("starting 3D drawing screen", 2);
    GameRender::beginFrame(camera, period);
    SoundManager::instance()->setListener(camera.getEyePosition(), camera.getUp(), camera.getForward());
    GameRender::render3D(camera, period);
    if (SensorsManager* sensors = SensorsManager::current(); sensors && sensors->isActive()) {
        sensors->drawWorldGraphics(period);
        sensors->drawOutlines();
        drawBlobs(camera, period);
    }
    drawShipMarks();
    // PENDING(MainUI): the sensors view, the selection's own marks, the pie plate, waypoints, order feedback and pings
    DebugRender::Display();
}

void draw2D(const rndTable& gl, const Camera& camera) {
    gl.clear(ClearFlag::Depth);
    gl.checkpoint("starting main 2d screen", 2);
    const ScopedAttributes states(gl, {});
    LensFlareManager::Instance()->Render(&camera, camera.getView(), camera.getProjection(), Task::getTotalTime());
    // PENDING(MainUI): the band box, the cursor, event pointers, the letterbox, the fade, cinematics and subtitles
    gl.checkpoint("end main 3d screen", 2);
}

void drawScreen(float period) {
    const rndTable& gl = *Core::getTable();
    GameCamera& camera = CameraCommand::instance()->getCamera();
    gl.checkpoint("starting main screen", 2);
    camera.update();
    draw3D(gl, camera, period);
    draw2D(gl, camera);
    gl.checkpoint("finishing main screen", 2);
}

}  // namespace

float getRenderDeltaTime() {
    const Universe& universe = Universe::instance();
    return universe.isPaused() ? 0.0f : std::min(universe.getSpeedMultiple(), 1.0f);
}

void MainUIRender::renderMainScreen() {
    const float period = Task::getCurrentPeriod();
    Interpolator::instance().frameRendered(period + Task::getFrameElapsed());
    if (!s_cameraFrozen) {
        GameCamera& camera = CameraCommand::instance()->getCamera();
        camera.updateFloat(period * getRenderDeltaTime());
        camera.updateShake(period * getRenderDeltaTime());
    }
    drawScreen(period);
    DetailScaler::instance()->frameTick();
}

void MainUIRender::redrawMainScreen() {
    drawScreen(0.0f);
}

void MainUIRender::freezeCamera(bool frozen) {
    s_cameraFrozen = frozen;
}
