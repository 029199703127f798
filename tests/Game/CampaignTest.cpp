#include "Support/Game/TestGame.h"

#include "App/AppObj.h"
#include "App/CampaignMan.h"
#include "App/FrontEndReason.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Session/GameObj.h"
#include "App/Stats/StatLogging.h"
#include "NIS/NISManager.h"
#include "Orvask/FilePath.h"
#include "Rules/ObjectiveList.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/ReactiveFleet.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Task/Task.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Support/Game/ResealedSave.h"
#include "Util/Text.h"

#include <algorithm>
#include <filesystem>

namespace {

/// Runs at the end of every frame, after the game's turn, where a key that a player presses takes effect.
class EachFrame final : public Task {
public:
    explicit EachFrame(std::function<void()> work) : m_work(std::move(work)) {
        start("EachFrame", 0.0f, TaskList::OncePerFrame);
    }
    int execute(float) override {
        m_work();
        return kContinue;
    }

private:
    std::function<void()> m_work;
};

class LongWatch : public testing::Test {
protected:
    static Campaign& campaign() { return *Campaign::instance(); }
    static PlayerProfile& profile() { return *PlayerProfileManager::i()->getCurrentProfile(); }
    static void runScript(std::string_view lua) { ASSERT_TRUE(Vorn::i()->getState().RunString(lua)); }

    void begin() {
        game.launch();
        CampaignMan::selectCampaign("Longwatch");
        CampaignMan::start();
        ASSERT_TRUE(runAppUntil([] { return GameObj::exists(); }));
    }

    /// Unlike TestGame::runUntil(), this goes on past the end of a game.
    bool runAppUntil(const std::function<bool()>& done) {
        for (int tick = 0; tick < 600 && !done(); ++tick)
            game.match().app().step();
        return done();
    }

    void destroy(std::initializer_list<const char*> squadrons) {
        for (const char* name : squadrons) {
            const Selection& ships = game.squadron(name).getShips();
            for (Sob* ship : std::vector<Sob*>(ships.begin(), ships.end()))
                ship->kill(KillReason::Retired);
        }
    }

    void winFirstMission() {
        destroy({"Spotter", "Raider1", "Raider2"});
        ASSERT_TRUE(
            runAppUntil([] { return GameObj::exists() && campaign().getMissionData().directory == "m02_reprisal"; }));
    }

    /// Wins the first mission and saves in the first turn in which the campaign has moved on to the second.
    void saveAsTheFirstWinMovesTheCampaignOn(const std::string& file) {
        bool written = false;
        EachFrame quickSave([&] {
            if (GameObj::exists() && campaign().getCurrentMission() == 2 && !written)
                written = campaign().SaveGame(file);
        });
        destroy({"Spotter", "Raider1", "Raider2"});
        ASSERT_TRUE(runAppUntil([&] { return written; }));
    }

    /// Loads a save of the campaign's folder into the run, with the campaign that saved it closed.
    void endAndLoad(const std::string& file) {
        std::string path = "campaign:" + file;
        ASSERT_TRUE(FilePath::ConvertFromAlias(path, StreamMode::Read));
        game.match().end();
        campaign().endCampaign();
        game.match().load(path);
    }

    /// A save of the running mission, cut short after its campaign, its scripts' timers and its statistics have been
    /// read from it, so that its load is refused only then.
    std::vector<std::uint8_t> refusedAfterItsCampaign() {
        EXPECT_TRUE(game.runUntil([] { return !NISManager::instance()->isActive(); }, 30s));
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        SaveGameIO::saveTo(data, SaveMode::Full);
        const std::vector<std::uint8_t> whole(data.stream().bytes().begin(), data.stream().bytes().end());
        const std::string lastRead = "Viewer:";
        const auto cut = std::ranges::find_end(whole, lastRead).end();
        EXPECT_NE(cut, whole.end());
        return resealed({whole.begin(), cut}, SaveEncoding::Binary);
    }

    /// Saves the first mission, which has been lost, and loads it: it is back at the menu of a lost mission, and not
    /// marked complete.
    void saveAndLoadLost(const std::string& file) {
        ASSERT_TRUE(campaign().SaveGame(file));
        ASSERT_NO_FATAL_FAILURE(endAndLoad(file));
        EXPECT_TRUE(runAppUntil([] { return GameObj::exists() && GameObj::i()->isInGameOverMenu(); }));
        EXPECT_EQ(campaign().getCurrentMission(), 1);
        EXPECT_FALSE(profile().isMissionComplete("longwatch", 1));
    }

