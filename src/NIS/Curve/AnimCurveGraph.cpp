/*
 * Draws an animation curve as coloured lines inside a rectangle of the screen. Times and values
 * are mapped to the rectangle by their share of the shown ranges, and a separate test tells
 * whether a point lies within those ranges. The curve is drawn first, then the frame, keys,
 * tangents, marker and zero line over it.
 */
#include "NIS/Curve/AnimCurveGraph.h"

#include "Lumenor/RenderScope.h"
#include "Math/AnimCurve.h"

#include <vector>

namespace {

constexpr vector4 kFrameColour{0.2f, 0.2f, 0.2f, 1.0f};
constexpr vector4 kKeyColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vector4 kTangentColour{0.7f, 0.0f, 0.7f, 1.0f};
constexpr vector4 kMarkerColour{0.7f, 0.7f, 0.0f, 1.0f};
constexpr vector4 kZeroLineColour{0.8f, 0.8f, 0.8f, 0.5f};

// From the middle of a mark to two neighbouring corners of it.
constexpr vector2 kMarkRising{0.0025f, 0.0025f};
// Added and subtracted, the two offsets reach all four corners of a mark.
constexpr vector2 kMarkFalling{0.0025f, -0.0025f};

void drawPoints(const rndTable& gl, PrimitiveType primitive, const vector4& colour,
                const std::vector<vector2>& points) {
    std::vector<FatVertex> vertices;
    for (const vector2& point : points)
        vertices.push_back({.position = {point.x, point.y, 0.0f, 1.0f}});
    const ScopedColour scopedColour(gl, colour);
    gl.drawImmediate(primitive, std::ssize(vertices), vertices.data(), VertexComponent::Position);
}

// The corners run bottom left, bottom right, top right, top left, so the loop closes as a square
// without crossing itself. A key at (0.5, 0.5) gets a square from 0.4975 to 0.5025 both ways.
void drawKeys(const rndTable& gl, const AnimCurveGraph& graph, const AnimCurve& curve) {
    for (const AnimKey& key : curve.keys()) {
        const vector2 at = graph.onScreen(key.time, key.value);
        if (graph.shows(key.time, key.value))
            drawPoints(gl, PrimitiveType::LineLoop, kKeyColour,
                       {at - kMarkRising, at + kMarkFalling, at + kMarkRising, at - kMarkFalling});
    }
    for (const AnimKey& key : curve.keys()) {
        // Tangent ends are times and values of their own, not offsets from the key. One line joins
        // the two, and it is left out when either end is outside the plot.
        if (graph.shows(key.inTanX, key.inTanY) && graph.shows(key.outTanX, key.outTanY))
            drawPoints(gl, PrimitiveType::Lines, kTangentColour,
                       {graph.onScreen(key.inTanX, key.inTanY), graph.onScreen(key.outTanX, key.outTanY)});
    }
}

// The upright line spans the full height whatever the value is; the cross, made of the mark's two
// diagonals, appears only where the value is in range.
void drawMarker(const rndTable& gl, const AnimCurveGraph& graph, float time, float value) {
    const vector2 at = graph.onScreen(time, value);
    drawPoints(gl, PrimitiveType::Lines, kMarkerColour, {{at.x, graph.bottom}, {at.x, graph.bottom + graph.height}});
    if (graph.shows(time, value))
        drawPoints(gl, PrimitiveType::Lines, kMarkerColour,
                   {at - kMarkRising, at + kMarkRising, at - kMarkFalling, at + kMarkFalling});
}

/// A flat curve has an empty range, and is drawn across the middle.
float fractionOf(float value, float min, float max) {
    // The result is not clamped: in a range of 0 to 10, 5 gives 0.5 and 15 gives 1.5, which is why
    // callers test with shows first where a mark must stay inside.
    return max != min ? (value - min) / (max - min) : 0.5f;
}

}  // namespace

void AnimCurveGraph::drawGraph(const rndTable& gl, const AnimCurve& curve, int sampleCount, float markerTime,
                               const vector4& colour) const {
    if (sampleCount <= 0)
        return;
    // Samples step evenly across the plot, also when its times are one moment (a curve of one key).
    std::vector<vector2> samples;
    for (int i = 0; i < sampleCount; ++i) {
        // The share starts at 0 and stays below 1: four samples lie at 0, 0.25, 0.5 and 0.75 of
        // the width.
        const float share = static_cast<float>(i) / static_cast<float>(sampleCount);
        const float time = timeStart + share * (timeEnd - timeStart);
        samples.push_back({left + share * width, onScreen(time, curve.evaluate(time)).y});
    }
    drawPoints(gl, PrimitiveType::LineStrip, colour, samples);

    const float right = left + width;
    const float top = bottom + height;
    drawPoints(gl, PrimitiveType::LineLoop, kFrameColour, {{left, bottom}, {right, bottom}, {right, top}, {left, top}});
    drawKeys(gl, *this, curve);
    if (markerTime >= timeStart && markerTime <= timeEnd)
        drawMarker(gl, *this, markerTime, curve.evaluate(markerTime));

    // The line's height follows the value range: with values from -1 to 3 it lies a quarter of the
    // way up.
    const float zero = onScreen(timeStart, 0.0f).y;
    drawPoints(gl, PrimitiveType::Lines, kZeroLineColour, {{left, zero}, {right, zero}});
}

bool AnimCurveGraph::shows(float time, float value) const {
    return time >= timeStart && time <= timeEnd && value >= valueMin && value <= valueMax;
}

vector2 AnimCurveGraph::onScreen(float time, float value) const {
    return {left + fractionOf(time, timeStart, timeEnd) * width,
            bottom + fractionOf(value, valueMin, valueMax) * height};
}
