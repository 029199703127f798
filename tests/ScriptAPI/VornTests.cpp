/*
 * Checks how a mission script lives through start, updates, save and load: its rules, event steps,
 * key bindings and OnInit. Each script appends letters to the Lua global "story" as its parts run,
 * so one string comparison shows both what ran and in which order. The story is saved with the
 * mission, which lets a test compare it across a load. Faults in a script are checked through the
 * reports that the game collects.
 */
#include "Debug/Debug.h"
#include "ScriptAPI/Vorn.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Asks for the state on each call, so that a test reaches the one in use after a load as well.
Scriptory& script() {
    return Vorn::i()->getState();
}

std::string story() {
    return script().GetOr("story", "");
}

void play(TestGame& game, const std::string& lua) {
    // The line put in front moves the given script down by one, which matters where a report names
    // a line of the file.
    game.writeScript("story = '' function tell(text) story = story .. text end\n" + lua);
    game.start();
}

}  // namespace

TEST(MissionScript, RulesAndEventsGoOnAfterALoadNeitherRepeatedNorDoubled) {
    TestGame game;
    play(game, R"lua(
        ticks = 0
        function tick() ticks = ticks + 1 end
        function roll() tell(random(1, 9)) end
        Rule_Add("tick")
        Events = {intro = {{{"tell('a')", ""}}, {{"tell('b')", "ticks >= 20"}}, {{"tell('c')"}}}}
        function OnInit() tell("init ") Event_Start("intro") Rule_AddInterval("roll", 0.7) end
        function OnStartOrLoad() starts = (starts or 0) + 1 end)lua");
    game.step(10);
    // At 10 ticks the event is in its second step, waiting for 20, so "c" can only be told if the
    // wait goes on after the load.
    game.save();
    game.step(30);
    const std::string unbroken = story();
    EXPECT_TRUE(unbroken.starts_with("init ab"));
    EXPECT_NE(unbroken.find('c'), std::string::npos);

    game.load();
    game.step(30);
    // Equal to the last digit: "init " is not told again, and roll() draws the same random numbers
    // as in the run without a load.
    EXPECT_EQ(story(), unbroken);
    // 10 ticks before the save and 30 after it. A rule added twice by the load would count to 70.
    EXPECT_EQ(script().GetOr("ticks", 0), 40);
    EXPECT_EQ(script().GetOr("starts", 0), 2);
}

// A mission script may be changed between a save and its load, as a mod or a patch of the mission changes it.
TEST(MissionScript, ALoadDropsTheRunningEventsThatTheScriptNoLongerHasAndKeepsTheOthers) {
    const std::string rest = R"lua(
        ticks = 0
        function tick() ticks = ticks + 1 end
        Rule_Add("tick")
        function OnInit() Event_Start("first") Event_Start("gone") Event_Start("last") end)lua";
    // The trailing comma lets either "gone" or the closing brace follow.
    const std::string kept = R"lua(
        first = {{{"tell('f')", "ticks >= 8"}}, {{"tell('F')"}}},
        last = {{{"tell('l')", "ticks >= 9"}}, {{"tell('L')"}}},)lua";
    TestGame game;
    play(game, "Events = {" + kept + R"lua(gone = {{{"tell('g')", "false"}}, {{"tell('never')"}}}}
        )lua" + rest);
    game.step(3);
    game.save();
    // The three events took their first steps in the order they were started, with "gone" between
    // the two that stay.
    ASSERT_EQ(story(), "fgl");

    game.writeScript("story = '' function tell(text) story = story .. text end\nEvents = {" + kept + "}" + rest);
    ASSERT_NO_THROW(game.load());
    // Ticks go on from 3 to 13, past the 8 that "first" waits for and the 9 that "last" waits for,
    // hence "F" before "L".
    game.step(10);
    EXPECT_EQ(story(), "fglFL") << "the events that remain go on in the steps that they had started";
}

TEST(MissionScript, EventsTakeOneStepAnUpdateAndMayStopAndRestartThemselves) {
    TestGame game;
    play(game, R"lua(
        Events = {
            a = {{{"tell('a')"}}},
            b = {{{"tell('b') Event_Stop('b')"}}, {{"tell('never')"}}},
            c = {{{"tell('c')"}}, {{"tell('d') if not again then again = 1 Event_Stop('c') Event_Start('c') end"}}}}
        function OnInit() Event_Start("a") Event_Start("b") Event_Start("c") Event_Start("a") Event_Start("x") end)lua");
    game.step();
    // Starting "a" a second time does not repeat it, and starting "x", which is not in Events,
    // does no harm.
    EXPECT_EQ(story(), "abc");
    // Gives "101": "b" stopped itself, "c" has a step left, and an unknown event counts as done.
    script().RunString("tell(Event_IsDone('b') .. Event_IsDone('c') .. Event_IsDone('x'))");
    game.step(10);
    // "c" restarts itself once from its second step, so "d" is followed by another "c" and "d";
    // the global "again" keeps it from going round forever.
    EXPECT_EQ(story(), "abc101dcd");
}

