/*
 * Feeds the rule profiler with passes of known times and checks the averages, the entries that
 * stay and the text drawn on the screen. A pass sets its owner, begins, adds samples and ends with
 * a total, which becomes an entry of its own. The profiler's state is static and shared by all
 * tests, so the fixture resets it before and after each. One test lets a real LuaRuleSystem do the
 * measuring instead.
 */
#include "ScriptAPI/RuleProfiler.h"

#include "Objects/Core/DebugRender/DebugRenderProxyImp.h"
#include "ScriptAPI/LuaRuleSystem.h"
#include "Scriptory/Scriptory.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class ProfilingRules : public testing::Test {
protected:
    void SetUp() override {
        RuleProfiler::reset();
        RuleProfiler::setEnabled(true);
    }
    void TearDown() override { RuleProfiler::reset(); }

    /// One pass of the measured rule system, with the times given to each rule.
    static void pass(std::initializer_list<std::pair<const char*, float>> rules) {
        // Needed for every pass, since an owner holds for one pass only; without it the samples
        // would be dropped.
        RuleProfiler::setCurrentOwner(RuleProfiler::kVornRules);
        RuleProfiler::beginPass();
        float total = 0.0f;
        for (const auto& [name, time] : rules) {
            RuleProfiler::addSample(name, time);
            total += time;
        }
        RuleProfiler::endPass(total);
    }

    static std::vector<std::string> names() {
        std::vector<std::string> names;
        for (const RuleProfiler::RuleTiming& timing : RuleProfiler::timings())
            names.push_back(timing.name);
        return names;
    }

    // The name must be present, because the search result is used unchecked. The reference points
    // into the profiler's own table, so read it before the next pass changes that.
    static const RuleProfiler::RuleTiming& timing(std::string_view name) {
        const auto& timings = RuleProfiler::timings();
        return *std::ranges::find(timings, name, &RuleProfiler::RuleTiming::name);
    }
};

}  // namespace

TEST_F(ProfilingRules, ARuleShowsTheAverageOfItsLastTwentyTimesAndItsNewest) {
    pass({{"Tick", 2.0f}});
    EXPECT_EQ(timing("Tick").count, 1);
    EXPECT_FLOAT_EQ(timing("Tick").average, 2.0f);
    EXPECT_FLOAT_EQ(timing("Tick").newest(), 2.0f);

    for (int time = 1; time <= 30; ++time)  // the last twenty are 11 to 30
        pass({{"Tick", static_cast<float>(time)}});
    // 31 samples went in and 20 are kept. Their average is (11 + 30) / 2 = 20.5, so the first 2.0
    // and the times 1 to 10 no longer count.
    EXPECT_EQ(timing("Tick").count, 20);
    EXPECT_FLOAT_EQ(timing("Tick").average, 20.5f);
    EXPECT_FLOAT_EQ(timing("Tick").newest(), 30.0f);
    EXPECT_FLOAT_EQ(timing(RuleProfiler::kPassTotal).newest(), 30.0f);
}

TEST_F(ProfilingRules, ARuleThatDidNotRunLeavesAtTheEndOfThePassAndComesBackFromOneSample) {
    pass({{"Spawn", 4.0f}, {"Tick", 1.0f}});
    pass({{"Spawn", 6.0f}, {"Tick", 1.0f}});
    EXPECT_THAT(names(), ElementsAre("Spawn", "Tick", "Vorn Rules"));  // the pass before's total has gone
    // Spawn has no sample in this pass, so its entry goes when the pass ends.
    pass({{"Tick", 1.0f}});
    EXPECT_THAT(names(), ElementsAre("Tick", "Vorn Rules"));
    pass({{"Tick", 1.0f}, {"Spawn", 8.0f}});
    EXPECT_EQ(timing("Spawn").count, 1);
    // The earlier 4 and 6 are forgotten; with them the average would be 6.
    EXPECT_FLOAT_EQ(timing("Spawn").average, 8.0f);
}

TEST_F(ProfilingRules, TwoRulesOfOneNameShareAnEntry) {
    // Both samples fall in one pass, so the count is of samples, not of passes: (1 + 3) / 2 = 2.
    pass({{"Twin", 1.0f}, {"Twin", 3.0f}});
    EXPECT_EQ(timing("Twin").count, 2);
    EXPECT_FLOAT_EQ(timing("Twin").average, 2.0f);
}

