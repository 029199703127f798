// How a plain space object is shown. Nothing here may feed back into the simulation.
#include "SimVis/View/SobDrawing.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/StateVariableInstance.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/FogManager.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Sob.h"
#include "Sob/SobVis.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>

// Uses the camera distance in the view's record for detail, fade and fog alike, so that distance
// must be measured before the call.
void render(const Sob& sob, const matrix4& transform) {
    MeshInstance* mesh = sob.getMeshInstance();
    if (!mesh)
        return;
    const SobStatic& type = sob.getSobStatic();
    SobViewState& view = viewOf(sob);
    // The level drawn last goes in along with the distance, and the result is stored for the next
    // frame's choice.
    view.lod = type.getLODForDistance(view.distanceToCamera, view.lod);
    const vector4 tint = getFogTint(sob);
    for (unsigned material = 0; material < mesh->getNumBlockInstances(); ++material)
        if (StateVariableInstance* variables = mesh->getVariable(material))
            variables->setVariable("$fogColour", tint);
    mesh->render(transform, view.lod, type.getGoblinFade(view.distanceToCamera), tint);
}

float getRenderFade(const Sob& sob) {
    const SobVis* visual = sob.getSobVis();
    return visual ? visual->getFade() : 1.0f;
}

vector4 getFogTint(const Sob& sob) {
    vector4 tint = FogManager::instance().getFogColourAt(viewOf(sob).distanceToCamera);
    // Only the alpha is cleared; the fog's colour stays in the other components.
    if (!sob.getSobStatic().canHaveFog)
        tint.w = 0.0f;
    return tint;
}

float clampCameraDistance(const Sob& sob, float distance) {
    const Camera* camera = Viewer::instance() ? Viewer::instance()->getCamera() : nullptr;
    if (!camera)
        return distance;
    // A sphere fits the view at its radius divided by the sine of half the angle. Below an aspect
    // of 1 the field of view is scaled down to the narrower side. With 60 degrees, an aspect of
    // 1.5, a radius of 50 and a zoom factor of 1, the least distance is 50 / sin(30°) = 100, so 80
    // becomes 100 and 150 stays.
    const float halfAngle = 0.5f * degToRad(camera->getFieldOfView() * std::min(camera->getAspect(), 1.0f));
    return std::max(distance, sob.getSobStatic().minimumZoomFactor * sob.getBoundingRadius() / Math::sin(halfAngle));
}
