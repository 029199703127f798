#include "Net/Orders/OrderBuilders.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

namespace {

constexpr std::size_t kHeaderSize = 1440;

void attack(TestGame& game) {
    SquadronList wing;
    wing.add(&game.squadron("wing"));
    sendAttackOrder(wing, game.squadron("prey").getShips(), false, 0, true);
}

/// Returns the sync value of each frame.
std::vector<std::uint32_t> record(TestGame& game) {
    game.setup.record = true;
    game.setup.syncLevel = 3;
    game.start(R"(addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 0, 0)
                  addSquadron("prey", "Drk_Collector", {500, 0, 2000}, 1, {0, 0, 0}, 0, 0))");
    std::vector<std::uint32_t> values;
    while (game.frame() < 100) {
        if (game.frame() == 20)
            attack(game);
        game.step();
        values.push_back(game.match().getSyncValue());
    }
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");
    return values;
}

}  // namespace

TEST(Recording, ReplaysToTheSameChecksumsWhateverTheViewerOrders) {
    TestGame game;
    const std::vector<std::uint32_t> played = record(game);
    EXPECT_THAT(game.files.read("game.rec"), testing::StartsWith("\x09\xA8\x02\x01"));
    EXPECT_GT(game.files.read("game.rec").size(), kHeaderSize);

    game.launch();
    game.match().replay(game.files / "game.rec");
    attack(game);
    std::vector<std::uint32_t> replayed;
    while (game.step())
        replayed.push_back(game.match().getSyncValue());
    EXPECT_EQ(replayed, played);
}

// Saved at step 30 and played on with an attack, then loaded and played with an attack of another time: the recording
// holds the game as it went on from the load, and its playback begins at the saved step and gives the loaded game's
// checksums.
TEST(Recording, AGameLoadedMidwayReplaysFromTheLoadToTheSameChecksums) {
    TestGame game;
    game.setup.record = true;
    game.setup.syncLevel = 3;
    game.start(R"(addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 0, 0)
                  addSquadron("prey", "Drk_Collector", {500, 0, 2000}, 1, {0, 0, 0}, 0, 0))");
    game.step(30);
    game.save("midway");
    game.step(10);
    attack(game);
    game.step(20);
    game.load("midway");
    ASSERT_EQ(game.frame(), 30);
    std::vector<std::uint32_t> played;
    while (game.frame() < 100) {
        if (game.frame() == 45)
            attack(game);
        game.step();
        played.push_back(game.match().getSyncValue());
    }
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");

    game.launch();
    game.match().replay(game.files / "game.rec");
    EXPECT_EQ(game.frame(), 30);
    std::vector<std::uint32_t> replayed;
    while (game.step())
        replayed.push_back(game.match().getSyncValue());
    EXPECT_EQ(replayed, played);
}

TEST(Recording, ADamagedOneStopsWithAMessage) {
    TestGame game;
    game.expectReport("damaged at frame 20");
    record(game);
    std::string bytes = game.files.read("game.rec");
    bytes.at(kHeaderSize + 8) = 0x7E;  // the order's type
    game.match().replay(game.files.write("game.rec", bytes));
    EXPECT_THROW(game.step(100), Match::Error);
    EXPECT_TRUE(game.match().isOver());
}