    int count(int player, std::string_view type) {
        int found = 0;
        for (const SquadronList* list :
             {&game.player(player).getOwnedSquadrons(), &game.player(player).getSleepingSquadrons()})
            for (const Squadron* squadron : *list)
                found += squadron->hasShips() && squadron->getShipStatic() == ShipStatic::find(type);
        return found;
    }

    TestGame game;
};

TEST_F(LongWatch, WinningTheFirstMissionStartsTheSecondWithTheSurvivorsAndTheirResearch) {
    ASSERT_NO_FATAL_FAILURE(begin());
    EXPECT_EQ(campaign().getCurrentMission(), 1);
    EXPECT_FALSE(game.player(0).getResearchManager().hasDoneResearch("PlasmaBombs"));
    destroy({"Pike"});
    ASSERT_NO_FATAL_FAILURE(winFirstMission());

    EXPECT_TRUE(profile().isMissionComplete("longwatch", 1));
    EXPECT_EQ(count(0, "Kor_Mothership"), 1);
    EXPECT_EQ(count(0, "Kor_Fighter"), 1);
    EXPECT_EQ(count(0, "Kor_AssaultFrigate"), 2);  // the one of the level, and the reserve of the opening cinematic
    EXPECT_EQ(count(0, "Kor_Collector"), 1);
    EXPECT_TRUE(game.player(0).getResearchManager().hasDoneResearch("PlasmaBombs"));
    EXPECT_EQ(game.player(0).getResourceUnits(), 1500);
    EXPECT_TRUE(game.run(10s));

    // That is more than the mission was made for, with the reserve frigate of the opening cinematic, which more
    // squadrons of guards make up for.
    EXPECT_EQ(ReactiveFleet::instance().getPlayerWorth() - ReactiveFleet::instance().getReferenceWorth(), 950.0f);
    runScript("guards = SobGroup_Count('Reinforcements')");
    EXPECT_GT(Vorn::i()->getState().GetOr("guards", 0), 0);

    destroy({"Carrier"});
    ASSERT_TRUE(runAppUntil([] { return !GameObj::exists(); }));
    EXPECT_TRUE(profile().isMissionComplete("longwatch", 2));
    EXPECT_FALSE(runAppUntil([] { return GameObj::exists(); }));
}

// Each mission's outcome is spoken before it ends: the game goes on for a few seconds after the win is decided, and
// only then does the next mission load or the campaign end.
TEST_F(LongWatch, EachMissionEndsOnlyOnceItsOutcomeLineIsHeard) {
    const auto won = [] {
        return std::ranges::any_of(ObjectiveList::instance()->getObjectives(), [](const auto& objective) {
            return objective->getKind() == ObjectiveKind::Primary && objective->getState() == ObjectiveState::Complete;
        });
    };
    ASSERT_NO_FATAL_FAILURE(begin());
    destroy({"Spotter", "Raider1", "Raider2"});
    ASSERT_TRUE(game.runUntil(won, 60s));
    EXPECT_TRUE(game.run(4s));
    EXPECT_EQ(campaign().getMissionData().directory, "m01_picket");
    ASSERT_TRUE(
        runAppUntil([] { return GameObj::exists() && campaign().getMissionData().directory == "m02_reprisal"; }));

    destroy({"Carrier"});
    ASSERT_TRUE(game.runUntil(won, 60s));
    EXPECT_TRUE(game.run(4s)) << "the campaign ended as its last line began";
    EXPECT_FALSE(profile().isMissionComplete("longwatch", 2));
    ASSERT_TRUE(runAppUntil([] { return !GameObj::exists(); }));
    EXPECT_TRUE(profile().isMissionComplete("longwatch", 2));
}

TEST_F(LongWatch, AWeakFleetFindsAnotherAsteroidAndNoMoreGuards) {
    ASSERT_NO_FATAL_FAILURE(begin());
    destroy({"Pike", "Lance", "Warden", "NIS_Squad"});  // the last the reserve frigate of the opening cinematic
    ASSERT_NO_FATAL_FAILURE(winFirstMission());
    game.step(2);
    constexpr std::size_t kOfTheLevel = 9;
    EXPECT_EQ(game.universe().getAwakeTypeList(SobType::Asteroid).size(), kOfTheLevel + 1);
    EXPECT_EQ(count(1, "Drk_Fighter") + count(1, "Drk_Corvette") + count(1, "Drk_AssaultFrigate"), 1);
}

TEST_F(LongWatch, TheSecondMissionCanBePlayedWithoutTheFirst) {
    game.launch();
    CampaignMan::selectCampaign("longwatch");
    campaign().setMissionByLevel("M02_Reprisal");
    CampaignMan::start();
    ASSERT_TRUE(runAppUntil([] { return GameObj::exists(); }));
    EXPECT_TRUE(game.run(30s));
    game.saveAndLoad();
    EXPECT_TRUE(game.run(30s));
    EXPECT_EQ(campaign().getCurrentMission(), 2);
    EXPECT_EQ(count(0, "Kor_Mothership"), 1);
}

// A skirmish under the campaign's own rules leaves its settings in place, computer levels and all; the missions played
// after it in the same run still play at a fresh profile's level.
TEST_F(LongWatch, ItsComputerPlayersDoNotKeepTheLevelOfTheSkirmishBeforeIt) {
    game.setup.commandLine = {"-GameRules", "SinglePlayer"};
    game.setup.cpuLevel = 3;
    game.launch();
    game.match().prepare("duel");
    ASSERT_EQ(GameSettings::i()->getPlayerInfo(1)->cpuLevel, 3);

    CampaignMan::selectCampaign("longwatch");
    for (const char* mission : {"m01_picket", "m02_reprisal"}) {
        campaign().setMissionByLevel(mission);
        ASSERT_TRUE(campaign().setUpGame());
        const GameSettings& settings = *GameSettings::i();
        ASSERT_GT(settings.getPlayerCount(), 1) << mission;
        for (int slot = 1; slot < settings.getPlayerCount(); ++slot)
            EXPECT_EQ(settings.getPlayerInfo(slot)->cpuLevel, 0) << mission << " slot " << slot;
    }
}

TEST_F(LongWatch, TheRaidersComeForAFleetThatWaits) {
    ASSERT_NO_FATAL_FAILURE(begin());
    EXPECT_TRUE(game.runUntil([&] { return game.squadron("Raider1").getLeadShip()->getPosition().z < 0.0f; }, 120s));
}

TEST_F(LongWatch, ALostMissionAndAnUnknownLevelLeaveTheProgressAlone) {
    ASSERT_NO_FATAL_FAILURE(begin());
    destroy({"Flagship"});
    ASSERT_TRUE(runAppUntil([] { return GameObj::i()->isInGameOverMenu(); }));
    EXPECT_EQ(ObjectiveList::instance()->findObjective(1)->getState(), ObjectiveState::Failed);

    game.expectReport("has no mission with the level");
    campaign().setMissionByLevel("nowhere");
    EXPECT_EQ(campaign().getCurrentMission(), 1);
    EXPECT_EQ(profile().getMaxMission("longwatch"), 1);
    EXPECT_FALSE(profile().isMissionComplete("longwatch", 1));
}

// After a lost mission the in-game menu opens on its own. It offers no save, but one taken all the same, as a mission's
// script may take it, keeps the defeat: the mission is not played on.
TEST_F(LongWatch, ALostMissionSavedUnderItsMenuLoadsLost) {
    ASSERT_NO_FATAL_FAILURE(begin());
    destroy({"Flagship"});
    ASSERT_TRUE(runAppUntil([] { return GameObj::i()->isInGameOverMenu(); }));
    ASSERT_NO_FATAL_FAILURE(saveAndLoadLost("lost.sav"));
    EXPECT_EQ(ObjectiveList::instance()->findObjective(1)->getState(), ObjectiveState::Failed);
}

// A mission's script decides its end by the objectives, and the loss of the flagship leaves the rest of the fleet
// alive: a save taken on the turn of that decision, or on the next, when the campaign has been told, still loads lost.
TEST_F(LongWatch, AMissionLostWithTheFleetAliveAndSavedAsItEndsLoadsLost) {
    for (int turnsAfterDecision : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "saved " << turnsAfterDecision << " turns after the decision");
        ASSERT_NO_FATAL_FAILURE(begin());
        ASSERT_TRUE(game.runUntil([] { return !NISManager::instance()->isActive(); }, 30s));
        destroy({"Flagship"});
        ASSERT_TRUE(runAppUntil([] { return GameObj::i()->isGameOver(); }));
        for (int turn = 0; turn < turnsAfterDecision; ++turn)
            game.match().app().step();
        ASSERT_TRUE(GameObj::exists() && !GameObj::i()->isInGameOverMenu());
        ASSERT_TRUE(game.player(0).isAlive());
        ASSERT_NO_FATAL_FAILURE(saveAndLoadLost("ending.sav"));
        game.match().end();
        campaign().endCampaign();
    }
}

