/*
 * Checks how game rules, their texts, levels and settings become current and how they go again.
 * The tests put archives or loose files in place, start a TestApp and change rules through
 * select(). What Localizer, LevelManager, GameOptions and FilePath answer afterwards depends on
 * the rules selected last, so the order of the selections matters. Archives and data files are
 * written before the start, while levels received from a peer are added to the running game.
 */
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Orvask/FilePath.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/Setup/GameSettings.h"
#include "Support/Game/TestApp.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// The choices are pairs of a label and a value, and the default counts pairs from 0: default = 1
// is "Many" with the value "9". The option "empty" has no choices, and the name is the id of a
// text that the archive's race.dat supplies. Just the folder of levels is given, so the other
// folders keep their usual places.
constexpr const char* kRaceRules = R"(
    GameRulesName = "$77001"
    GameSetupOptions = {{name = "empty"}; laps = {locName = "Laps", default = 1, choices = {"Few", "3", "Many", "9"}}}
    Directories = {Levels = "data:tracks/"})";

// The name must be one that the library knows, as the result is used without a check. The settings
// are fetched after the selection, so they are those of the rules just chosen.
GameSettings& select(std::string_view rules) {
    GameSettings::selectRules(*GameRulesLibrary::instance()->findByName(rules));
    return *GameSettings::i();
}

}  // namespace

TEST(GameRules, AnArchiveBringsRulesTextsAndLevelsForAsLongAsItIsSelected) {
    TestApp game;
    game.files.writeArchive("bin/GameRules/race.grm1",
                            {{"data/LEVELDATA/Multiplayer/Race.LUA", kRaceRules},
                             {"data/tracks/Oval.level", "maxPlayers = 3 levelDesc = '$77002'"},
                             {"locale.English/race.dat", "77001 Great Race\n77002 The Oval"}});
    ASSERT_TRUE(game.start({"-GameRules", "race"})) << game.error();
    const GameRulesLibrary& library = *GameRulesLibrary::instance();
    // The search ignores case, and the display name is already known although the rules have not
    // been selected by the test yet.
    ASSERT_TRUE(library.findByDisplayName(u"great race"));
    EXPECT_EQ(library.listRules().front(), *library.findByName("Race"));
    EXPECT_THAT(library.listRules(), testing::Not(testing::Contains(*library.findByName("SinglePlayer"))));
    // The archive has been read for the list of rules, but its files are not to be seen until its
    // rules are selected.
    EXPECT_FALSE(FilePath::FileExists("data:tracks/oval.level"));

    GameSettings& settings = select("race");
    EXPECT_EQ(LevelManager::instance()->findLevelByName(LevelKind::Skirmish, "OVAL")->displayName, u"The Oval");
    // The rules name no folder for the AI, so the usual one is given.
    EXPECT_EQ(GameOptions::i()->getDirectory("AI"), "data:AI\\");
    EXPECT_EQ(GameOptions::i()->findOption("LAPS")->getChoiceDisplayName(0), u"Few");
    EXPECT_EQ(settings.getOptionChoice("laps"), "9");
    // Unlike findOption above, this lookup minds the case: "LAPS" is not found and the fallback is
    // returned. An option that exists but has no choices gives an empty text in the next line, not
    // the fallback.
    EXPECT_EQ(settings.getOptionChoice("LAPS", "none"), "none");
    EXPECT_EQ(settings.getOptionChoice("empty", "none"), "");
    // The value has to be one of those listed, here 3 or 9. Anything else is an error and is not
    // rounded to a neighbour.
    EXPECT_THROW(settings.setOption("laps", "4"), FatalError);
    settings.setOption("laps", "3");
    EXPECT_EQ(select("race").getOptionChoice("laps"), "3") << "the same rules keep their settings";

    select("deathmatch");
    EXPECT_FALSE(FilePath::FileExists("data:tracks/oval.level"));
    // Going through other rules drops the settings, so the 3 chosen above is gone and the default
    // is back.
    EXPECT_EQ(select("race").getOptionChoice("laps"), "9");
}

