#pragma once

#include <chrono>
#include <cstdint>

/// The real-time clock behind every Timer. A test or a tool can stop it and drive it by hand.
namespace Plat::Clock {

/// Never goes back, unless real time is resumed after the clock was driven ahead of it.
std::chrono::microseconds now();
/// now(), wrapping every 49 days.
std::uint32_t milliseconds();
/// Waits; a clock that is driven by hand is advanced instead.
void sleep(std::chrono::microseconds duration);

/// From now on time passes only by advance(), sleep(), and `stepPerPump` at each MainInterface::pumpMessages().
void driveByHand(std::chrono::microseconds stepPerPump = {});
void advance(std::chrono::microseconds duration);
void useRealTime();
bool isDrivenByHand();
/// How far the clock has been driven since driveByHand() took it over: the same at the same frame of every run, where
/// now() still carries on from the real time of the take-over. Zero while real time runs.
std::chrono::microseconds drivenByHandFor();
/// The pump's tick.
void notePump();

}  // namespace Plat::Clock

/// A stop watch for real time. It runs from its construction.
class Timer {
public:
    enum class Resolution { Microseconds = 0, Milliseconds = 1, Seconds = 2 };

    explicit Timer(Resolution resolution = Resolution::Microseconds) : m_resolution(resolution) {}

    void setResolution(Resolution resolution) { m_resolution = resolution; }

    /// Starts again from zero.
    void start();
    /// Holds the elapsed time until start() or resume().
    void stop();
    void resume();
    bool isRunning() const { return m_running; }

    /// In the timer's resolution, with a fraction.
    float getElapsedTimeReal() const;
    /// In whole units of the timer's resolution.
    std::int64_t getElapsedTime() const;

    /// The clock, in microseconds.
    static std::int64_t getCurrentTime() { return Plat::Clock::now().count(); }

private:
    std::int64_t elapsedMicroseconds() const;

    Resolution m_resolution;
    std::int64_t m_startedAt = getCurrentTime();
    std::int64_t m_accumulated = 0;
    bool m_running = true;
};
