// The set-up of a game as a model of its own: what the screen and a network session may change, and what reaches the
// game's settings.
#include "Menus/GameSetupModel.h"
#include "Menus/GameSetup.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/Setup/GameSettings.h"
#include "Support/Game/TestApp.h"

#include <gmock/gmock.h>

namespace {

using Kind = GameSetupModel::SlotKind;
using Source = GameSetupModel::Source;

// Fixture for the tests below: a started game, a model reset with the host "Host" on the level
// "duel", and a record of the sources that the model announces. googletest builds a fresh one for
// each test, so neither the slots nor the record carry over.
class SetupModel : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test's body, so no test goes on
        // without a running game, or without the duel selected below.
        ASSERT_TRUE(game.start()) << game.error();
        GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
        model.reset(u"Host");
        // The listener joins after the reset and so records nothing of it. It captures this, which
        // is sound because the model and the record belong to the same fixture.
        model.addListener([this](Source source) { heard.push_back(source); });
        ASSERT_TRUE(model.selectLevelByName("duel", Source::Local));
        // Selecting the level may itself be announced. Emptying the record here lets the tests
        // count from nothing, as in "heard.size() == 1".
        heard.clear();
    }

    // Members are destroyed in reverse order, so the game is still there while the model goes.
    TestApp game;
    GameSetupModel model;
    std::vector<Source> heard;
};

TEST_F(SetupModel, TheHostSitsFirstAgainstAComputerWithTheRulesDefaults) {
    // Fatal, because the next line dereferences the current level. The check on the options
    // further down guards options()[0] in the same way.
    ASSERT_FALSE(model.levels().empty());
    EXPECT_EQ(model.level()->name, "duel");
    EXPECT_EQ(model.usableSlots(), 2);
    EXPECT_EQ(model.slot(0).kind, Kind::Human);
    EXPECT_EQ(model.slot(0).name, u"Host");
    EXPECT_EQ(model.slot(1).kind, Kind::Computer);
    EXPECT_NE(model.slot(0).colour, model.slot(1).colour);
    ASSERT_FALSE(model.options().empty());
    EXPECT_EQ(model.optionChoice(0), model.options()[0].defaultChoice);
    EXPECT_TRUE(model.canStart());
}

