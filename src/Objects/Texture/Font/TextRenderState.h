#pragma once

#include "Lumenor/RenderTypes.h"
#include "Math/Matrix.h"

struct rndTable;

/// Sets the renderer up for text with `true`, and with `false` puts back what it found. It does not nest.
class TextRenderState {
public:
    void setProjection(const rndTable& gl, bool set);
    void setBlending(const rndTable& gl, bool set);
    /// The projection, blending, and flat texturing without depth.
    void setAll(const rndTable& gl, bool set);

private:
    matrix4 m_projection;
    RenderStateSet m_states;
    BlendFactor m_blendSource = BlendFactor::One;
    BlendFactor m_blendDest = BlendFactor::Zero;
    TextureMode m_textureMode = TextureMode::Modulate;
};
