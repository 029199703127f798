#pragma once

#include "Math/Vector.h"

class StatMonitor;
struct rndTable;

/// Draws a StatMonitor: a chart with a dot for each sample, and below it a line of text for each channel. A channel
/// with a parent is plotted and listed as a share of it. Draw it in 2D mode.
class StatMonitorRender {
public:
    explicit StatMonitorRender(const rndTable& gl) : m_gl(gl) {}

    /// Samples are one pixel apart; the pixel's size is in the units of the chart. Leaves lighting off.
    void display(float pixelWidth, float pixelHeight, const StatMonitor& monitor) const;
    /// For a unit square that covers the viewport.
    void display(const StatMonitor& monitor) const;

private:
    void displayChannelTimes(const StatMonitor& monitor) const;
    void displayGrid(const StatMonitor& monitor, float pixelWidth) const;
    void displayGraphs(const StatMonitor& monitor, float pixelWidth, float pixelHeight) const;
    void drawLine(const vector2& from, const vector2& to, const vector4& colour) const;

    const rndTable& m_gl;
};
