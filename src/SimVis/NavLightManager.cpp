/*
 * Draws the blinking lights of visible ships and subsystems, and switches the point lights they
 * cast. Once a frame render() advances each object's NavLightSet, gathers its lit lights into two
 * batches, textured quads for near lights and points for small ones, and flushes both at the end.
 * Blink styles are read from script files on first request and cached by name. Settings, cache and
 * batches are shared static state, set up by startup() and reset by shutdown().
 */
#include "SimVis/NavLightManager.h"

#include "MainUI/PointSpriteBatch.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Graphics/SpriteQuadBatch.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/ScreenSize.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/Viewer.h"

#include <algorithm>
#include <map>

namespace {

struct State {
    std::map<std::string, NavLightStyle> styles;
    CorePtr<Texture> texture;
    SpriteQuadBatch quads;
    float pointSize = 1.0f;
    float snapSize = 2.0f;  // in pixels; smaller lights are points
    bool enabled = true;
    float timeScale = 1.0f;
};

State s_state;
bool s_castLight = true;

/// The render mode first: most objects of a large battle are drawn as dots, and it rules them out soonest.
bool showsLights(const Camera& camera, const SobWithMesh& sob) {
    // Objects that are not ships need no ability; a ship must be able to use AB_Lights at this
    // moment.
    return !sob.isCulled() && !sob.isHidden() && getRenderMode(sob, camera) == RenderMode::Mesh &&
           isSeenByLocalPlayer(sob) && (!sob.asShip() || sob.asShip()->canDoAbility(AB_Lights));
}

void gatherLights(const Camera& camera, const SobWithMesh& sob, const NavLightSet& set) {
    const matrix4 transform = getRenderTransform(sob);
    for (const NavLightData::Definition& light : set.getData().lights) {
        // A dark light is dropped before its joint is looked up, which spares the search for each
        // light in the dark part of its cycle.
        const float value = light.visible ? set.blink(light) : 0.0f;
        const auto place = value > 0.0f ? getJointPositionByName(sob, light.joint, JointSpace::Model) : std::nullopt;
        if (!place)
            continue;
        const vector3 position = transform * *place;
        const vector3 inView = camera.getView() * position;
        const vector4 colour(light.colour.xyz(), value);
        // At currentNlips 0 the light has its designed size, at 0.5 one and a half times that.
        const float size = light.size * (viewOf(sob).currentNlips + 1.0f);
        // The limit in pixels becomes a share of the screen's width: 2 pixels on a screen 1920
        // wide are about 0.00104.
        if (camera.projectedSize({inView, 1.0f}, size) > s_state.snapSize * getInverseScreenWidth()) {
            s_state.quads.add(inView, colour, size);
            // A white quad of half the size over the coloured one gives the light a bright core.
            // Quads take the position in view space, while the point batch below takes it before
            // the view transform.
            s_state.quads.add(inView, {1.0f, 1.0f, 1.0f, value}, size * 0.5f);
        } else {
            PointSpriteBatch::instance().add(position, colour, s_state.pointSize, BlendFactor::SrcAlpha,
                                             BlendFactor::One);
        }
    }
}

}  // namespace

bool NavLightManager::startup() {
    Scriptory settings{{}, Scriptory::kDataBudget};
    settings.LoadFile("data:scripts/navlights.lua");
    settings.Get("lightPointSize", s_state.pointSize);
    settings.Get("lightNormalSnapSize", s_state.snapSize);
    if (std::string name; settings.Get("lightTextureName", name))
        s_state.texture.reset(TextureRegistry::i()->find("data:" + name));
    // Succeeds whatever the script holds. Without a texture render() still runs the clocks but
    // shows no lights.
    return true;
}

bool NavLightManager::shutdown() {
    // Drops the cached styles and the texture along with the settings; s_castLight lies outside
    // State and needs its own reset.
    s_state = {};
    s_castLight = true;
    return true;
}

bool NavLightManager::setEnabled(bool enabled) {
    return std::exchange(s_state.enabled, enabled);
}

std::optional<NavLightStyle> NavLightManager::getStyle(const std::string& name) {
    if (const auto known = s_state.styles.find(name); known != s_state.styles.end())
        return known->second;
    Scriptory file{{}, Scriptory::kDataBudget};
    // A name with ".." could lead out of the styles' folder, so it counts as not found. Failures
    // are not cached, so the file is tried again at the next request.
    if (name.find("..") != std::string::npos ||
        !file.LoadFile(FilePath::MakePath("data", "scripts/NavLightStyles", name, "navs")))
        return std::nullopt;
    const float climbEnd = file.GetOr("climbTime", 0.0f);
    const float topEnd = climbEnd + file.GetOr("topWaitTime", 0.0f);
    const float decayEnd = topEnd + file.GetOr("decayTime", 0.0f);
    // The times become shares of the cycle, which lasts at least 1. Climb, top and decay of 0.5
    // each with no wait make a cycle of 1.5 and ends at 0.33, 0.67 and 1. With 0.1 each the cycle
    // is 1, the ends are 0.1, 0.2 and 0.3, and the rest is dark.
    const float cycle = std::max(decayEnd + file.GetOr("bottomWaitTime", 0.0f), 1.0f);
    return s_state.styles[name] = {climbEnd / cycle, topEnd / cycle, decayEnd / cycle};
}

void NavLightManager::render(const Camera& camera, float dt) {
    const rndTable& gl = *Core::getTable();
    // Light is added to the picture in proportion to its alpha, which holds the blink value. With
    // depth writes off, overlapping lights do not hide one another. Both guards must last until
    // the flushes below.
    const ScopedBlendFactors additive(gl, BlendFactor::SrcAlpha, BlendFactor::One);
    const ScopedDepthWrite depthWrite(gl, false);
    Viewer& viewer = *Viewer::instance();
    // Objects that have left the render list are not visited by the loop below, so their point
    // lights would otherwise stay in the scene.
    for (Sob* sob : viewer.getLeftRenderList()) {
        if (NavLightSet* set = viewer.getNavLights(*sob))
            set->stopCasting();
    }
    for (const SobType type : {SobType::Ship, SobType::SubSystem}) {
        for (Sob* sob : viewer.getVisibleTypeList(type)) {
            const SobWithMesh& mesh = *sob->asSobWithMesh();
            NavLightSet& set = viewer.makeNavLights(mesh);
            // Time runs on for hidden or disabled lights too, so they come back in step.
            set.advance(s_state.timeScale * dt);
            const bool shown = s_state.enabled && s_state.texture && showsLights(camera, mesh);
            if (shown)
                gatherLights(camera, mesh, set);
            if (shown && s_castLight)
                set.castLight();
            else
                set.stopCasting();
        }
    }
    // Quads are gathered only while there is a texture, so nothing is left waiting when this is
    // skipped.
    if (s_state.texture)
        s_state.quads.flush(*s_state.texture);
    PointSpriteBatch::instance().flush();
}

void NavLightManager::setTimeScale(float scale) {
    s_state.timeScale = scale;
}

float NavLightManager::getTimeScale() {
    return s_state.timeScale;
}

void setNavLightsCastLight(bool on) {
    s_castLight = on;
}
