#pragma once

#include "Sim/GameEvents.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Collects one member of each event of a kind, while it lives. It must not outlive the game. A text that the event
/// only views is kept as a copy, as the event's text lasts no longer than the event.
///
///     EventLog given(&GameEvent_CommandGiven::commandType);
template <class Event, class Value>
class EventLog final : private GameEventSys::Listener {
public:
    using Kept = std::conditional_t<std::is_same_v<Value, std::string_view>, std::string, Value>;

    explicit EventLog(Value Event::*member) : m_member(member) { GameEventSys::instance()->addListener(this); }
    EventLog(const EventLog&) = delete;
    ~EventLog() { GameEventSys::instance()->removeListener(this); }

    std::vector<Kept> values;

private:
    void onEvent(const GameEventSys::Event& event) override {
        if (event.kind == Event::kKind)
            values.emplace_back(static_cast<const Event&>(event).*m_member);
    }

    Value Event::*m_member;
};
