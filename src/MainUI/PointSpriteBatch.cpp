/*
 * Gathers points of one size and blend and draws them in a single call once another kind arrives,
 * the batch is full or flush is called, so the last points need a flush of their own.
 */
#include "MainUI/PointSpriteBatch.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Core/Core.h"

PointSpriteBatch& PointSpriteBatch::instance() {
    static PointSpriteBatch batch;
    return batch;
}

bool PointSpriteBatch::startup() {
    instance();
    return true;
}

bool PointSpriteBatch::shutdown() {
    instance() = {};
    return true;
}

void PointSpriteBatch::add(const vector3& position, const vector4& colour, float size, BlendFactor source,
                           BlendFactor dest) {
    constexpr std::size_t kMostPoints = 255;
    const Kind kind{size, source, dest};
    // The waiting points go out before the new kind is stored, because flush draws with m_kind.
    // The 256th point of one kind first draws the 255 before it.
    if (kind != m_kind || m_points.size() == kMostPoints)
        flush();
    m_kind = kind;
    m_points.push_back({.position = {position, 1.0f}, .colour = colour});
}

void PointSpriteBatch::flush() {
    if (m_points.empty())
        return;
    const rndTable& gl = *Core::getTable();
    const ScopedAttributes states(gl, {RenderState::DepthTest, RenderState::Blend, RenderState::PointSmooth});
    const ScopedBlendFactors blend(gl, m_kind.source, m_kind.dest);
    const ScopedValue<float, &rndTable::getPointSize, &rndTable::setPointSize> size(gl, m_kind.size);
    gl.drawImmediate(PrimitiveType::Points, static_cast<int>(m_points.size()), m_points.data(),
                     VertexComponent::Position | VertexComponent::Colour);
    m_points.clear();
}
