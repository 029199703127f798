/*
 * Builds curves key by key and reads values from them at any time. Adding a key works out the
 * cubic that joins it to the key before, so there is one segment fewer than keys, and a new last
 * value or weighting rebuilds the segments it affects. Times among the keys are looked up in those
 * segments; times outside hold a value, follow a tangent, or are folded back among the keys and
 * looked up the same way.
 */
#include "Math/AnimCurve.h"

#include <algorithm>

namespace {

constexpr float kThird = 1.0f / 3.0f;
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

/// The tangent of an angle a hair short of a right angle.
constexpr float kVerticalSlope = 5729578.0f;

/// A tangent with less time in it than this is not followed beyond the keys.
constexpr float kShortestExtendedTangent = 0.0001f;

constexpr std::pair<std::string_view, AnimChannel> kChannelNames[] = {
    {"translateX", AnimChannel::TranslateX}, {"translateY", AnimChannel::TranslateY},
    {"translateZ", AnimChannel::TranslateZ}, {"rotateX", AnimChannel::RotateX},
    {"rotateY", AnimChannel::RotateY},       {"rotateZ", AnimChannel::RotateZ},
};

/// The four Bezier control points between two keys, as (time, value).
std::array<vector2, 4> controlPoints(const AnimKey& from, const AnimKey& to) {
    const vector2 start{from.time, from.value};
    const vector2 end{to.time, to.value};
    // A third of each tangent gives the curve the tangent's own rate at the key, as a Bezier
    // cubic's rate at its ends is three times the step to the next control point.
    return {start, start + vector2(from.outTanX, from.outTanY) * kThird, end - vector2(to.inTanX, to.inTanY) * kThird,
            end};
}

float slope(const vector2& from, const vector2& to) {
    return to.x != from.x ? (to.y - from.y) / (to.x - from.x) : kVerticalSlope;
}

float valueOf(const std::array<float, 4>& cubic, float x) {
    return ((cubic[3] * x + cubic[2]) * x + cubic[1]) * x + cubic[0];
}

std::array<float, 4> cubicFromBezier(float p0, float p1, float p2, float p3) {
    const float a = p1 - p0, b = p2 - p1, c = p3 - p2;
    return {p0, 3.0f * a, 3.0f * (b - a), c - b - (b - a)};
}

/// Where a cubic that rises from 0 to 1 reaches a value, by halving.
float solveRising(const std::array<float, 4>& cubic, float value) {
    float low = 0.0f, high = 1.0f;
    for (int i = 0; i < std::numeric_limits<float>::digits; ++i) {
        const float middle = 0.5f * (low + high);
        (valueOf(cubic, middle) < value ? low : high) = middle;
    }
    return 0.5f * (low + high);
}

/// Shortens two tangents, given as fractions of their segment's duration, until time never runs backwards in it. The
/// pairs that are allowed lie in the unit square or in an ellipse that bulges out of it.
void keepTimeRising(float& leaving, float& arriving) {
    constexpr float kLongest = 4.0f / 3.0f;
    leaving = std::max(leaving, 0.0f);
    arriving = std::max(arriving, 0.0f);
    if (leaving <= 1.0f && arriving <= 2.0f)
        return;
    if ((leaving - 2.0f + arriving) * leaving + (arriving - 2.0f) * arriving + 1.0f + kEpsilon <= 0.0f)
        return;

    // The ellipse reaches no further than 4/3, where arriving can only be 1/3, so a longer tangent
    // fixes both.
    if (leaving + kEpsilon >= kLongest) {
        leaving = kLongest - kEpsilon;
        arriving = kThird - kEpsilon;
        return;
    }
    // For a given leaving, the ellipse's edge is a quadratic in arriving, and its roots bound what
    // is allowed. With leaving at 1.2, b is -0.8 and root about 0.693, so arriving is kept between
    // 0.054 and 0.746: it can be raised as well as shortened.
    const float b = leaving - 2.0f;
    const float root = std::sqrt(std::max(b * b - 4.0f * square(leaving - 1.0f), 0.0f));
    arriving = clampRef(arriving, (-b - root) / 2.0f + kEpsilon, (root - b) / 2.0f - kEpsilon);
}

float followTangent(const AnimKey& key, float tangentX, float tangentY, float time) {
    return std::abs(tangentX) > kShortestExtendedTangent ? key.value + tangentY * (time - key.time) / tangentX
                                                         : key.value;
}

}  // namespace

