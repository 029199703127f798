#include "SimVis/View/EnvironmentDrawing.h"

#include "MainUI/PointSpriteBatch.h"
#include "Sim/Tuning/ITweak.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/GameRender.h"
#include "SimVis/Graphics/BillboardRender.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobDrawing.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Environment/Cloud.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Sob/Environment/Nebula.h"
#include "Sob/Environment/Pebble.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>

namespace {

/// Whether the object's model is near enough to be drawn.
bool isShown(const Sob& sob) {
    return !sob.isCulled() && sob.getSobStatic().getJointTree() && sob.getMeshInstance() &&
           viewOf(sob).distanceToCamera <= sob.getSobStatic().meshRenderLimit;
}

/// Clouds and dust clouds circle their places slowly.
BillboardRender* wobblingBillboardOf(const Sob& sob, const CloudSpin& spin) {
    const ITweak::DustCloud& tuning = ITweak::i()->dustCloud;
    Viewer* viewer = Viewer::instance();
    return viewer ? &viewer->getBillboard(sob, spin, tuning.wobbleFrequency, tuning.wobbleAmplitude) : nullptr;
}

void render(BillboardRender& billboard, const Sob& sob, const Camera& camera, MeshRenderProxy& proxy,
            const BillboardRender::Look& look) {
    billboard.render(camera, proxy, look, *sob.getSobStatic().getJointTree(), *sob.getMeshInstance());
}

void drawPoint(const Pebble& pebble, float alpha, float size) {
    PointSpriteBatch::instance().add(pebble.getOwnPosition(), {pebble.getPebbleStatic().pixelColour.xyz(), alpha},
                                     size);
}

}  // namespace

void drawBillboard(const Cloud& cloud, const Camera& camera, MeshRenderProxy& proxy, float renderDelta) {
    if (!isShown(cloud))
        return;
    if (BillboardRender* billboard = wobblingBillboardOf(cloud, cloud.getSpin()))
        render(*billboard, cloud, camera, proxy,
               {.diffuseColour = cloud.getColour(),
                .emissionColour = {0.0f, 0.0f, 0.0f, 0.0f},
                .position = cloud.getOwnPosition(),
                .scale = cloud.getRadius(),
                .nlips = viewOf(cloud).currentNlips,
                .renderTime = Interpolator::getTime(),
                .renderDelta = renderDelta});
}

void drawBillboard(DustCloud& cloud, const Camera& camera, MeshRenderProxy& proxy, float renderDelta) {
    if (!isShown(cloud))
        return;
    cloud.fadeGlow(renderDelta);
    if (BillboardRender* billboard = wobblingBillboardOf(cloud, cloud.getSpin()))
        render(*billboard, cloud, camera, proxy,
               {.diffuseColour = cloud.getColour(),
                .emissionColour = cloud.getEmissiveColour(),
                .position = getInterpolatedPosition(cloud),
                .scale = cloud.getRadius(),
                .nlips = viewOf(cloud).currentNlips,
                .renderTime = Interpolator::getTime(),
                .renderDelta = renderDelta});
}

void drawBillboard(const Nebula& nebula, const Camera& camera, MeshRenderProxy& proxy, float renderDelta) {
    Viewer* viewer = Viewer::instance();
    if (!isShown(nebula) || !viewer)
        return;
    viewOf(nebula).lastRenderFrame = GameRender::getFrameNumber();
    render(viewer->getBillboard(nebula, nebula.getSpin(), 0.0f, 0.0f), nebula, camera, proxy,
           {.diffuseColour = nebula.getFadedColour(),
            .emissionColour = {0.0f, 0.0f, 0.0f, 1.0f},
            .position = getInterpolatedPosition(nebula),
            .scale = nebula.getRadius(),
            .renderTime = Interpolator::getTime(),
            .renderDelta = renderDelta});
}

void draw(const Pebble& pebble, const Camera& camera, bool inSensorsManager) {
    if (pebble.isCulled())
        return;
    const PebbleStatic& type = pebble.getPebbleStatic();
    const float away = distance(pebble.getOwnPosition(), camera.getEyePosition());
    if (inSensorsManager)
        drawPoint(pebble, std::max(1.0f - away / type.SMFadeDistance, type.SMFadeMinAlpha), type.SMPixelSize);
    else if (away < type.meshRenderLimit)
        render(pebble, matrix4::fromTranslation(pebble.getOwnPosition()));
    else if (away < type.dotRenderLimit)
        drawPoint(pebble, 1.0f - away / type.dotRenderLimit, type.pixelSize);
}
