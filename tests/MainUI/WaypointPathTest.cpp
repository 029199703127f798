/*
 * Builds waypoint paths through the manager in the running universe's client data and checks how
 * they are edited, picked with a ray and flown. A path is begun, given waypoints and finished; a
 * ray test then picks a path and a direction, which the path query and the move order use. The
 * manager keeps the insertion place and the last pick between calls, so the order of the calls
 * within a test matters. Each test starts a game of its own.
 */
#include "Command/Command.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/UISelection.h"
#include "MainUI/Waypoint.h"
#include "Sim/CommandType.h"
#include "Sim/EventPointerManager.h"
#include "Sim/SobID.h"
#include "Sim/Universe.h"
#include "Sim/WaypointManager.h"
#include "Sim/World/UniverseClientData.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class WaypointPaths : public testing::Test {
protected:
    // The manager belongs to the universe's client data, so its address is taken only after the
    // start.
    void SetUp() override {
        game.start();
        WaypointDrawing::install();
        manager = &Universe::instance().getClientData().waypointManager;
    }

    // Gives the new waypoint, or null when the manager added none, as happens while no path is
    // being edited.
    Sob* add(const vector3& position) {
        const Selection& added = manager->addWaypoint(position);
        return added.empty() ? nullptr : added[0];
    }

    // Lists the waypoints in path order by their x alone, which identifies them because the tests
    // that use it give each a different x. A path must be under edit, as the pointer is not
    // checked.
    std::vector<float> xs() const {
        std::vector<float> out;
        for (const Sob* waypoint : manager->getEditingPath()->waypoints())
            out.push_back(waypoint->getPosition().x);
        return out;
    }

    TestGame game;
    WaypointManager* manager = nullptr;
};

