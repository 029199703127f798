/*
 * Turns each spark's centre and size into four corner vertices in a preallocated array, then hands
 * the filled part to drawCameraQuads() in one call.
 */
#include "SimVis/Engines/EngineBurnQuadBuffer.h"

#include "SimVis/Graphics/SpriteQuadBatch.h"

#include <algorithm>

namespace {

constexpr std::size_t kCorners = 4;

}  // namespace

EngineBurnQuadBuffer::EngineBurnQuadBuffer(std::int32_t capacity)
    : m_vertices(static_cast<std::size_t>(std::max(capacity, 0)) * kCorners), m_capacity(std::max(capacity, 0)) {}

void EngineBurnQuadBuffer::addQuad(const vector3& centre, const vector4& colour, float size) {
    // With a capacity of 20, squares 0 to 18 are written, 19 in all. A capacity of 0 or 1 takes
    // none.
    if (m_count >= m_capacity - 1)
        return;
    const float h = size * 0.5f;
    const vector3 corners[kCorners] = {{h, h, 0}, {h, -h, 0}, {-h, -h, 0}, {-h, h, 0}};
    // Paired by index with the corners above, which run round the square's edge.
    const vector2 uvs[kCorners] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    FatVertex* quad = &m_vertices[static_cast<std::size_t>(m_count) * kCorners];
    for (std::size_t corner = 0; corner < kCorners; ++corner) {
        quad[corner].position = {centre + corners[corner], 1.0f};
        quad[corner].colour = colour;
        quad[corner].uv[0] = uvs[corner];
    }
    ++m_count;
}

std::span<const FatVertex> EngineBurnQuadBuffer::vertices() const {
    return std::span(m_vertices).first(static_cast<std::size_t>(m_count) * kCorners);
}

void EngineBurnQuadBuffer::draw(const Texture& texture) const {
    drawCameraQuads(vertices(), texture);
}
