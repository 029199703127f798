#pragma once

#include "Command/Command.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <algorithm>

/// For tests that fly squadrons about.
class FlightTest : public testing::Test {
protected:
    static constexpr CommandOrigin kByPlayer = CommandOrigin::Player;
    static constexpr CommandOrigin kByScript = CommandOrigin::Script;

    [[nodiscard]] bool runUntilIdle(const Squadron& squadron, TestGame::Seconds limit = 200s) {
        return game.runUntil([&] { return squadron.isDoing(CommandType::Idle); }, limit);
    }

    /// Steps until the squadron is idle, and returns the track of its first formation.
    std::vector<vector3> trackUntilIdle(const Squadron& squadron, TestGame::Seconds limit = 200s) {
        std::vector<vector3> track;
        EXPECT_TRUE(game.runUntil(
            [&] {
                track.push_back(squadron.getFirstFormation()->getPosition());
                return squadron.isDoing(CommandType::Idle);
            },
            limit));
        return track;
    }

    static float closestApproach(const std::vector<vector3>& track, const vector3& point) {
        return distance(point, std::ranges::min(track, {}, [&](const vector3& p) { return distanceSq(p, point); }));
    }

    /// A game that is loaded runs on just as the one that was saved did. Objects must be found again afterwards.
    void expectSameAfterLoading(int steps) {
        game.save();
        game.step(steps);
        const std::string expected = TestGame::stateText();
        game.load();
        game.step(steps);
        EXPECT_TRUE(SameState(expected, TestGame::stateText()));
    }

    TestGame game;
};
