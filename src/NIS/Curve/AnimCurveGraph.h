#pragma once

#include "Math/Vector.h"

class AnimCurve;
struct rndTable;

/// Plots animation curves for the debug view of the cinematics: a rectangle of the screen, and the times and values
/// that it shows.
struct AnimCurveGraph {
    float left = 0.0f;
    float bottom = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    float timeStart = 0.0f;
    float timeEnd = 1.0f;
    float valueMin = 0.0f;
    float valueMax = 1.0f;

    /// The curve in the colour, with a frame, its keys and tangents, a marker at one time and the line of zero.
    void drawGraph(const rndTable& gl, const AnimCurve& curve, int sampleCount, float markerTime,
                   const vector4& colour) const;

    bool shows(float time, float value) const;
    vector2 onScreen(float time, float value) const;
};
