/*
 * Tests the watcher, which lists script globals by the beginning of their names, keeps their
 * values up to date and lets them be edited. Two script states take part: filters are added,
 * removed and switched through the application's, while the watched values live in the mission's.
 * A filter takes its list of names when it is added, and game.step() then refreshes their texts as
 * long as the watcher is active. An edit goes the other way, from the watcher's text back into the
 * mission's global.
 */
#include "App/SYWatcher.h"
#include "App/AppObj.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/Scriptory.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <gtest/gtest.h>

namespace {

/// A game whose mission script has a few globals to watch.
class WatchingValues : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        // Three of the globals match the prefix "ai" in different spellings. aITable matches it
        // too but holds a table, and `other` has another beginning, so neither may be listed.
        run("AIMode = 2 aiName = 'careful' aITable = {} AimAt = 0.5 other = 1");
    }

    static Scriptory& mission() { return Vorn::i()->getState(); }
    static void run(const std::string& lua) { EXPECT_TRUE(mission().RunString(lua)) << lua; }
    /// The watcher's functions are the game's, and missions do not get them.
    static void watch(const std::string& lua) { EXPECT_TRUE(AppObj::i()->getScriptory().RunString(lua)) << lua; }
    static SYWatcher& watcher() { return *SYWatcher::instance(); }

    // Sorting makes the comparison independent of the order of the entries. Capitals sort before
    // small letters, hence AIMode, AimAt, aiName.
    static std::vector<std::string> names(const SYWatcher::Filter& filter) {
        std::vector<std::string> names;
        for (const SYWatcher::Entry& entry : filter.entries)
            names.push_back(entry.name);
        std::ranges::sort(names);
        return names;
    }

    // The name must be in the filter's list, because the result of the search is dereferenced
    // without a check.
    static const SYWatcher::Entry& entry(std::size_t filter, std::string_view name) {
        const auto& entries = watcher().getFilters().at(filter).entries;
        return *std::ranges::find(entries, name, &SYWatcher::Entry::name);
    }

    TestGame game;
};

TEST_F(WatchingValues, AFilterListsTheNumbersAndTextsWhosNamesBeginWithItsPrefixInAnyCase) {
    ASSERT_TRUE(SYWatcher::instance());
    EXPECT_FALSE(watcher().isActive());
    // Three calls leave one filter: the same prefix given again adds no second one, and the call
    // with 1 adds none.
    watch("SYWatcher_AddFilter(SY_Vorn, 'ai') SYWatcher_AddFilter(0, 'ai') SYWatcher_AddFilter(1, 'other')");
    EXPECT_TRUE(watcher().isActive());
    ASSERT_EQ(watcher().getFilters().size(), 1u);
    EXPECT_EQ(names(watcher().getFilters()[0]), (std::vector<std::string>{"AIMode", "AimAt", "aiName"}));
    // Numbers are shown with four decimals, texts as they are.
    EXPECT_EQ(entry(0, "AIMode").text, u"AIMode : 2.0000");
    EXPECT_EQ(entry(0, "aiName").text, u"aiName : careful");

    // The refresh reads the listed names again, and lists nothing new.
    run("AIMode = 3.25 aiName = 'bold' aiLater = 1");
    game.step();
    EXPECT_EQ(entry(0, "AIMode").text, u"AIMode : 3.2500");
    EXPECT_EQ(entry(0, "aiName").text, u"aiName : bold");
    EXPECT_EQ(watcher().getFilters()[0].entries.size(), 3u);

    // An inactive watcher is not refreshed, so the entry still shows 3.25 after the global has
    // become 4.
    watch("SYWatcher_Activate(0)");
    run("AIMode = 4");
    game.step();
    EXPECT_EQ(entry(0, "AIMode").text, u"AIMode : 3.2500");
}

TEST_F(WatchingValues, TwelveFiltersFillTheGridAndRemovingOneMovesTheRestUp) {
    for (int i = 0; i < 12; ++i)
        watch(strFormat("SYWatcher_AddFilter(0, 'p%d')", i));
    // The watcher is switched off first to show that even the refused thirteenth filter switches
    // it on again.
    watch("SYWatcher_Activate(0)");
    game.reports.traces.clear();
    watch("SYWatcher_AddFilter(0, 'thirteenth')");
    EXPECT_TRUE(game.reports.contains("already 12 filters"));
    EXPECT_TRUE(watcher().isActive());
    ASSERT_EQ(watcher().getFilters().size(), 12u);
    // Cells count from 0, so 11 is the last of a grid of 4 by 3.
    EXPECT_EQ(SYWatcher::gridCell(11), std::make_pair(3, 2));

    // Removing a prefix that was not added changes nothing, so 11 filters are left and not 10.
    watch("SYWatcher_RmvFilter('p0') SYWatcher_RmvFilter('never added')");
    ASSERT_EQ(watcher().getFilters().size(), 11u);
    EXPECT_EQ(watcher().getFilters()[0].prefix, "p1");
    EXPECT_EQ(watcher().getFilters()[1].prefix, "p2");
    watch("SYWatcher_AddFilter(0, 'thirteenth')");
    EXPECT_EQ(watcher().getFilters().back().prefix, "thirteenth");
}

TEST_F(WatchingValues, AnEditedValueIsStoredAsTheKindOfValueItWas) {
    watch("SYWatcher_AddFilter(0, 'ai')");
    // Gives the position of the name in the filter's entries, which is what beginEdit() takes.
    const auto at = [&](std::string_view name) {
        const auto& entries = watcher().getFilters()[0].entries;
        return static_cast<std::size_t>(std::ranges::find(entries, name, &SYWatcher::Entry::name) - entries.begin());
    };
    watcher().beginEdit(0, at("AIMode"));
    EXPECT_TRUE(watcher().isEditing());
    watcher().acceptEdit("7.5");
    EXPECT_FALSE(watcher().isEditing());
    EXPECT_EQ(mission().GetOr("AIMode", 0.0), 7.5);

    watcher().beginEdit(0, at("aiName"));
    // The text "12" would pass for a number, but aiName held a string and has to go on holding
    // one.
    watcher().acceptEdit("12");
    EXPECT_EQ(mission().GetType("aiName"), LuaType::String);
    EXPECT_EQ(mission().GetOr("aiName", ""), "12");

    watcher().beginEdit(0, at("AimAt"));
    watcher().cancelEdit();
    watcher().acceptEdit("9");  // nothing is being edited any more
    EXPECT_EQ(mission().GetOr("AimAt", 0.0), 0.5);

    // Index 99 is beyond the three entries, and no edit begins.
    watcher().beginEdit(0, 99);
    EXPECT_FALSE(watcher().isEditing());
}

TEST_F(WatchingValues, AComputerPlayerThatIsNotThereIsTraced) {
    watch("SYWatcher_AddFilterCPUPlayer(1, 'ai')");
    EXPECT_TRUE(game.reports.contains("SYWatcher_AddFilterCPUPlayer: Couldn't find CPUPlayer 1"));
    game.reports.clear();
    EXPECT_TRUE(watcher().getFilters().empty());
}

}  // namespace