TEST_F(SetupModel, AChangeToWhatDoesNotExistIsRefusedAndChangesNothing) {
    // A copy, not a reference: it has to keep the slot's old values for the comparison after the
    // refused calls.
    const GameSetupModel::Slot before = model.slot(1);
    // The calls run while this table is being built, one after another, and each row stores the
    // negated result. By the time the loop reads them all twelve attempts have been made on the
    // same model, so the checks after the loop cover their joint effect. The bounds are tried at
    // the first value outside: with two usable slots, 0 and 1, the slot tried is 2.
    const struct {
        const char* what;
        bool refused;
    } cases[] = {
        {"a team past the last", !model.setTeam(1, GameSetupModel::kSlots, Source::Session)},
        {"a team below the first", !model.setTeam(1, -1, Source::Session)},
        {"a colour past the table", !model.setColour(1, int(GameSetupModel::fleetColours().size()), Source::Session)},
        {"a badge below the first", !model.setBadge(1, -1, Source::Session)},
        {"the race that no player may play", !model.setRace(1, 0, Source::Session)},
        {"a race past the file", !model.setRace(1, Race::count(), Source::Session)},
        {"a slot beyond the level's players", !model.setSlotKind(2, Kind::Computer, Source::Session)},
        {"a slot of no game", !model.setTeam(GameSetupModel::kSlots, 0, Source::Session)},
        {"a choice past the option's", !model.setOptionChoice(0, 99, Source::Session)},
        {"an option past the rules'", !model.setOptionChoice(int(model.options().size()), 0, Source::Session)},
        {"a level of no number", !model.selectLevel(int(model.levels().size()), Source::Session)},
        {"a level of no name", !model.selectLevelByName("nowhere", Source::Session)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.refused) << c.what;
    EXPECT_EQ(model.slot(1), before);
    EXPECT_EQ(model.level()->name, "duel");
    EXPECT_TRUE(heard.empty()) << "a refused change is not announced";
}

TEST_F(SetupModel, EveryChangeIsHeardWithItsSourceAndTheHostsSeatStaysHuman) {
    // Slot 1 starts as a computer, so three steps go once round the cycle: Computer to Open, Open
    // to Closed, Closed to Computer.
    EXPECT_TRUE(model.cycleSlotKind(1, Source::Local));
    EXPECT_EQ(model.slot(1).kind, Kind::Open);
    EXPECT_TRUE(model.cycleSlotKind(1, Source::Local));
    EXPECT_EQ(model.slot(1).kind, Kind::Closed);
    EXPECT_FALSE(model.canStart()) << "one fleet is no game";
    EXPECT_TRUE(model.cycleSlotKind(1, Source::Session));
    EXPECT_EQ(model.slot(1).kind, Kind::Computer);
    EXPECT_FALSE(model.cycleSlotKind(0, Source::Local));
    EXPECT_EQ(model.slot(0).kind, Kind::Human);
    // Three entries for four calls: the refused step on the host's seat adds none, and the third
    // entry carries the source that its call was given.
    EXPECT_THAT(heard, testing::ElementsAre(Source::Local, Source::Local, Source::Session));

    int departed = 0;
    // This listener refers to a local variable, while the model outlives the test's body. It must
    // be removed before the variable goes out of scope.
    const std::uint32_t id = model.addListener([&](Source) { ++departed; });
    model.removeListener(id);
    EXPECT_TRUE(model.setTeam(1, 2, Source::Session));
    EXPECT_EQ(departed, 0) << "a screen that is gone hears nothing more";
    // The three changes from before and this one make four, so removing one listener left the
    // fixture's own in place.
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(SetupModel, TheSettingsGetTheLevelTheSeatsTheirColoursAndBadgesAndTheChoices) {
    // Each value differs from its neighbours' (team 3, colour 4, badge 5), so a field copied from
    // the wrong place would show in the checks below.
    ASSERT_TRUE(model.setRace(1, Race::kDrakth, Source::Local));
    ASSERT_TRUE(model.setTeam(1, 3, Source::Local));
    ASSERT_TRUE(model.setColour(1, 4, Source::Local));
    ASSERT_TRUE(model.setBadge(1, 5, Source::Local));
    const int resources = 0;
    const GameSetupOption& option = model.options()[resources];
    // The choice after the default, wrapping at the end: with three choices and a default of 2 it
    // is (2 + 1) % 3 = 0. An option with two or more choices thus gets one that differs from its
    // default, so the settings cannot match by having kept the default.
    const int choice = (option.defaultChoice + 1) % int(option.choices.size());
    ASSERT_TRUE(model.setOptionChoice(resources, choice, Source::Local));

    GameSettings& settings = *GameSettings::i();
    model.applyTo(settings);
    // The settings identify the level by its digest, not by its name or its place in the model's
    // list.
    EXPECT_EQ(settings.getLevel(), model.level()->digest);
    EXPECT_EQ(settings.getPlayerCount(), 2);
    // The type is checked fatally before the player's info is dereferenced.
    ASSERT_EQ(settings.getPlayerType(0), PlayerType::Human);
    EXPECT_EQ(settings.getPlayerInfo(0)->name, u"Host");
    ASSERT_EQ(settings.getPlayerType(1), PlayerType::Computer);
    const GamePlayerInfo& computer = *settings.getPlayerInfo(1);
    EXPECT_EQ(computer.race, Race::kDrakth);
    EXPECT_EQ(computer.team, 3);
    EXPECT_EQ(computer.baseColour, GameSetupModel::fleetColours()[4].base);
    EXPECT_EQ(computer.stripeColour, GameSetupModel::fleetColours()[4].stripe);
    // Ties badge number 5 to a file name, so this expectation depends on the order of the badge
    // list.
    EXPECT_EQ(computer.badge.getFileName(), "compass.tga");
    EXPECT_TRUE(settings.getOverrideColors());
    // The settings hold the choice by name under the option's name, whereas the model counts both
    // by number.
    EXPECT_EQ(settings.getOptionChoice(option.name), option.getChoiceName(choice));
}

}  // namespace

TEST_F(SetupModel, AClientsLockedModelTakesTheHostsSharedSettingsButNotItsPlayersOwn) {
    // Locked twice on purpose: the second call changes nothing, and the record checked below must
    // hold one entry, announced as coming from the session.
    model.lockSharedSettings(true);
    model.lockSharedSettings(true);
    EXPECT_FALSE(model.selectLevelByName("crossroads", Source::Local));
    EXPECT_FALSE(model.cycleOption(0, Source::Local));
    EXPECT_FALSE(model.cycleSlotKind(1, Source::Local));
    EXPECT_EQ(heard, std::vector{Source::Session})
        << "the lock is heard once, so that the screen shows it; refusals not";
    // Colour 3 is free here, as the two fleets wear 0 and 1, so a refusal could come only from the
    // lock.
    EXPECT_TRUE(model.setColour(0, 3, Source::Local)) << "the player's own looks stay theirs";
    EXPECT_TRUE(model.selectLevelByName("crossroads", Source::Session));
    EXPECT_TRUE(model.setOptionChoice(0, 0, Source::Session));
    EXPECT_EQ(model.level()->name, "crossroads");
    // A client that becomes the host may change them from then on.
    model.lockSharedSettings(false);
    EXPECT_TRUE(model.cycleOption(0, Source::Local));
}

/// Another machine's description of a slot: what the game offers is taken whole; anything else changes nothing.
TEST_F(SetupModel, LooksFromAnotherMachineAreTakenWholeOrNotAtAll) {
    GameSetupModel::Slot dressed = model.slot(1);
    dressed.race = Race::kKorvessan;
    dressed.team = 4;
    dressed.colour = 6;
    dressed.badge = 2;
    GamePlayerInfo described;
    // Turns the slot's numbers into what travels between machines: colour values and a badge
    // reference in place of indices. setLooks has to find the indices again, so the equality below
    // checks the way there and back.
    GameSetupModel::describe(dressed, described);
    ASSERT_TRUE(model.setLooks(1, described, Source::Session));
    EXPECT_EQ(model.slot(1), dressed);
    // Four fields changed at once are announced as one change.
    ASSERT_EQ(heard.size(), 1u);

    // Copies the accepted looks and spoils the copy, so each row below differs from a valid
    // description in a single field and its refusal can be put down to that field.
    const auto changed = [&](auto change) {
        GamePlayerInfo odd = described;
        change(odd);
        return odd;
    };
    const struct {
        const char* what;
        GamePlayerInfo looks;
    } refused[] = {
        {"a colour of no fleet", changed([](GamePlayerInfo& p) {
             p.baseColour = {1, 2, 3};
         })},
        {"a stripe of another fleet", changed([](GamePlayerInfo& p) {
             p.stripeColour = {31, 31, 31};
         })},
        {"a badge the game lacks", changed([](GamePlayerInfo& p) { p.badge.setFromPath("data:badges/skull.tga"); })},
        {"a badge of the players' folder",
         changed([](GamePlayerInfo& p) { p.badge.setFromPath("profiles:badges/star.tga"); })},
        {"the race that no player may play", changed([](GamePlayerInfo& p) { p.race = 0; })},
        {"no team", changed([](GamePlayerInfo& p) { p.team = GamePlayerInfo::kNoTeam; })},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(model.setLooks(1, c.looks, Source::Session)) << c.what;
    EXPECT_EQ(model.slot(1), dressed);
    EXPECT_EQ(heard.size(), 1u);
}

/// The game's own badges join those of the data once a game's script asks for them, for this machine's players and for
/// what another machine describes.
TEST_F(SetupModel, TheBuiltInBadgesAreOfferedOnlyOnceAScriptAsksForThem) {
    // The count of the data's badges is also the index just past them. It is refused now, and once
    // the built-in badges are appended it names the first of those.
    const std::size_t dataBadges = GameSetupModel::badges().size();
    GamePlayerInfo stock;
    GameSetupModel::describe(model.slot(1), stock);
    stock.badge.setFromPath("builtin:badges/0.tga");
    EXPECT_FALSE(model.setBadge(1, int(dataBadges), Source::Local));
    EXPECT_FALSE(model.setLooks(1, stock, Source::Session));

    UI::GameSetup::enableBuiltInBadges(true);  // as the script function does
    // The offer is shared by all models rather than held by one, so it would reach later tests in
    // the same process. A destructor takes it back even when an ASSERT below returns early.
    struct TakenBack {
        ~TakenBack() { GameSetupModel::offerBuiltInBadges(false); }
    } takenBack;
    EXPECT_GT(GameSetupModel::badges().size(), dataBadges);
    ASSERT_TRUE(model.setBadge(1, int(dataBadges), Source::Local));
    GameSettings& settings = *GameSettings::i();
    model.applyTo(settings);
    EXPECT_EQ(settings.getPlayerInfo(1)->badge.getLocation(), BadgeRef::Location::Builtin);
    EXPECT_EQ(settings.getPlayerInfo(1)->badge.getFileName(), "default.tga");
    ASSERT_TRUE(model.setLooks(1, stock, Source::Session));
    EXPECT_EQ(GameSetupModel::badges()[std::size_t(model.slot(1).badge)].path, "builtin:badges/0.tga");
}

/// No two fleets wear one colour: a colour that another fleet wears is refused, the colour button steps past it, and a
/// place that comes to hold a fleet in such a colour takes one that nobody wears. Between machines the host keeps a
/// slot's colour when another machine describes one that is worn; a client takes the host's word as it comes.
TEST_F(SetupModel, NoTwoFleetsWearOneColour) {
    ASSERT_EQ(model.slot(0).colour, 0);
    ASSERT_EQ(model.slot(1).colour, 1);
    EXPECT_FALSE(model.setColour(0, 1, Source::Local));
    EXPECT_FALSE(model.setColour(0, 1, Source::Session));
    // Slot 0 goes from 0 to 2, since slot 1 wears 1.
    EXPECT_TRUE(model.cycleColour(0, Source::Local));
    EXPECT_EQ(model.slot(0).colour, 2) << "past the computer's";

    ASSERT_TRUE(model.selectLevelByName("crossroads", Source::Local));
    // Slot 2 has the same number as slot 0 now wears. That is no clash until slot 2 holds a fleet.
    ASSERT_EQ(model.slot(2).colour, 2);
    EXPECT_TRUE(model.setColour(3, 4, Source::Local)) << "a closed place wears nothing";
    ASSERT_TRUE(model.setSlotKind(2, Kind::Computer, Source::Local));
    // Slots 0 and 1 wear 2 and 1, so 0 is the lowest free number.
    EXPECT_EQ(model.slot(2).colour, 0) << "the first colour that no fleet wears";
    GameSetupModel::Slot joined = model.slot(3);
    joined.kind = Kind::Human;
    joined.colour = 1;
    ASSERT_TRUE(model.setSlot(3, joined, Source::Session));
    // The described colour 1 belongs to slot 1, and 0, 1 and 2 are all worn by now, so the
    // newcomer gets 3. It does not fall back on the 4 that the place had while closed.
    EXPECT_EQ(model.slot(3).colour, 3);

    GameSetupModel::Slot described = model.slot(3);
    described.team = 5;
    described.colour = 1;
    GamePlayerInfo looks;
    GameSetupModel::describe(described, looks);
    // Accepted although the colour is worn: here a clash drops the colour alone, unlike setColour,
    // which refuses the call.
    ASSERT_TRUE(model.setLooks(3, looks, Source::Session));
    EXPECT_EQ(model.slot(3).team, 5) << "the rest of the looks are taken";
    EXPECT_EQ(model.slot(3).colour, 3) << "the host keeps the colour";
    looks.baseColour = GameSetupModel::fleetColours()[6].base;
    looks.stripeColour = GameSetupModel::fleetColours()[6].stripe;
    ASSERT_TRUE(model.setLooks(3, looks, Source::Session));
    EXPECT_EQ(model.slot(3).colour, 6) << "a colour that nobody wears is taken";

    model.lockSharedSettings(true);
    // Filled again from the slot description, because the looks were given colour 6 above. Colour
    // 1 is still slot 1's, so the locked model ends with two fleets in one colour, as the host
    // described them.
    GameSetupModel::describe(described, looks);
    ASSERT_TRUE(model.setLooks(3, looks, Source::Session));
    EXPECT_EQ(model.slot(3).colour, 1) << "a client shows what the host says";
}
