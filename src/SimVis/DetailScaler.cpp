/*
 * Averages recent frame times, sorts that average into a speed zone and lets a small state machine
 * move one distance scale. frameTick() does the measuring and update() the deciding. getLOD() and
 * getGoblinFade() multiply an object's camera distance by the scale, so a larger scale means less
 * detail. The scale moves a little on each update while a state lasts, which spreads a change of
 * detail over many frames.
 */
#include "SimVis/DetailScaler.h"

#include "Sim/Tuning/ITweak.h"
#include "SimVis/DetailOptions.h"
#include "SimVis/View/SobDrawing.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Sob.h"
#include "Sob/Static/SobStatic.h"
#include "Util/Text.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

std::unique_ptr<DetailScaler> s_instance;

}  // namespace

DetailScaler* DetailScaler::instance() {
    return s_instance.get();
}

bool DetailScaler::startModule() {
    s_instance = std::make_unique<DetailScaler>();
    return true;
}

bool DetailScaler::stopModule() {
    s_instance.reset();
    return true;
}

// With autoLOD off the target is 0, which zoneOf() counts as Fast, so the scale is not raised
// until setDesiredFPS() gives a higher target.
DetailScaler::DetailScaler()
    : m_allowGoblins(detailOptions().goblins),
      m_desiredFPS(detailOptions().autoLOD ? ITweak::i()->autoLODInfo.desiredFPS : 0.0f) {}

void DetailScaler::frameTick() {
    // Read before the restart, so the time spans from the previous tick to this one.
    const float frameTime = m_timer.getElapsedTimeReal();
    m_timer.start();
    update(frameTime);
}

void DetailScaler::update(float frameTime) {
    constexpr float kLoadingPause = 4.0f;
    constexpr std::size_t kSamples = 512;
    // So long a frame is left out entirely: average, zone, state and scale stay as they were.
    if (frameTime > kLoadingPause)
        return;
    // While disabled, zeros push the old times out, so the average sinks and the zone drifts to
    // Fast.
    m_frameTimes.push_back(m_enabled ? frameTime : 0.0f);
    if (m_frameTimes.size() > kSamples)
        m_frameTimes.pop_front();

    const float average = std::accumulate(m_frameTimes.begin(), m_frameTimes.end(), 0.0f) / float(m_frameTimes.size());
    const Zone zone = zoneOf(average);
    m_averageFrameTime = average;
    m_zone = zone;
    // These add up seconds, not frames: at an average of 0.05 s, about 200 frames in TooSlow make
    // 10 s. Time in other zones does not clear them; only a change of state does.
    m_timeTooSlow += zone == Zone::TooSlow ? average : 0.0f;
    m_timeFast += zone == Zone::Fast ? average : 0.0f;
    if (const State next = nextState(zone); next != m_state) {
        m_state = next;
        m_timeTooSlow = m_timeFast = 0.0f;
    }

    const auto& tuning = ITweak::i()->autoLODInfo;
    if (m_state == State::Reducing)
        m_scale += tuning.scaleDelta;
    else if (m_state == State::Increasing)
        m_scale -= tuning.scaleDelta * std::max(1.0f, m_scale / 5.0f);
    m_scale = clampRef(m_scale, tuning.minScaleFactor, tuning.maxScaleFactor);
}

DetailScaler::Zone DetailScaler::zoneOf(float frameTime) const {
    constexpr float kLowestRate = 5.0f;
    constexpr float kMargin = 4.0f;  // frames a second
    // For a target of 30, Fast begins at 34 frames a second, Sufficient at 30, Slow at 26, and
    // anything below is TooSlow.
    if (m_desiredFPS <= kLowestRate || frameTime * (m_desiredFPS + kMargin) <= 1.0f)
        return Zone::Fast;
    if (frameTime * m_desiredFPS <= 1.0f)
        return Zone::Sufficient;
    return frameTime * (m_desiredFPS - kMargin) <= 1.0f ? Zone::Slow : Zone::TooSlow;
}

DetailScaler::State DetailScaler::nextState(Zone zone) const {
    constexpr float kPatienceWhenSlow = 10.0f;
    constexpr float kPatienceWhenFast = 3.0f;
    // Relies on the enum running from slowest to fastest. Reducing goes on through Slow and ends
    // at Sufficient, so the scale does not flip back and forth around the target.
    if (m_state == State::Reducing)
        return zone <= Zone::Slow ? m_state : State::Stable;
    if (m_state == State::Increasing)
        return zone == Zone::Fast ? m_state : State::Stable;
    return m_timeTooSlow > kPatienceWhenSlow ? State::Reducing
           : m_timeFast > kPatienceWhenFast  ? State::Increasing
                                             : m_state;
}

unsigned DetailScaler::getLOD(const Sob& sob) const {
    if (sob.testLocalFlags(SobLocalFlag::InCinematic))
        return 0;
    return sob.getSobStatic().getLODForDistance(getScale() * viewOf(sob).distanceToCamera, viewOf(sob).lod);
}

float DetailScaler::getOpacity(const Sob& sob) {
    constexpr float kCloakedOpacity = 0.2f;
    return getRenderFade(sob) * (sob.getVisibility().isCloaked() ? kCloakedOpacity : 1.0f);
}

float DetailScaler::getGoblinFade(const Sob& sob) const {
    const float fade =
        m_allowGoblins ? sob.getSobStatic().getGoblinFade(getScale() * viewOf(sob).distanceToCamera) : 0.0f;
    return std::min(fade, getOpacity(sob));
}

std::string DetailScaler::describe() const {
    // Indexed by the enum values, so both arrays must keep the order of Zone and State.
    constexpr const char* kZones[] = {"Z_Min", "Z_NeedSpeed", "Z_Sufficient", "Z_Max"};
    constexpr const char* kStates[] = {"S_Stable", "S_ReducingGeometry", "S_IncreasingGeometry"};
    return strFormat("  scale(%.5f), rendertime(%.5f), Zone = %s, State = %s, minAccum = %g, maxAccum = %g", m_scale,
                     m_averageFrameTime, kZones[static_cast<int>(m_zone)], kStates[static_cast<int>(m_state)],
                     m_timeTooSlow, m_timeFast);
}
