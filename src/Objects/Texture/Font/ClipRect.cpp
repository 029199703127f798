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
    // Each edge goes to the nearest pixel boundary, so that the rectangle holds exactly the pixels whose centres lie
    // inside it, as a quad drawn to the same edges covers them: a border drawn along the clip's edge stays whole.
    const auto pixels = [](float exact) { return toInt<int>(exact + 0.5f); };
    const int left = pixels(viewport.x + viewport.width * m_left);
    const int right = pixels(viewport.x + viewport.width * m_right);
    const int bottom = pixels(viewport.y + viewport.height * m_bottom);
    const int top = pixels(viewport.y + viewport.height * m_top);
    m_gl->setScissor({left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)});
    m_savedScissor = m_gl->setState(RenderState::Scissor, true);
}

void ClipRect::ClipEnd() {
    m_gl->setState(RenderState::Scissor, m_savedScissor);
}
