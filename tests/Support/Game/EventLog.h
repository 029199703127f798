#pragma once

#include "Sim/GameEvents.h"

#include <vector>

/// Collects one member of each event of a kind, while it lives. It must not outlive the game.
///
///     EventLog given(&GameEvent_CommandGiven::commandType);
template <class Event, class Value>
class EventLog final : private GameEventSys::Listener {
public:
    explicit EventLog(Value Event::*member) : m_member(member) { GameEventSys::instance()->addListener(this); }
    EventLog(const EventLog&) = delete;
    ~EventLog() { GameEventSys::instance()->removeListener(this); }

    std::vector<Value> values;

private:
    void onEvent(const GameEventSys::Event& event) override {
        if (event.kind == Event::kKind)
            values.push_back(static_cast<const Event&>(event).*m_member);
    }

    Value Event::*m_member;
};
