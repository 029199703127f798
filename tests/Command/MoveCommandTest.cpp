/*
 * Orders squadrons to move, halt and follow waypoints, lets the match run, and checks the way they
 * took as well as where they stopped. A script's order given during a waypoint move waits for its
 * turn, while a player's replaces what is under way, and the tests rely on that difference. The
 * attack tests put an enemy near the squadron to see when it breaks off or holds its fire.
 * Distances are checked with some room, since squadrons do not stop on the exact point.
 */
#include "Command/Move/MoveCommand.h"

#include "Command/Move/WaypointMoveCommand.h"
#include "Support/Game/FlightTest.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class Moving : public FlightTest {
protected:
    void SetUp() override { game.start(); }

    /// The waypoints that the squadron makes for, in turn, until it is done or there are `most` of them.
    std::vector<int> legsFlown(Squadron& squadron, const WaypointRoute& route, std::size_t most = 9) {
        std::vector<int> legs;
        squadron.waypointMove(route, {}, kByScript);
        EXPECT_TRUE(game.runUntil(
            [&] {
                // The cast gives null once the waypoint move is no longer active, and that ends
                // the run.
                const auto* command = dynamic_cast<const WaypointMoveCommand*>(squadron.getActiveCommand());
                // The command is looked at many times on one leg, so a waypoint is noted only when
                // it differs from the last one.
                if (command && (legs.empty() || legs.back() != command->getCurrentWaypoint()))
                    legs.push_back(command->getCurrentWaypoint());
                // A looped route does not end by itself, so the count has to stop it.
                return !command || legs.size() == most;
            },
            300s));
        return legs;
    }

    const std::vector<vector3> path{{0, 0, 2000}, {2000, 0, 2000}, {2000, 0, 0}};
};

TEST_F(Moving, PassesTheSubDestinationAndArrivesWithTheHeading) {
    struct Case {
        const char* what;
        bool attackMove;
        vector3 start;  // apart, so that neither frigate is in the other's way
    };
    for (const Case& each : {Case{"a move", false, {}}, Case{"an attack move", true, {-6000, 0, 0}}}) {
        SCOPED_TRACE(each.what);
        Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, each.start);
        // The heading is given with length 2, yet the formation's heading is compared with the
        // unit vector: just its direction counts.
        frigate.moveVia(each.start + vector3(1500, 0, 1500), each.start + vector3(0, 0, 3000), {2, 0, 0},
                        each.attackMove, kByScript);
        EXPECT_EQ(frigate.isDoing(CommandType::AttackMove), each.attackMove);
        EXPECT_LT(closestApproach(trackUntilIdle(frigate), each.start + vector3(1500, 0, 1500)), 101);
        EXPECT_THAT(frigate.getFirstFormation()->getPosition(), IsNear(each.start + vector3(0, 0, 3000), 60));
        EXPECT_THAT(frigate.getFirstFormation()->getHeading(), IsNear(vector3::unitX(), 0.11f));
    }
}

TEST_F(Moving, AMoveIntoAShipCompletesAtTheNearestFreePoint) {
    const Squadron& refinery = game.spawn("Kor_Refinery", 0, {0, 0, 4000});
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
    // The target is the very centre of the refinery, a point the frigate cannot reach.
    frigate.move(refinery.getPosition(), false, kByScript);
    ASSERT_TRUE(runUntilIdle(frigate, 200s));
    const float apart = distance(frigate.getPosition(), refinery.getPosition());
    EXPECT_LT(apart, 1500) << "it stops beside the obstacle";
    EXPECT_GT(apart, 100);
}

TEST_F(Moving, AHaltStopsTheSquadronWithoutTurningIt) {
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
    // Far enough away that the frigate is still under way when the halt comes.
    frigate.move({50000, 0, 0}, false, kByScript);
    game.run(30s);
    const vector3 where = frigate.getPosition();
    frigate.idle(kByPlayer);
    game.run(40s);
    EXPECT_LT(distance(frigate.getPosition(), where), 200);
    EXPECT_LT(frigate.getFirstShip()->getVelocity().length(), 5);
    EXPECT_GT(frigate.getOrientation().forward().x, 0.9f);
}

