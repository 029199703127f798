// What beams, trails and the edges of hyperspace windows share.
#pragma once

#include "FX/FXMath.h"
#include "Lumenor/RenderScope.h"

inline constexpr const char* kLineDistanceHelp =
    "The distance from the camera at which the beam renders as a line (set to -1 for no lines)";

inline bool isBeyondLineDistance(float lineDistance, const vector3& eye, const vector3& start, const vector3& end) {
    return lineDistance >= 0.0f && fxSegmentDistanceSquared(eye, start, end) >= lineDistance * lineDistance;
}

/// While it lives, strips show both sides and hide nothing, and lines are thin and smooth.
class FXRibbonState {
public:
    explicit FXRibbonState(const rndTable& gl)
        : m_depthWrite(gl, false), m_cull(gl, RenderState::CullFace, false),
          m_smooth(gl, RenderState::LineSmooth, true), m_lineWidth(gl, 1.0f) {}

private:
    ScopedDepthWrite m_depthWrite;
    ScopedState m_cull;
    ScopedState m_smooth;
    ScopedLineWidth m_lineWidth;
};
