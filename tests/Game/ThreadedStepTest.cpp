#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Universe.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

struct Played {
    std::vector<std::uint32_t> syncValues;                                   // of every step
    std::uint32_t state = 0;                                                 // the whole deterministic state at the end
    std::size_t fewestAwakeShips = std::numeric_limits<std::size_t>::max();  // before any step
};

/// A battle level as the match tool plays it, by computer players under the rules' own script.
Played playBattle(const char* level, int threads, int steps) {
    TestGame game;
    game.setup.players = 0;
    game.setup.humans = 0;
    game.setup.script.clear();
    game.setup.threads = threads;
    game.startLevel(level);
    EXPECT_EQ(WorkerPool::threads(), static_cast<unsigned>(threads));
    Played played;
    for (int step = 0; step < steps; ++step) {
        played.fewestAwakeShips =
            std::min(played.fewestAwakeShips, Universe::instance().getAwakeTypeList(SobType::Ship).size());
        if (!game.step())
            break;
        played.syncValues.push_back(game.match().getSyncValue());
    }
    played.state = TestGame::checksum();
    game.stop();
    return played;
}

}  // namespace

TEST(ThreadedStep, BattleIsTheSameOnOneTwoAndEightThreads) {
    struct Case {
        const char* level;
        int steps;
        bool everyLoopShared;  // as in a battle of several thousand ships, whatever the level's own size
    };
    // The large battle takes the paths that its own count of awake ships opens, as a real one does: a stage that is
    // stepped otherwise from some count of ships on must come out alike on every number of threads there too. Its
    // formations' commands step side by side from the first step, and its fleets meet, so that the attack styles
    // draw and aim there too, from about the fiftieth.
    for (const Case& test : {Case{"battle1000", 60, true}, Case{"battle4000", 60, false}}) {
        SCOPED_TRACE(test.level);
        std::optional<EveryLoopShared> shared;
        if (test.everyLoopShared)
            shared.emplace();
        const Played alone = playBattle(test.level, 1, test.steps);
        ASSERT_EQ(alone.syncValues.size(), static_cast<std::size_t>(test.steps));
        if (!test.everyLoopShared)
            EXPECT_GE(alone.fewestAwakeShips, kLeastAwakeShipsForCommandsAside) << "the commands stepped in order";
        for (const int threads : {2, 8}) {
            const Played several = playBattle(test.level, threads, test.steps);
            EXPECT_EQ(several.syncValues, alone.syncValues) << threads << " threads";
            EXPECT_EQ(several.state, alone.state) << threads << " threads";
        }
    }
}
