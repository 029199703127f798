/*
 * Keeps countdowns in milliseconds in one map and moves them with real time. update() measures the
 * microseconds since it last ran, takes them off every countdown and erases those that fall below
 * zero, so a number that is not in the map reads as run out. A new map starts paused, so nothing
 * counts down until pause(false).
 */
#include "Sim/Task/TimerMap.h"

#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"

#include <memory>
#include <utility>

namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kMicrosecondsPerMillisecond = 1000.0f;

std::unique_ptr<TimerMap> g_timerMap;

bool universeIsSkipping() {
    return Universe::exists() && Universe::instance().isSkipping();
}

}  // namespace

// m_lastUpdate and m_lastDelta are left out, as they belong to the running clock; postLoad() sets
// them anew.
const SaveTable TimerMap::s_fields{
    "TimerMap",
    {saveField<&TimerMap::m_timerMap>("m_timerMap"), saveField<&TimerMap::m_timeruid>("m_timeruid"),
     saveField<&TimerMap::m_isPause>("m_isPause"), saveField<&TimerMap::m_currentTime>("m_currentTime")}};

TimerMap* TimerMap::instance() {
    return g_timerMap.get();
}

bool TimerMap::startup() {
    g_timerMap = std::make_unique<TimerMap>();
    return true;
}

bool TimerMap::shutdown() {
    g_timerMap.reset();
    return true;
}

bool TimerMap::saveModule(SaveGameData& data, SaveMode mode) {
    return g_timerMap->save(data, mode);
}

bool TimerMap::loadModule(SaveGameData& data) {
    const bool loaded = g_timerMap->load(data);
    g_timerMap->postLoad();
    return loaded;
}

std::uint32_t TimerMap::startTimer(float seconds) {
    if (universeIsSkipping())
        return 0;
    // Counting up before use makes the first number 1, which keeps 0 free. 1.5 seconds is stored
    // as 1500.
    m_timerMap[++m_timeruid] = seconds * kMillisecondsPerSecond;
    return m_timeruid;
}

float TimerMap::getRemaining(std::uint32_t number) {
    if (universeIsSkipping())
        m_timerMap.erase(number);
    const auto found = m_timerMap.find(number);
    return found == m_timerMap.end() ? 0.0f : found->second;
}

void TimerMap::update() {
    const std::int64_t now = Timer::getCurrentTime();
    // The mark moves on even while paused, so paused time is never counted later.
    const std::int64_t elapsed = now - std::exchange(m_lastUpdate, now);
    // A clock that has gone backwards counts as no time, since a negative step would lengthen
    // every countdown.
    m_lastDelta = m_isPause || elapsed < 0 ? 0.0f : static_cast<float>(elapsed) / kMicrosecondsPerMillisecond;
    m_currentTime += m_lastDelta;
    if (m_lastDelta == 0.0f)
        return;
    for (auto& [number, remaining] : m_timerMap)
        remaining -= m_lastDelta;
    std::erase_if(m_timerMap, [](const auto& timer) { return timer.second < 0.0f; });
}

void TimerMap::pause(bool on) {
    if (on == m_isPause)
        return;
    m_isPause = on;
    m_lastUpdate = Timer::getCurrentTime();
    m_lastDelta = 0.0f;
}

// The time spent loading does not count.
void TimerMap::postLoad() {
    m_lastUpdate = Timer::getCurrentTime();
    m_lastDelta = 0.0f;
}
