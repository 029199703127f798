#pragma once

#include "Objects/Core/Core.h"

/// Limits drawing to a rectangle, given in fractions of the viewport from its bottom left corner. It starts empty.
///
/// There is no stack: ClipEnd() puts back whether the scissor test was on, but not its rectangle.
class ClipRect : public Core {
public:
    void Set(float left, float top, float right, float bottom);
    void ClipBegin();
    void ClipEnd();

private:
    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
    bool m_savedScissor = false;
};
