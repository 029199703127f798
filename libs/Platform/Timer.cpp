/*
 * Provides a microsecond clock, and stop watches that read it. The time comes from the steady
 * clock or, once driveByHand() has taken over, from a counter that moves only through advance(). A
 * stop watch adds the time saved from earlier runs to that of the current one.
 */
#include "Platform/Timer.h"

#include <algorithm>
#include <atomic>
#include <thread>

using std::chrono::microseconds;

namespace {

std::atomic<bool> g_drivenByHand = false;
std::atomic<microseconds::rep> g_handTime = 0;
std::atomic<microseconds::rep> g_handOrigin = 0;  // g_handTime when the hand took over
microseconds g_stepPerPump{};

std::int64_t microsecondsPer(Timer::Resolution resolution) {
    switch (resolution) {
    case Timer::Resolution::Seconds: return microseconds(std::chrono::seconds(1)).count();
    case Timer::Resolution::Milliseconds: return microseconds(std::chrono::milliseconds(1)).count();
    default: return 1;
    }
}

}  // namespace

microseconds Plat::Clock::now() {
    if (g_drivenByHand) {
        return microseconds(g_handTime);
    }
    return std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

std::uint32_t Plat::Clock::milliseconds() {
    // The cast keeps the low 32 bits: 4294967301 ms reads as 5.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now()).count());
}

void Plat::Clock::sleep(microseconds duration) {
    if (g_drivenByHand) {
        advance(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

void Plat::Clock::driveByHand(microseconds stepPerPump) {
    // The flag is still false here, so now() reads real time and the hand clock carries on from it
    // without a jump.
    if (!g_drivenByHand) {  // a new step per pump is no new take-over
        g_handTime = now().count();
        g_handOrigin = g_handTime.load();
    }
    g_stepPerPump = stepPerPump;
    g_drivenByHand = true;
}

void Plat::Clock::advance(microseconds duration) {
    // A negative duration counts as zero, so the hand clock cannot be moved back.
    g_handTime += std::max(duration, microseconds::zero()).count();
}

void Plat::Clock::useRealTime() {
    g_drivenByHand = false;
}

bool Plat::Clock::isDrivenByHand() {
    return g_drivenByHand;
}

microseconds Plat::Clock::drivenByHandFor() {
    return g_drivenByHand ? microseconds(g_handTime - g_handOrigin) : microseconds::zero();
}

void Plat::Clock::notePump() {
    advance(g_stepPerPump);
}

void Timer::start() {
    m_accumulated = 0;
    m_startedAt = getCurrentTime();
    m_running = true;
}

void Timer::stop() {
    // Taken before the flag is cleared, or the current run would be lost. A run of 300, a stop,
    // then a resumed run of 200 gives 500.
    m_accumulated = elapsedMicroseconds();
    m_running = false;
}

void Timer::resume() {
    // Restarting a running timer's start time would discard what it has measured since.
    if (!m_running) {
        m_startedAt = getCurrentTime();
        m_running = true;
    }
}

float Timer::getElapsedTimeReal() const {
    return static_cast<float>(static_cast<double>(elapsedMicroseconds()) / microsecondsPer(m_resolution));
}

std::int64_t Timer::getElapsedTime() const {
    // Whole units only: 1500 microseconds give 1 in milliseconds, where getElapsedTimeReal() gives
    // 1.5.
    return elapsedMicroseconds() / microsecondsPer(m_resolution);
}

std::int64_t Timer::elapsedMicroseconds() const {
    // The clock can drop when real time resumes after being driven ahead; such a run counts as
    // zero.
    return m_accumulated + (m_running ? std::max<std::int64_t>(getCurrentTime() - m_startedAt, 0) : 0);
}
