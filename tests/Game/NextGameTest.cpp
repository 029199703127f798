// What one game leaves for the next that the same run of the program plays.
#include "App/AppObj.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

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