TEST_F(Moving, WaypointsAreFlownInOrder) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    // A start outside the route is brought to its nearest end: -4 becomes 0, and 9 becomes 2 on
    // the way back below.
    EXPECT_THAT(legsFlown(fighters, {.path = path, .startIndex = -4}), ElementsAre(0, 1, 2));
    EXPECT_THAT(legsFlown(fighters, {.path = path, .forward = false, .startIndex = 9}), ElementsAre(2, 1, 0));
    // Backwards from the default start there is nothing beyond waypoint 0, so it is the one leg.
    EXPECT_THAT(legsFlown(fighters, {.path = path, .forward = false}), ElementsAre(0));
    // Even an empty route shows waypoint 0 once and then ends.
    EXPECT_THAT(legsFlown(fighters, {}), ElementsAre(0));
    EXPECT_THAT(legsFlown(fighters, {.path = path, .startIndex = 1, .looped = true}, 4), ElementsAre(1, 2, 0, 1));
}

TEST_F(Moving, ACommandGivenWithThePathFollowsIt) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.waypointMove({.path = path}, {}, kByScript);
    // Coming from the script, this move is taken but waits until the path has been flown.
    EXPECT_TRUE(fighters.move({-1000, 0, 0}, false, kByScript));
    game.run(3s);
    expectSameAfterLoading(20);

    const Squadron& loaded = game.squadron("Kor_Fighter");
    // Passing the middle waypoint after the load shows that the path was not cut short, and the
    // end at x -1000 that the waiting move was saved with it.
    EXPECT_LT(closestApproach(trackUntilIdle(loaded), path[1]), 101);
    EXPECT_LT(distance(loaded.getPosition(), {-1000, 0, 0}), 200);
}

TEST_F(Moving, ALoadedWaypointMoveDoesNotSwallowTheNextOrder) {
    game.spawn("Kor_Fighter", 0).waypointMove({.path = path}, {}, kByScript);
    game.step();
    game.saveAndLoad();
    Squadron& fighters = game.squadron("Kor_Fighter");
    // The same order from the player takes over at once, with no step in between.
    fighters.move({-1000, 0, 0}, false, kByPlayer);
    EXPECT_TRUE(fighters.isDoing(CommandType::Move));
}

TEST_F(Moving, AnAttackMoveBreaksOffAndResumes) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    Squadron& enemy = game.spawn("Drk_Collector", 1, {300, 0, 1500});
    fighters.setTactics(TacticsType::Passive);
    fighters.waypointMove({.path = path, .attackMove = true}, {}, kByScript);
    ASSERT_TRUE(game.runUntil([&] { return fighters.isDoing(CommandType::Attack); }, 10s));
    // The waypoint move is kept beneath the attack, so that it can go on when the enemy is dead.
    EXPECT_NE(fighters.getCommandOfType(CommandType::WaypointMove), nullptr);
    enemy.setHealth(0);
    ASSERT_TRUE(runUntilIdle(fighters));
    // The fight is off to the side, so ending at the last waypoint means that the route was taken
    // up again.
    EXPECT_LT(distance(fighters.getFirstFormation()->getPosition(), path.back()), 101);
}

TEST_F(Moving, AHaltedSquadronHoldsItsFireForAWhile) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    game.spawn("Drk_Collector", 1, {0, 0, 1000});
    fighters.setTactics(TacticsType::Aggressive);
    fighters.idle(kByPlayer);
    EventLog combat(&GameEvent_Combat::combatKind);
    // The pause after a halt must outlast 9.5 seconds, with an enemy 1000 away and aggressive
    // tactics, and be over within the next 4.
    game.run(9.5s);
    EXPECT_THAT(combat.values, Not(Contains(GameEvent_Combat::Retaliating)));
    EXPECT_TRUE(game.runUntil([&] { return fighters.isDoing(CommandType::Attack); }, 4s));
    EXPECT_THAT(combat.values, Contains(GameEvent_Combat::Retaliating));
}

}  // namespace
