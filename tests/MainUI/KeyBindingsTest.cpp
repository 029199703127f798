/*
 * Checks how key bindings are read from a script table, merged, rekeyed and installed, and what
 * the installed keys then do in a running game. The first tests write small tables to a temporary
 * file and look only at the resulting list. The later ones start a game, inject key events and run
 * frames, because an injected key takes effect when the application steps. State carries over
 * between the presses of a test, so their order matters.
 */
#include "MainUI/KeyBindings.h"

#include "Debug/ReportCapture.h"
#include "MainUI/KeyAction.h"
#include "MainUI/Region.h"
#include "Platform/InputInterface.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Support/Game/TestApp.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

struct KeyFile : testing::Test {
    // Wraps the entries in a table named keys, writes them to keys.lua and reads that back through
    // the real loader. Each call returns a list of its own, so a test can load a second one and
    // lay it over the first.
    KeyBindings load(const std::string& bindings) {
        KeyBindings list;
        list.loadFile(files.write("keys.lua", "keys = {" + bindings + "}"), "keys");
        return list;
    }

    TempFolder files;
    ReportCapture reports;
};

}  // namespace

TEST_F(KeyFile, FaultyBindingsAreClippedOrSkipped) {
    // Two of the five entries survive: the bare 7 is no table, the next has no id, and the one
    // with id 1 has no key table. An empty key table, as in id 3, is accepted.
    const KeyBindings list = load(R"(
        7,
        {nil, eMove, 0, 0, "No id", {MKEY}},
        {1, eMove, 0, 0, "No keys"},
        {2, 80, INKE_KeyUp, 5, "Long", {AKEY, BKEY, ONEKEY, F12KEY, COMMA, ZKEY}},
        {3, 'print(1)', 0, 0, "Script", {}})");
    ASSERT_EQ(list.size(), 2u);
    // The file's 80 is clipped to 76, and below, the sixth key, ZKEY, is dropped because a binding
    // keeps five.
    EXPECT_EQ(list.find(2)->m_actionCode, 76);
    EXPECT_THAT(list.find(2)->getKeys(), testing::ElementsAre('A', 'B', '1', 123, Key::Delete));
    EXPECT_EQ(list.find(3)->m_actionScript, "print(1)");
    EXPECT_EQ(list.find(3)->getKeyText(), u"");
}

TEST_F(KeyFile, ACombinationIsItsTriggerAndItsHeldKeysInAnyOrder) {
    KeyBindings list = load(R"(
        {1, 'print(1)', 0, 0, "First", {SHIFTKEY, CONTROLKEY, AKEY}},
        {2, eCameraDump, 0, 0, "Second", {CONTROLKEY, SHIFTKEY, AKEY}},
        {3, eDock, 0, 0, "Third", {AKEY, SHIFTKEY, CONTROLKEY}})");
    ASSERT_EQ(list.size(), 2u);
    // Second has the same trigger, A, and the same held keys as First, so it takes over that
    // entry: the id stays 1, while the action becomes Second's and the script is cleared. Third
    // ends in Control, which makes it a binding of its own.
    EXPECT_EQ(list.find(1)->m_actionCode, static_cast<int>(KeyAction::CameraDump));
    EXPECT_EQ(list.find(1)->m_actionScript, "");
    EXPECT_TRUE(reports.contains("KeyBinding: binding keycombo(Second) over(First)"));
    // Both remaining bindings match, although one ends in A and the other in Control: rekeying
    // compares the keys without regard to which is the trigger.
    EXPECT_EQ(list.rekey(std::vector<int>{'A', Key::Control, Key::Shift}, std::vector<int>{'B'}), 2);
    EXPECT_EQ(list.find(3)->getKeyText(), u"B");
}

TEST_F(KeyFile, MergingGoesByIdAndTheIdZeroIsAlwaysNew) {
    KeyBindings list = load("{1, eMove, 0, 0, 'Move', {MKEY}}, {0, eHUD, 0, 0, 'Debug', {HKEY}}");
    list.merge(load("{1, eMove, 0, 0, 'Move', {QKEY}}, {0, eHUD, 0, 0, 'Debug', {HKEY}}"));
    // Two loaded bindings plus one: id 1 is replaced in place, while the second id 0 is appended.
    // Looking up 0 finds neither of them.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.find(1)->getKeyText(), u"Q");
    EXPECT_EQ(list.find(0), nullptr);
}

// A list laid over another (a profile's changed keys over the key file's) keeps its keys for itself: a binding that
// it does not replace loses the keys of one of its, on the same trigger and with the same last key, and keeps others.
TEST_F(KeyFile, ABindingLosesTheKeysThatAListLaidOverItTakes) {
    KeyBindings list = load(R"(
        {1, eMove, 0, 0, "Move", {MKEY}},
        {2, eDock, 0, 0, "Dock", {CONTROLKEY, DKEY}},
        {3, eGuard, INKE_KeyUp, 0, "Guard", {GKEY}},
        {4, eHarvest, 0, 0, "Harvest", {HKEY}},
        {5, eParade, 0, 0, "Parade", {SHIFTKEY, CONTROLKEY, PKEY}})");
    const KeyBindings own = load(R"(
        {4, eHarvest, 0, 0, "Harvest", {MKEY}},
        {6, eRepair, 0, 0, "Repair", {DKEY, CONTROLKEY}},
        {7, eCapture, 0, 0, "Capture", {GKEY}},
        {8, eHyperspace, 0, 0, "Jump", {CONTROLKEY, SHIFTKEY, PKEY}})");
    // A binding that loses its keys stays in the list with none, so it can still be found by its
    // id. The merge then replaces 4 and adds 6, 7 and 8.
    list.unbindKeysTakenBy(own);
    list.merge(own);
    EXPECT_THAT(list.find(1)->getKeys(), testing::IsEmpty()) << "M is the profile's Harvest";
    EXPECT_THAT(list.find(2)->getKeys(), testing::ElementsAre(Key::Control, 'D')) << "D+Ctrl is another combination";
    EXPECT_THAT(list.find(3)->getKeys(), testing::ElementsAre('G')) << "on the key's release";
    EXPECT_THAT(list.find(4)->getKeys(), testing::ElementsAre('M'));
    EXPECT_THAT(list.find(5)->getKeys(), testing::IsEmpty()) << "the held keys in any order";
    EXPECT_THAT(list.find(8)->getKeys(), testing::ElementsAre(Key::Control, Key::Shift, 'P'));
}

