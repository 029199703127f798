/*
 * Keeps the scene's flares under ids and draws them once a frame. A look is loaded by name on
 * first use and shared by the objects that ask for that name. SetGL must come before the first
 * Render that has an object to draw. Render takes each object through place, isVisible,
 * advanceFade and drawObject, which also adds to the frame's Washout. After the loop drawWashout
 * tints the whole view once from those sums.
 */
#include "Objects/Core/Light/LensFlareManager.h"

#include "Lumenor/RenderScope.h"
#include "Platform/WindowInterface.h"

#include <array>

namespace {

std::unique_ptr<LensFlareManager> s_instance;

/// Runs on across games, so that an id kept from the last one names nothing.
unsigned s_lastObjectID = 0;

/// How far from the eye an infinite flare is put.
constexpr float kInfiniteDistance = 10.0f;

/// The projection with which the background is drawn, since infinite flares belong to its suns.
matrix4 infiniteProjection(float aspect) {
    constexpr float kFieldOfView = degToRad(55.0f);
    constexpr float kNear = 1.0f;
    constexpr float kFar = 100.0f;
    // This is 1 / tan(27.5 degrees), about 1.92. At an aspect of 1.6 the x entry becomes 1.20, so
    // a wider window shows more at the sides and the height of the view stays the same.
    const float focal = 1.0f / Math::tan(0.5f * kFieldOfView);

    matrix4 projection;
    projection(0, 0) = focal / aspect;
    projection(1, 1) = focal;
    projection(2, 2) = (kFar + kNear) / (kNear - kFar);
    projection(2, 3) = 2.0f * kFar * kNear / (kNear - kFar);
    // Copies -z into w, so that the division by w in place() gives the perspective.
    projection(3, 2) = -1.0f;
    projection(3, 3) = 0.0f;
    return projection;
}

}  // namespace

/// Where a flare's light is in the view.
struct LensFlareManager::Placement {
    vector2 position;
    float depth = 0.0f;
    float size = 1.0f;
};

/// The sums over the flares that tint the view in one frame.
struct LensFlareManager::Washout {
    vector4 colour;
    int count = 0;
    float intensity = 0.0f;
};

LensFlareManager::LensFlareManager()
    : m_infiniteProjection(infiniteProjection(WindowInterface::i()->getAspectRatio())) {}

void LensFlareManager::SetAspectRatio(float aspect) {
    // The aspect is a divisor, so one that is zero, negative, infinite or NaN is ignored and the
    // last good projection stays.
    if (aspect > 0.0f && std::isfinite(aspect))
        m_infiniteProjection = infiniteProjection(aspect);
}

bool LensFlareManager::Startup() {
    // The constructor is private, so std::make_unique cannot reach it. It asks WindowInterface for
    // the aspect, so the window must exist by now. A second call replaces the manager and drops
    // its objects.
    s_instance.reset(new LensFlareManager);
    return true;
}

bool LensFlareManager::Shutdown() {
    s_instance.reset();
    return true;
}

LensFlareManager* LensFlareManager::Instance() {
    return s_instance.get();
}

unsigned LensFlareManager::ObjectCreate(const std::string& name, const vector3& position, bool infinite) {
    // A failed load is stored as null, so a missing file is tried once and not at each creation.
    // Objects hold plain pointers to the flares owned here, so an entry must outlast the objects
    // that use it.
    if (!m_flares.contains(name))
        m_flares[name] = LensFlare::load(name);
    const LensFlare* flare = m_flares[name].get();
    if (!flare)
        return 0;
    m_objects[++s_lastObjectID] = {flare, infinite ? position.withLength(kInfiniteDistance) : position, infinite};
    return s_lastObjectID;
}

bool LensFlareManager::ObjectDelete(unsigned id) {
    m_objects.erase(id);
    return id != 0;
}

LensFlareManager::LensFlareObject* LensFlareManager::findObject(unsigned id) {
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : &found->second;
}

void LensFlareManager::ObjectSetFade(unsigned id, float fade) {
    if (LensFlareObject* object = findObject(id))
        object->opacity = fade;
}

void LensFlareManager::ObjectSetScale(unsigned id, float scale) {
    if (LensFlareObject* object = findObject(id))
        object->scale = scale;
}

void LensFlareManager::ObjectSetVisible(unsigned id, bool visible) {
    if (LensFlareObject* object = findObject(id))
        object->enabled = visible;
}

void LensFlareManager::ObjectSetPosition(unsigned id, const vector3& position) {
    if (LensFlareObject* object = findObject(id))
        object->position = position;
}

