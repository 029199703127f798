#include "CpuTest.h"

namespace {

/// The sync value after each of the steps.
std::vector<std::uint32_t> playOn(TestGame& game, int steps) {
    std::vector<std::uint32_t> values;
    for (int step = 0; step < steps && game.step(); ++step)
        values.push_back(game.match().getSyncValue());
    return values;
}

}  // namespace

// What the computer players have seen, planned and drawn from their random stream goes into the save, so a match
// loaded at any step is the one that would have been played on.
TEST(CpuSavedGame, AMatchLoadedMidwayGoesOnAsTheUnbrokenOne) {
    // At the lowest level the script thinks at every seventh slow tick, at the highest at each one.
    for (const int level : {0, 2}) {
        TestGame game;
        game.setup.humans = 0;
        game.setup.script.clear();
        game.setup.cpuLevel = level;
        game.startLevel("duel");
        game.run(60s);
        game.step(7);  // between two slow ticks
        game.save();
        const std::vector<std::uint32_t> unbroken = playOn(game, 400);
        const std::string later = TestGame::stateText();

        game.load();
        EXPECT_EQ(playOn(game, 400), unbroken) << "level " << level;
        EXPECT_TRUE(SameState(later, TestGame::stateText())) << "level " << level;
    }
}
