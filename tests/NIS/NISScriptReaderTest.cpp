/*
 * Reads event scripts into an NIS and compares the resulting events by time, line and follower.
 * The cinematic behind them has a single follower, "Scout", and 300 frames at 30 a second, so it
 * lasts 10 seconds and frame 60 is 2 s.
 */
#include "Assets/Formats/CinematicData.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/NIS.h"
#include "NIS/NISFile.h"

#include <gtest/gtest.h>

namespace {

// Holds copies of the text, because the NIS that owns the events is gone when eventsOf returns.
struct Read {
    float time;
    std::string line;
    std::string follower;
};

std::vector<Read> eventsOf(const std::string& script) {
    Assets::CinematicData data;
    data.frameRate = 30;
    data.endFrame = 299;
    data.followers.push_back({.name = "Scout", .type = "ship", .definition = "Kor_Scout"});
    NIS nis;
    EXPECT_TRUE(NisFile::read(nis, Assets::writeCinematic(data), "script.nis"));
    nis.readScript(script);
    std::vector<Read> events;
    // An event outside a with block, or under an unknown follower, has no node and is listed with
    // an empty name.
    for (const NISEvent& event : nis.events())
        events.push_back({event.time, event.line, event.node ? event.node->name() : ""});
    return events;
}

void expectEvents(const std::string& script, const std::vector<Read>& expected) {
    const std::vector<Read> events = eventsOf(script);
    ASSERT_EQ(events.size(), expected.size()) << script;
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].time, expected[i].time) << script << " #" << i;
        EXPECT_EQ(events[i].line, expected[i].line) << script << " #" << i;
        EXPECT_EQ(events[i].follower, expected[i].follower) << script << " #" << i;
    }
}

TEST(NISScriptReader, TimesBlocksAndLinesBecomeEvents) {
    // Followers are found whatever the case of their name. Frame 45 would be 1.5 s, but the block
    // sets 2.5 before its first call.
    expectEvents(
        "at 0\nwideScreenIn(1)\nat frame 45\nwith scout {\nat 2.5\ntriggerEffect(1)\n}\nat 10\nwideScreenOut(2)",
        {{0, "wideScreenIn(1)", ""}, {2.5f, "triggerEffect(1)", "Scout"}, {10, "wideScreenOut(2)", ""}});
    // Events are sorted by time, so those of frame 60 come before a(), written earlier for 3 s.
    expectEvents("AT 3\na()\nAt FrAmE 60\nb()\nc()", {{2, "b()", ""}, {2, "c()", ""}, {3, "a()", ""}});
    // What follows "at" is no time here, so it becomes an event itself and the time stays 0.
    expectEvents("at soon()\nx()", {{0, "soon()", ""}, {0, "x()", ""}});
    // Stray braces are passed over.
    expectEvents("}\n{\nat 1\nwith Nobody {\nlonely()\n}\nafter()", {{1, "lonely()", ""}, {1, "after()", ""}});
    expectEvents("with Scout\nstill()\n", {{0, "still()", "Scout"}});
    // A block left open at the end of the script still gives its events.
    expectEvents("with Scout {\nat 4\ninside()\nwith Scout {\n", {{4, "inside()", "Scout"}});
}

TEST(NISScriptReader, EventsOfOneTimeKeepTheirOrderAndLongLinesAreCut) {
    const std::string longCall = "speechEvent(\"" + std::string(2000, 'x') + "\", 1)";
    const std::vector<Read> events = eventsOf("at 5\nlate()\nat 1\nfirst()\nsecond()\nat 2\n" + longCall);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].line, "first()");
    EXPECT_EQ(events[1].line, "second()");
    // The long call is cut to the limit, not dropped, and keeps its place at 2 s.
    EXPECT_EQ(events[2].line.size(), NIS::kLongestEventLine);
    EXPECT_EQ(events[3].line, "late()");
}

}  // namespace
