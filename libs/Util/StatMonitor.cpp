/*
 * Keeps a ring of samples for each channel, with one current slot, m_frameIndex, shared by all
 * channels of a monitor. Timers add to that slot and logValue overwrites it, until nextFrame moves
 * on and clears the next one.
 */
#include "Util/StatMonitor.h"

#include <algorithm>
#include <utility>

namespace {

constexpr vector4 kChannelColours[] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.4f, 0.4f, 1.0f}, {0.4f, 1.0f, 0.4f, 1.0f}, {0.5f, 0.6f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.3f, 1.0f}, {1.0f, 0.4f, 1.0f, 1.0f}, {0.3f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.7f, 0.3f, 1.0f},
};

StatMonitor::Drawer s_drawer = nullptr;

}  // namespace

StatMonitor::Timer::Timer(StatMonitor* monitor, std::string_view channel, float minimum, float maximum,
                          std::string_view parent)
    : m_monitor(monitor) {
    if (m_monitor) {
        m_channel = m_monitor->addChannel(channel, minimum, maximum, parent);
        m_start = std::chrono::steady_clock::now();
    }
}

void StatMonitor::Timer::stop() {
    // Taking the monitor out makes a second stop do nothing, so an early stop and the destructor
    // count the time once.
    if (StatMonitor* monitor = std::exchange(m_monitor, nullptr)) {
        const std::chrono::duration<float, std::milli> elapsed = std::chrono::steady_clock::now() - m_start;
        // Adds, so several timers on one channel sum up within a frame. The time goes to the frame
        // current at the stop, not at the start.
        monitor->channel(m_channel).samples[monitor->m_frameIndex] += elapsed.count();
    }
}

StatMonitor::StatMonitor(std::string name, float x, float y, float width, float height)
    : m_name(std::move(name)), m_origin(x, y), m_size(width, height) {}

unsigned StatMonitor::addChannel(std::string_view name, float minimum, float maximum, std::string_view parent) {
    const unsigned index = indexOf(name);
    // A channel that exists keeps its range and parent; the arguments are ignored.
    if (index < m_channels.size())
        return index;

    // Both no parent and an unknown one give the index of the new channel itself, which the test
    // below turns into null.
    const unsigned parentIndex = parent.empty() ? index : indexOf(parent);
    StatMonitorChannel& added = channel(index);
    added.name = name;
    added.active = true;
    added.minimum = minimum;
    added.maximum = maximum;
    added.parent = parentIndex < index ? &m_channels[parentIndex] : nullptr;
    return index;
}

StatMonitorChannel& StatMonitor::channel(unsigned index) {
    // Also fills any gap below the index, with inactive, nameless channels.
    while (m_channels.size() <= index)
        m_channels.push_back({.colour = kChannelColours[m_channels.size() % std::size(kChannelColours)]});
    return m_channels[index];
}

void StatMonitor::logValue(unsigned index, float value) {
    channel(index).samples[m_frameIndex] = value;
}

void StatMonitor::nextFrame() {
    m_frameIndex = (m_frameIndex + 1) % StatMonitorChannel::kHistoryLength;
    for (StatMonitorChannel& each : m_channels)
        each.samples[m_frameIndex] = 0.0f;
}

void StatMonitor::display() {
    // Moves on first, so the drawer finds the finished frame in the slot before frameIndex().
    nextFrame();
    if (s_drawer)
        s_drawer(*this);
}

void StatMonitor::setDrawer(Drawer drawer) {
    s_drawer = drawer;
}

unsigned StatMonitor::indexOf(std::string_view name) const {
    return std::ranges::find(m_channels, name, &StatMonitorChannel::name) - m_channels.begin();
}