namespace {

using testing::ElementsAre;

struct InstalledKeys : testing::Test {
    // A fatal failure here keeps the test body from running without a game.
    void SetUp() override { ASSERT_TRUE(game.start()); }

    // Steps once per event, so that a press and its release are handled in separate frames.
    void key(KeyCode key, KeyEventType type) {
        InputInterface::i()->injectKey(key, type);
        AppObj::i()->step();
    }

    TestApp game;
};

}  // namespace

TEST_F(InstalledKeys, TheGamesKeysReachARegionAndModifiersAreHeardOnPressAndRelease) {
    for (const char* table : {"keys", "fekeys"}) {
        KeyBindings list;
        list.loadFile("locale:scripts/keybindings.lua", table);
        ASSERT_FALSE(list.empty()) << table;
        // Bindings without keys are not installed; a second install replaces the first.
        list.addCommandBinding(int(KeyAction::Menu), KeyEventType::Down, 0, u"keyless", {}, 900);

        std::vector<std::pair<int, int>> heard;
        Region* region = regCreate(nullptr, {}, RegionEvent::Keyboard);
        // The handler writes to a local of this loop pass by reference, so the region must be
        // deleted before the pass ends.
        regSetEventFunction(region, [&](std::uint32_t, int action, int value) { heard.emplace_back(action, value); });
        list.installInto(region);
        list.installInto(region);

        key(Key::Shift, KeyEventType::Down);
        key(Key::Shift, KeyEventType::Up);
        key(Key::Escape, KeyEventType::Down);
        key(Key::Escape, KeyEventType::Up);
        // The value tells press (0) from release (1). Escape is heard on its press alone, and no
        // entry appears twice although the list was installed twice.
        EXPECT_THAT(heard,
                    ElementsAre(std::pair{int(KeyAction::ShiftModifier), 0},
                                std::pair{int(KeyAction::ShiftModifier), 1}, std::pair{int(KeyAction::Cancel), 0}))
            << table;
        regDelete(region);
    }
}

// The game's speed keys of a game on one machine: plus doubles the speed, minus halves it, Backspace puts it back, and
// the number pad's plus and minus do as the others. A game between machines keeps its speed whatever is pressed, since
// each machine would step at its own.
TEST(GameSpeedKeys, PlusAndMinusChangeTheSpeedOfAGameOnOneMachineAndNoneBetweenMachines) {
    TestApp game;
    ASSERT_TRUE(game.start({"-load", "outpost"})) << game.error();
    ASSERT_TRUE(game.runFrames(5));
    const auto press = [&](KeyCode key) {
        InputInterface::i()->injectKey(key, KeyEventType::Down);
        InputInterface::i()->injectKey(key, KeyEventType::Up);
        return game.runFrames(3);
    };
    // Each speed is the result of all rows so far: from 1 the multiple goes to 2, 4, 2, 1, 0.5 and
    // 1, then stays at 1 in multiplayer. Moving a row changes what the later ones must expect. The
    // values are powers of two, so comparing them exactly is sound.
    const struct {
        KeyCode key;
        GameRubric rubric;
        float speed;
    } presses[] = {{Key::Plus, GameRubric::Skirmish, 2.0f},        {Key::Plus, GameRubric::Campaign, 4.0f},
                   {Key::Minus, GameRubric::Skirmish, 2.0f},       {Key::Backspace, GameRubric::Skirmish, 1.0f},
                   {Key::NumpadMinus, GameRubric::Skirmish, 0.5f}, {Key::NumpadPlus, GameRubric::Skirmish, 1.0f},
                   {Key::Plus, GameRubric::Multiplayer, 1.0f},     {Key::Minus, GameRubric::Multiplayer, 1.0f}};
    for (const auto& [key, rubric, speed] : presses) {
        GameSettings::i()->setGameRubric(rubric);
        ASSERT_TRUE(press(key));
        EXPECT_EQ(Universe::instance().getSpeedMultiple(), speed) << int(key) << " in a game of kind " << int(rubric);
    }
    // While a mission slows its time down gradually the keys change nothing; back at full speed they do again.
    GameSettings::i()->setGameRubric(GameRubric::Campaign);
    // The slowed time is kept apart from the speed multiple, which still reads 1 from the last row
    // above.
    Universe::instance().setPauseWithSpeed(0.5f, 5.0f);
    ASSERT_TRUE(press(Key::Plus));
    EXPECT_EQ(Universe::instance().getSpeedMultiple(), 1.0f) << "in the slowed time";
    Universe::instance().setPauseWithSpeed(1.0f, 0.0f);
    ASSERT_TRUE(press(Key::Plus));
    // Exactly 2, not 4: the press during the slowed time was dropped, not saved up for later.
    EXPECT_EQ(Universe::instance().getSpeedMultiple(), 2.0f) << "at full speed again";
}
