#include "Objects/Texture/Font/ClipRect.h"

#include "Lumenor/rndTable.h"
#include "Math/Scalar.h"

#include <algorithm>

void ClipRect::Set(float left, float top, float right, float bottom) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

void ClipRect::ClipBegin() {
    const PixelRect viewport = m_gl->getViewport();
    const auto pixels = [](float exact) { return toInt<int>(exact + 0.5f); };
    m_gl->setScissor({pixels(viewport.x + viewport.width * m_left), pixels(viewport.y + viewport.height * m_bottom),
                      std::max(pixels((m_right - m_left) * viewport.width), 0),
                      std::max(pixels((m_top - m_bottom) * viewport.height), 0)});
    m_savedScissor = m_gl->setState(RenderState::Scissor, true);
}

void ClipRect::ClipEnd() {
    m_gl->setState(RenderState::Scissor, m_savedScissor);
}