TEST(GameRules, AnArchiveThatSpoilsTheListOfDictionariesLeavesTheGameItsTexts) {
    TestApp game;
    // The list of dictionaries breaks off after the equals sign and cannot be parsed. The
    // archive's own dictionary must be found in spite of that.
    game.files.writeArchive("bin/GameRules/race.grm1", {{"data/LEVELDATA/Multiplayer/Race.LUA", kRaceRules},
                                                        {"data/Locale/LocaleDat.lua", "Dictionaries = "},
                                                        {"locale.English/race.dat", "77001 Great Race"}});
    ASSERT_TRUE(game.start({"-GameRules", "deathmatch"})) << game.error();
    constexpr Localizer::LocID kGameText = 1209;
    const std::u16string before = Localizer::ConvertLocIDToLocalized(kGameText);
    // Pins the text down first. If the id had no text, the comparisons below would hold without
    // showing anything.
    ASSERT_EQ(before, u"Waiting for the other players...");

    select("race");
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized("$77001"), u"Great Race");
    // Selecting the rules reads the dictionaries again, and the broken list must not cost the game
    // its own texts.
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized(kGameText), before);
    select("deathmatch");
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized(kGameText), before);
}

TEST(GameRules, RulesWhoseListOfDictionariesIsSpoiledDoNotKeepTheTextsOfTheRulesBefore) {
    TestApp game;
    game.files.writeArchive("bin/GameRules/race.grm1",
                            {{"data/LEVELDATA/Multiplayer/Race.LUA", kRaceRules},
                             {"locale.English/race.dat", "77001 Great Race\n77003 Pit Stop"}});
    // Both archives define 77001 but only race has 77003. The first shows that the new texts have
    // come, the second that the old ones have gone.
    game.files.writeArchive("bin/GameRules/derby.grm1",
                            {{"data/LEVELDATA/Multiplayer/Derby.LUA", "GameRulesName = '$77001' GameSetupOptions = {}"},
                             {"data/Locale/LocaleDat.lua", "Dictionaries = "},
                             {"locale.English/derby.dat", "77001 Demolition Derby"}});
    ASSERT_TRUE(game.start({"-GameRules", "deathmatch"})) << game.error();
    constexpr Localizer::LocID kGameText = 1209;
    const std::u16string gameText = Localizer::ConvertLocIDToLocalized(kGameText);

    select("race");
    ASSERT_EQ(Localizer::ConvertLocIDToLocalized("$77003"), u"Pit Stop");
    // Goes straight from race to derby, with no rules between them whose sound list could clear
    // away the texts of race.
    select("derby");
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized("$77001"), u"Demolition Derby");
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized("$77003"), u"$77003") << "the texts of the rules left are gone";
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized(kGameText), gameText);
    select("deathmatch");
    // An id without a text is given back as it is, which is how a missing text is recognised here.
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized("$77001"), u"$77001");
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized(kGameText), gameText);
}

TEST(GameRules, AFileThatDoesNotLoadStopsTheStart) {
    TestApp game;
    game.writeData("leveldata/multiplayer/broken.lua", "GameRulesName = ");
    // Rules that nobody selects still stop the start, because every rules file is read to make the
    // list.
    EXPECT_FALSE(game.start());
    EXPECT_THAT(game.error(), HasSubstr("Error parsing 'data:LevelData\\Multiplayer\\BROKEN.LUA': "
                                        "data:LevelData\\Multiplayer\\BROKEN.LUA:1: <expression> expected"));
}

TEST(GameSettings, SlotsAreResetAsTheyComeAndKnowTheirMachine) {
    TestApp game;
    ASSERT_TRUE(game.start({"-syncCheckingLevel", "9", "-scriptFile", "/etc/passwd"})) << game.error();
    GameSettings& settings = select("deathmatch");
    // The 9 from the command line is brought down to 1, and the script file given there does not
    // replace that of the rules.
    EXPECT_EQ(settings.getSyncCheckingLevel(), 1);
    EXPECT_THAT(settings.getScriptFile(), HasSubstr("DEATHMATCH.LUA"));

    settings.setPlayerCount(3);
    // The name of 40 letters is cut to 31. The slot belongs to machine 7, which is not this one,
    // so there is no local player yet.
    settings.setHumanSlot(0, 2, 0, std::u16string(40, u'x'), 7);
    settings.setComputerSlot(1, 1, 2, u"", 0, 3);
    EXPECT_EQ(settings.getPlayerInfo(0)->name.size(), 31u);
    EXPECT_EQ(settings.getLocalPlayerIndex(), -1);
    // Set without a machine, the slot counts as this machine's own, and so slot 2 becomes the
    // local player.
    settings.setSlot(2, 0, PlayerType::Human);
    EXPECT_EQ(settings.getPlayerInfo(2)->team, 1);
    EXPECT_EQ(settings.getLocalPlayerIndex(), 2);

    // Shrinking to one drops slots 1 and 2. Growing again stops at 6, and the slots that return
    // are blank: slot 2 is no longer human and has no team, so slot 0 is the one human left.
    settings.setPlayerCount(1);
    settings.setPlayerCount(99);
    EXPECT_EQ(settings.getPlayerCount(), 6);
    EXPECT_EQ(settings.countHumanSlots(), 1);
    EXPECT_EQ(settings.getPlayerInfo(2)->team, -1);
    // Valid slots are 0 to 5; an index on either side of them gives null.
    EXPECT_FALSE(settings.getPlayerInfo(6) || settings.getPlayerInfo(-1));
}