AnimChannel AnimCurve::channelFromName(std::string_view name) {
    // With no underscore, the first character is taken for one.
    const std::size_t underscore = name.rfind('_');
    // The minimum matters for an empty name, as removing more characters than there are is
    // undefined.
    name.remove_prefix(std::min(underscore == name.npos ? 1 : underscore + 1, name.size()));
    for (const auto& [channelName, channel] : kChannelNames) {
        if (name == channelName)
            return channel;
    }
    return AnimChannel::None;
}

void AnimCurve::addKey(float time, float value, float inTanX, float inTanY, float outTanX, float outTanY) {
    m_keys.push_back({time, value, inTanX, inTanY, outTanX, outTanY});
    m_timeMin = std::min(m_timeMin, time);
    m_timeMax = std::max(m_timeMax, time);
    m_valueMin = std::min(m_valueMin, value);
    m_valueMax = std::max(m_valueMax, value);
    if (m_keys.size() > 1) {
        m_segments.emplace_back();
        buildSegment(m_segments.size() - 1);
    }
}

void AnimCurve::setLastKeyValue(float value) {
    if (!m_keys.empty())
        m_keys.back().value = value;
    if (!m_segments.empty())
        buildSegment(m_segments.size() - 1);
}

void AnimCurve::setWeighted(bool weighted) {
    m_weighted = weighted;
    // The two kinds of segment store different things, and evaluateWithinKeys reads them by the
    // flag, so none may be left over from before.
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        buildSegment(i);
}

float AnimCurve::evaluate(float time) const {
    if (m_keys.empty())
        return 0.0f;
    const bool before = time < m_keys.front().time;
    return before || time > m_keys.back().time ? evaluateInfinity(time, before) : evaluateWithinKeys(time);
}

AnimCurve::Segment AnimCurve::makeHermiteSegment(const AnimKey& from, const AnimKey& to) {
    const auto [p0, p1, p2, p3] = controlPoints(from, to);
    const float dx = p3.x - p0.x, dy = p3.y - p0.y;
    const float leaving = slope(p0, p1), arriving = slope(p2, p3);
    // Meets both keys at these slopes. From (0, 0) to (2, 4) with flat tangents the coefficients
    // are 0, 0, 3 and -1: the value is 3 - 1 = 2 after one second and 12 - 8 = 4 after two.
    return {.value = {p0.y, leaving, (3.0f * dy - 2.0f * leaving * dx - arriving * dx) / (dx * dx),
                      (arriving * dx + leaving * dx - dy - dy) / (dx * dx) / dx}};
}

AnimCurve::Segment AnimCurve::makeBezierSegment(const AnimKey& from, const AnimKey& to) {
    auto [p0, p1, p2, p3] = controlPoints(from, to);
    const float givenLeaving = (p1.x - p0.x) / (p3.x - p0.x);
    const float givenArriving = (p3.x - p2.x) / (p3.x - p0.x);
    float leaving = givenLeaving, arriving = givenArriving;
    keepTimeRising(leaving, arriving);

    // A shortened tangent keeps its slope.
    if (leaving != givenLeaving && givenLeaving != 0.0f)
        p1.y = p0.y + (p1.y - p0.y) * leaving / givenLeaving;
    // keepTimeRising can raise an arriving fraction of 0. Such a tangent has no ratio to scale by,
    // and its value stays as given.
    if (arriving != givenArriving && givenArriving != 0.0f)
        p2.y = p3.y - (p3.y - p2.y) * arriving / givenArriving;
    return {cubicFromBezier(p0.y, p1.y, p2.y, p3.y), cubicFromBezier(0.0f, leaving, 1.0f - arriving, 1.0f)};
}

