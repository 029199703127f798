/*
 * Checks small UI building blocks that need no running game and no data files: listener lists, box
 * geometry and alignment keywords. Every test builds its own values, so they share no state and
 * can run in any order.
 */
#include "UI/Draw/UIAlign.h"
#include "UI/Draw/UIBox.h"
#include "UI/ListenerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ListenerList, ListenersRunInTheOrderAddedAndOnlyTheirOwnRegistrationIsRemoved) {
    std::vector<int> calls;
    UI::ListenerList<int> listeners;
    const UI::ListenerId first = listeners.add([&](int v) { calls.push_back(v); });
    listeners.add([&](int v) { calls.push_back(v * 10); });
    // The same function twice: removing one registration keeps the other.
    const auto again = [&](int v) { calls.push_back(v * 100); };
    const UI::ListenerId third = listeners.add(again);
    listeners.add(again);

    EXPECT_TRUE(listeners.remove(third));
    EXPECT_FALSE(listeners.remove(third));
    EXPECT_TRUE(listeners.remove(first));
    // The plain and the first times-100 listeners are gone, so 2 gives 2 * 10 and then 2 * 100.
    listeners(2);
    EXPECT_EQ(calls, (std::vector<int>{20, 200}));
}

TEST(ListenerList, AListenerThatChangesTheListDoesNotDisturbTheCallInProgress) {
    UI::ListenerList<> listeners;
    int calls = 0;
    UI::ListenerId second = 0;
    listeners.add([&] {
        // second is captured by reference because its id is assigned only after this listener has
        // been added.
        ++calls;
        listeners.remove(second);
        listeners.add([&] { ++calls; });
    });
    second = listeners.add([&] { ++calls; });

    listeners();  // walks the list as it was: both original listeners
    EXPECT_EQ(calls, 2);
    // Two at the start, one removed and one added during the call.
    EXPECT_EQ(listeners.size(), 2u);
}

TEST(UIBox, TouchingBoxesOverlapButAPointOnTheEdgeIsNotInside) {
    // Spans x from 10 to 40 and y from 20 to 60.
    const UIBox box{10, 20, 30, 40};
    EXPECT_TRUE(box.overlaps({40, 60, 5, 5}));  // corner to corner
    EXPECT_FALSE(box.overlaps({41, 20, 5, 5}));
    EXPECT_TRUE(box.strictlyContains({11, 21}));
    EXPECT_FALSE(box.strictlyContains({10, 30}));
    EXPECT_FALSE(box.strictlyContains({40, 30}));
    // The shared part runs from (30, 50) to (40, 60).
    EXPECT_EQ(box.intersect({30, 50, 100, 100}), (UIBox{30, 50, 10, 10}));
    // Boxes that do not meet give width 0, not the negative 40 - 100.
    EXPECT_EQ(box.intersect({100, 100, 5, 5}).w, 0);
}

TEST(UIAlign, KeywordsAreExactAndAnythingElseIsTheFirstEdge) {
    struct Case {
        const char* keyword;
        int horizontal;
        int vertical;
    };
    // Each keyword goes to both parsers, and one that belongs to the other axis counts as unknown:
    // "Right" is Top vertically.
    const Case cases[] = {
        {"Left", UIAlign::Left, UIAlign::Top},
        {"Center", UIAlign::Centre, UIAlign::Middle},
        {"Middle", UIAlign::Centre, UIAlign::Middle},
        {"Right", UIAlign::Right, UIAlign::Top},
        {"Bottom", UIAlign::Left, UIAlign::Bottom},
        {"center", UIAlign::Left, UIAlign::Top},
        {"", UIAlign::Left, UIAlign::Top},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI::parseHorizontalAlign(c.keyword), c.horizontal) << c.keyword;
        EXPECT_EQ(UI::parseVerticalAlign(c.keyword), c.vertical) << c.keyword;
    }
}
