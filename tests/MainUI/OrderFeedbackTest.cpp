/*
 * Checks the lines that show a player where ordered squadrons are going: how entries are added,
 * handed over, faded and dropped, which path is derived from a command, and how the configuration
 * is read. Times are passed in as plain numbers, so the tests choose the age of an entry without
 * waiting for it. Adding an order takes its squadrons out of older entries, and pruning later
 * removes the entries that are empty or too old. Paths are read from a squadron's last command
 * summary, which covers orders being carried out as well as those still pending.
 */
#include "Command/CommandSummary.h"
#include "MainUI/OrderFeedbackManager.h"
#include "Scriptory/Scriptory.h"
#include "Sim/SobID.h"
#include "SimVis/View/DrawnPose.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

// Two frigates of the same player, 1000 apart. The game owns them, so the pointers are good for as
// long as it runs.
class OrderFeedback : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        manager = OrderFeedbackManager::instance();
        ASSERT_NE(manager, nullptr) << "the game made its manager";
        a = &game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
        b = &game.spawn("Kor_AssaultFrigate", 0, {1000, 0, 0});
    }

    TestGame game;
    OrderFeedbackManager* manager = nullptr;
    Squadron* a = nullptr;
    Squadron* b = nullptr;
};

TEST_F(OrderFeedback, ASquadronOrderedAgainMovesToTheNewEntryAndTheEmptyOneGoes) {
    Selection both;
    both.addSelection(a->getShips());
    both.addSelection(b->getShips());
    manager->add(both, 10.0f);
    ASSERT_EQ(manager->entries().size(), 1u);
    EXPECT_EQ(manager->entries()[0]->squadrons.size(), 2u);
    manager->add(a->getShips(), 11.0f);
    // The first entry has lost a but still holds b, so both entries count. Once b is ordered again
    // the first is empty, and the prune takes it away: three added less one leaves two.
    ASSERT_EQ(manager->entries().size(), 2u);
    EXPECT_FALSE(manager->entries()[0]->squadrons.contains(a));
    manager->add(b->getShips(), 12.0f);
    manager->prune(12.0f);
    EXPECT_EQ(manager->entries().size(), 2u) << "the first entry had no squadron left";
    manager->add(Selection(), 12.0f);
    EXPECT_EQ(manager->entries().size(), 2u) << "ships without squadrons make no entry";
}

TEST_F(OrderFeedback, LinesStayForTheDelayThenFadeAndTheLongestDelayNeverFades) {
    manager->setDelay(10);
    const float fade = manager->getFadeTime();
    EXPECT_FLOAT_EQ(manager->alphaAt(5), 1.0f);
    // Halfway through the fade, the line is half transparent.
    EXPECT_NEAR(manager->alphaAt(10 + fade / 2), 0.5f, 1e-4f);
    manager->add(a->getShips(), 0.0f);
    // The entry was added at time 0, so the time given to prune is its age. The two calls lie 0.01
    // on either side of the end of the fade.
    manager->prune(10 + fade - 0.01f);
    EXPECT_EQ(manager->entries().size(), 1u);
    manager->prune(10 + fade + 0.01f);
    EXPECT_TRUE(manager->entries().empty());

    // 500 is cut to kMaxDelay, and at that delay a line keeps its full alpha however old it gets.
    manager->setDelay(500);
    EXPECT_EQ(manager->getDelay(), OrderFeedbackManager::kMaxDelay);
    EXPECT_FLOAT_EQ(manager->alphaAt(100000), 1.0f);
    manager->setDelay(0);
    manager->add(a->getShips(), 0.0f);
    manager->prune(1 + fade + 0.01f);
    EXPECT_TRUE(manager->entries().empty()) << "a delay of 0 drops entries after a second and the fade";
}

