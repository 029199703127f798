// A game that opens with a cinematic, which the player skips, records and replays to the same checksums, drawn or
// not, and goes on alike after a save made just after it.
#include "CinematicFixture.h"
#include "Lumenor/rndTable.h"
#include "NIS/NISManager.h"
#include "Sim/Universe.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* kEvents = R"(at 0
wideScreenIn(1)
with Frigate {
    remainAtEnd("Escort")
}
at 2.5
with Fighter {
    health(0.5)
}
at 3.5
wideScreenOut(0.5)
)";

// Playing from OnInit has the cinematic already running when the game's start returns, which
// record() checks before its first step.
constexpr const char* kMission = R"(function OnInit()
    NISLoad("nis/opening")
    opening = NISPlay("nis/opening")
end
)";

constexpr int kSkipFrame = 12;
constexpr int kFrames = 90;

void setUpGame(TestGame& game) {
    writeCinematic(game, "nis/opening", flyBy(), kEvents);
    game.writeScript(kMission);
    game.setup.syncLevel = 3;
}

// Returns one checksum for each step up to frame 90 and leaves the recording in "opening.rec" for
// the caller to replay. The start script creates the group "Escort" because the cinematic's
// remainAtEnd names it.
std::vector<std::uint32_t> record(TestGame& game) {
    setUpGame(game);
    game.setup.record = true;
    game.start(R"(createSOBGroup("Escort"))");
    EXPECT_TRUE(NISManager::instance()->hasPlaying());
    std::vector<std::uint32_t> values;
    while (game.frame() < kFrames) {
        // The replay makes no such call, so the skip has to come out of the recording; if it were
        // lost, the checksums would part after this frame.
        if (game.frame() == kSkipFrame)
            EXPECT_TRUE(NISManager::instance()->skip());
        game.step();
        values.push_back(game.match().getSyncValue());
    }
    EXPECT_FALSE(NISManager::instance()->hasPlaying());
    game.match().end();
    game.match().saveRecording(game.files / "opening.rec");
    return values;
}

TEST(CinematicRecording, ReplaysToTheSameChecksumsDrawnOrNot) {
    TestGame game;
    const std::vector<std::uint32_t> played = record(game);
    // A null device replays without drawing, the named one with it; both must match the one
    // recorded run.
    for (const char* device : {static_cast<const char*>(nullptr), kNullDeviceName}) {
        SCOPED_TRACE(device ? device : "not drawn");
        game.setup.record = false;
        game.setup.renderDevice = device;
        game.launch();
        game.match().replay(game.files / "opening.rec");
        std::vector<std::uint32_t> replayed;
        // The step reports false once the replay is over, so comparing the whole lists also
        // catches a replay that ends early or late.
        while (game.step())
            replayed.push_back(game.match().getSyncValue());
        EXPECT_EQ(replayed, played);
    }
}

TEST(CinematicRecording, ASaveJustAfterItGoesOnAlike) {
    TestGame game;
    setUpGame(game);
    game.start(R"(createSOBGroup("Escort"))");
    // Here the cinematic runs out by itself instead of being skipped.
    ASSERT_TRUE(game.runUntil([] { return !NISManager::instance()->hasPlaying(); }, 10s));
    EXPECT_FALSE(game.universe().isNISHold());
    game.save("after");
    game.step(40);
    const std::string goneOn = TestGame::stateText();
    game.load("after");
    // Loading must not play the opening again, though the mission's OnInit starts it; the same 40
    // steps from the save must then reach the same state.
    EXPECT_FALSE(NISManager::instance()->hasPlaying());
    game.step(40);
    EXPECT_TRUE(SameState(goneOn, TestGame::stateText()));
}

}  // namespace