TEST_F(ProfilingRules, NothingIsRecordedWithoutAnOwnerOrWhileOff) {
    RuleProfiler::beginPass();  // another rule system than the mission's
    RuleProfiler::addSample("Other", 1.0f);
    RuleProfiler::endPass(1.0f);
    EXPECT_TRUE(RuleProfiler::timings().empty());

    pass({{"Tick", 1.0f}});
    // Switching off stops the recording but keeps the entries, so Tick is still listed at the end
    // while Tock never appears.
    RuleProfiler::setEnabled(false);
    pass({{"Tock", 1.0f}});
    // The owner set before a pass made while off is forgotten with that pass, so another rule system's pass after
    // the switch is not booked under it.
    RuleProfiler::setEnabled(true);
    RuleProfiler::beginPass();
    RuleProfiler::addSample("Other", 1.0f);
    RuleProfiler::endPass(1.0f);
    EXPECT_THAT(names(), ElementsAre("Tick", "Vorn Rules"));
}

TEST_F(ProfilingRules, TheRuleSystemReportsEachRuleThatRan) {
    Scriptory lua;
    LuaRuleSystem rules;
    rules.registerFunctions(lua);
    // The loop gives Slow a running time that can be measured.
    ASSERT_TRUE(lua.RunString("function Fast() end function Slow() local n = 0 for i = 1, 20000 do n = n + i end end "
                              "Rule_Add('Fast') Rule_Add('Slow')"));
    for (int update = 0; update < 3; ++update) {
        RuleProfiler::setCurrentOwner(RuleProfiler::kVornRules);
        rules.update(0.1f);
    }
    EXPECT_THAT(names(), ElementsAre("Fast", "Slow", "Vorn Rules"));
    EXPECT_EQ(timing("Slow").count, 3);
    // The total spans the whole pass, so it cannot be less than the time of one rule in it.
    EXPECT_GE(timing(RuleProfiler::kPassTotal).newest(), timing("Slow").newest());
}

TEST_F(ProfilingRules, TheOverlayWritesNameAverageAndNewestOnALineARuleDownTheScreen) {
    DebugRenderProxyImp proxy;
    DebugRender::Register(&proxy);
    pass({{"Tick", 1.5f}});
    pass({{"Tick", 2.5f}});
    RuleProfiler::draw();
    const std::vector<DebugRender::Text2D> texts = proxy.records("").all<DebugRender::Text2D>();
    // Comes before the first ASSERT, which would leave the test on failure while the renderer
    // still knew the local proxy. The texts have been copied out by then.
    DebugRender::Unregister(&proxy);

    // Two entries with three texts each; the indexing below relies on it.
    ASSERT_EQ(texts.size(), 6u);
    std::vector<std::string> words;
    for (const DebugRender::Text2D& text : texts)
        words.push_back(text.text);
    // Tick averages (1.5 + 2.5) / 2 = 2. The total's entry starts anew with each pass, so its
    // average equals its newest time, 2.5.
    EXPECT_THAT(words, ElementsAre("Tick", "2.000 ms", "2.500 ms", "Vorn Rules", "2.500 ms", "2.500 ms"));
    EXPECT_FLOAT_EQ(texts[0].position.x, 0.1f);
    EXPECT_FLOAT_EQ(texts[1].position.x, 0.4f);
    EXPECT_FLOAT_EQ(texts[2].position.x, 0.6f);
    EXPECT_FLOAT_EQ(texts[0].position.y, 1.0f - 0.16f);  // the eighth line from the top
    // Each entry moves down by 0.02, and y counts from the bottom of the screen.
    EXPECT_FLOAT_EQ(texts[3].position.y, 1.0f - 0.18f);
    EXPECT_EQ(texts[0].colour, (vector4{0.0f, 1.0f, 0.0f, 1.0f}));

    RuleProfiler::setEnabled(false);
    DebugRender::Register(&proxy);
    // Removes the texts of the first drawing, so an empty record means that the second drew
    // nothing.
    proxy.Clear("");
    RuleProfiler::draw();
    EXPECT_TRUE(proxy.records("").all<DebugRender::Text2D>().empty());
    DebugRender::Unregister(&proxy);
}
