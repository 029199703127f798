#include "SimVis/Engines/EngineEffects.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Core/ColourConversion.h"
#include "Objects/Texture/Cubemap.h"
#include "Rules/TeamColour.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Tuning/ITweak.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Engines/EngineBurnShared.h"
#include "SimVis/Engines/EngineTrailSystem.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/Graphics/SpriteQuadBatch.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/TeamColourTextures.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/Viewer.h"
#include "Sob/SobWithMesh.h"
#include "Sob/Static/SobWithMeshStatic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLeastGlow = 0.005f;
constexpr float kFlickerLevel = 0.8f;
constexpr float kFlickerOvertone = 1.6742f;
constexpr float kSparkDistance = 700.0f;
constexpr float kLeastSparkSize = 2.0f;
constexpr float kFlareDistance = 3200.0f;
constexpr float kLeastFlareJitter = 0.9f;

struct State {
    CorePtr<Texture> glowCube;
    SpriteQuadBatch flares;  // of all burns in view, drawn together after their sparks
    float glowTime = 0.0f;
};

State s_state;

const rndTable& gl() {
    return *Core::getTable();
}

ShipEngineTrails& trailsOf(const SobWithMesh& sob) {
    return Viewer::instance()->makeEngineTrails(sob);
}

bool showsFlames(const SobWithMesh& sob, const ShipEngineTrails& trails) {
    return trails.getGlowLevel() >= kLeastGlow && !sob.isCulled() && isAttachedFxVisible(sob);
}

/// In the world, grown with distance as the model is: `ship` is the ship's own transform as drawn.
std::optional<matrix4> placeNozzle(const SobWithMesh& sob, const matrix4& ship, const JointNode* joint) {
    const auto position = getJointPosition(sob, joint, JointSpace::Model);
    const auto orientation = getJointOrientation(sob, joint, JointSpace::Model);
    if (!position || !orientation)
        return std::nullopt;
    return ship * matrix4::fromMatrix3(*orientation, *position);
}

/// Draws the flame from the view's matrix `view`: moved by `offset`, placed at the nozzle, drawn back along it by
/// `withdrawal` and stretched to `length`. The matrix is made here as the renderer would make it from those steps
/// one by one, in the same order and by the same products, and handed over whole. The pull and the stretch are one
/// matrix: each moves or scales one column, so their product is the same to the bit as the two applied in turn, and
/// an offset of nothing is left out for the same reason.
void drawFlame(const BasicMesh& mesh, const matrix4& view, const matrix4& nozzle, const vector3& offset,
               float withdrawal, float length) {
    matrix4 stretch = matrix4::fromTranslation({0.0f, 0.0f, -withdrawal});
    stretch(2, 2) = length;
    const matrix4 moved = offset == vector3() ? view : view * matrix4::fromTranslation(offset);
    gl().loadMatrix(moved * nozzle * stretch);
    mesh.renderSimple();
}

float flickerAt(const EngineGlowStatic& glow, float time) {
    const float angle = glow.flickerFrequency * time;
    const float wave = (Math::sin(angle) + Math::sin(kFlickerOvertone * angle)) * 0.5f + 0.5f;
    return glow.flickerMin + wave * (glow.flickerMax - glow.flickerMin);
}

void drawGlow(const Camera& camera, const matrix4& view, const SobWithMesh& sob, ShipEngineTrails& trails) {
    const EngineGlowStatic& glow = trails.getData().glow;
    const float level = trails.getGlowLevel();
    const float withdrawal = (1.0f - level) * glow.maxTranslation;
    const vector4 colour(glow.glowColour.xyz(), glow.glowColour.w * level);
    float time = s_state.glowTime;
    const std::size_t detail = std::min<std::size_t>(viewOf(sob).lod, glow.levels.size() - 1);
    const matrix4 ship = getRenderTransform(sob);
    std::size_t index = 0;
    for (const auto& [mesh, joint] : glow.levels[detail]) {
        time += 1.0f;
        const std::optional<matrix4> nozzle = placeNozzle(sob, ship, trails.findGlowJoint(detail, index++, joint));
        if (!nozzle)
            continue;
        const float range = distance(nozzle->translation(), camera.getEyePosition());
        if (range >= glow.blurStartDistance) {
            gl().setColour(colour);
            drawFlame(*mesh, view, *nozzle, {}, withdrawal, level);
            continue;
        }

        // Close up, four dimmer copies blur the outline.
        float spread = glow.maxBlur;
        if (range > glow.blurFullOnDistance)
            spread *= (glow.blurStartDistance - range) / (glow.blurStartDistance - glow.blurFullOnDistance);
        const float length = level < kFlickerLevel ? level : level * flickerAt(glow, time);
        gl().setColour(colour * 0.5f);
        for (const float up : {-0.5f, 0.5f}) {
            for (const float right : {-0.5f, 0.5f})
                drawFlame(*mesh, view, *nozzle, (camera.getUp() * up + camera.getRight() * right) * spread, withdrawal,
                          length);
        }
    }
}

void drawGlows(const Camera& camera) {
    const ScopedAttributes states(
        gl(), {RenderState::DepthTest, RenderState::Blend, RenderState::CullFace, RenderState::Normalise});
    if (s_state.glowCube) {
        s_state.glowCube->bind();
        Cubemap::eyespaceRenderSetup(gl(), 0, true);
    }
    {
        // Each flame loads its own matrix over the view's, which comes back as this ends.
        const ScopedMatrix flames(gl());
        const matrix4 view = gl().getMatrix();
        for (Sob* sob : Viewer::instance()->getVisibleTypeList(SobType::Ship)) {
            const SobWithMesh& ship = *sob->asSobWithMesh();
            ShipEngineTrails& trails = trailsOf(ship);
            if (showsFlames(ship, trails))
                drawGlow(camera, view, ship, trails);
        }
    }
    Cubemap::eyespaceRenderSetup(gl(), 0, false);
}

