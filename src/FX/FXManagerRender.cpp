// The effects pass of a frame.

#include "FX/FXTexture.h"
#include "FX/FXType.h"
#include "Lumenor/RenderScope.h"
#include "SimVis/Camera/Camera.h"

namespace {

// Effects fade in between these apparent areas, so that distant particles cost nothing and do not pop.
constexpr float kUnseenArea = 0.000025f;
constexpr float kFullArea = 0.0001f;

// The ramp is linear: an area of 0.0000625 lies halfway between the limits and gives 0.5.
float sizeFade(float area) {
    return std::clamp((area - kUnseenArea) / (kFullArea - kUnseenArea), 0.0f, 1.0f);
}

// Sort order 0 comes last and the others ascend, so -1, 2 and 0 are drawn in that sequence. Equal
// orders fall back on the name, which keeps the effects of one type side by side for render().
bool isDrawnBefore(const FXManager::Type& a, const FXManager::Type& b) {
    if (a.getSortOrder() != b.getSortOrder())
        return b.getSortOrder() == 0 || (a.getSortOrder() != 0 && a.getSortOrder() < b.getSortOrder());
    return &a != &b && a.getName() < b.getName();
}

}  // namespace

void FXManager::setupCamera(const Camera& camera) {
    const rndTable& gl = *Core::getTable();
    m_view.cameraMatrix = camera.getView();
    m_view.eyePosition = camera.getEyePosition();
    m_view.viewForward = camera.getForward();
    // The scene's projection is read back from the renderer, which needs its matrix mode selected
    // first. The mode is left at ModelView.
    gl.setMatrixMode(MatrixMode::Projection);
    m_view.sceneProjection = gl.getMatrix();
    gl.setMatrixMode(MatrixMode::ModelView);
    m_view.effectProjection = perspectiveFromFieldOfView(m_fieldOfView, camera.getAspect(), camera.getNearPlane(),
                                                         camera.getFarPlane(), camera.getViewport());
}

void FXManager::cull(const Camera& camera) {
    m_stats.tooSmall = 0;
    for (Record* record : m_live) {
        if (record->dead)
            continue;
        const vector3 position = record->object->getTransform().translation();
        const bool drawn = record->type->isDrawn();
        const bool hidden = drawn && (!record->visible || (m_sensorsViewOnly && !record->inSensorsView));
        // step() reads inView as well, so an effect that is hidden or outside the frustum also
        // drops to the slow update rate. One that is merely too small stays in view and keeps its
        // full rate.
        record->inView = !hidden && camera.sphereInFrustum(position, record->radius);
        if (!drawn || !record->inView)
            continue;
        const float fade =
            record->type->skipsSizeFade() ? 1.0f : sizeFade(camera.projectedArea(position, record->radius));
        // The radius is tested too, because a type that skips the size fade has a fade of 1 even
        // before its first update.
        if (fade > 0.0f && record->radius > 0.0f)
            m_renderList.push_back({record, fade});
        else
            ++m_stats.tooSmall;
    }
}

void FXManager::render(const Camera& camera) {
    setupCamera(camera);
    cull(camera);
    FXTexture::resetBindCount();
    m_stats.drawn.set(m_renderList.size());
    if (m_renderList.empty())
        return;
    // Being stable, the sort leaves effects of the same type in their order in m_live.
    std::ranges::stable_sort(m_renderList, [](const RenderItem& a, const RenderItem& b) {
        return isDrawnBefore(*a.record->type, *b.record->type);
    });

    const rndTable& gl = *Core::getTable();
    const ScopedTextureUnit unit(gl, 0);
    const ScopedAttributes states(gl, {RenderState::DepthTest, RenderState::CullFace, RenderState::Blend});
    const ScopedBlendFactors factors(gl, BlendFactor::One, BlendFactor::Zero);
    const ScopedColour colour(gl, {1.0f, 1.0f, 1.0f, 1.0f});
    // Only the inner loop advances the item. It consumes a whole run of one type, so beginRender()
    // and endRender() are called once for each type.
    for (auto item = m_renderList.begin(); item != m_renderList.end();) {
        Type& type = *item->record->type;
        type.beginRender();
        for (; item != m_renderList.end() && item->record->type == &type; ++item)
            item->record->object->render(item->fade);
        type.endRender();
    }
    // The items hold plain pointers to records, so the list must not outlast the pass.
    m_renderList.clear();
    m_stats.materialBinds = FXTexture::getBindCount();
}
