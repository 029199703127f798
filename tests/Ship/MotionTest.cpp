/*
 * Checks how bodies move under their controllers, first on their own and then inside a running
 * game. The early tests build a Craft, give its controller a goal or a manoeuvre, step the body
 * and look at where it is and how it faces. One compares limitAngles bit for bit with a plain
 * calculation by angles. The later tests send squadrons past frigates and look for collisions, or
 * for equal results after a load and on other numbers of threads. Each test starts or launches the
 * game before it flies anything.
 */
#include "Debug/Debug.h"
#include "Math/Rotation.h"
#include "Ship/FlightManeuverManager.h"
#include "Ship/Motion/MissileController.h"
#include "Sob/Physics/RigidBody.h"
#include "Support/Game/FlightTest.h"

#include <bit>

namespace {

// The time that each update of a Craft covers, so fly(400) advances the body by 40 and fly(8) by
// 0.8.
constexpr float Step = 0.1f;

/// One body and its controller, with nothing else to disturb them.
template <class Controller = ShipController>
struct Craft {
    // Passes its arguments on to the controller, so a missile can be given its Flight. A plain
    // Craft takes ShipController from the default template argument. The bounds in the tests below
    // rest on the limits set here.
    explicit Craft(auto&&... arguments) : controller(arguments...) {
        controller.setMainEngineLimits(100, 200, 200);
        controller.setThrusterLimits(100, 200, 100);
        controller.setRotationLimits(3, 3, 1.5f);
        body.attachController(controller);
    }

    // Calls watch after each update, so it sees the state at the end of a step and never the one
    // at the start. With zero steps nothing runs.
    void fly(int steps, auto watch) {
        while (steps-- > 0) {
            body.update(Step);
            watch();
        }
    }
    void fly(int steps) {
        fly(steps, [] {});
    }
    matrix3 axes() const { return body.getRotation().toMatrix3(); }

