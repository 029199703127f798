#pragma once

#include "Platform/Timer.h"
#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <map>

/// Numbered countdowns for scripts and the camera. They run in real time and stand still while the game is paused,
/// so the simulation must never depend on them.
class TimerMap final : public Saveable {
public:
    static TimerMap* instance();
    static bool exists() { return instance() != nullptr; }
    static bool startup();
    static bool shutdown();

    // Hooks of a game module, so that a script that was waiting when the game was saved goes on waiting.
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    /// Returns the timer's number. While a cinematic is being skipped that is 0, which has always run out.
    std::uint32_t startTimer(float seconds);
    /// In milliseconds; 0 for a timer that has run out or never existed. Skipping a cinematic ends the timer.
    float getRemaining(std::uint32_t number);
    bool isExpired(std::uint32_t number) { return !(getRemaining(number) > 0.0f); }

    void update();
    void pause(bool on);
    /// The milliseconds that the last update counted.
    float getLastDelta() const { return m_lastDelta; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }
    void postLoad() override;

private:
    std::map<std::uint32_t, float> m_timerMap;  // milliseconds left
    std::uint32_t m_timeruid = 0;               // the last number handed out
    bool m_isPause = true;
    float m_currentTime = 0.0f;
    float m_lastDelta = 0.0f;
    std::int64_t m_lastUpdate = Timer::getCurrentTime();  // microseconds
};
