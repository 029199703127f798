#pragma once

#include "Math/Vector.h"

#include <array>
#include <chrono>
#include <deque>
#include <string>
#include <string_view>

/// One measured quantity, with a sample for each of the latest frames.
struct StatMonitorChannel {
    static constexpr unsigned kHistoryLength = 300;

    std::string name;
    vector4 colour;
    bool active = false;
    float minimum = 0.0f;  // the range that the chart shows
    float maximum = 1.0f;
    const StatMonitorChannel* parent = nullptr;  // the whole of which this is a share
    std::array<float, kHistoryLength> samples{};
};

/// Records timings frame by frame in named channels, for a chart on the screen. Channels are made on first use.
class StatMonitor {
public:
    /// Adds the milliseconds until its end to a channel's sample for this frame. With no monitor it does nothing, so
    /// that profiling can be switched off by passing null.
    class Timer {
    public:
        Timer(StatMonitor* monitor, std::string_view channel, float minimum, float maximum,
              std::string_view parent = {});
        ~Timer() { stop(); }
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;

        void stop();

    private:
        StatMonitor* m_monitor;
        unsigned m_channel = 0;
        std::chrono::steady_clock::time_point m_start;
    };

    /// The chart's bottom left corner and its size are in the unit square of the screen.
    StatMonitor(std::string name, float x, float y, float width, float height);
    StatMonitor(const StatMonitor&) = delete;
    StatMonitor& operator=(const StatMonitor&) = delete;

    /// The index of the channel of that name. A new one is active, with that range, under that parent if it exists.
    unsigned addChannel(std::string_view name, float minimum, float maximum, std::string_view parent = {});
    StatMonitorChannel& channel(unsigned index);

    /// Sets a channel's sample for this frame.
    void logValue(unsigned index, float value);
    void nextFrame();

    /// Ends the frame and has the chart drawn, if the render objects have installed a drawer.
    void display();
    using Drawer = void (*)(const StatMonitor&);
    static void setDrawer(Drawer drawer);

    const std::string& name() const { return m_name; }
    const vector2& origin() const { return m_origin; }
    const vector2& size() const { return m_size; }
    /// The slot of the samples being gathered now.
    unsigned frameIndex() const { return m_frameIndex; }

    auto begin() const { return m_channels.begin(); }
    auto end() const { return m_channels.end(); }

private:
    /// The count of channels when none has the name.
    unsigned indexOf(std::string_view name) const;

    std::string m_name;
    vector2 m_origin;
    vector2 m_size;
    unsigned m_frameIndex = 0;
    std::deque<StatMonitorChannel> m_channels;  // never moved: channels point to their parents
};
