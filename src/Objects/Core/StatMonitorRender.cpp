/*
 * Draws a StatMonitor in two parts: a legend of text below the chart origin, then the chart itself
 * with axes, grid, dots and a position marker. Both parts relate a child channel to its parent's
 * sample in the same history slot, so they describe the same share. The text goes first, and
 * lighting is switched off only after it, before the lines and dots. The helpers that need no
 * renderer build the legend and the plot levels; the methods do the drawing.
 */
#include "Objects/Core/StatMonitorRender.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Util/StatMonitor.h"

#include <algorithm>

namespace {

constexpr vector4 kAxisColour{0.75f, 0.75f, 0.75f, 0.0f};
constexpr vector4 kGridColour{0.25f, 0.25f, 0.25f, 0.0f};
constexpr int kGridLines = 10;
constexpr int kIndentStep = 2;

struct LegendLine {
    std::string text;
    vector4 colour;
};

// The newest sample lies just before frameIndex in the ring. Adding the length minus one instead
// of subtracting one keeps the unsigned sum from wrapping: at frameIndex 0 the result is the last
// slot.
unsigned latestSample(const StatMonitor& monitor) {
    return (monitor.frameIndex() + StatMonitorChannel::kHistoryLength - 1) % StatMonitorChannel::kHistoryLength;
}

// Goes depth first, so a channel's descendants follow it before its next sibling. Parents are
// matched by address, so the parent passed in must be the monitor's own element, not a copy.
void listChildren(const StatMonitor& monitor, const StatMonitorChannel& parent, int indent,
                  std::vector<LegendLine>& legend) {
    const unsigned sample = latestSample(monitor);
    for (const StatMonitorChannel& channel : monitor) {
        if (channel.parent != &parent)
            continue;
        const float value = channel.samples[sample];
        // The empty string padded to the indent makes the leading spaces. A child of 2 ms under a
        // parent of 8 ms reads 25.00%.
        legend.push_back({strFormat("%*sC: %s(%0.3fms) - %0.2f%% of \"%s\"", indent, "", channel.name.c_str(), value,
                                    value / parent.samples[sample] * 100.0f, parent.name.c_str()),
                          channel.colour});
        listChildren(monitor, channel, indent + kIndentStep, legend);
    }
}

std::vector<LegendLine> legendOf(const StatMonitor& monitor) {
    std::vector<LegendLine> legend;
    for (const StatMonitorChannel& channel : monitor) {
        if (!channel.active || channel.parent)
            continue;
        legend.push_back({strFormat("%s [%0.2f -> %0.2f] (%0.3fms)", channel.name.c_str(), channel.minimum,
                                    channel.maximum, channel.samples[latestSample(monitor)]),
                          channel.colour});
        listChildren(monitor, channel, kIndentStep, legend);
    }
    return legend;
}

/// How far up the chart a sample is plotted, as a fraction of its height.
float levelOf(const StatMonitorChannel& channel, unsigned sample) {
    // A child is scaled between its parent's minimum and its parent's value in this slot. With a
    // parent minimum of 2, a parent sample of 10 and a child sample of 4, the level is (4 - 2) /
    // (10 - 2) = 0.25.
    const float low = channel.parent ? channel.parent->minimum : channel.minimum;
    const float high = channel.parent ? channel.parent->samples[sample] : channel.maximum;
    // A channel that has not varied has no range to divide by, so it is plotted on the axis.
    return high != low ? (channel.samples[sample] - low) / (high - low) : 0.0f;
}

}  // namespace

void StatMonitorRender::display(float pixelWidth, float pixelHeight, const StatMonitor& monitor) const {
    const ScopedColour colour(m_gl, m_gl.getColour());
    displayChannelTimes(monitor);
    m_gl.setState(RenderState::Lighting, false);
    m_gl.setPointSize(1.0f);
    displayGrid(monitor, pixelWidth);
    displayGraphs(monitor, pixelWidth, pixelHeight);
}

void StatMonitorRender::display(const StatMonitor& monitor) const {
    const PixelRect viewport = m_gl.getViewport();
    // One pixel of a unit square is 1 / 800 = 0.00125 wide on an 800 pixel viewport. The lower
    // bound of 1 avoids a division by zero for an empty viewport.
    display(1.0f / static_cast<float>(std::max(viewport.width, 1)),
            1.0f / static_cast<float>(std::max(viewport.height, 1)), monitor);
}

void StatMonitorRender::displayChannelTimes(const StatMonitor& monitor) const {
    FontSystem& fonts = *FontSystem::instance();
    fonts.setAll(true);
    fonts.setJustification(TextJustification::Left);
    fonts.setFont("default");
    float y = monitor.origin().y;
    for (const LegendLine& line : legendOf(monitor)) {
        // Moving down before printing keeps even the first line clear of the chart.
        y -= fonts.getFontHeight();
        fonts.setColour(line.colour);
        fonts.print(monitor.origin().x, y, line.text);
    }
    fonts.setAll(false);
}

void StatMonitorRender::displayGrid(const StatMonitor& monitor, float pixelWidth) const {
    const vector2& origin = monitor.origin();
    const vector2 end = origin + monitor.size();
    drawLine(origin, {end.x, origin.y}, kAxisColour);
    drawLine(origin, {origin.x, end.y}, kAxisColour);
    for (int line = 1; line <= kGridLines; ++line) {
        // The lines stand at each tenth of the height, the tenth on the top edge.
        const float y = origin.y + static_cast<float>(line) * monitor.size().y / kGridLines;
        // Starts one pixel in, so that the grid does not paint over the vertical axis.
        drawLine({origin.x + pixelWidth, y}, {end.x, y}, kGridColour);
    }
}

void StatMonitorRender::displayGraphs(const StatMonitor& monitor, float pixelWidth, float pixelHeight) const {
    const vector2& origin = monitor.origin();
    const float height = monitor.size().y;
    m_gl.begin(PrimitiveType::Points);
    for (const StatMonitorChannel& channel : monitor) {
        if (!channel.active)
            continue;
        m_gl.setColour(channel.colour);
        // The x position is the slot in the ring, not the age of the sample, so the curve is
        // overwritten in place instead of scrolling.
        for (unsigned i = 0; i < channel.samples.size(); ++i)
            m_gl.vertex(origin.x + static_cast<float>(i) * pixelWidth, origin.y + levelOf(channel, i) * height, 0.0f);
    }
    m_gl.end();

    // Shows where in the ring the writing stands. It has to wait for the end() above, because
    // drawLine opens a begin and end pair of its own, and these cannot nest.
    const float markerX = origin.x + static_cast<float>(monitor.frameIndex() + 1) * pixelWidth;
    drawLine({markerX, origin.y + pixelHeight}, {markerX, origin.y + height}, kGridColour);
}

void StatMonitorRender::drawLine(const vector2& from, const vector2& to, const vector4& colour) const {
    m_gl.setColour(colour);
    m_gl.begin(PrimitiveType::Lines);
    m_gl.vertex(from.x, from.y, 0.0f);
    m_gl.vertex(to.x, to.y, 0.0f);
    m_gl.end();
}
