/*
 * Walks the viewer's lists of visible objects, one list per type, and draws them in passes.
 * Resources are drawn one by one, because each sets its own fade, fog and lights, while missiles
 * and clouds are gathered into the one shared MeshBatcher between StartBatch and Render. A pass
 * must therefore render its batch before the next one starts. Point sprites collect in
 * PointSpriteBatch, which is flushed at the end of the solid objects and again after the clouds.
 */
#include "SimVis/Graphics/SobRenderPasses.h"

#include "Lumenor/rndTable.h"
#include "MainUI/MainUIRender.h"
#include "MainUI/PointSpriteBatch.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/Mesh/MeshBatcher.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/StateVariableInstance.h"
#include "SimVis/Graphics/ShipRender.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/EnvironmentDrawing.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobDrawing.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Environment/Cloud.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Environment/Nebula.h"
#include "Sob/Environment/Pebble.h"
#include "Sob/Resource/Resource.h"

#include <algorithm>

namespace {

const rndTable& gl() {
    return *Core::getTable();
}

const Selection& visible(SobType type) {
    return Viewer::instance()->getVisibleTypeList(type);
}

/// The renderer's ambient light, replaced while it lives when a level asks for its own.
class ScopedAmbient {
public:
    // The old colour is saved before the body can replace it, so the destructor has a value to put
    // back whether or not a colour was given.
    explicit ScopedAmbient(const std::optional<vector4>& colour) : m_saved(gl().getAmbient()) {
        if (colour)
            gl().setAmbient(*colour);
    }
    // A copy would put the saved colour back a second time, perhaps over a later change.
    ScopedAmbient(const ScopedAmbient&) = delete;
    ~ScopedAmbient() { gl().setAmbient(m_saved); }

private:
    vector4 m_saved;
};

// Lights for a whole batch. The position is left empty, since objects that are drawn together have
// no single place to light from.
void lightScene() {
    LightManager::i()->executeLights(gl(), LightFlag::Scene, 3, 0, {});
}

void drawResourceList(const Camera& camera, SobType type) {
    for (Sob* sob : visible(type)) {
        // The cast is unchecked: callers may only pass types whose objects are resources.
        Resource& resource = static_cast<Resource&>(*sob);
        if (resource.isCulled())
            continue;
        const float left = resource.getFadeFactor();
        const MeshInstance& mesh = *resource.getMeshInstance();
        // Fade and fog go to each material's own variables, so that all parts of the model change
        // together. A fade factor of 0.25 gives a weight of 0.25 in all four components.
        for (unsigned material = 0; material < mesh.getNumBlockInstances(); ++material) {
            mesh.getVariable(material)->setVariable("$weight", vector4(left, left, left, left));
            mesh.getVariable(material)->setVariable("$fogColour", getFogTint(resource));
        }
        // Lights are set for this resource's drawn position, so this has to come right before its
        // own draw call.
        LightManager::i()->executeLights(gl(), LightFlag::All, kMaxRenderLights, kMaxRenderLights,
                                         getInterpolatedPosition(resource));
        renderForCamera(resource, camera);
    }
}

void drawMissiles(const Camera& camera) {
    BatchMeshRender batch;
    MeshBatcher::Instance()->StartBatch();
    for (Sob* sob : visible(SobType::Missile)) {
        // Missiles in another render mode at this camera are left out of this pass.
        if (getRenderMode(*sob->asSobWithMesh(), camera) == RenderMode::Mesh)
            ShipRender::drawModel(*sob->asSobWithMesh(), batch);
    }
    lightScene();
    MeshBatcher::Instance()->Render();
}

}  // namespace

// Joints are posed at the fraction between two simulation steps, to move smoothly when frames and
// steps do not coincide. Culled objects are skipped and keep the matrices they had.
void updateMeshJoints() {
    for (const SobType type : {SobType::Ship, SobType::SubSystem, SobType::Missile}) {
        for (Sob* sob : visible(type)) {
            if (!sob->isCulled())
                sob->asSobWithMesh()->updateJointMatrices(Interpolator::instance().getSimulationFraction());
        }
    }
}

void drawSolidSobs(const Camera& camera) {
    {
        const auto timer = MainUIRender::timePass("rShips");
        ShipRender::drawShips(camera);
    }
    gl().checkpoint("ships", 0);
    {
        const auto timer = MainUIRender::timePass("rResPatches");
        drawResourceList(camera, SobType::Asteroid);
        drawResourceList(camera, SobType::Salvage);
    }
    gl().checkpoint("resources", 0);
    drawMissiles(camera);
    for (Sob* pebble : visible(SobType::Pebble))
        draw(*static_cast<Pebble*>(pebble), camera, false);
    gl().checkpoint("pebbles", 0);
    PointSpriteBatch::instance().flush();
}

// Sorts a copy, so the viewer's list keeps its order. Distances 5, 9, 5 come out as 9, 5, 5, and
// the two equal ones cannot swap places from one frame to the next.
std::vector<Sob*> farthestFirst(std::span<Sob* const> sobs) {
    std::vector<Sob*> sorted(sobs.begin(), sobs.end());
    std::ranges::stable_sort(sorted, std::greater(), [](const Sob* sob) { return viewOf(*sob).distanceToCamera; });
    return sorted;
}

void drawClouds(const Camera& camera, float renderDelta) {
    drawDustClouds(camera, renderDelta);
    drawNebulae(camera, renderDelta);
    PointSpriteBatch::instance().flush();
}

void drawDustClouds(const Camera& camera, float renderDelta) {
    const Selection& dust = visible(SobType::DustCloud);
    const Selection& clouds = visible(SobType::Cloud);
    if (dust.empty() && clouds.empty())
        return;
    // See-through, and so drawn from the back.
    std::vector<Sob*> both(dust.begin(), dust.end());
    for (Sob* cloud : clouds) {
        // An object that is in both lists is taken once; drawn twice, it would blend over itself.
        if (std::ranges::find(both, cloud) == both.end())
            both.push_back(cloud);
    }
    lightScene();
    // Lives until the function returns, so the batch rendered at the end still gets this ambient
    // light.
    const ScopedAmbient ambient(DustCloud::ambientOverride);
    BatchMeshRender batch;
    MeshBatcher::Instance()->StartBatch();
    for (Sob* sob : farthestFirst(both)) {
        // The type decides the cast, as the sorted list mixes both kinds.
        if (sob->getSobType() == SobType::DustCloud)
            drawBillboard(*static_cast<DustCloud*>(sob), camera, batch, renderDelta);
        else if (sob->getSobType() == SobType::Cloud)
            drawBillboard(*static_cast<const Cloud*>(sob), camera, batch, renderDelta);
    }
    MeshBatcher::Instance()->Render();
}

void drawNebulae(const Camera& camera, float renderDelta) {
    const Selection& nebulae = visible(SobType::Nebula);
    if (nebulae.empty())
        return;
    const ScopedAmbient ambient(Nebula::ambientOverride);
    BatchMeshRender batch;
    MeshBatcher::Instance()->StartBatch();
    // Nebulae are added in the list's order, without sorting by distance.
    for (Sob* sob : nebulae)
        drawBillboard(*static_cast<Nebula*>(sob), camera, batch, renderDelta);
    MeshBatcher::Instance()->Render();
}
