#pragma once

#include "Lumenor/RenderScope.h"
#include "Objects/Texture/Texture.h"

#include <span>
#include <vector>

/// Draws squares given in the camera's space, four corners each, with one texture and the blend factors as they stand.
inline void drawCameraQuads(std::span<const FatVertex> corners, const Texture& texture) {
    if (corners.empty())
        return;
    const rndTable& gl = *Core::getTable();
    const ScopedAttributes states(gl, {RenderState::DepthTest, RenderState::Blend, RenderState::Texture0});
    const ScopedMatrix matrix(gl);
    gl.loadIdentity();
    texture.bind(0);
    gl.drawImmediate(PrimitiveType::Quads, static_cast<int>(corners.size()), corners.data(),
                     VertexComponent::Position | VertexComponent::Colour | VertexComponent::TexCoord0);
}

/// Gathers squares that face the camera and share a texture, and draws them together.
class SpriteQuadBatch {
public:
    /// The centre is in the camera's space. The texture stands upright, its corner (0, 0) at (x - h, y - h).
    void add(const vector3& centre, const vector4& colour, float size) {
        const float h = size * 0.5f;
        for (const vector2& uv : {vector2(0, 0), vector2(1, 0), vector2(1, 1), vector2(0, 1)})
            m_vertices.push_back(
                {.position = {centre + vector3(uv.x * 2.0f - 1.0f, uv.y * 2.0f - 1.0f, 0.0f) * h, 1.0f},
                 .colour = colour,
                 .uv = {uv}});
    }

    /// What the next flush draws, four corners to a square.
    const std::vector<FatVertex>& vertices() const { return m_vertices; }

    /// With the blend factors as they stand.
    void flush(const Texture& texture) {
        drawCameraQuads(m_vertices, texture);
        m_vertices.clear();
    }

private:
    std::vector<FatVertex> m_vertices;
};
