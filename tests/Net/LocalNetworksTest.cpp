// The network of a game without peers, and of its recording played back.

#include "Net/NoteOrder.h"
#include "Net/Orders/OrderBuilders.h"
#include "Sim/GameHost.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// An order that gives further orders as it runs, as a mission script or a rule may: `s_give` says which.
class GivingOrder final : public Order {
public:
    static constexpr auto kType = static_cast<OrderType>(61);
    static inline std::function<void()> s_give;
    static inline int s_ranAt = -1;

    explicit GivingOrder(int player) : Order(kType, player) { OrderFactory::instance().add<GivingOrder>(kType); }
    explicit GivingOrder(ByteReader& reader) : Order(reader) {}

    void execute() override {
        s_ranAt = Universe::instance().getFrameCount();
        s_give();
    }
};

struct Played {
    std::vector<std::uint32_t> checksums;
    std::vector<int> noteFrames;  // a frame for each order that noted it ran, in the order they ran
    int givenAt = -1;
};

/// Gives the order at frame 20 and steps to the end or to frame 60, noting the checksum of each frame and where the
/// notes ran. A playback leaves out the order given, as it leaves out all that the viewer gives.
Played play(TestGame& game) {
    Played played;
    NoteOrder::s_executed.clear();
    GivingOrder::s_ranAt = -1;
    while (game.frame() < 60) {
        if (game.frame() == 20)
            game.order(std::make_unique<GivingOrder>(0));
        if (!game.step())
            break;
        played.checksums.push_back(game.match().getSyncValue());
        for (std::size_t note = played.noteFrames.size(); note < NoteOrder::s_executed.size(); ++note)
            played.noteFrames.push_back(game.frame());
    }
    played.givenAt = GivingOrder::s_ranAt;
    return played;
}

}  // namespace

// An order given while the orders of a frame run belongs to the next frame: it runs there once, and the recording,
// which holds it at that frame, replays the game to the same checksums.
TEST(LocalNetwork, AnOrderGivenWhileAFramesOrdersRunRunsOnceInTheNextFrameAndReplaysAlike) {
    TestGame game;
    game.setup.record = true;
    game.setup.syncLevel = 3;
    game.start(R"(addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 0, 0)
                  addSquadron("prey", "Drk_Collector", {500, 0, 2000}, 1, {0, 0, 0}, 0, 0))");
    GivingOrder::s_give = [&] {
        GameHost::i()->submitOrder(std::make_unique<NoteOrder>(0, u"n"));
        SquadronList wing;
        wing.add(&game.squadron("wing"));
        sendAttackOrder(wing, game.squadron("prey").getShips(), false, 0, true);
    };
    const Played played = play(game);
    ASSERT_EQ(played.givenAt, 21);
    EXPECT_EQ(played.noteFrames, std::vector<int>{22});
    EXPECT_TRUE(game.squadron("wing").isDoing(CommandType::Attack));
    game.match().end();
    game.match().saveRecording(game.files / "game.rec");

    game.launch();
    game.match().replay(game.files / "game.rec");
    const Played replayed = play(game);
    EXPECT_EQ(replayed.givenAt, played.givenAt);
    EXPECT_EQ(replayed.noteFrames, played.noteFrames);
    EXPECT_EQ(replayed.checksums, played.checksums);
    GivingOrder::s_give = {};
}