    RigidBody body;
    Controller controller;
};

class Motion : public FlightTest {};

TEST_F(Motion, AShipComesToRestOnItsGoalFacingAsAsked) {
    game.start();
    // Goals ahead, behind, off to the side and straight overhead, so the ship must also turn right
    // round and climb steeply.
    for (const vector3 point : {vector3{0, 0, 2000}, {0, 0, -2000}, {-1500, 900, 100}, {0, 2000, 0}}) {
        Craft craft;
        DynamicPoint goal(point);
        goal.setOrientation(orientationFromHeading(vector3::unitX()));
        craft.controller.setGoal(goal);
        // Speed is read along the ship's own forward axis, after each step and not just at the
        // end. The bound of 220 leaves a tenth over the 200 that Craft gives the main engine.
        craft.fly(400, [&] { EXPECT_LT(craft.axes().toLocal(craft.body.getVelocity()).z, 220); });
        EXPECT_LT(distance(craft.body.getPosition(), point), 1);
        // The goal asks for a heading along X. A component above 0.99 means within about 8 degrees
        // of it, and the same bound on up shows that the ship has levelled out again.
        EXPECT_GT(craft.axes().forward().x, 0.99f);
        EXPECT_GT(craft.axes().up().y, 0.99f);
    }
}

TEST_F(Motion, AShipLeansIntoItsTurnAndClimbsNoSteeperThanItMay) {
    game.start();
    Craft turning;
    turning.controller.setMaxBankingAmount(degToRad(60));
    turning.controller.setGoal(DynamicPoint({9000, 0, 0}));
    // Eight steps end while the ship is still turning; a ship that has come round to its heading
    // would be level again.
    turning.fly(8);
    // The goal lies to the right, so the right wing must point down: below -0.1 is a lean of
    // nearly 6 degrees or more.
    EXPECT_LT(turning.axes().right().y, -0.1f);

    for (float height : {9000.0f, -9000.0f}) {
        Craft climbing;
        climbing.controller.setDescendPitch(degToRad(20));
        // The goal is as far up or down as it is ahead, a slope of 45 degrees, so only the limit
        // can hold the nose at 20. After 60 steps the ship is still far from the goal.
        climbing.controller.setGoal(DynamicPoint({0, height, 9000}));
        climbing.fly(60);
        EXPECT_NEAR(radToDeg(Math::asin(climbing.axes().forward().y)), height > 0 ? 20 : -20, 1);
    }
}

// Attitudes a hair either side of each limit, and well away from it, are held exactly as their angles say.
TEST_F(Motion, AttitudesAtTheEdgeOfTheLimitsAreHeldAsTheirAnglesSay) {
    // The using declaration makes limitAngles callable from the test. Wishes play no part here, so
    // computeWishes does nothing.
    struct Limiter final : AdvRigidBodyController {
        void computeWishes(float) override {}
        using AdvRigidBodyController::limitAngles;
    };
    // The reference result: measures each angle with an arc cosine and turns the axes back by
    // whatever exceeds the limit. Pitch goes first, because it moves both axes and the bank is
    // then measured about the corrected forward. With a limit of 0.35 and a pitch of 0.65 the
    // excess is 0.3, and the nose is turned back to 0.35.
    const auto heldByTheAngles = [](float pitchLimit, float bankLimit, vector3& forward, vector3& up) {
        const vector3 level = vector3(forward.x, 0.0f, forward.z).normalized();
        const vector3 right = cross(vector3::unitY(), level);
        // The angle is measured from forward's own horizontal heading, so it has no sign and is at
        // most a quarter turn. The limits 3.1 and 3.5 therefore never restrict pitch, while a
        // negative limit is exceeded even by level flight. The sign of the correction comes from
        // forward.y.
        if (const float excess = safeAcos(dot(forward, level)) - pitchLimit; excess > 0.0f) {
            const float correction = forward.y < 0.0f ? -excess : excess;
            forward = rotatedAbout(forward, right, correction);
            up = rotatedAbout(up, right, correction);
        }
        // The cross product is the up axis of a ship without bank. Turning about right has left
        // right itself unchanged, so it still serves here to tell which way the ship leans.
        if (const float excess = safeAcos(dot(up, cross(forward, right))) - bankLimit; excess > 0.0f)
            up = rotatedAbout(up, forward, dot(up, right) < 0.0f ? -excess : excess);
    };

    game.start();
    Limiter limiter;
    int heldBack = 0;
    for (const float limit : {-0.1f, 0.0f, 0.0005f, 0.002f, 0.35f, 1.0f, 3.1f, 3.5f}) {
        limiter.setDescendPitch(limit);
        limiter.setMaxBankingAmount(limit);
        // Offsets of 1e-7 are lost at the limits 3.1 and 3.5, where neighbouring floats lie about
        // 2.4e-7 apart; those cases repeat the limit itself.
        for (const float offset : {-0.3f, -2e-3f, -1e-3f, -3e-6f, -1e-7f, 0.0f, 1e-7f, 3e-6f, 1e-3f, 0.3f}) {
            const float pitch = limit + offset;
            for (const float bank : {0.0f, limit - 1e-6f, limit + offset}) {
                // A unit vector, as 0.36 + 0.64 = 1, and oblique to both horizontal axes so that x
                // and z both take part.
                const vector3 level{0.6f, 0.0f, 0.8f};
                const vector3 forward = level * Math::cos(pitch) + vector3::unitY() * Math::sin(pitch);
                // Builds the up axis without bank first, then rolls it about forward by the bank
                // under test.
                const vector3 up = rotatedAbout(cross(forward, cross(vector3::unitY(), level)), forward, bank);
                vector3 expectedForward = forward, expectedUp = up;
                heldByTheAngles(limit, limit, expectedForward, expectedUp);
                vector3 heldForward = forward, heldUp = up;
                limiter.limitAngles(heldForward, heldUp);
                for (int axis = 0; axis < 3; ++axis) {
                    // Compares bits because == on floats would let 0 and -0 pass as equal.
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(heldForward[axis]),
                              std::bit_cast<std::uint32_t>(expectedForward[axis]))
                        << "limit " << limit << ", pitch " << pitch << ", bank " << bank;
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(heldUp[axis]),
                              std::bit_cast<std::uint32_t>(expectedUp[axis]))
                        << "limit " << limit << ", pitch " << pitch << ", bank " << bank;
                }
                // Counts the attitudes that the limiter changed. Of the 240 combinations more than
                // 50 must be changed, or the comparison would mostly be of inputs left alone.
                heldBack += heldUp != up || heldForward != forward;
            }
        }
    }
    EXPECT_GT(heldBack, 50);
}

TEST_F(Motion, AMissileSpiralsOntoItsGoalAndAMineSlidesWithoutTurning) {
    game.start();
    const vector3 target{800, 300, 2000};
    Craft<MissileController> missile(MissileController::Flight{0.2f, 2, 3, 0.5f, 0.7f});
    missile.controller.setGoal(DynamicPoint(target));
    std::vector<vector3> track;
    // A missile does not stop at its goal, so the whole track is kept and its closest pass is
    // judged, not its last position.
    missile.fly(160, [&] { track.push_back(missile.body.getPosition()); });
    EXPECT_LT(closestApproach(track, target), 40);

    Craft<MineController> mine;
    mine.controller.setGoal(DynamicPoint({300, -200, -100}));
    mine.fly(150);
    EXPECT_LT(distance(mine.body.getPosition(), {300, -200, -100}), 1);
    // Exact equality is meant: even a slight turn left over at the end fails.
    EXPECT_EQ(mine.body.getRotation(), quaternion{});
}