vector4 burnColour(const SobWithMesh& sob) {
    if (!sob.getOwner())
        return {1.0f, 1.0f, 1.0f, 1.0f};
    vector4 colour = getEffectiveTrailColour(getTeamColour(sob));
    float hue = 0.0f, lightness = 0.0f, saturation = 0.0f;
    HLSConversion::RGBToHLS(colour.x, colour.y, colour.z, hue, lightness, saturation);
    saturation = std::min(saturation, ITweak::i()->engineTrailInfo.burnSaturationLimit);
    HLSConversion::HLSToRGB(hue, lightness, saturation, colour.x, colour.y, colour.z);
    return colour;
}

/// A burn's sparks, drawn as one batch: those past what the batch holds are left out.
void drawSparks(EngineBurnShared& shared, const EngineBurnData& burn, const matrix4& toView, const vector4& colour,
                float level, float scale) {
    EngineBurnQuadBuffer& quads = shared.getQuads();
    quads.reset();
    for (const EngineBurnData::EngineBurnParticle& spark : burn.particles) {
        const float life = 1.0f - spark.t;
        if (spark.size != 0.0f)
            quads.addQuad(toView * burn.pointOnCurve(spark.curve, spark.t), {colour.xyz(), life * level * colour.w},
                          (spark.size * life + kLeastSparkSize) * scale);
    }
    quads.draw(*shared.getSparkTexture());
}

void drawBurnsOf(EngineBurnShared& shared, const Camera& camera, const SobWithMesh& sob, float dt) {
    const float level = trailsOf(sob).getGlowLevel();
    const float scale = viewOf(sob).currentNlips + 1.0f;
    const vector4 colour = burnColour(sob);
    const matrix4 ship = getRenderTransform(sob);
    for (EngineBurnData& burn : sob.getMeshStatic().meshModel->engineData->burns) {
        const std::optional<matrix4> nozzle = placeNozzle(sob, ship, sob.findJoint(burn.joint));
        if (!nozzle || burn.curves.empty())
            continue;
        const matrix4 toView = camera.getView() * *nozzle;
        burn.advance(Interpolator::getTime(), dt);
        if (viewOf(sob).distanceToCamera <= kSparkDistance)
            drawSparks(shared, burn, toView, colour, level, scale);

        const float facing = (1.0f - dot(camera.getForward(), nozzle->columnXYZ(2).normalized())) * 0.5f;
        const float alpha = (facing * (1.0f - burn.flareMinAlpha) + burn.flareMinAlpha) * level;
        const float jitter = gameRandom().m_randyTrails.getFloat(kLeastFlareJitter, 1.0f);
        s_state.flares.add(toView * burn.pointOnCurve(0, burn.flarePosition), {colour.xyz(), alpha},
                           burn.flareSize * jitter * scale);
    }
}

void drawBurns(EngineBurnShared& shared, const Camera& camera, float dt) {
    for (Sob* sob : Viewer::instance()->getRenderList()) {
        const SobWithMesh* mesh = sob->asSobWithMesh();
        if (mesh && viewOf(*mesh).distanceToCamera <= kFlareDistance && showsFlames(*mesh, trailsOf(*mesh)))
            drawBurnsOf(shared, camera, *mesh, dt);
    }
    s_state.flares.flush(*shared.getFlareTexture());
}

}  // namespace

bool startEngineEffects() {
    if (!EngineTrailSystem::create() || !EngineBurnShared::create())
        return false;
    std::array<std::string, kCubeFaceCount> faces;
    for (std::size_t face = 0; face < faces.size(); ++face)
        faces[face] = "data:effect/trails/engineglow_cube" + std::to_string(face + 1) + ".tga";
    s_state.glowCube = Cubemap::createTexture(faces);
    return true;
}

void stopEngineEffects() {
    EngineTrailSystem::destroy();
    EngineBurnShared::destroy();
    s_state = {};
}

/// Outside a game there are no burns to draw.
bool setEngineBurnsDrawn(bool drawn) {
    EngineBurnShared* shared = EngineBurnShared::instance();
    return shared && shared->setEnabled(drawn);
}

/// Nothing at all, not even the fading trails, while no ship and no missile is in view.
void renderEngineEffects(const Camera& camera, float dt) {
    const Viewer& viewer = *Viewer::instance();
    if (viewer.getVisibleTypeList(SobType::Ship).empty() && viewer.getVisibleTypeList(SobType::Missile).empty())
        return;
    const ScopedColour colour(gl(), {1.0f, 1.0f, 1.0f, 1.0f});
    const ScopedBlendFactors additive(gl(), BlendFactor::SrcAlpha, BlendFactor::One);
    const ScopedDepthWrite depthWrite(gl(), false);
    const ScopedTextureUnit unit(gl(), 0);
    const ScopedTextureMode mode(gl(), TextureMode::Modulate);

    EngineTrailSystem::instance()->render(camera, Interpolator::getTime());
    s_state.glowTime += dt;
    drawGlows(camera);
    if (EngineBurnShared* shared = EngineBurnShared::instance();
        shared && shared->isEnabled() && shared->getSparkTexture() && shared->getFlareTexture())
        drawBurns(*shared, camera, dt);
}