TEST(Levels, OneFromAPeerIsCheckedAndNeverFatal) {
    TestApp game;
    ASSERT_TRUE(game.start()) << game.error();
    select("deathmatch");
    LevelManager& levels = *LevelManager::instance();

    // Offers eight players where the game holds six, so maxPlayers is cut to 6 and the last player
    // kept is the one with id 5.
    const std::string good =
        "maxPlayers = 8 player = {} for i = 0, 7 do player[i] = {raceID = Race_Drakth, id = i} end";
    const MD5Digest digest = MD5Digest::of(good);
    EXPECT_EQ(LevelManager::writeReceivedLevel(digest, "../up", good), LevelManager::Received::NotAPlainName);
    // The digest covers the exact text, so a single space more makes it another file.
    EXPECT_EQ(LevelManager::writeReceivedLevel(digest, "Gift", good + " "), LevelManager::Received::OtherContents);
    EXPECT_FALSE(levels.findLevelByDigest(digest));

    ASSERT_EQ(LevelManager::writeReceivedLevel(digest, "Gift", good), LevelManager::Received::Kept);
    // Found at once, without selecting the rules again or restarting.
    const LevelDescription* level = levels.findLevelByDigest(digest);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->displayName, u"Gift");
    EXPECT_EQ(level->maxPlayers, 6);
    EXPECT_EQ(level->players[5].id, 5);
    EXPECT_EQ(levels.findLevelByName(LevelKind::Skirmish, "gift"), level);
    EXPECT_FALSE(levels.findLevelByName(LevelKind::Campaign, "gift"));

    // One does not parse, one has no maxPlayers and one sets it to 0. Their digests fit, so all
    // are kept: the contents are judged later, when the level is looked up, and then the lookup
    // finds nothing.
    for (const char* bad : {"maxPlayers = ", "players = 2", "maxPlayers = 0"}) {
        ASSERT_EQ(LevelManager::writeReceivedLevel(MD5Digest::of(bad), "bad", bad), LevelManager::Received::Kept);
        EXPECT_FALSE(levels.findLevelByDigest(MD5Digest::of(bad)));
    }
    // ElementsAre wants exactly these warnings in this order, so the refused files and the good
    // level must not have caused any.
    EXPECT_THAT(
        game.reports.warnings,
        ElementsAre(
            AllOf(StartsWith("LoadDescriptionExact: Could not load level description (profiles:"),
                  HasSubstr("bad.level), Check the syntax of the LUA file. "), HasSubstr("<expression> expected")),
            AllOf(StartsWith("Error: Could not find maxPlayer value in level (profiles:"), EndsWith("bad.level)")),
            AllOf(StartsWith("Error: maxPlayers of level (profiles:"),
                  EndsWith("bad.level) is 0: a level needs at least one player"))));
}

TEST(Levels, AMisspeltFieldOfAPlayerIsToldWithTheLevelsFile) {
    TestApp game;
    // The field is called resources. The misspelt one is reported and its 5000 is not used, but
    // the level itself still loads.
    game.writeData("leveldata/multiplayer/deathmatch/typo.level",
                   "maxPlayers = 1 player = {} player[0] = {id = 0, raceID = 1, resource = 5000}");
    ASSERT_TRUE(game.start()) << game.error();
    select("deathmatch");
    const LevelDescription* level = LevelManager::instance()->findLevelByName(LevelKind::Skirmish, "typo");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->players[0].resources, 0.0f);
    EXPECT_TRUE(game.reports.contains("typo.level: 'resource' of player 0 is no field of a level's player, and is "
                                      "ignored"));
    // A field with the right name must not be reported, or the message would say nothing.
    EXPECT_FALSE(game.reports.contains("'raceID' of player"));
}