TEST_F(Motion, EveryManoeuvreOfTheGameEndsFacingItsLastPoint) {
    game.start();
    const FlightManeuverManager& maneuvers = FlightManeuverManager::instance();
    ASSERT_EQ(maneuvers.getManeuver("HalfLoopUp"), 100);
    // Ids run on from 100 without a gap, and the first id without a manoeuvre ends the loop. The
    // assertion above makes sure that there is at least one to fly.
    for (FlightManeuverID id = 100; const FlightManeuver* maneuver = maneuvers.getManeuverById(id); ++id) {
        Craft craft;
        craft.controller.startFlightManeuver(id, 0.2f);
        int steps = 0;
        // Flies one step at a time to stop at the step in which the manoeuvre finishes. Reaching
        // 90 steps, a time of 9, counts as never finishing.
        for (; !craft.controller.hasFinishedManeuver() && steps < 90; ++steps)
            craft.fly(1);
        EXPECT_LT(steps, 90) << maneuver->name;
        // A dot product of 0.85 allows about 32 degrees between the final heading and the last
        // point's.
        EXPECT_GT(dot(craft.axes().forward(), maneuver->points.back().forward), 0.85f) << maneuver->name;
    }
}

TEST_F(Motion, ManoeuvreFilesMayLeaveThingsOut) {
    game.writeData("scripts/flightmaneuvers.lua", R"(
        flightManeuvers = {[0] = {name = "Empty"}, [1] = {name = "Spin", points = {{wishRotationZSpeed = 90, timeDelay = 2}, {timeDelay = 1}}}}
    )");
    // The report must be announced before the lookup of "Missing" causes it. "None" is a valid
    // name that gives kNoFlightManeuver, while an unknown one throws.
    game.expectReport("The FlightManeuver Missing was not found");
    game.launch();
    const FlightManeuverManager& maneuvers = FlightManeuverManager::instance();
    EXPECT_EQ(maneuvers.getManeuver("None"), kNoFlightManeuver);
    EXPECT_THROW(maneuvers.getManeuver("Missing"), FatalError);
    // The second point gives no rotation of its own and carries on with the first one's. The file
    // has 90 degrees, which is read as half pi radians.
    EXPECT_FLOAT_EQ(maneuvers.getManeuverById(maneuvers.getManeuver("Spin"))->points.at(1).wishRotation.z, kHalfPi);

    Craft craft;
    // With no points to fly, the manoeuvre must be over after one step.
    craft.controller.startFlightManeuver(maneuvers.getManeuver("Empty"), 0);
    craft.fly(1);
    EXPECT_TRUE(craft.controller.hasFinishedManeuver());
}

TEST_F(Motion, FightersSteerRoundAFrigateEvenAcrossASave) {
    game.start();
    const vector3 middle{0, 0, 1500};
    game.spawn("Kor_AssaultFrigate", 0, middle);
    game.spawn("Kor_Fighter", 0, {}, 1).move({0, 0, 3000}, false, kByPlayer);
    // Saves 350 short of the frigate's middle, while the fighter still has to get round it.
    ASSERT_TRUE(game.runUntil([&] { return game.squadron("Kor_Fighter").getPosition().z > 1150; }, 20s));
    game.save("approach");
    expectSameAfterLoading(20);

    game.load("approach");
    // Looked up after the load, so that it is the loaded ship and not one from before.
    const Ship& fighter = *game.squadron("Kor_Fighter").getFirstShip();
    std::vector<vector3> track;
    // The comma expression records the position on each call before it tests for the end of the
    // flight.
    ASSERT_TRUE(
        game.runUntil([&] { return track.push_back(fighter.getPosition()), fighter.getPosition().z > 2900; }, 30s));
    EXPECT_GT(closestApproach(track, middle), 25);
    EXPECT_EQ(fighter.getHealth(), fighter.getMaxHealth());
}

TEST_F(Motion, ASquadronSteersRoundAFrigateAlikeOnAnyNumberOfThreads) {
    const EveryLoopShared likeALargeBattle;
    game.start();
    game.spawn("Kor_AssaultFrigate", 0, {0, 0, 1500});
    game.spawn("Kor_AssaultFrigate", 1, {300, 0, 1800});
    game.spawn("Kor_Fighter", 0).move({0, 0, 3000}, false, kByPlayer);
    game.save("approach");
    // Each run loads the same save, so the number of threads is all that differs. The pool lives
    // until the run returns. Positions at each step are compared as well as the final checksum, so
    // a difference that evens out later is still found.
    const auto fly = [&](unsigned threads) {
        game.load("approach");
        const Threads pool(threads);
        std::vector<vector3> track;
        for (int step = 0; step < 200; ++step) {
            game.step();
            for (const Sob* fighter : game.squadron("Kor_Fighter").getShips())
                track.push_back(fighter->getPosition());
        }
        return std::pair{track, TestGame::checksum()};
    };
    const auto alone = fly(1);
    for (const unsigned threads : {2u, 3u, 8u})
        EXPECT_EQ(fly(threads), alone) << threads << " threads";
}

