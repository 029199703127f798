/*
 * Turns each count of buffered frames into a new period for the game's task. The sample first
 * moves the target depth and is then measured against it, so a changed target counts at once. A
 * lasting shortfall stretches the period further with each call, since each step starts from the
 * current period, until the clamp holds it.
 */
#include "Net/FramePacer.h"

#include "Sim/Task/Task.h"

#include <algorithm>

namespace {

constexpr float kLowerFactor = 0.8f;
constexpr float kUpperFactor = 1.333f;
constexpr float kSlowDownPerFrame = 0.02f;  // of the period, for each frame short of the target
constexpr float kSpeedUpPerFrame = 0.005f;  // for each frame past the target, less one
constexpr float kBlendWhenSlowing = 0.25f;  // share of the wanted period when it is longer
constexpr float kBlendWhenSpeeding = 0.5f;

}  // namespace

FramePacer::FramePacer(Task& gameTask, float nominalPeriod)
    : m_task(gameTask), m_nominalPeriod(nominalPeriod), m_lowerLimit(nominalPeriod * kLowerFactor),
      m_upperLimit(nominalPeriod * kUpperFactor) {}

void FramePacer::resetStatistics() {
    m_sampleCount = 0;
    m_largestSample = 0;
    m_smallestSample = kNoSmallest;
}

// Empty samples are not counted. It takes six others before an empty one raises the target, and
// the reset then lets a long dry spell raise it only once.
void FramePacer::adaptDepth(int sample) {
    if (sample == 0) {
        if (m_sampleCount > kSamplesBeforeRaising) {
            m_targetDepth = std::min(m_targetDepth + 1, kMostDepth);
            resetStatistics();
        }
        return;
    }
    ++m_sampleCount;
    m_smallestSample = std::min(m_smallestSample, sample);
    m_largestSample = std::max(m_largestSample, sample);
    if (m_sampleCount >= kSamplesPerVerdict) {
        // A single sample of 2 among the hundred keeps the target where it is.
        if (m_smallestSample > kLeastDepth && m_targetDepth > kLeastDepth) {
            --m_targetDepth;
        }
        resetStatistics();
    }
}

float FramePacer::wantedPeriod(int sample, float period) const {
    if (sample < m_targetDepth) {
        // With target 3 and sample 1 the factor is 1.04; update() blends in a quarter of that, so
        // the period grows by 1 percent.
        return period * (1.0f + kSlowDownPerFrame * float(m_targetDepth - sample));
    }
    if (sample > m_targetDepth) {
        return period * (1.0f + kSpeedUpPerFrame * float(m_targetDepth - sample - 1));
    }
    return m_nominalPeriod;
}

void FramePacer::update(int bufferedFrames) {
    adaptDepth(bufferedFrames);
    const float period = m_task.getPeriod();
    const float wanted = wantedPeriod(bufferedFrames, period);
    const float blend = wanted > period ? kBlendWhenSlowing : kBlendWhenSpeeding;
    const float next = blend * wanted + (1.0f - blend) * period;
    m_task.setPeriod(std::clamp(next, m_lowerLimit, m_upperLimit));
}