TEST_F(OrderFeedback, AnOrderSentAndNotYetRunKeepsItsLinePastTheFade) {
    manager->setDelay(10);
    const float end = 10 + manager->getFadeTime();
    Selection both;
    both.addSelection(a->getShips());
    both.addSelection(b->getShips());
    manager->add(both, 0.0f);
    // The command is queued on b alone; one waiting squadron is enough to keep the entry it shares
    // with a.
    b->pushPendingCommand({CommandType::Move, b, vector3{0, 0, 5000}});
    manager->prune(end + 5.0f);
    EXPECT_EQ(manager->entries().size(), 1u) << "one of its squadrons still waits for its order";
    b->popPendingCommand();
    // The time is the same as in the prune before, so the pending command alone made the
    // difference.
    manager->prune(end + 5.0f);
    EXPECT_TRUE(manager->entries().empty());
}

TEST_F(OrderFeedback, AWaypointMoveShowsItsRemainingLegsAndAMinelayerTheMinesItWillLay) {
    const std::vector<vector3> legs{{0, 0, 4000}, {3000, 0, 4000}, {3000, 0, 8000}};
    ASSERT_TRUE(a->waypointMove({.path = legs}, SobID(), CommandOrigin::Script));
    // The order is given a step to start before its summary is read.
    game.step();
    FeedbackPath path = manager->pathOf(a->getLastCommandSummary());
    // The ends are compared, not the starts, because the first leg starts wherever the ships are
    // while every leg ends on a point of the path.
    std::vector<vector3> ends;
    for (const FeedbackPath::Segment& segment : path.segments)
        ends.push_back(segment.to);
    EXPECT_EQ(ends, legs) << "from the ships along the path, one formation";
    ASSERT_EQ(path.segments.size(), 3u);
    EXPECT_FALSE(path.segments[0].continued);
    EXPECT_TRUE(path.segments[1].continued) << "each leg starts where the one before ends";
    EXPECT_EQ(path.segments[1].from, legs[0]);

    Squadron& layer = game.spawn("Kor_Minelayer", 0, {-2000, 0, 0});
    const std::vector<vector3> field{{-2000, 0, 3000}, {-1500, 0, 3000}};
    layer.layMines(field, CommandOrigin::Script);
    game.step();
    path = manager->pathOf(layer.getLastCommandSummary());
    EXPECT_EQ(path.minePoints, field);
    // A minelayer gets a path to travel as well as the points of its mines.
    EXPECT_FALSE(path.segments.empty());

    // The target is the squadron's own drawn position, so there is no distance to draw a line
    // over. The command is pending, and the summary includes it without a step.
    b->pushPendingCommand({CommandType::Move, b, getInterpolatedPosition(*b)});
    EXPECT_TRUE(manager->pathOf(b->getLastCommandSummary()).segments.empty()) << "a squadron already there";
}

TEST_F(OrderFeedback, TheFileGivesDefaultsToEveryKindAndItsTablesOverrideThem) {
    Scriptory lua("OrderFeedbackTest");
    // Kinds are looked up by number: 1 reads Move, 2 attack, 8 and 21 Parade. A kind starts from
    // Default and its own table replaces just the keys it names, so Move gets green heads and no
    // feedback.
    ASSERT_TRUE(lua.RunString("fadeTime = 2\n"
                              "Default = {pulseHertz = 2, headColour = {1, 0, 0, 1}}\n"
                              "Move = {showFeedback = 0, headColour = {0, 1, 0, 1}}\n"
                              "Parade = {pulseSize = 0.5}\n"));
    OrderFeedbackManager fresh;
    fresh.readConfig(lua);
    EXPECT_EQ(fresh.getFadeTime(), 2.0f);
    EXPECT_EQ(fresh.getConfig(2).pulseHertz, 2.0f) << "attack keeps the default";
    EXPECT_EQ(fresh.getConfig(2).headColour, vector4(1, 0, 0, 1));
    EXPECT_FALSE(fresh.getConfig(1).showFeedback);
    EXPECT_EQ(fresh.getConfig(1).headColour, vector4(0, 1, 0, 1));
    EXPECT_EQ(fresh.getConfig(8).pulseSize, 0.5f);
    EXPECT_EQ(fresh.getConfig(21).pulseSize, 0.5f) << "the last kind reads Parade too";
    // The clamp leads to kind 21, whose Parade table sets no pulseHertz, so the 2 from Default
    // shows through.
    EXPECT_EQ(fresh.getConfig(99).pulseHertz, 2.0f) << "an unknown kind is clamped, not read past the end";
}

}  // namespace