// A win is saved only once the campaign has heard of it: a mission saved as it is won, in the turn before the campaign
// hears, loads lost like any other mission saved as it ends.
TEST_F(LongWatch, AMissionSavedAsItIsWonBeforeTheCampaignHearsOfItLoadsLost) {
    ASSERT_NO_FATAL_FAILURE(begin());
    bool written = false;
    EachFrame quickSave([&] {
        if (GameObj::exists() && GameObj::i()->isGameOver() && campaign().getCurrentMission() == 1 && !written)
            written = campaign().SaveGame("won-unheard.sav");
    });
    destroy({"Spotter", "Raider1", "Raider2"});
    ASSERT_TRUE(runAppUntil([&] { return written; }));
    quickSave.stop();
    ASSERT_NO_FATAL_FAILURE(endAndLoad("won-unheard.sav"));

    EXPECT_TRUE(runAppUntil([] { return GameObj::exists() && GameObj::i()->isInGameOverMenu(); }));
    EXPECT_EQ(campaign().getCurrentMission(), 1);
    EXPECT_FALSE(profile().isMissionComplete("longwatch", 1));
}

// A win moves the campaign on at once, while the mission's game is still left on the screen for a turn or two: a
// quick save then holds the mission's game with the campaign past it. It loads won, ends as the mission did, and the
// campaign goes on with the next mission, even when the profile has gone back since, or ends after the last.
TEST_F(LongWatch, AMissionSavedAsItsWinMovesTheCampaignOnLoadsWon) {
    struct Case {
        int mission;
        int turnsAfterWin;  // 1: in the turn in which the game is left
    };
    for (const Case saved : {Case{1, 0}, Case{1, 1}, Case{2, 0}, Case{2, 1}}) {
        SCOPED_TRACE(testing::Message() << "mission " << saved.mission << ", " << saved.turnsAfterWin << " turns on");
        ASSERT_NO_FATAL_FAILURE(begin());
        if (saved.mission == 2)
            ASSERT_NO_FATAL_FAILURE(winFirstMission());
        int turns = -1;
        bool written = false;
        EachFrame quickSave([&] {
            if (GameObj::exists() && campaign().getCurrentMission() > saved.mission && ++turns == saved.turnsAfterWin)
                written = campaign().SaveGame("won.sav");
        });
        if (saved.mission == 1)
            destroy({"Spotter", "Raider1", "Raider2"});
        else
            destroy({"Carrier"});
        ASSERT_TRUE(runAppUntil([&] { return written; }));
        quickSave.stop();
        campaign().setMission(1);  // as when the first mission is chosen again from the menu
        ASSERT_NO_FATAL_FAILURE(endAndLoad("won.sav"));

        ASSERT_TRUE(runAppUntil([] { return !GameObj::exists(); }));
        EXPECT_EQ(game.match().app().getFrontEndReason().reason, FrontEndReason::Kind::GameOver);
        EXPECT_TRUE(game.match().app().getFrontEndReason().won);
        EXPECT_TRUE(profile().isMissionComplete("longwatch", saved.mission));
        if (saved.mission == 1) {
            EXPECT_TRUE(runAppUntil(
                [] { return GameObj::exists() && campaign().getMissionData().directory == "m02_reprisal"; }));
            EXPECT_EQ(count(0, "Kor_Mothership"), 1) << "the fleet that won the first mission";
        } else {
            EXPECT_FALSE(runAppUntil([] { return GameObj::exists(); }));
        }
        game.match().end();
        campaign().setMission(1);  // where the next case begins
        campaign().endCampaign();
    }
}