// Squadrons that fly through a crowd of frigates give each ship several obstacles in a step, and with the step's loops
// shared out as in a large battle each ship still steers round them in its pairs' order.
TEST_F(Motion, CrossingSquadronsSteerRoundEachOtherAlikeOnAnyNumberOfThreads) {
    const EveryLoopShared likeALargeBattle;
    game.start();
    // Places the frigates in a grid of three columns and two rows, 120 apart: number 4 stands at x
    // 120, y 120.
    for (int i = 0; i < 6; ++i)
        game.spawn("Kor_AssaultFrigate", i % 2,
                   {120.0f * static_cast<float>(i % 3), 120.0f * static_cast<float>(i / 3), 1500});
    for (int i = 0; i < 4; ++i) {
        // Even squadrons fly from z 0 to 3000 and odd ones from 3000 to 0, so they meet among the
        // frigates at 1500. Starts are spread along x and goals along y, which makes the paths
        // cross sideways too.
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        Squadron& squadron =
            game.spawn("Kor_Fighter", i % 2, {60.0f * static_cast<float>(i), 0, 1500 - 1500 * side}, 60);
        squadron.move({0, 60.0f * static_cast<float>(i), 1500 + 1500 * side}, false, kByPlayer);
    }
    game.save("crossing");
    const auto fly = [&](unsigned threads) {
        game.load("crossing");
        const Threads pool(threads);
        std::vector<vector3> track;
        for (int step = 0; step < 150; ++step) {
            game.step();
            for (const Sob* fighter : game.universe().getAwakeTypeList(SobType::Ship))
                track.push_back(fighter->getPosition());
        }
        return std::pair{track, TestGame::checksum()};
    };
    const auto alone = fly(1);
    for (const unsigned threads : {2u, 5u})
        EXPECT_EQ(fly(threads), alone) << threads << " threads";
}

// What can be told ahead of the pair's turn, on any thread, leaves only the question whether the formation is at its
// goal, which works the goal out as it reads it, to the turn.
TEST_F(Motion, AShipUnderWaySteersRoundItsOwnFamilyOrBiggerButLeavesToItsPathWhatThatGoesRound) {
    using enum AvoidanceVerdict;
    // The field avoids is the answer at the pair's turn, and ahead is the verdict that
    // judgeAvoidance gives before it.
    struct Case {
        const char* mover;
        const char* other;
        bool avoids;
        AvoidanceVerdict ahead;
    };
    const Case cases[] = {
        {"Kor_Fighter", "Kor_AssaultFrigate", true, Yes},    // a bigger family
        {"Kor_Fighter", "Kor_Fighter", true, Yes},           // its own family, in another squadron
        {"Kor_AssaultFrigate", "Kor_Fighter", false, No},    // a smaller family
        {"Kor_AssaultFrigate", "Kor_AssaultFrigate", false,  // its path goes round that, while it is on its way
         WhileFormationAtGoal},
    };
    // Each pair far from the others, all under way at once.
    game.start();
    std::vector<std::pair<Squadron*, const Ship*>> pairs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Pairs start 5000 apart. The other ship stands 2000 ahead of the mover, halfway to its
        // goal, and so right on its way.
        const vector3 start{5000.0f * static_cast<float>(i), 0, 0};
        Squadron& mover = game.spawn(cases[i].mover, 0, start);
        pairs.emplace_back(&mover, game.spawn(cases[i].other, 0, start + vector3{0, 0, 2000}).getFirstShip());
        mover.move(start + vector3{0, 0, 4000}, false, kByPlayer);
    }
    game.run(2s);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].mover) + " meets " + cases[i].other);
        const Ship& mover = *pairs[i].first->getFirstShip();
        EXPECT_EQ(mover.shouldAvoid(*pairs[i].second), cases[i].avoids);
        EXPECT_EQ(mover.judgeAvoidance(*pairs[i].second), cases[i].ahead);
        // Turning the early verdict into an answer must agree with shouldAvoid. For
        // WhileFormationAtGoal that is no, as the formation is still flying to its goal.
        EXPECT_EQ(mover.isAvoidanceDue(cases[i].ahead), cases[i].avoids);
    }
}

}  // namespace
