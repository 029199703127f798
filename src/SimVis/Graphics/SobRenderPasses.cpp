#include "SimVis/Graphics/SobRenderPasses.h"

#include "Lumenor/rndTable.h"
#include "MainUI/PointSpriteBatch.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/Mesh/MeshBatcher.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/StateVariableInstance.h"
#include "Sim/Viewer.h"
#include "SimVis/Graphics/ShipRender.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"
#include "Sob/Environment/Pebble.h"
#include "Sob/Resource/Resource.h"

namespace {

const rndTable& gl() {
    return *Core::getTable();
}

const Selection& visible(SobType type) {
    return Viewer::instance()->getVisibleTypeList(type);
}

void lightScene() {
    LightManager::i()->executeLights(gl(), LightFlag::Scene, 3, 0, {});
}

void drawResources(const Camera& camera, SobType type) {
    for (Sob* sob : visible(type)) {
        Resource& resource = static_cast<Resource&>(*sob);
        if (resource.isCulled())
            continue;
        const float left = resource.getFadeFactor();
        const MeshInstance& mesh = *resource.getMeshInstance();
        for (unsigned material = 0; material < mesh.getNumBlockInstances(); ++material) {
            mesh.getVariable(material)->setVariable("$weight", vector4(left, left, left, left));
            mesh.getVariable(material)->setVariable("$fogColour", resource.getFogTint());
        }
        LightManager::i()->executeLights(gl(), LightFlag::All, MaxRenderLights, MaxRenderLights,
                                         resource.getInterpolatedPosition());
        resource.renderForCamera(camera);
    }
}

void drawMissiles(const Camera& camera) {
    BatchMeshRender batch;
    MeshBatcher::Instance()->StartBatch();
    for (Sob* sob : visible(SobType::Missile)) {
        if (sob->asSobWithMesh()->getRenderMode(camera) == RenderMode::Mesh)
            ShipRender::drawModel(*sob->asSobWithMesh(), batch);
    }
    lightScene();
    MeshBatcher::Instance()->Render();
}

}  // namespace

void updateMeshJoints() {
    for (const SobType type : {SobType::Ship, SobType::SubSystem, SobType::Missile}) {
        for (Sob* sob : visible(type)) {
            if (!sob->isCulled())
                sob->asSobWithMesh()->updateJointMatrices();
        }
    }
}

void drawSolidSobs(const Camera& camera) {
    ShipRender::drawShips(camera);
    gl().checkpoint("ships", 0);
    drawResources(camera, SobType::Asteroid);
    drawResources(camera, SobType::Salvage);
    gl().checkpoint("resources", 0);
    drawMissiles(camera);
    for (Sob* pebble : visible(SobType::Pebble))
        static_cast<Pebble*>(pebble)->draw(camera, false);
    gl().checkpoint("pebbles", 0);
    PointSpriteBatch::instance().flush();
}

void drawClouds(const Camera& camera) {
    lightScene();
    // PENDING(SimVis): the billboards, the farthest first
    PointSpriteBatch::instance().flush();
}