// The fleet that the next mission carries over is the one of the save, as its win left it, even when the first
// mission has been won again since with another fleet.
TEST_F(LongWatch, AMissionLoadedAsItsWinMovedTheCampaignOnCarriesTheSavedFleetOn) {
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_NO_FATAL_FAILURE(saveAsTheFirstWinMovesTheCampaignOn("won.sav"));
    ASSERT_TRUE(FilePath::WriteFile("campaign:persist2.lua", std::string_view("PersistantData = {RUs = 0}\n")));
    ASSERT_NO_FATAL_FAILURE(endAndLoad("won.sav"));

    ASSERT_TRUE(
        runAppUntil([] { return GameObj::exists() && campaign().getMissionData().directory == "m02_reprisal"; }));
    EXPECT_EQ(count(0, "Kor_AssaultFrigate"), 2);  // the one of the level, and the reserve of the opening cinematic
}

// A recording of a mission plays that mission back, even with the campaign open at another one.
TEST_F(LongWatch, ARecordedMissionPlaysBackWhicheverMissionTheOpenCampaignHasReached) {
    game.setup.record = true;
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_TRUE(game.run(3s));
    const std::string script = GameSettings::i()->getScriptFile();
    game.match().end();
    game.match().saveRecording(game.files / "first.rec");
    campaign().setMission(2);

    game.match().replay(game.files / "first.rec");
    EXPECT_EQ(campaign().getMissionData().directory, "m01_picket");
    EXPECT_EQ(GameSettings::i()->getScriptFile(), script);
}

