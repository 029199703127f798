#include "UI/Widgets/ProgressBar.h"

#include "Scriptory/Scriptory.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/ElementFactory.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/GraphicRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UI {

ProgressBar::ProgressBar(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}

ProgressBar::ProgressBar(Scriptory& layout) {
    readLayout(*this, layout);
    layout.Get("min", m_min);
    layout.Get("max", m_max);
    std::int32_t progress = 0;
    if (layout.Get("progress", progress))
        setProgress(progress);
    layout.Get("stepSize", m_stepSize);
    readColor(layout, "progressColor", m_progressColor);
    if (const auto scope = layout.Enter("ProgressGraphic"))
        m_progressGraphic = GraphicRegistry::instance()->create(layout);
}

ProgressBar::ProgressBar(const ProgressBar& other)
    : InterfaceElement(other), m_min(other.m_min), m_max(other.m_max), m_stepSize(other.m_stepSize),
      m_progressGraphic(other.m_progressGraphic), m_fillBox(other.m_fillBox), m_progressColor(other.m_progressColor),
      m_progress(other.m_progress), m_progressListeners(other.m_progressListeners) {}

ProgressBar::~ProgressBar() = default;

std::unique_ptr<InterfaceElement> ProgressBar::clone() const {
    return std::make_unique<ProgressBar>(*this);
}

void ProgressBar::draw(UIPoint origin, const UIBox& clip) {
    const UIBox bar{origin.x, origin.y, m_width, m_height};
    if (!m_visible || !bar.overlaps(clip))
        return;
    drawSelf(origin, clip);
    m_fillBox = {origin.x, origin.y, static_cast<std::int32_t>(getFraction() * static_cast<float>(m_width)), m_height};
    // A range that starts above 0 gives fractions past 1: the fill stays on the bar and never paints its neighbours.
    const UIBox fill = m_fillBox.intersect(bar).intersect(clip);
    if (m_progressGraphic) {
        m_progressGraphic->drawAt(origin, fill);
    } else if (fill.w > 0 && fill.h > 0) {
        UIGradientDesc quad;
        const float l = static_cast<float>(fill.x), t = static_cast<float>(fill.y);
        const float r = static_cast<float>(fill.right()), b = static_cast<float>(fill.bottom());
        quad.corners[0] = {l, t};
        quad.corners[1] = {r, t};
        quad.corners[2] = {r, b};
        quad.corners[3] = {l, b};
        std::fill(std::begin(quad.colours), std::end(quad.colours), m_progressColor);
        UIDraw::drawGradientQuad(quad);
    }
    // Children sit on the bar itself, without the margins of a plain element.
    const UIPoint inner{origin.x - m_marginWidth, origin.y - m_marginHeight};
    drawChildrenAndLines(inner, bar.intersect(clip));
}

void ProgressBar::setProgress(std::int32_t progress) {
    m_progress = std::clamp(progress, m_min, std::max(m_min, m_max));
    m_progressListeners(this, m_progress);
}

void ProgressBar::setFraction(float fraction) {
    // Scripts pass any number: one that no progress can be (not a number, or past the range) takes the nearest bound.
    const double value = static_cast<double>(m_max - m_min) * static_cast<double>(fraction);
    if (std::isnan(value)) {
        setProgress(m_min);
        return;
    }
    setProgress(static_cast<std::int32_t>(std::clamp(value, double(std::numeric_limits<std::int32_t>::min()),
                                                     double(std::numeric_limits<std::int32_t>::max()))));
}

float ProgressBar::getFraction() const {
    // An empty range shows nothing filled rather than dividing by zero.
    if (m_max == m_min)
        return 0;
    return static_cast<float>(m_progress) / static_cast<float>(m_max - m_min);
}

}  // namespace UI
