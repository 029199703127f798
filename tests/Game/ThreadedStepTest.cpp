#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Universe.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Played {
    std::vector<std::uint32_t> syncValues;  // of every step
    std::uint32_t state = 0;                // the whole deterministic state at the end
};

/// The great battle as the match tool plays it, by computer players under the rules' own script.
Played playBattle(int threads, int steps) {
    TestGame game;
    game.setup.players = 0;
    game.setup.humans = 0;
    game.setup.script.clear();
    game.setup.threads = threads;
    game.startLevel("battle1000");
    EXPECT_EQ(WorkerPool::threads(), static_cast<unsigned>(threads));
    Played played;
    for (int step = 0; step < steps && game.step(); ++step)
        played.syncValues.push_back(game.match().getSyncValue());
    played.state = TestGame::checksum();
    game.stop();
    return played;
}

}  // namespace

TEST(ThreadedStep, BattleIsTheSameOnOneTwoAndEightThreads) {
    constexpr int kSteps = 60;
    // Every loop that may share the pool shares it, as in a battle of several thousand ships.
    const EveryLoopShared likeALargerBattle;
    const Played alone = playBattle(1, kSteps);
    ASSERT_EQ(alone.syncValues.size(), std::size_t{kSteps});
    for (const int threads : {2, 8}) {
        const Played shared = playBattle(threads, kSteps);
        EXPECT_EQ(shared.syncValues, alone.syncValues) << threads << " threads";
        EXPECT_EQ(shared.state, alone.state) << threads << " threads";
    }
}