TEST(MissionScript, AFaultyConditionIsReportedAndCountsAsMet) {
    TestGame game;
    game.expectReport("missing");
    play(game,
         R"lua(Events = {e = {{{"", "missing()"}}, {{"tell('on')"}}}} function OnInit() Event_Start("e") end)lua");
    // The first update meets the faulty condition, the second runs the next step.
    game.step(2);
    EXPECT_EQ(story(), "on");
}

// Conditions are compiled when the events are read, so a broken one is told of once, however long its step waits.
TEST(MissionScript, AConditionThatDoesNotCompileIsReportedOnceAndCountsAsMet) {
    TestGame game;
    game.expectReport("not lua");
    play(game, R"lua(
        ticks = 0
        function tick() ticks = ticks + 1 end
        Rule_Add("tick")
        Events = {e = {{{"", "not lua at all"}, {"", "ticks >= 6"}}, {{"tell('on')"}}}}
        function OnInit() Event_Start("e") end)lua");
    // The second condition holds the step at 3 ticks, so the broken one stays in a waiting step
    // over several updates.
    game.step(3);
    EXPECT_EQ(story(), "");
    game.step(6);
    EXPECT_EQ(story(), "on");
    const auto mentions = [&](const std::vector<std::string>& reports) {
        return std::ranges::count_if(reports,
                                     [](const std::string& text) { return text.find("not lua") != std::string::npos; });
    };
    EXPECT_EQ(mentions(game.reports.traces) + mentions(game.reports.warnings), 1);
}

TEST(MissionScript, KeysCallTheFunctionBoundLastUntilALoad) {
    TestGame game;
    play(game, R"lua(
        function press() tell("pressed") end
        function OnInit() UI_BindKeyEvent(AKEY, "other") UI_BindKeyEvent(AKEY, "press") UI_BindKeyEvent(BKEY, "other") end)lua");
    Vorn::i()->onKeyDown('A');
    // A binding to a function that the script lacks is accepted by OnInit and fails when the key
    // is pressed.
    EXPECT_THROW(Vorn::i()->onKeyDown('B'), FatalError);
    game.saveAndLoad();
    Vorn::i()->onKeyDown('A');
    // Told once: the load dropped the binding, and the second press of A did nothing.
    EXPECT_EQ(story(), "pressed");
}

TEST(MissionScript, MustHaveOnInitAndAFailingOneIsToldAsSuch) {
    {
        TestGame game;
        EXPECT_ANY_THROW(play(game, ""));
        EXPECT_TRUE(game.reports.contains("VORN ERROR: could not find OnInit function in rule file ("));
        EXPECT_TRUE(game.reports.contains("testscript.lua)"));
    }
    TestGame failing;
    failing.expectReport("nothing");
    EXPECT_ANY_THROW(play(failing, "function OnInit() nothing() end"));
    EXPECT_TRUE(failing.reports.contains("testscript.lua: OnInit failed: "));
    EXPECT_FALSE(failing.reports.contains("could not find OnInit function"));
    EXPECT_THAT(failing.reports.warnings, testing::IsEmpty()) << "the failure is told once, by the fatal report";
    EXPECT_EQ(failing.reports.fatals.size(), 1u);
}

// The missing OnInit is only what follows from the fault; the report that ends the start names the fault first.
TEST(MissionScript, AScriptThatDoesNotCompileIsToldWithItsFileAndLineBeforeTheMissingOnInit) {
    TestGame game;
    game.expectReport("expected");
    EXPECT_ANY_THROW(play(game, "function OnInit()\n  x = = 1\nend"));
    ASSERT_EQ(game.reports.fatals.size(), 1u);
    const std::string& fatal = game.reports.fatals.front();
    const std::size_t fault = fatal.find("testscript.lua:3: <expression> expected");
    const std::size_t missing = fatal.find("VORN ERROR: could not find OnInit function in rule file (");
    EXPECT_NE(fault, std::string::npos) << fatal;
    EXPECT_NE(missing, std::string::npos) << fatal;
    EXPECT_LT(fault, missing) << fatal;
}
