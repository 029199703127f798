#pragma once

#include "Platform/Timer.h"

#include <deque>
#include <string>

class Sob;

/// Keeps the frame rate up by having objects count as farther away than they are, so that they get coarser meshes.
class DetailScaler {
public:
    /// Null outside a game.
    static DetailScaler* instance();
    static bool startModule();
    static bool stopModule();

    DetailScaler();

    /// Once a frame.
    void frameTick();
    void update(float frameTime);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// At 5 or less nothing is ever reduced.
    void setDesiredFPS(float fps) { m_desiredFPS = fps; }
    void setAllowGoblins(bool allow) { m_allowGoblins = allow; }

    float getScale() const { return m_enabled ? m_scale : 1.0f; }
    unsigned getLOD(const Sob& sob) const;
    /// A cloaked object is faint.
    static float getOpacity(const Sob& sob);
    float getGoblinFade(const Sob& sob) const;
    /// One line for the statistics display.
    std::string describe() const;

private:
    enum class Zone { TooSlow, Slow, Sufficient, Fast };
    enum class State { Stable, Reducing, Increasing };

    Zone zoneOf(float frameTime) const;
    State nextState(Zone zone) const;

    bool m_enabled = true;
    bool m_allowGoblins;
    float m_desiredFPS;
    float m_scale = 1.0f;
    State m_state = State::Stable;
    Zone m_zone = Zone::Fast;
    float m_averageFrameTime = 0.0f;  // seconds
    float m_timeTooSlow = 0.0f;       // seconds, since the state began
    float m_timeFast = 0.0f;
    std::deque<float> m_frameTimes;
    Timer m_timer{Timer::Resolution::Seconds};
};
