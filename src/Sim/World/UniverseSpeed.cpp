// Pause, game speed, and the sound state that a saved game brings back.
#include "Sim/StepRate.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sim/World/SensorVisibility.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Works out how many simulation steps a tick runs and announces changes of speed, pause and sound
// through game events. getStepsThisTick() multiplies the speed multiple by the pause ratio, which
// setPauseWithSpeed() sets at once or hands to tickPauseWithSpeed() to move in small adjustments.
// The plain pause flag is no part of that product, but it freezes a gradual change. The sound
// setters store a value before raising its event, so stored state can be announced again.
constexpr float kPauseFadeSeconds = 0.5f;
/// A gradual pause stops dead below this ratio, at ten steps a second.
constexpr float kPauseStepAtTenHertz = 0.0625f;
/// What the sum of a gradual change's adjustments may be short of full speed by.
constexpr float kRatioRounding = 0.001f;

}  // namespace

void Universe::setPaused(bool paused) {
    m_isPaused = paused;
    if (TimerMap::exists())
        TimerMap::instance()->pause(paused);
    raiseGameEvent(GameEvent_SoundPaused{nullptr, paused, kPauseFadeSeconds});
}

void Universe::applyStartPaused() {
    // The exchange clears the request, so a second call does not pause again.
    if (std::exchange(m_startPaused, false))
        setPaused(true);
}

void Universe::setSpeedMultiple(float multiple) {
    // Written so that NaN fails the comparison and becomes the minimum.
    m_speedMultiple = multiple > kMinSpeedMultiple ? std::min(multiple, kMaxSpeedMultiple) : kMinSpeedMultiple;
    raiseGameEvent(GameEvent_GameSpeed{std::min(m_speedMultiple, 1.0f), false});
}

float Universe::changeSpeed(float factor) {
    // A factor of 1 does not keep the current multiple but returns it to normal speed.
    const bool resets = nearlyEqual(factor, 1.0f, std::numeric_limits<float>::epsilon());
    setSpeedMultiple(resets ? 1.0f : m_speedMultiple * factor);
    if (m_speedMultiple < 1.0f)
        m_speedCounter = 0.0f;
    return m_speedMultiple;
}

int Universe::getStepsThisTick() {
    const float rate = m_pauseWithSpeedRatio * m_speedMultiple;
    if (rate >= 1.0f)
        return toInt(rate);
    // Below one step a tick, fractions add up: at 0.25 every fourth tick steps. What exceeds 1 is
    // dropped, so 0.4 steps every third tick.
    m_speedCounter += rate;
    if (m_speedCounter < 1.0f)
        return 0;
    m_speedCounter = 0.0f;
    return 1;
}

void Universe::setPauseWithSpeed(float ratio, float seconds) {
    const int pending = std::exchange(m_pauseWithSpeedCounter, 0);
    if (!(seconds > 0.0f))
        return setPauseWithSpeedRatio(ratio);
    // An interrupted change first jumps to its target, so the new one starts from there.
    if (pending > 0)
        setPauseWithSpeedRatio(m_pauseWithSpeedRatio + m_pauseWithSpeedIncrement * static_cast<float>(pending));

    const float fineness = std::max(1.0f / seconds, 1.0f);
    m_speedTurboEnable = false;
    m_pauseWithSpeedElapsed = 0.0f;
    m_pauseWithSpeedTimerStep = m_timeStep * seconds / fineness;
    // At least one adjustment, as the next line divides by the count. With a rate of 10, a time
    // step of 0.1 and 2 seconds: 10 adjustments, 0.2 seconds apart.
    m_pauseWithSpeedCounter = std::max(toInt(m_updateRate * fineness), 1);
    m_pauseWithSpeedIncrement = (ratio - m_pauseWithSpeedRatio) / static_cast<float>(m_pauseWithSpeedCounter);
}

void Universe::tickPauseWithSpeed() {
    if (m_isPaused)
        return;
    // At ratio zero no steps come from getStepsThisTick(), so updateSensors() isn't reached that
    // way.
    if (m_pauseWithSpeedRatio == 0.0f)
        SensorVisibility::update(true);
    if (m_pauseWithSpeedCounter <= 0)
        return;
    m_pauseWithSpeedElapsed += m_timeStep;
    if (m_pauseWithSpeedElapsed < m_pauseWithSpeedTimerStep)
        return;
    // Counted down before the ratio is set, so the last adjustment no longer counts as rising.
    --m_pauseWithSpeedCounter;
    m_pauseWithSpeedElapsed = 0.0f;
    setPauseWithSpeedRatio(m_pauseWithSpeedRatio + m_pauseWithSpeedIncrement);
}

void Universe::setPauseWithSpeedRatio(float ratio) {
    // On the way up, the first small steps must not be rounded back down.
    const bool rising = ratio > m_pauseWithSpeedRatio && m_pauseWithSpeedCounter > 0;
    const float pauseStep = kPauseStepAtTenHertz * kNominalStepsPerSecond * m_timeStep;
    // updateMissionScript() compares with exactly 1, so a sum such as 0.9995 must become 1.
    if (ratio > 1.0f - kRatioRounding)
        ratio = 1.0f;
    else if (!(ratio >= pauseStep) && !rising)
        ratio = 0.0f;

    m_pauseWithSpeedRatio = ratio;
    raiseGameEvent(GameEvent_GameSpeed{ratio, true});
    if (ratio < 1.0f)
        m_speedCounter = 0.0f;
    else
        m_speedTurboEnable = true;
}

// Sound

void Universe::setSpeechSubtitlePath(std::string_view path) {
    m_soundSubtitlepath = path;
    raiseGameEvent(GameEvent_SpeechSubtitlePath{nullptr, m_soundSubtitlepath});
}

void Universe::setDefaultMusic(std::string_view name) {
    m_soundDefaultMusic = name;
    raiseGameEvent(GameEvent_DefaultMusic{nullptr, m_soundDefaultMusic});
}

void Universe::setPlayingMusic(std::string_view name, std::int32_t type) {
    m_soundPlayingMusic = name;
    m_soundPlayingType = type;
    raiseGameEvent(GameEvent_MusicPlayed{nullptr, m_soundPlayingMusic, type});
}

void Universe::setSpeechActor(std::string_view name) {
    m_soundActorName = name;
    raiseGameEvent(GameEvent_SpeechActorMuted{nullptr, m_soundActorName});
}

void Universe::setIntelEvent(bool on) {
    m_soundIntelEvent = on;
    raiseGameEvent(GameEvent_IntelEvent{nullptr, on});
}

void Universe::setSpeechEnabled(bool on) {
    m_soundSpeechEnable = on;
    raiseGameEvent(GameEvent_SpeechEnabled{nullptr, on});
}

// Passes the stored values through their own setters, only to raise the events again.
void Universe::applySoundState() {
    setSpeechSubtitlePath(m_soundSubtitlepath);
    setDefaultMusic(m_soundDefaultMusic);
    setPlayingMusic(m_soundPlayingMusic, m_soundPlayingType);
    setSpeechActor(m_soundActorName);
    setIntelEvent(m_soundIntelEvent);
    setSpeechEnabled(m_soundSpeechEnable);
}
