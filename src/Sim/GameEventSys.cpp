#include "Sim/GameEventSys.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<GameEventSys> g_events;

}  // namespace

bool GameEventSys::Event::isDeterministic() const {
    return kind <= GameEventKind::SquadronSpotted && kind != GameEventKind::SpecialSpeech &&
           kind != GameEventKind::CloudEvent;
}

GameEventSys* GameEventSys::instance() {
    return g_events.get();
}

bool GameEventSys::startup() {
    g_events = std::make_unique<GameEventSys>();
    return true;
}

bool GameEventSys::shutdown() {
    g_events.reset();
    return true;
}

void GameEventSys::addListener(Listener* listener) {
    m_listeners.push_back(listener);
}

void GameEventSys::removeListener(Listener* listener) {
    const auto found = std::ranges::find(m_listeners, listener);
    if (found == m_listeners.end())
        return;
    if (m_dispatchDepth > 0)
        *found = nullptr;
    else
        m_listeners.erase(found);
}

bool GameEventSys::hasListener(const Listener* listener) const {
    return std::ranges::find(m_listeners, listener) != m_listeners.end();
}

void GameEventSys::sendEvent(const Event& event) {
    ++m_dispatchDepth;
    for (std::size_t i = 0, count = m_listeners.size(); i < count; ++i)
        if (m_listeners[i])
            m_listeners[i]->onEvent(event);
    if (--m_dispatchDepth == 0)
        std::erase(m_listeners, nullptr);
}

void raiseGameEvent(const GameEventSys::Event& event) {
    if (g_events)
        g_events->sendEvent(event);
}
