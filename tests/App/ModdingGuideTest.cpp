// The modding guide's example, copied into a mod folder as a modder would and given to the game as the guide says.
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Session/GameObj.h"
#include "App/Subtitle/SubtitleManager.h"
#include "Rules/ObjectiveList.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/Race.h"
#include "Rules/Production/BuildData.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/BuildQueue.h"
#include "ScriptAPI/SimProxy.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Selection.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Support/BuildPaths.h"
#include "Support/Game/TestGame.h"

#include <fstream>
#include <regex>

namespace {

struct Listing {
    std::string file;
    std::string text;
};

/// The guide's Lua listings, each of which opens with a comment that names its file.
std::vector<Listing> guideListings() {
    std::ifstream file(sourceFolder() / "docs/modding.md");
    const std::string guide{std::istreambuf_iterator<char>(file), {}};
    const std::regex listing("```lua\n-- ([^\n]+)\n([^`]*)```");
    std::vector<Listing> listings;
    for (std::sregex_iterator each(guide.begin(), guide.end(), listing), end; each != end; ++each)
        listings.push_back({(*each)[1], (*each)[2]});
    return listings;
}

std::string readSource(const std::string& name) {
    std::ifstream file(sourceFolder() / "data" / name);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

/// The guide's files in a mod folder, which the game is told of.
void writeGuideMod(TestGame& game) {
    for (const auto& [name, text] : guideListings())
        game.files.write("mymod/" + name, text);
    game.files.write("mymod/keeper.txt", "");
    game.setup.commandLine = {"-moddatapath", game.files / "mymod"};
    game.setup.script.clear();
}

TEST(ModdingGuide, ItsGunboatIsOfferedToAKorvessanFleetInASkirmishAndItsMothershipBuildsOne) {
    TestGame game;
    const std::vector<Listing> listings = guideListings();
    const std::string buildList = "scripts/building and research/korvessan/build.lua";
    bool listsTheGamesOwn = false;
    for (const auto& [name, text] : listings) {
        game.files.write("mymod/" + name, text);
        if (name == buildList)
            listsTheGamesOwn = text.starts_with(readSource(buildList));
    }
    ASSERT_GE(listings.size(), 4u);
    EXPECT_TRUE(listsTheGamesOwn) << "the mod's build list begins with the game's, as the guide says";
    game.files.write("mymod/keeper.txt", "");
    game.setup.commandLine = {"-moddatapath", game.files / "mymod"};
    game.setup.script.clear();
    game.startLevel("duel");
    game.step();  // the shipyards take their lists

    Player* fleet = nullptr;
    for (int index : {0, 1})
        if (game.player(index).getRaceID() == Race::kKorvessan)
            fleet = &game.player(index);
    ASSERT_TRUE(fleet);
    const std::uint32_t gunboat = VkrIdentify::getSobId("Kor_Gunboat");
    const BuildData* offered = fleet->getBuildManager().findBuildData(gunboat);
    ASSERT_TRUE(offered) << "the race's list has the gunboat";
    EXPECT_EQ(offered->getDisplayedName(), u"Gunboat");

    Ship* mothership = nullptr;
    for (Sob* ship : Selection(fleet->getOwnedShips()))
        if (ship->asShip()->getBuildQueue())
            mothership = ship->asShip();
    ASSERT_TRUE(mothership);
    EXPECT_TRUE(offered->requirementsMet(mothership)) << "nothing is required";
    ASSERT_TRUE(mothership->getBuildQueue()->queueBuild(gunboat));
    EXPECT_TRUE(game.runUntil([&] { return SimProxy(*fleet).numSquadrons(gunboat) > 0; }, 60s));
}

TEST(ModdingGuide, ItsLevelGivesEachFleetItsUnitsAndTwoGunboats) {
    TestGame game;
    writeGuideMod(game);
    game.startLevel("gunboats");
    const std::uint32_t gunboat = VkrIdentify::getSobId("Kor_Gunboat");
    for (int index : {0, 1}) {
        EXPECT_EQ(game.player(index).getResourceUnits(), 5000) << index;
        EXPECT_EQ(SimProxy(game.player(index)).numSquadrons(gunboat), 1) << index;
    }
}

// Starts the game on the guide's mission as the guide does, from the command line.
void launchGuideMission(TestGame& game) {
    for (const char* word : {"-campaign", "beacons", "-startingLevel", "m01_light"})
        game.setup.commandLine.push_back(word);
    game.launch();
}

TEST(ModdingGuide, ItsMissionCountsDownTakesItsKeyAndIsWonAtTheBeacon) {
    TestGame game;
    writeGuideMod(game);
    launchGuideMission(game);
    const auto runAppUntil = [&](const std::function<bool()>& done) {
        for (int tick = 0; tick < 600 && !done(); ++tick)
            game.match().app().step();
        return done();
    };
    ASSERT_TRUE(runAppUntil([] { return GameObj::exists() && Vorn::i(); }));
    ASSERT_EQ(ObjectiveList::instance()->findObjective(1)->getTitle(), u"Bring the tender to the beacon");
    EXPECT_EQ(game.universe().getSubtitleCounters().size(), 1u);
    SubtitleManager::i()->update();  // as a frame of the screen does
    const std::u16string& counter = SubtitleManager::i()->getRegion(4).text;
    EXPECT_TRUE(counter == u"Time left 5:00" || counter.starts_with(u"Time left 4:5"))
        << "the countdown shows what the mission's own Timer_GetRemaining gives, in minutes and seconds";

    game.saveAndLoad();  // its key is bound again as the game loads, and its countdown goes on
    EXPECT_EQ(game.universe().getSubtitleCounters().size(), 1u);
    EXPECT_GT(Vorn::i()->getState().GetOr("ends", 0.0f), 290.0f);
    const auto helped = [&] { return game.universe().getSOBGroupManager().find("Help") != nullptr; };
    Vorn::i()->onKeyPressed('H');  // as the player presses it: an order
    EXPECT_FALSE(helped());
    EXPECT_TRUE(game.runUntil(helped, 1s)) << "the key's function runs in the game's next step";
    EXPECT_TRUE(game.runUntil(
        [] { return ObjectiveList::instance()->findObjective(1)->getState() == ObjectiveState::Complete; }, 120s));
    EXPECT_TRUE(
        runAppUntil([] { return PlayerProfileManager::i()->getCurrentProfile()->isMissionComplete("beacons", 1); }));
}

// A slip in the mission, which its campaign names in the game's own spelling: the trace shows the mod's file as the
// modder wrote it, cut at a folder to its width, and the line that asked.
TEST(ModdingGuide, ASlipInItsMissionIsTracedWithTheMissionsFileAsTheModHasItAndItsLine) {
    TestGame game;
    writeGuideMod(game);
    const std::string script = "mymod/leveldata/campaign/beacons/m01_light/m01_light.lua";
    std::string mission = game.files.read(script);
    mission.insert(mission.find("    Rule_AddInterval"), "    FX_PlayEffect(\"beacon_glw\", \"Beacon\", 1)\n");
    game.files.write(script, mission);
    launchGuideMission(game);
    for (int tick = 0; tick < 600 && !(GameObj::exists() && Vorn::i()); ++tick)
        game.match().app().step();
    ASSERT_TRUE(GameObj::exists() && Vorn::i());
    EXPECT_TRUE(game.reports.contains("FX_PlayEffect: could not load effect (beacon_glw)\n"
                                      "    at ...campaign/beacons/m01_light/m01_light.lua:7"))
        << testing::PrintToString(game.reports.traces);
}
