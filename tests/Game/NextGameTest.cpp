// One program runs many games: what a game leaves behind must not show in the next one. Its cheats and the fleet that
// its script picked are its own, and a skirmish played after the first campaign mission, its cinematic watched and the
// mission quit from the sensors view under its letterbox, is drawn to the pixel as the same skirmish played first.
#include "App/AppObj.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraSettings.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

/// The names of player 0's squadrons, in the order of their ids.
std::vector<std::string> squadronsOfFirstPlayer(TestGame& game) {
    std::vector<std::string> names;
    for (const auto& [id, squadron] : game.universe().getSquadrons())
        if (squadron->getPlayerIndex() == 0)
            names.push_back(squadron->getName());
    return names;
}

/// Whether a fresh fighter of player 0, a human, comes through a hit unharmed.
bool humanFighterIsSpared(TestGame& game) {
    Ship& ship = *game.spawn("Kor_Fighter", 0, {0, 0, 0}, 1).getShips().front()->asShip();
    ship.applyDamage(10);
    return ship.getHealth() == ship.getMaxHealth();
}

/// The skirmish on Duel from the main menu, started at `start` seconds, with its pictures five and almost eight
/// seconds later.
std::string duelFrom(double start) {
    const auto at = [start](double after) { return std::to_string(start + after); };
    return at(-1.0) + " click btnSkirmish\n" + at(-0.6) + " click level_duel\n" + at(0.0) + " click btnStart\n" +
           at(5.0) + " screenshot early.ppm\n" + at(7.8) + " screenshot later.ppm\n" + at(7.9) + " quit\n";
}

constexpr const char* kNewProfile = "0.5 type Corvan\n"
                                    "0.8 key ENTERKEY\n";

/// The first campaign mission past its cinematic, the sensors view opened, and back to the main menu from there.
constexpr const char* kMissionLeftInTheSensorsView = "1.2 click btnCampaign\n"
                                                     "1.6 click mission1\n"
                                                     "1.8 click btnPlay\n"
                                                     "31 screenshot mission.ppm\n"
                                                     "32 key SPACEKEY\n"
                                                     "34 screenshot sensors.ppm\n"
                                                     "34.5 key F10KEY\n"
                                                     "35 click btnQuitToMenu\n";

/// Whether the top and bottom rows are black: the letterbox's bars, which the sensors view opens.
bool letterboxed(const Screenshot& shot) {
    const auto black = [](int r, int g, int b) { return r == 0 && g == 0 && b == 0; };
    return shot.count(0, 1, shot.width, 2, black) == shot.width &&
           shot.count(0, shot.height - 2, shot.width, shot.height - 1, black) == shot.width;
}

int differingPixels(const Screenshot& a, const Screenshot& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            differing += a.rgb(x, y) != b.rgb(x, y);
    return differing;
}

}  // namespace

// The cheat is refused between machines; the game after a skirmish that used it may be one.
TEST(NextGame, StartsWithGodModeAsTheCommandLineHasItWhateverTheLastGameToggled) {
    for (const bool godOption : {false, true}) {
        SCOPED_TRACE(godOption ? "-god" : "no option");
        TestGame game;
        if (godOption)
            game.setup.commandLine = {"-god"};
        game.writeData("leveldata/multiplayer/deathmatch/second.level", TestGame::makeLevel(""));
        game.start();
        EXPECT_EQ(humanFighterIsSpared(game), godOption);
        ASSERT_TRUE(AppObj::i()->getScriptory().RunString("ToggleGodMode()"));
        EXPECT_EQ(humanFighterIsSpared(game), !godOption) << "the cheat works in its own game";

        game.match().start("second");
        EXPECT_EQ(humanFighterIsSpared(game), godOption);
    }
}

// A script holds a pan key as a person holds a key, for its own game: the next game's camera starts still.
TEST(NextGame, StartsWithNoCameraPanThatTheLastGamesScriptLeftHeld) {
    TestGame game;
    game.writeData("leveldata/multiplayer/deathmatch/second.level", TestGame::makeLevel(""));
    game.start();
    const CameraSettings& camera = *CameraSettings::instance();
    ASSERT_TRUE(AppObj::i()->getScriptory().RunString("Camera_PanCmd(1, PS_Left) Camera_PanCmd(1, PS_ModUp)"));
    ASSERT_TRUE(camera.isPanKeyDown(CameraSettings::PanLeft));
    ASSERT_TRUE(camera.isPanModifierHeld());

    game.match().start("second");
    for (int key = 0; key < CameraSettings::PanKeyCount; ++key)
        EXPECT_FALSE(camera.isPanKeyDown(CameraSettings::PanKey(key))) << key;
    EXPECT_FALSE(camera.isPanModifierHeld());
}

// The suffix is not saved, recorded or sent: a game that kept the last one's would start with a fleet that its replay
// and its peers do not have.
TEST(NextGame, StartsWithTheFleetOfItsOwnScriptNotTheSuffixThatTheLastGamesScriptChose) {
    TestGame game;
    game.writeData("scripts/startingfleets/korvessan00Picked.lua",
                   R"(PersistantData = {Squadrons = {{type = "Kor_Scout", name = "Picked"}}})");
    game.writeScript("function OnInit() SetStartFleetSuffix('Picked') end");
    game.start(R"(addPoint("StartPos0", {0, 0, 0}, {0, 0, 0}))");
    EXPECT_THAT(squadronsOfFirstPlayer(game), ElementsAre("Picked"));

    game.writeScript("function OnInit() end");
    game.match().start("test");
    EXPECT_THAT(squadronsOfFirstPlayer(game), Contains("Flagship"));
    EXPECT_THAT(squadronsOfFirstPlayer(game), Not(Contains("Picked")));
}

TEST(NextGame, ASkirmishAfterAMissionQuitFromTheSensorsViewIsDrawnAsOnePlayedFirst) {
    TempFolder first;
    TempFolder after;
    first.write("run/play.txt", std::string(kNewProfile) + duelFrom(2.2));
    after.write("run/play.txt", std::string(kNewProfile) + kMissionLeftInTheSensorsView + duelFrom(38.2));
    const auto game = [](const TempFolder& files) {
        return ProgramRun::game(files / "run").arguments("-windowed -w 800 -h 600 -noWarnings").played("play.txt");
    };
    RunningProgram firstRun = game(first).start();
    const ProgramResult afterResult = game(after).start().wait();
    const ProgramResult firstResult = firstRun.wait();
    ASSERT_TRUE(firstResult.succeeded()) << firstResult;
    ASSERT_TRUE(afterResult.succeeded()) << afterResult;

    const std::string log = after.read("LogFiles/Velkaris2.log");
    const std::size_t mission = log.find("Starting Level: m01_picket");
    ASSERT_NE(mission, std::string::npos) << log;
    ASSERT_NE(log.find("Starting Level: duel", mission), std::string::npos) << log;
    ASSERT_FALSE(letterboxed(afterResult.screenshot("mission.ppm")));
    ASSERT_TRUE(letterboxed(afterResult.screenshot("sensors.ppm"))) << "the mission was left in the sensors view";

    for (const char* name : {"early.ppm", "later.ppm"}) {
        const Screenshot fresh = firstResult.screenshot(name);
        const Screenshot next = afterResult.screenshot(name);
        ASSERT_FALSE(fresh.empty()) << name;
        ASSERT_EQ(next.width, fresh.width) << name;
        ASSERT_EQ(next.height, fresh.height) << name;
        EXPECT_EQ(differingPixels(fresh, next), 0) << name;
    }
}
