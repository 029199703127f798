// How a plain space object is shown. Nothing here may feed back into the simulation.
#include "SimVis/View/SobDrawing.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/StateVariableInstance.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/FogManager.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Sob.h"
#include "Sob/SobVis.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>

RenderModelVis* Sob::getRenderModelVis() const {
    return m_sobVis ? m_sobVis->asRenderModelVis() : nullptr;
}

void Sob::refreshVis() {
    if (m_sobVis)
        m_sobVis->bindModel();
}

void Sob::render(const matrix4& transform) {
    if (!m_meshInstance)
        return;
    m_lod = m_sobStatic->getLODForDistance(m_distanceToCamera, m_lod);
    const vector4 tint = getFogTint();
    for (unsigned material = 0; material < m_meshInstance->getNumBlockInstances(); ++material)
        if (StateVariableInstance* variables = m_meshInstance->getVariable(material))
            variables->setVariable("$fogColour", tint);
    m_meshInstance->render(transform, m_lod, m_sobStatic->getGoblinFade(m_distanceToCamera), tint);
}

float Sob::getRenderFade() const {
    return m_sobVis ? m_sobVis->getFade() : 1.0f;
}

vector4 Sob::getFogTint() const {
    vector4 tint = FogManager::instance().getFogColourAt(m_distanceToCamera);
    if (!m_sobStatic->canHaveFog)
        tint.w = 0.0f;
    return tint;
}

float clampCameraDistance(const Sob& sob, float distance) {
    const Camera* camera = Viewer::instance() ? Viewer::instance()->getCamera() : nullptr;
    if (!camera)
        return distance;
    const float halfAngle = 0.5f * degToRad(camera->getFieldOfView() * std::min(camera->getAspect(), 1.0f));
    return std::max(distance, sob.getSobStatic().minimumZoomFactor * sob.getBoundingRadius() / Math::sin(halfAngle));
}
