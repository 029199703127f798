/*
 * Feeds one-line levels through the path of a level received from a peer: the text is stored under
 * its MD5 digest, found again by it and started by it. One helper does this and reports whether
 * the game ran on, and both tests call it many times within a single launch. So each level also
 * checks that the one before left the program able to start another.
 */
#include "App/Session/GameObj.h"
#include "Debug/Debug.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

/// Whether the game of a level that a peer has sent starts, runs and can be saved.
bool plays(TestGame& game, const char* statements) {
    const std::string text = TestGame::makeLevel(statements);
    const MD5Digest digest = MD5Digest::of(text);
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    // The digest's text doubles as the level's name, and the start below must use the same one.
    EXPECT_EQ(LevelManager::writeReceivedLevel(digest, digest.toText(), text), LevelManager::Received::Kept);
    EXPECT_TRUE(LevelManager::instance()->findLevelByDigest(digest));
    try {
        game.match().start(digest.toText());
    } catch (const FatalError&) {
        // Passed on, it fails the test; only a Match::Error counts as a refusal.
        throw;
    } catch (const Match::Error&) {
        // A refused start must leave neither game nor universe behind, since the caller goes on to
        // the next level.
        EXPECT_FALSE(GameObj::exists() || Universe::exists());
        return false;
    }
    // True means that the game still steps after being saved and loaded, not just that it started.
    game.step(3);
    game.saveAndLoad();
    return game.step();
}

}  // namespace

TEST(ReceivedLevel, ABadOneIsRefusedAndTheProgramGoesOn) {
    TestGame game;
    game.expectReport("");
    game.launch();
    // Unknown types, a path as a type, missing arguments, an infinite bound (1 / 0 in Lua) and
    // calls that reach outside the level.
    for (const char* statements : {
             "addSquadron('a', 'Kor_Nothing', {0, 0, 0}, 0, {0, 0, 0}, 0, 0)",
             "addSquadron('a', '../ship/kor_scout', {0, 0, 0}, 0, {0, 0, 0}, 0, 0)",
             "addAsteroid('Nothing', {0, 0, 0}, 100, 0, 0, 0, 0)",
             "addSalvage('Nothing', {0, 0, 0}, 100, 0, 0, 0, 0)",
             "addMissile('Nothing', {0, 0, 0}, 0, {0, 0, 0})",
             "addNebula('a', 'Nothing', {0, 0, 0}, {1, 1, 1, 1}, 0, 100)",
             "addDustCloud('a', 'Nothing', {0, 0, 0}, {1, 1, 1, 1}, 0, 100)",
             "addCloud('a', 'Nothing', {0, 0, 0}, {1, 1, 1, 1}, 0, 100)",
             "addPebble('Nothing', {0, 0, 0}, 0, 0, 0)",
             "addPath({})",
             "setWorldBoundsInner({0, 0, 0}, {1 / 0, 1, 1})",
             "writeto('stolen.txt')",
             "execute('true')",
         })
        EXPECT_FALSE(plays(game, statements)) << statements;
    EXPECT_TRUE(plays(game, "addMissile('Mine', {0, 0, 0}, 0, {0, 0, 0})"));
}

TEST(ReceivedLevel, OddPlacingsDoNoHarm) {
    TestGame game;
    game.launch();
    // Owners such as 5 or -1 and negative sizes are odd but finite, so these levels must play.
    for (const char* statements : {
             "addSquadron('absent', 'Kor_Fighter', {0, 0, 0}, 5, {0, 0, 0}, 0, 0)",
             "addSquadron('absent', 'Kor_Fighter', {0, 0, 0}, 5, {0, 0, 0}, 0, 1)",
             "addSquadron('neutral', 'Kor_Carrier', {0, 0, 0}, -1, {0, 0, 0}, 0, 0)",
             "addMissile('Mine', {0, 0, 0}, 99, {0, 0, 0})",
             "addAsteroid('Asteroid_2', {1e30, 0, 0}, -1e30, 0, 0, 0, 0)",
             "addNebula('a', 'Nebula_1', {0, 0, 0}, {1, 1, 1, 1}, 0, -5)",
         })
        EXPECT_TRUE(plays(game, statements)) << statements;

    // A place that is no place would spread to every ship near it: the level is refused, and the program goes on.
    game.expectReport("the position must be finite numbers");
    game.expectReport("could not be started");
    // In Lua 0 / 0 is not a number, so the position fails the finite check.
    EXPECT_FALSE(plays(game, "addSquadron('nowhere', 'Kor_Fighter', {0 / 0, 0, 0}, 0, {1 / 0, 0, 0}, 0, 0)"));
    EXPECT_TRUE(plays(game, "addSquadron('somewhere', 'Kor_Fighter', {0, 0, 0}, 0, {0, 0, 0}, 0, 0)"));
}
