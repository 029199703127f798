#pragma once

#include "Lumenor/RenderScope.h"
#include "Objects/Core/DebugRender/DebugRecords.h"

/// Draws queued records over the scene: blended, unlit and with no depth test. It holds the renderer in that state for
/// as long as it lives, and takes the camera from the matrices current when it is made.
class DebugPainter {
public:
    explicit DebugPainter(const rndTable& gl);

    /// The world's records, then the screen's. Sorts some kinds in place, so that they need fewer changes of state.
    void paint(DebugRecords& records);

private:
    void paintWorld(DebugRecords& records);
    void paintScreen(DebugRecords& records);

    void addDisc(const DebugRender::Sphere& sphere);
    void paintLines(std::vector<DebugRender::Line2D>& lines);
    void paintIndexed(const DebugRender::Tris2DDupeVerts& triangles);
    void paintQuads(const std::vector<DebugRender::Texture2D>& quads);
    template <class Text>
    void paintTexts(const std::vector<Text>& texts);

    vector2 onScreen(const vector3& position) const;

    void add(const vector3& position, const vector4& colour);
    void add(const vector2& position, const vector4& colour, const vector2& texCoord = {});
    /// Draws the vertices added since the last time.
    void flush(PrimitiveType primitive, VertexMask extraComponents = 0);

    const rndTable& m_gl;
    const ScopedAttributes m_attributes;
    const ScopedBlendFactors m_blending;
    const matrix4 m_view;
    const matrix4 m_projection;
    std::vector<FatVertex> m_batch;
};