TEST_F(WaypointPaths, WaypointsGoAfterTheSelectedOneOrToTheFrontAfterTheFirst) {
    EXPECT_EQ(add({0, 0, 0}), nullptr) << "no path is edited";
    manager->newEditingPath();
    Sob* first = add({0, 0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getSobType(), SobType::Waypoint);
    add({1, 0, 0});
    Sob* third = add({2, 0, 0});
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(static_cast<Waypoint*>(third)->pPath, manager->getEditingPath());

    manager->selectWaypoint(first);
    // The place stays the same between clicks: -1 goes to the front, then -2 goes to the front
    // before it.
    add({-1, 0, 0});
    add({-2, 0, 0});
    EXPECT_EQ(xs(), (std::vector<float>{-2, -1, 0, 1, 2})) << "index 0 inserts at the front";

    // Index 3 is the waypoint at x 1. Both new ones go in at index 4, so 11 pushes 10 on to index
    // 5.
    Sob* second = manager->getEditingPath()->waypoints()[3];
    manager->selectWaypoint(second);
    add({10, 0, 0});
    add({11, 0, 0});
    EXPECT_EQ(xs(), (std::vector<float>{-2, -1, 0, 1, 11, 10, 2})) << "right after it, in reverse order of clicking";
}

TEST_F(WaypointPaths, EmptyPathsAreDroppedAndDeletedOnesAreForgottenEverywhere) {
    manager->newEditingPath();
    manager->finishEditing();
    EXPECT_TRUE(manager->paths().empty()) << "a path without waypoints is not kept";

    manager->newEditingPath();
    Sob* a = add({0, 0, 0});
    Sob* b = add({1000, 0, 0});
    manager->finishEditing();
    ASSERT_EQ(manager->paths().size(), 1u);
    vector3 join;
    // The ray passes 100 from the path's middle and picks it. Without this the later check that
    // nothing is remembered would hold even if deletion forgot nothing.
    ASSERT_TRUE(manager->hitTestPaths({500, 100, 1000}, {0, 0, -1}, join));
    manager->selectWaypoint(a);
    Selection both;
    both.add(a);
    both.add(b);
    manager->deleteWaypoints(both);
    EXPECT_TRUE(manager->paths().empty());
    EXPECT_FALSE(manager->hasEditingPath()) << "the deleted path is not edited any more";
    std::vector<vector3> points;
    int first = 0;
    bool forward = true;
    EXPECT_FALSE(manager->getPathInfo(points, join, first, forward)) << "nor remembered";
    EXPECT_EQ(add({0, 0, 0}), nullptr);

    manager->newEditingPath();
    add({0, 0, 0});
    // Finishing would have kept this path, since it has a waypoint. Dropping discards it.
    manager->dropEditingPath();
    EXPECT_TRUE(manager->paths().empty()) << "dropped whatever it holds";
}

TEST_F(WaypointPaths, TheHitTestFindsTheJoinAndFollowsTheDirectionTheCursorSlides) {
    manager->newEditingPath();
    add({0, 0, 0});
    add({1000, 0, 0});
    add({2000, 0, 0});
    manager->finishEditing();
    vector3 join;
    EXPECT_FALSE(manager->hitTestPaths({500, 5000, 1000}, {0, 0, -1}, join)) << "farther than the snap distance";

    // The ray runs down z at x 1500, so the nearest point of the path is 1500 along it, halfway
    // through the second segment.
    ASSERT_TRUE(manager->hitTestPaths({1500, 100, 1000}, {0, 0, -1}, join));
    EXPECT_NEAR(join.x, 1500, 0.1f);
    EXPECT_NEAR(join.y, 0, 0.1f);
    // Sliding forward along the same segment: the points run to the end from the segment's start.
    ASSERT_TRUE(manager->hitTestPaths({1700, 100, 1000}, {0, 0, -1}, join));
    // From 1500 to 1700 is a fifth of the 1000 long segment, enough to set the direction to
    // forward.
    EXPECT_GT(manager->getArrowDirection().x, 0.99f);
    ASSERT_EQ(manager->getCurrentPath().size(), 3u);
    EXPECT_NEAR(manager->getCurrentPath()[1].x, 1000, 0.1f);
    EXPECT_NEAR(manager->getCurrentPath()[2].x, 2000, 0.1f);
    // Less than a hundredth of the segment keeps the direction.
    ASSERT_TRUE(manager->hitTestPaths({1695, 100, 1000}, {0, 0, -1}, join));
    // The step back from 1700 to 1695 is 0.005 of the segment, below the threshold, so a trembling
    // cursor does not flip the arrow.
    EXPECT_GT(manager->getArrowDirection().x, 0.99f);
    // Backward: from the segment's end back to the first waypoint.
    ASSERT_TRUE(manager->hitTestPaths({1300, 100, 1000}, {0, 0, -1}, join));
    EXPECT_LT(manager->getArrowDirection().x, -0.99f);
    ASSERT_EQ(manager->getCurrentPath().size(), 4u);
    EXPECT_NEAR(manager->getCurrentPath()[1].x, 2000, 0.1f);
    EXPECT_NEAR(manager->getCurrentPath()[3].x, 0, 0.1f);

    std::vector<vector3> points;
    // Both values start as the opposite of what is expected, so the checks below show that the
    // call wrote them.
    int first = 0;
    bool forward = true;
    ASSERT_TRUE(manager->getPathInfo(points, join, first, forward));
    EXPECT_EQ(points.size(), 3u);
    // The query gives the path's own three waypoints without the join. Going backward from the
    // second segment, the first one reached is index 2, at x 2000.
    EXPECT_EQ(first, 2);
    EXPECT_FALSE(forward);
}

TEST_F(WaypointPaths, ARayAlongASegmentAndAOneWaypointPathGiveFiniteAnswers) {
    vector3 closest;
    float fraction = -1;
    // The ray is parallel to the segment, 10 away, so no single point is the closest and a plain
    // line formula would divide by zero. Any fraction from 0 to 1 is right, hence the range check.
    const float d = segmentToRayDistance({0, 0, 0}, {1000, 0, 0}, {-500, 10, 0}, {5000, 10, 0}, closest, fraction);
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_NEAR(d, 10, 0.01f);
    EXPECT_TRUE(fraction >= 0 && fraction <= 1);

    manager->newEditingPath();
    add({0, 0, 0});
    manager->finishEditing();
    vector3 join;
    EXPECT_FALSE(manager->hitTestPaths({0, 0, 1000}, {0, 0, -1}, join)) << "no segment to hit";
}

TEST_F(WaypointPaths, AWaypointPathMoveSendsTheShipsAlongThePickedPath) {
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    game.run(1s);
    manager->newEditingPath();
    add({0, 0, 2000});
    add({2000, 0, 2000});
    manager->finishEditing();
    vector3 join;
    // This pick must come before the order, which is given no path of its own. The ray starts at z
    // 3000 and passes the segment at z 2000.
    ASSERT_TRUE(manager->hitTestPaths({1000, 100, 3000}, {0, 0, -1}, join));
    MainUIImpl& impl = MainUI::instance()->impl();
    impl.selection->select(frigate.getShips());
    impl.setInterfaceState(InterfaceState::WaypointPathMove);
    impl.orderWaypointPathMove(true);
    EXPECT_EQ(impl.interfaceState, InterfaceState::Normal);
    // The order takes effect as the game runs, so the active command is read only after that.
    game.run(1s);
    const Command* command = frigate.getActiveCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getType(), CommandType::WaypointMove);
}

}  // namespace

namespace {

TEST_F(WaypointPaths, PathsAndPointersLeaveTheSyncChecksumAsItWas) {
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    game.run(1s);
    // The game does not run between the two checksums, so a difference could come only from the
    // path or the pointer. Both are local to one player's interface and must not count as a loss
    // of sync.
    const std::uint32_t before = TestGame::checksum();
    manager->newEditingPath();
    add({0, 0, 2000});
    add({2000, 0, 2000});
    manager->finishEditing();
    Universe::instance().getEventPointerManager()->add(SobID::of(frigate.getShips()[0]), {1, 1, 1, 1}, 0);
    EXPECT_EQ(TestGame::checksum(), before);
}

}  // namespace
