/*
 * Checks when rules run, by having them write letters into a Lua string that serves as a timeline:
 * "A.AB." means A in the first update, then A and B in the second. Host joins a fresh Lua state to
 * a rule system, and its run method returns what happened in a number of updates. The tests cover
 * intervals, changes to the list during a pass, failing rules, the limit on rules, and saving. The
 * last one checks how a trace names its place.
 */
#include "ScriptAPI/LuaRuleSystem.h"

#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "ScriptAPI/ScriptTrace.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveGameData.h"

#include <gmock/gmock.h>

namespace {

/// A script with rules, each of which notes its letter in `log`.
struct Host {
    // The functions go in first, because the script calls Rule_Add as soon as it runs.
    explicit Host(const char* script) {
        rules.registerFunctions(lua);
        lua.RunString("log = '' function A() log = log .. 'A' end function B() log = log .. 'B' end");
        EXPECT_TRUE(lua.RunString(script));
    }

    /// What ran, with a dot after each update.
    std::string run(int updates, float dt = 0.1f) {
        // Only the log starts anew; the rules and the time they have waited carry over between
        // runs.
        lua.SetString("log", "");
        for (int update = 0; update < updates; ++update) {
            rules.update(dt);
            lua.RunString("log = log .. '.'");
        }
        return lua.GetOr("log", "");
    }

    // Declared before the rules, so the state still exists while they are destroyed.
    Scriptory lua;
    LuaRuleSystem rules;
};

}  // namespace

TEST(LuaRuleSystem, RulesRunAtTheirIntervals) {
    // Steps of 0.1 reach the interval of 1 in the 10th and again in the 20th update.
    EXPECT_EQ(Host("Rule_AddInterval('A', 1)").run(20), ".........A..........A.");
    // With no time passing, a plain rule does not run, but one with an interval of 0 does.
    EXPECT_EQ(Host("Rule_Add('A') Rule_AddInterval('B', 0)").run(2, 0), "B.B.");
}

TEST(LuaRuleSystem, RulesMayChangeTheListAndFail) {
    const ReportCapture reports;
    Host host(R"(function Once() Rule_Add('B') Rule_Remove('Once') marked = Rule_Exists('Once') end
                 function Broken() log = log .. 'x' nothing() end
                 Rule_Add('Once') Rule_Add('Broken') Rule_Add('Missing') Rule_Add('A'))");
    EXPECT_EQ(host.run(2), "xA.xAB.") << "a rule added during a pass first runs in the next";
    ASSERT_EQ(reports.warnings.size(), 2u) << "a failing rule is told each time, and the game goes on";
    EXPECT_THAT(reports.warnings[1], testing::HasSubstr("attempt to call global `nothing' (a nil value)\n    at "));
    EXPECT_EQ(
        std::ranges::count(reports.traces, "Rule 'Missing' runs nothing: the script has no function of that name"), 1)
        << "a rule without its function is told once, and stays";
    host.lua.RunString("exists = Rule_Exists('Once')");
    // Removal during a pass only marks the rule: it still exists for the rest of its own call and
    // is gone after the pass.
    EXPECT_EQ(host.lua.GetOr("marked", -1), 1);
    EXPECT_EQ(host.lua.GetOr("exists", -1), 0);
    host.lua.RunString("function Missing() log = log .. 'M' end");  // as a reload brings the function in
    // Missing runs between Broken and A, so it kept its place in the list while it had no
    // function.
    EXPECT_EQ(host.run(1), "xMAB.") << "the rule waited for its function";

    host.rules.clear();
    EXPECT_EQ(host.run(1), ".");
    EXPECT_FALSE(host.lua.DoesExist("Rule_Add"));
}

TEST(LuaRuleSystem, ARuleThatAddsItselfNeitherHoldsThePassNorFillsTheMemory) {
    const ReportCapture reports;
    Host host("function A() log = log .. 'A' Rule_Add('A') end Rule_Add('A')");
    // Each A adds another, so the number doubles with each pass. 13 passes in all make 8192, and
    // the limit of 10000 is met during the 14th.
    EXPECT_EQ(host.run(3), "A.AA.AAAA.");
    EXPECT_THAT([&] { host.run(14); }, testing::ThrowsMessage<FatalError>(testing::HasSubstr(
                                           "Rule_Add('\":1: Rule_Add: cannot add the rule 'A': 10000 rules")));
    EXPECT_EQ(host.rules.getNames().size(), 10'000u);
    EXPECT_THAT(reports.warnings, testing::IsEmpty()) << "told once, by the fatal report";
    ASSERT_EQ(reports.fatals.size(), 1u);
    EXPECT_THAT(reports.fatals[0], testing::HasSubstr("10000 rules are running already"));
}

TEST(LuaRuleSystem, LoadingReplacesTheRulesThatTheScriptAddedAgain) {
    const char* script = "Rule_Add('A') Rule_Add('A') Rule_AddInterval('B', 0.3)";
    for (const SaveEncoding encoding : {SaveEncoding::Text, SaveEncoding::Binary}) {
        Host saved(script);
        saved.run(2);
        SaveGameData data(SaveStreamKind::Memory, encoding);
        ASSERT_TRUE(saved.rules.save(data, SaveMode::Full));

        Host loaded(script);
        data.stream().setPos(0);
        ASSERT_TRUE(loaded.rules.load(data));
        // B had waited 0.2 of its 0.3 when saved, so it runs in the first update after loading.
        // Two A's and not four show that the loaded rules replaced those of the script.
        EXPECT_EQ(loaded.run(2), "AAB.AA.");
    }
}

TEST(ScriptTrace, NamesTheSourceAndTheMissionScriptsLine) {
    ReportCapture reports;
    Scriptory lua;
    // The name passed in is itself '%s' and must come out as it is, not be read as a format. The
    // blanks and line ends after it are trimmed.
    lua.bind("Find", [](const char* name) { ScriptTraceAux("src/LuaPing.cpp", 7, "no %s\n \r", name); });
    setScriptTraceState(&lua);
    lua.RunBuffer("\nFind('%s')", "mission.lua");
    // The trace state is a plain pointer to the local lua, so it is cleared before that goes away.
    setScriptTraceState(nullptr);
    EXPECT_THAT(reports.traces, testing::ElementsAre("luaping 7:  no %s\n    at mission.lua:2"));
}
