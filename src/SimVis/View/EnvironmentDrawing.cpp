/*
 * Draws clouds, dust clouds and nebulae as billboards, and pebbles as meshes or dots. The
 * billboard functions share one path: isShown() decides from the view's record, then the local
 * render() lends the object's spin to a temporary billboard and stores it back. The camera
 * distance in that record must therefore be measured before these functions run. Pebbles measure
 * their own distance to choose between mesh and dot.
 */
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
    // The joint tree and the mesh instance are dereferenced without a check in render(), so this
    // test has to pass first.
    return !sob.isCulled() && sob.getSobStatic().getJointTree() && sob.getMeshInstance() &&
           viewOf(sob).distanceToCamera <= sob.getSobStatic().meshRenderLimit;
}

/// Draws the object's model turned by its spin, which turns on by the frame's time and stays with the object.
void render(const Sob& sob, CloudSpin& spin, BillboardRender billboard, const Camera& camera, MeshRenderProxy& proxy,
            const BillboardRender::Look& look) {
    // The billboard is a copy that dies with this call. Without copying the spin back after the
    // drawing, the next frame would start again from the same angle.
    billboard.setSpin(spin);
    billboard.render(camera, proxy, look, *sob.getSobStatic().getJointTree(), *sob.getMeshInstance());
    billboard.copySpinTo(spin);
}

/// Clouds and dust clouds circle their places slowly.
BillboardRender wobblingBillboard() {
    const ITweak::DustCloud& tuning = ITweak::i()->dustCloud;
    return BillboardRender(tuning.wobbleFrequency, tuning.wobbleAmplitude);
}

// `alpha` takes the place of whatever alpha the pebble's pixel colour has.
void drawPoint(const Pebble& pebble, float alpha, float size) {
    PointSpriteBatch::instance().add(pebble.getOwnPosition(), {pebble.getPebbleStatic().pixelColour.xyz(), alpha},
                                     size);
}

}  // namespace

void drawBillboard(const Cloud& cloud, const Camera& camera, MeshRenderProxy& proxy, float renderDelta) {
    if (!isShown(cloud))
        return;
    if (Viewer::instance())
        render(cloud, cloud.getSpin(), wobblingBillboard(), camera, proxy,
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
    // Fading comes before the emissive colour is read for this frame, and before the test for a
    // viewer. A culled or distant cloud has already returned, so its glow does not fade in this
    // call.
    cloud.fadeGlow(renderDelta);
    if (Viewer::instance())
        render(cloud, cloud.getSpin(), wobblingBillboard(), camera, proxy,
               {.diffuseColour = cloud.getColour(),
                .emissionColour = cloud.getEmissiveColour(),
                .position = getInterpolatedPosition(cloud),
                .scale = cloud.getRadius(),
                .nlips = viewOf(cloud).currentNlips,
                .renderTime = Interpolator::getTime(),
                .renderDelta = renderDelta});
}

// Unlike the clouds, a nebula is drawn without the wobble tuning and leaves `nlips` at the default
// of the look. The frame number is noted only once the nebula has passed both tests, so a culled
// or distant one keeps its older number.
void drawBillboard(const Nebula& nebula, const Camera& camera, MeshRenderProxy& proxy, float renderDelta) {
    Viewer* viewer = Viewer::instance();
    if (!isShown(nebula) || !viewer)
        return;
    viewOf(nebula).lastRenderFrame = GameRender::getFrameNumber();
    render(nebula, nebula.getSpin(), BillboardRender(), camera, proxy,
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
    // The floor keeps far pebbles visible on the sensors screen. With a fade distance of 1000 and
    // a least alpha of 0.2, a pebble 500 away gets 0.5, while one at 900 would get 0.1 and is
    // raised to 0.2, as is one beyond 1000, where the difference turns negative.
    if (inSensorsManager)
        drawPoint(pebble, std::max(1.0f - away / type.SMFadeDistance, type.SMFadeMinAlpha), type.SMPixelSize);
    else if (away < type.meshRenderLimit)
        render(pebble, matrix4::fromTranslation(pebble.getOwnPosition()));
    else if (away < type.dotRenderLimit)
        drawPoint(pebble, 1.0f - away / type.dotRenderLimit, type.pixelSize);
}
