// What one game leaves for the next that the same run of the program plays.
#include "App/AppObj.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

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
