/*
 * Plays short games and asks the statistics about them through the Lua console, as a script would.
 * Each test brings about losses, captures or payments by direct calls on players and ships, then
 * compares the counters with sums worked out from the ship's own cost. Two of them save and load
 * midway, so that the counters must survive in the saved game.
 */
#include "App/Stats/StatLogging.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// Completes a call such as "TotalKills(1)" to Stats_TotalKills(1) and fetches the result through
// the Lua global "answer". A query that raised an error would leave the previous answer standing
// there, which is why the run itself is checked too.
int ask(TestGame& game, const std::string& query) {
    Scriptory& console = game.match().app().getScriptory();
    EXPECT_TRUE(console.RunString("answer = Stats_" + query));
    return console.GetOr("answer", -1);
}

}  // namespace

TEST(Statistics, CountLossesAndKillsAndPayTheBounty) {
    TestGame game;
    game.start(R"(addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 3, 0))");
    const Squadron& wing = game.squadron("wing");
    // The argument list that the queries about one type share, player 0 and the type's key, ready
    // to follow a function's name.
    const std::string type = "(0, " + std::to_string(wing.getTypeKey()) + ")";
    const int cost = wing.getShipStatic()->buildCost;
    // The cost is that of the whole squadron, so a single ship counts for a third of it, rounded
    // down.
    const int each = cost / wing.getShipStatic()->SquadronSize;
    EXPECT_EQ(ask(game, "ShipsCreated" + type), 3);
    EXPECT_EQ(ask(game, "TotalShipsBuiltInRUs(0)"), cost);
    EXPECT_EQ(ask(game, "SquadronsActive" + type), 1);

    game.player(0).setBounty(0.5f);
    const std::array ships{wing.getShip(0), wing.getShip(1), wing.getShip(2)};
    ships[0]->kill(KillReason::Weapon, 0);
    EXPECT_EQ(ask(game, "TotalKills(0)") + ask(game, "TotalKills(1)"), 0) << "its own side shot it";
    ships[1]->kill(KillReason::Weapon, 1);
    // The value of a squadron is credited when its last ship dies. Player 1 still has 0 after the
    // second loss and gets the full cost with the third, although one of the three ships fell to
    // its own side.
    EXPECT_EQ(ask(game, "TotalSquadKillsInRUs(1)"), 0);
    ships[2]->kill(KillReason::Weapon, 1);
    game.run(30s);
    // What follows reads the loaded game. The type, cost and share were taken as plain values
    // before, and the old squadron is not touched again.
    game.saveAndLoad();

    EXPECT_EQ(ask(game, "TotalLossesInRUs(0)"), 3 * each);
    EXPECT_EQ(ask(game, "TotalKills(1)"), 2);
    EXPECT_EQ(ask(game, "TotalSquadKillsInRUs(1)"), cost);
    EXPECT_EQ(ask(game, "SquadronsActive" + type), 0);
    // Half of each ship's share is rounded down per kill: with a share of 175, two kills pay 87 +
    // 87 = 174.
    EXPECT_EQ(game.player(1).getResourceUnits(), 2 * (each / 2));
    EXPECT_EQ(ask(game, "GatheredRUs(1)"), 0) << "a bounty is not gathered";
}

TEST(Statistics, ACaptureIsChargedToTheFormerOwner) {
    TestGame game;
    game.start();
    Squadron& prize = game.spawn("Kor_Fighter", 0, {}, 1);
    Squadron& boarders = game.spawn("Drk_Fighter", 1, {0, 0, 30000}, 1);
    // The owner changes before the event is raised, so the loss has to be charged to player 0
    // although the prize already belongs to player 1.
    game.player(0).transferSquadron(prize, game.player(1));
    raiseGameEvent(GameEvent_ShipCaptured{&game.player(1), boarders.getFirstShip(), prize.getFirstShip()});

    EXPECT_EQ(ask(game, "EnemyShipsCaptured(1)"), 1);
    EXPECT_EQ(ask(game, "OwnShipsCaptured(0)"), 1);
    // Only the boarders count as built; the captured ship does not.
    EXPECT_EQ(ask(game, "TotalShipsBuilt(1)"), 1);
    EXPECT_EQ(ask(game, "SquadronsActive(0, " + std::to_string(prize.getTypeKey()) + ")"), 0);
}

TEST(Statistics, FollowResourcesThroughALoadIntoTheFileAndPastTheEnd) {
    TestGame game;
    game.setup.gameOptions = {{"resstart", "1000"}};
    game.start();
    game.player(0).addResourceUnits(toFixedRU(200), ResourceReason::Harvested);
    game.run(2.5s);
    game.saveAndLoad();
    // Comes after the load, while the harvest came before it, so the totals in the file are right
    // only if the saved counters were carried over.
    game.player(0).addResourceUnits(toFixedRU(30), ResourceReason::Salvaged);
    game.player(0).subtractResourceUnits(toFixedRU(75));
    game.player(1).killPlayer();

    const std::uint32_t before = game.checksum();
    // No such type was ever built. The answer must be 0 without an entry being made for it, as
    // that would change the checksum.
    EXPECT_EQ(ask(game, "ShipsCreated(0, 12345)"), 0);
    EXPECT_EQ(game.checksum(), before) << "only one machine may have asked";

    game.match().app().getScriptory().RunString("Stats_DumpFramesToDisk('x')");
    const std::string file = game.files.read("bin/LogFiles/GameStats-x-00002.csv");
    EXPECT_THAT(file, HasSubstr("player #0 (Player0),Race(1)\n\nstate, 0\n"));
    // The start sum counts as gathered: 1000 + 200 + 30 = 1230. Only the harvested 200 appear
    // under asteroids.
    EXPECT_THAT(file, HasSubstr("spentRUs,75\ngatheredRUs,1230\ngatheredRUAsteroid,200\n"));

    game.match().end();
    // Read after the match has ended, as only then does the survivor's state change to
    // AliveWhenLeft.
    GameStats& stats = StatLogging::i()->getStats();
    EXPECT_EQ(stats.findPlayer(0)->state, PlayerStats::State::AliveWhenLeft);
    EXPECT_EQ(stats.findPlayer(1)->state, PlayerStats::State::Killed);
    EXPECT_EQ(stats.findPlayer(1)->timeKilled, 2);
}

TEST(Statistics, AShipThatACinematicTakesAwayIsNotHeardOf) {
    TestGame game;
    game.start(R"(addSquadron("extra", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 1, 0))");
    const Squadron& extra = game.squadron("extra");
    const std::string type = "(0, " + std::to_string(extra.getTypeKey()) + ")";
    Ship& ship = *extra.getShip(0);
    // Has to be set before the kill, which would otherwise count a loss for player 0 and a kill
    // for player 1.
    ship.setQuietDeath(true);
    ship.kill(KillReason::Weapon, 1);
    EXPECT_EQ(ask(game, "SquadronsActive" + type), 1) << "only the squadron's own removal counts it out";
    EXPECT_EQ(ask(game, "TotalLosses(0)"), 0);
    EXPECT_EQ(ask(game, "TotalKills(1)"), 0);
}