void LensFlareManager::Render(const Camera* camera, const matrix4& view, const matrix4& projection, float time) {
    if (m_objects.empty())
        return;
    const ScopedColour colour(*m_gl, {1, 1, 1, 1});
    const ScopedState blending(*m_gl, RenderState::Blend, true);
    // These factors add each sprite to the picture in proportion to its alpha, so a flare can
    // brighten what is behind it but not darken it.
    const ScopedBlendFactors additive(*m_gl, BlendFactor::SrcAlpha, BlendFactor::One);
    const ScopedTextureMode mode(*m_gl, TextureMode::Modulate);

    Washout washout;
    for (auto& [id, object] : m_objects) {
        const Placement placement = place(object, view, projection);
        // The fade also advances for a flare that is not visible, so one that leaves the view dims
        // over time instead of vanishing. For the same reason drawObject looks at the fade and not
        // at isVisible.
        object.flare->advanceFade(object.fade, isVisible(object, placement, camera), time - object.lastTime);
        object.lastTime = time;
        drawObject(object, placement, washout);
    }
    drawWashout(washout);
}

LensFlareManager::Placement LensFlareManager::place(const LensFlareObject& object, const matrix4& view,
                                                    const matrix4& projection) const {
    // An infinite flare takes only the rotation of the view, so moving the eye does not shift it.
    const vector4 eye(object.infinite ? view.transformDirection(object.position) : view * object.position, 1.0f);
    const vector4 clip = (object.infinite ? m_infiniteProjection : projection) * eye;

    // Maps -1 to 1 onto 0 to 1: an x / w of -0.5 becomes 0.25. The eye looks along negative z, so
    // the depth is positive in front of it.
    Placement placement{{clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f}, -eye.z};
    if (!object.infinite) {
        // Projects a second point that lies object.scale to the side, and takes the gap between
        // the two across the view as the size, so a nearer flare is larger. Both points have the
        // same depth and under a perspective projection the same w, so one division serves both.
        const vector4 edge = projection * (eye + vector4(object.scale, 0, 0, 0));
        placement.size = (edge.x - clip.x) / clip.w * 0.5f;
    }
    return placement;
}

bool LensFlareManager::isVisible(const LensFlareObject& object, const Placement& placement,
                                 const Camera* camera) const {
    const auto [x, y] = placement.position;
    // Comparisons with NaN are false, so a position that could not be computed counts as out of
    // view.
    if (!(object.enabled && placement.depth > 0.0f && x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f))
        return false;
    // Only infinite flares can be hidden by something, and without a collision interface nothing
    // hides them. The question comes last, so the position handed over lies within the view.
    return !(object.infinite && m_collision && m_collision->isOccluded(camera, placement.position));
}

void LensFlareManager::drawObject(const LensFlareObject& object, const Placement& placement, Washout& washout) const {
    const float offCentre = (placement.position - vector2(0.5f, 0.5f)).length();
    const bool showing = std::max(object.fade.nearLight, object.fade.farFromLight) * m_colourMultiplier > 0.0f;
    if (!showing || !std::isfinite(offCentre))  // a light in the plane of the eye has no place in the view
        return;

    const LensFlare& flare = *object.flare;
    const ScopedState texturing(*m_gl, RenderState::Texture0, true);
    flare.draw(*m_gl, placement.position, object.fade, m_colourMultiplier * object.opacity,
               object.scale * placement.size);

    if (flare.washoutStrength() > 0.0f && placement.depth > 0.0f) {
        ++washout.count;
        washout.colour += flare.washoutColour();
        // The tint weakens as the light moves off centre. With full fade and opacity and a
        // strength of 0.1, a light at the centre adds 0.1 and one at the middle of an edge adds
        // 0.05.
        washout.intensity += (1.0f - offCentre) * object.fade.nearLight * flare.washoutStrength() * object.opacity;
    }
}

void LensFlareManager::drawWashout(const Washout& washout) const {
    const float strength = m_colourMultiplier * washout.intensity;
    // When no flare has added anything the intensity is 0, and this returns before the division by
    // a count of 0.
    if (!(strength > 0.0f))
        return;
    // Colours are averaged while intensities add up, so two flares tint the view in their mean
    // colour with their joint strength.
    const vector4 average = washout.colour / float(washout.count);
    m_gl->setColour({average.xyz(), strength * average.w});

    const std::array<FatVertex, 4> corners{{{{0, 0, 0, 1}}, {{0, 1, 0, 1}}, {{1, 1, 0, 1}}, {{1, 0, 0, 1}}}};
    m_gl->drawImmediate(PrimitiveType::Quads, corners.size(), corners.data(), VertexComponent::Position2D);
}