// Recorded from that load, the game plays back from the saved step, in the same state, and ends won as it did.
TEST_F(LongWatch, AMissionLoadedAsItsWinMovedTheCampaignOnReplaysItsEnd) {
    game.setup.record = true;
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_NO_FATAL_FAILURE(saveAsTheFirstWinMovesTheCampaignOn("won.sav"));
    ASSERT_NO_FATAL_FAILURE(endAndLoad("won.sav"));
    const int frame = game.frame();
    const std::uint32_t state = TestGame::checksum();
    ASSERT_TRUE(runAppUntil([] { return !GameObj::exists(); }));
    game.match().saveRecording(game.files / "won.rec");
    game.match().end();
    campaign().endCampaign();

    game.launch();
    game.match().replay(game.files / "won.rec");
    EXPECT_EQ(game.frame(), frame);
    EXPECT_EQ(TestGame::checksum(), state);
    EXPECT_EQ(campaign().getMissionData().directory, "m01_picket");
    ASSERT_TRUE(runAppUntil([] { return !GameObj::exists(); }));
    EXPECT_EQ(game.match().app().getFrontEndReason().reason, FrontEndReason::Kind::GameOver);
    EXPECT_TRUE(game.match().app().getFrontEndReason().won);
}

TEST_F(LongWatch, AQuickSaveBringsBackTheCampaignAndItsObjectives) {
    ASSERT_NO_FATAL_FAILURE(begin());
    // No game is saved while the opening cinematic plays.
    ASSERT_TRUE(game.runUntil([] { return !NISManager::instance()->isActive(); }, 30s));
    runScript("Objective_SetState(2, OS_Failed) Campaign_QuickSaveNb(7, '../%s %d')");
    std::string path = "campaign:Quick save_..%s 7.sav";
    ASSERT_TRUE(FilePath::FileExists(path));
    FilePath::ConvertFromAlias(path, StreamMode::Read);
    game.match().end();
    campaign().endCampaign();
    game.match().load(path);

    EXPECT_EQ(campaign().getName(), "longwatch");
    const Objective* spotters = ObjectiveList::instance()->findObjective(2);
    ASSERT_TRUE(spotters);
    EXPECT_EQ(spotters->getState(), ObjectiveState::Failed);
    EXPECT_EQ(spotters->getKind(), ObjectiveKind::Secondary);
    EXPECT_EQ(spotters->getTitle(), u"Destroy the spotters");
    EXPECT_EQ(spotters->getLines().size(), 1u);
    EXPECT_EQ(ObjectiveList::instance()->add(u"Third", ObjectiveKind::Primary).getId(), 3);
    ASSERT_NO_FATAL_FAILURE(winFirstMission());
    EXPECT_EQ(count(0, "Kor_Fighter"), 2);
}