void AnimCurve::buildSegment(std::size_t index) {
    const AnimKey& from = m_keys[index];
    const AnimKey& to = m_keys[index + 1];
    // A lone constant holds the value, and avoids dividing by a duration of 0. In a weighted curve
    // elapsed is then 0 throughout and solveRising ends near 1, which makes no difference to a
    // constant.
    const bool isStep = from.outTanX == 0.0f && from.outTanY == 0.0f;
    if (isStep || from.time == to.time)
        m_segments[index] = {.value = {from.value}};
    else
        m_segments[index] = m_weighted ? makeBezierSegment(from, to) : makeHermiteSegment(from, to);
}

float AnimCurve::evaluateWithinKeys(float time) const {
    if (m_static)
        return m_keys.front().value;

    // By hand, as the keys of a damaged file may be in any order.
    int low = 0, high = keyCount() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (time < m_keys[middle].time)
            high = middle - 1;
        else if (time > m_keys[middle].time)
            low = middle + 1;
        else
            return m_keys[middle].value;
    }
    // With keys in order, low is now the first key later than the time, and segment low - 1 leads
    // up to it. With keys at 0, 1 and 2, time 1.5 ends with low at 2 and uses segment 1. Replayed
    // times may be rounded past either end, which this catches.
    if (low == 0 || low == keyCount())
        return (low == 0 ? m_keys.front() : m_keys.back()).value;

    const Segment& segment = m_segments[low - 1];
    const float elapsed = time - m_keys[low - 1].time;
    if (!m_weighted)
        return valueOf(segment.value, elapsed);
    return valueOf(segment.value, solveRising(segment.elapsed, elapsed / (m_keys[low].time - m_keys[low - 1].time)));
}

float AnimCurve::evaluateInfinity(float time, bool before) const {
    const AnimKey& first = m_keys.front();
    const AnimKey& last = m_keys.back();
    const AnimKey& nearest = before ? first : last;
    const AnimInfinity mode = before ? m_preInfinity : m_postInfinity;
    const float duration = last.time - first.time;
    if (mode == AnimInfinity::Constant)
        return nearest.value;
    // One key, or first and last keys at the same time, give no cycle to divide by; even Linear
    // holds still then.
    if (duration == 0.0f)
        return first.value;

    float wholeCycles = 0.0f;
    // With keys from 0 to 4, time 9 is 1.25 cycles past the end: intoCycle is 1, and cycles is 2,
    // the number of the repeat it falls in.
    const float intoCycle = duration * std::abs(std::modf((time - nearest.time) / duration, &wholeCycles));
    const float cycles = std::abs(wholeCycles) + 1.0f;
    const auto replay = [&](bool fromEnd) {
        return evaluateWithinKeys(fromEnd ? last.time - intoCycle : first.time + intoCycle);
    };

    switch (mode) {
    case AnimInfinity::Linear:
        return before ? followTangent(first, first.inTanX, first.inTanY, time)
                      : followTangent(last, last.outTanX, last.outTanY, time);
    case AnimInfinity::Cycle: return replay(before);
    case AnimInfinity::CycleRelative: return replay(before) + (before ? -cycles : cycles) * (last.value - first.value);
    // Odd repeats run backwards and even ones forwards, on either side: with keys from 0 to 4,
    // time 5 replays 3 and time 9 replays 1.
    case AnimInfinity::Oscillate: return replay(before != (std::fmod(cycles, 2.0f) != 0.0f));
    default: return evaluateWithinKeys(intoCycle);
    }
}

void AnimCurveTriple::set(unsigned axis, std::unique_ptr<AnimCurve> curve) {
    // A curve for any other axis is destroyed on return. Replacing a curve destroys the old one,
    // so pointers from get must not be used after that.
    if (axis < m_curves.size())
        m_curves[axis] = std::move(curve);
}

void AnimCurveTriple::evaluateInto(float time, vector3& result) const {
    for (int axis = 0; axis < 3; ++axis) {
        if (m_curves[axis])
            result[axis] = m_curves[axis]->evaluate(time);
    }
}
