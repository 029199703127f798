/*
 * Checks how GameEventSys hands events to its listeners and which events carry a text. Listeners
 * append their letter to one shared string, so a single comparison proves who heard an event and
 * in what order. A listener can also run an action from inside its callback, which is how the
 * tests change the list or send again in mid-dispatch.
 */
#include "Sim/GameEvents.h"
#include "Sim/Selection.h"

#include <gtest/gtest.h>

namespace {

struct LoggingListener final : GameEventSys::Listener {
    LoggingListener(std::string& log, char letter) : log(log), letter(letter) {}

    void onEvent(const GameEventSys::Event&) override {
        log += letter;
        // The action is moved out before it runs, so a nested event that reaches this listener
        // again cannot start it twice.
        if (const auto action = std::exchange(once, nullptr))
            action();
    }

    // Held by reference: the string must outlive the listener.
    std::string& log;
    char letter;
    std::function<void()> once;
};

}  // namespace

TEST(GameEvents, ListenersHearInOrderAndMayChangeDuringTheDispatch) {
    const GameEvent_PlayerKilled event{nullptr, nullptr};
    std::string log;
    LoggingListener a(log, 'a'), b(log, 'b'), c(log, 'c'), late(log, 'l');
    GameEventSys events;
    for (LoggingListener* listener : {&a, &b, &c})
        events.addListener(listener);
    // Removing a listener that was never added must leave the others alone, as the "abc" below
    // shows.
    events.removeListener(&late);
    events.sendEvent(event);
    EXPECT_EQ(std::exchange(log, ""), "abc");

    // The outer dispatch logs 'a', then the nested one reaches just c. Back in the outer one, b is
    // skipped although it was still due, c hears the event, and late, added in mid-dispatch, has
    // to wait for the next event: "acc", then "cl".
    a.once = [&] {
        events.removeListener(&a);
        events.removeListener(&b);
        events.sendEvent(event);
        events.addListener(&late);
    };
    events.sendEvent(event);
    EXPECT_EQ(std::exchange(log, ""), "acc");
    events.sendEvent(event);
    EXPECT_EQ(log, "cl");
    EXPECT_FALSE(events.hasListener(&a));
}

TEST(GameEvents, ListenersHearOnlyTheKindsTheyAskFor) {
    const GameEvent_PlayerKilled killed{nullptr, nullptr};
    GameEventSys::Event step{nullptr, GameEventKind::StepTaken};
    GameEventSys::Event unknown{nullptr, static_cast<GameEventKind>(9999)};
    std::string log;
    LoggingListener every(log, 'e'), deaths(log, 'd'), clock(log, 'c'), both(log, 'b');
    GameEventSys events;
    events.addListener(&every);
    events.addListener(&deaths, GameEventSys::Interest::of({GameEventKind::PlayerKilled}));
    // StepTaken lies within this range and PlayerKilled does not, hence the 'c' in the second
    // group alone.
    events.addListener(&clock, GameEventSys::Interest::range(GameEventKind::ClockFirst, GameEventKind::GameSpeed));
    events.addListener(&both, GameEventSys::Interest::of({GameEventKind::PlayerKilled}) |
                                  GameEventSys::Interest::of({GameEventKind::StepTaken}));
    events.sendEvent(killed);
    events.sendEvent(step);
    events.sendEvent(unknown);  // a kind past the table reaches only those that hear every kind
    EXPECT_EQ(std::exchange(log, ""), "edb"
                                      "ecb"
                                      "e");

    // A listener removed while another kind's list is being told leaves every list.
    deaths.once = [&] { events.removeListener(&both); };
    events.sendEvent(killed);
    events.sendEvent(step);
    EXPECT_EQ(log, "ed"
                   "ec");
    EXPECT_FALSE(events.hasListener(&both));
    EXPECT_TRUE(events.hasListener(&clock));
}

TEST(GameEvents, OnlySomeStatesHaveAText) {
    const auto text = [](const GameEventSys::Event& event) { return event.getText().value_or(u""); };
    const Selection nobody;
    // The pointers are null throughout, so these texts must be found without touching the objects
    // an event refers to.
    EXPECT_EQ(text(GameEvent_BuildUnitComplete{nullptr}), u"$5600");
    EXPECT_EQ(text(GameEvent_Research{nullptr, nullptr, GameEvent_Research::Completed}), u"$5602");
    EXPECT_EQ(text(GameEvent_Research{nullptr, nullptr, GameEvent_Research::Started}), u"");
    EXPECT_EQ(text(GameEvent_Combat{nullptr, nullptr, nobody, GameEvent_Combat::HeavilyDamaged}), u"$5605");
    EXPECT_EQ(text(GameEvent_Combat{nullptr, nullptr, nobody, GameEvent_Combat::Damaged}), u"");
    EXPECT_EQ(text(GameEvent_PlayerAlliance{nullptr, nullptr, GameEvent_PlayerAlliance::Broken}), u"$5608");
    EXPECT_EQ(text(NDGameEvent_Objectives{nullptr, NDGameEvent_Objectives::Failed}), u"$5611");
}