// The file is refused after its campaign, the scripts' timers and the statistics have been read from it: the menus
// after it see the game that went before, and neither the campaign nor the settings that the file holds.
TEST_F(LongWatch, ARefusedLoadLeavesTheCampaignSettingsTimersAndStatisticsAsTheyWere) {
    ASSERT_NO_FATAL_FAILURE(begin());
    std::vector<std::uint8_t> refused;
    ASSERT_NO_FATAL_FAILURE(refused = refusedAfterItsCampaign());
    game.match().end();
    campaign().endCampaign();

    game.match().start("duel");
    const std::uint32_t timer = TimerMap::instance()->startTimer(600.0f);
    ASSERT_TRUE(game.run(2s));
    GameObj::i()->setGameOverResult(true);
    game.match().end();
    const GameSettings settings = *GameSettings::i();
    const GameStats stats = StatLogging::i()->getStats();

    game.expectReport("refused.sav");
    EXPECT_THROW(game.match().load(game.files.write("refused.sav", refused)), Match::Error);
    EXPECT_EQ(campaign().getName(), "");
    std::string folder = "campaign:";
    EXPECT_FALSE(FilePath::ConvertFromAlias(folder, StreamMode::Write)) << folder;
    EXPECT_EQ(GameSettings::i()->getGameRubric(), settings.getGameRubric());
    EXPECT_EQ(GameSettings::i()->getLevel(), settings.getLevel());
    EXPECT_EQ(GameSettings::i()->getScriptFile(), settings.getScriptFile());
    EXPECT_GT(TimerMap::instance()->getRemaining(timer), 0.0f);
    EXPECT_EQ(StatLogging::i()->getStats().levelName, stats.levelName);
    EXPECT_EQ(StatLogging::i()->getStats().state, GameStats::State::Over);
    EXPECT_EQ(StatLogging::i()->getStats().totalTime, stats.totalTime);
}

// With the campaign open, at another mission than the file's, a refused load leaves it open there, and its saves and
// carried fleets still go to its own folder.
TEST_F(LongWatch, ARefusedLoadLeavesTheOpenCampaignWithItsFolder) {
    ASSERT_NO_FATAL_FAILURE(begin());
    std::vector<std::uint8_t> refused;
    ASSERT_NO_FATAL_FAILURE(refused = refusedAfterItsCampaign());
    game.match().end();
    campaign().setMission(2);

    game.expectReport("refused.sav");
    EXPECT_THROW(game.match().load(game.files.write("refused.sav", refused)), Match::Error);
    EXPECT_EQ(campaign().getName(), "longwatch");
    EXPECT_EQ(campaign().getCurrentMission(), 2);
    ASSERT_TRUE(FilePath::WriteFile("campaign:probe.txt", std::string_view("probe")));
    std::string written = "player:Campaign/longwatch/probe.txt";
    EXPECT_TRUE(FilePath::ConvertFromAlias(written, StreamMode::Read) && std::filesystem::exists(written)) << written;
}

TEST_F(LongWatch, TheBalanceDumpListsWhatIsLeftAndWhatWasResearched) {
    game.setup.commandLine = {"-dumpPlayBalanceStats"};
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_NO_FATAL_FAILURE(winFirstMission());
    const std::string text = toLower(FilePath::ReadTextFile("log:univstats-(longwatch).csv").value_or(""));
    for (const char* line :
         {"combatduration,", "active,0,kor_mothership,", "dead,1,drk_bomber,", "upgrade,0,plasmabombs"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
}

}  // namespace

TEST_F(LongWatch, ReinforcementsOfNoWorthAreNotSentAtAll) {
    game.writeData("leveldata/campaign/longwatch/m02_reprisal/player1reinforce.lua",
                   "Reinforcements = {{Type = 'Drk_Scout', Weight = 1}}");
    ASSERT_NO_FATAL_FAILURE(begin());
    destroy({"Pike"});
    ASSERT_NO_FATAL_FAILURE(winFirstMission());
    EXPECT_TRUE(game.run(10s));

    EXPECT_GT(ReactiveFleet::instance().getPlayerWorth(), ReactiveFleet::instance().getReferenceWorth());
    runScript("guards = SobGroup_Count('Reinforcements')");
    EXPECT_EQ(Vorn::i()->getState().GetOr("guards", -1), 0);
}
