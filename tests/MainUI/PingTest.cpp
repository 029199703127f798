/*
 * Tests the life of pings in a running game: how they are made, numbered, expired, saved and
 * loaded, offered as click targets, and raised by game events or the sensors sweep. The fixture
 * starts the game and borrows its PingManager, which the tests drive directly or through events
 * and sensors blobs. A ping ages with drawn frames, while a ship's death takes simulation steps.
 * The tests therefore advance the clock that matters and then call execute(), after which the
 * expired pings are gone. A load replaces the manager, so it has to be fetched again afterwards.
 */
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Command/IdleCommand.h"
#include "MainUI/MainUI.h"
#include "MainUI/PingManager.h"
#include "MainUI/SelTarg.h"
#include "MainUI/SensorsBlobs.h"
#include "MainUI/UISelection.h"
#include "MainUI/Waypoint.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Universe.h"
#include "Sim/WaypointManager.h"
#include "Sim/World/UniverseClientData.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/View/Interpolator.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/Game/TestView.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a fresh Selection from the ships the squadron has at the time of the call.
Selection shipsOf(Squadron& squadron) {
    Selection ships;
    ships.addSelection(squadron.getShips());
    return ships;
}

class Pings : public testing::Test {
protected:
    void SetUp() override {
        // The manager comes with the running game, so the start has to precede the fetch.
        game.start();
        pings = PingManager::instance();
        ASSERT_NE(pings, nullptr) << "the running game has its manager";
    }

    /// The ping clock moves with the frames that are drawn.
    static void advanceClock(float seconds) { Interpolator::instance().frameRendered(seconds); }

    TestGame game;
    // Borrowed from the running game and stale after a load; a test that loads has to fetch it
    // again before using it.
    PingManager* pings = nullptr;
};

TEST(PingPulse, GrowsFromTheSmallToTheLargeSizeThenPauses) {
    PingTemplate style;
    style.minGrowSize = 100.0f;
    style.growTime = 2.0f;
    style.pauseTime = 1.0f;
    // A cycle lasts 2 + 1 = 3 and the smallest factor is 100 / 1000 = 0.1. Age 1 is halfway
    // through the growth, 0.1 + 0.9 * 0.5 = 0.55. Age 2.5 falls in the pause and gives 0, and ages
    // 3 and 4 wrap round to 0 and 1.
    const struct {
        float age, factor;
    } cases[] = {{0.0f, 0.1f}, {1.0f, 0.55f}, {2.5f, 0.0f}, {3.0f, 0.1f}, {4.0f, 0.55f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(style.sizeFactor(1000.0f, c.age), c.factor) << c.age;

    style.pauseTime = 0.0f;
    EXPECT_FLOAT_EQ(style.sizeFactor(1000.0f, 2.0f), 0.1f) << "without a pause the next pulse starts at once";
    style.growTime = 0.0f;
    EXPECT_EQ(style.sizeFactor(1000.0f, 1.0f), 0.0f) << "no pulse, and no division by zero";
    // The grow time is made valid again, so the zero size is the one bad input left; dividing the
    // smallest size by it must not happen either.
    style.growTime = 1.0f;
    EXPECT_EQ(style.sizeFactor(0.0f, 0.5f), 0.0f);
}

TEST_F(Pings, TemplatesComeFromTheFileAndNumbersStartAtOneAndAreNotReused) {
    for (const char* name : {"battle", "hyperspaceIn", "hyperspaceOut", "newShip"})
        EXPECT_NE(pings->lookupTemplate(name), nullptr) << name;
    // Comparing the pointers shows that letter case is ignored and that both spellings reach the
    // same template object.
    EXPECT_EQ(pings->lookupTemplate("BATTLE"), pings->lookupTemplate("battle"));
    EXPECT_EQ(pings->lookupTemplate("nosuch"), nullptr);

    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    EXPECT_EQ(pings->addOwnerPing(u"none", "newShip", nullptr), 0) << "an owner ping needs its owner";
    EXPECT_EQ(pings->addSelectionPing(u"none", "battle", Selection()), 0);
    // The two refused calls above returned 0 and used up no number, so the first ping that is made
    // still gets 1.
    EXPECT_EQ(pings->addOwnerPing(u"first", "newShip", frigate.getShips()[0]), 1);
    EXPECT_EQ(pings->addSelectionPing(u"second", "battle", shipsOf(frigate)), 2);
    EXPECT_TRUE(pings->removePing(2));
    EXPECT_FALSE(pings->removePing(2));
    // Number 2 has been removed, yet the next ping gets 3, so an old number cannot come to mean a
    // different ping.
    EXPECT_EQ(pings->addSelectionListPing(u"third", "battle", shipsOf(frigate)), 3);

    EXPECT_FALSE(pings->setDescription(3, 4, u"x"));
    EXPECT_FALSE(pings->setDescription(3, -1, u"x"));
    EXPECT_FALSE(pings->setValue(3, 1, 2.0f)) << "a ping has one value";
    EXPECT_FALSE(pings->setLabelVisible(7, true));
    EXPECT_TRUE(pings->setValue(3, 0, 2.0f));
    // The one value a ping has, at index 0, is what getBattleStatus() reads.
    EXPECT_EQ(pings->getPing(3)->getBattleStatus(), 2.0f);
}

TEST_F(Pings, APingLivesItsSpanOrUntilItsObjectsAreGone) {
    Squadron& frigates = game.spawn("Kor_Fighter", 0, {0, 0, 0}, 2);
    const PingTemplate& battle = pings->findTemplate("battle");
    // This check and the one on the other template guard the test's premise, since both come from
    // the data: one must run out and the other must not.
    ASSERT_GT(battle.lifespan, 0.0f);
    const PingTemplate& forever = pings->findTemplate("objective");
    ASSERT_LE(forever.lifespan, 0.0f);

    const int brief = pings->addSelectionPing(u"brief", battle, shipsOf(frigates));
    const int lasting = pings->addOwnerPing(u"lasting", forever, frigates.getShips()[0]);
    const int group = pings->addSelectionListPing(u"group", forever, shipsOf(frigates));
    EXPECT_EQ(pings->getPing(lasting)->getExpireTime(), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(pings->getPing(brief)->getExpireTime() - pings->getPing(brief)->getCreationTime(), battle.lifespan);
    EXPECT_GE(pings->getPing(brief)->getRadius(), battle.minWorldSize);

    // The drawn-frame clock passes the lifespan by a second. execute() is given 0, so the expiry
    // cannot come from its argument.
    advanceClock(battle.lifespan + 1.0f);
    pings->execute(0.0f);
    EXPECT_EQ(pings->getPing(brief), nullptr);
    ASSERT_NE(pings->getPing(lasting), nullptr) << "a lifespan of 0 lasts until removed";

    Ship* first = frigates.getShips()[0]->asShip();
    Ship* second = frigates.getShips()[1]->asShip();
    // The cast holds because this number came from addSelectionListPing(). The pointer is read
    // again after an execute(), once getPing() has shown that the ping still exists.
    const auto* follower = static_cast<const PingSelectionList*>(pings->getPing(group));
    ASSERT_EQ(follower->getFollowed(), first);
    first->dieNow();
    // The steps let the simulation finish the death before the pings are updated.
    game.step(3);
    pings->execute(0.0f);
    EXPECT_EQ(pings->getPing(lasting), nullptr) << "an owner ping dies with its owner";
    ASSERT_NE(pings->getPing(group), nullptr);
    EXPECT_EQ(follower->getFollowed(), second) << "it moves on to the group's first";

    // Made after the first ship died, so the death of the second leaves this ping with no living
    // ship.
    const int all = pings->addSelectionPing(u"all", forever, shipsOf(frigates));
    second->dieNow();
    game.step(3);
    pings->execute(0.0f);
    EXPECT_EQ(pings->getPing(all), nullptr) << "a group ping over ships that all died expires at its next update";
    EXPECT_EQ(pings->getPing(group), nullptr);
}

TEST_F(Pings, PingsAndPathsComeBackFromASaveAndLeaveTheSyncChecksumAsItWas) {
    Squadron& frigates = game.spawn("Kor_Fighter", 0, {0, 0, 0}, 2);
    game.run(1s);
    // Taken before any ping or path exists. These belong to one player's view, and if they entered
    // the checksum, machines in the same match would disagree.
    const std::uint32_t before = TestGame::checksum();

    const int owner = pings->addOwnerPing(u"mine", "objective", frigates.getShips()[0]);
    const int group = pings->addSelectionPing(u"group", "battle", shipsOf(frigates));
    pings->setDescription(group, 2, u"second line");
    pings->setLabelVisible(group, true);
    pings->setValue(group, 0, 0.75f);
    WaypointDrawing::install();
    WaypointManager& paths = Universe::instance().getClientData().waypointManager;
    paths.newEditingPath();
    paths.addWaypoint({0, 0, 1000});
    paths.addWaypoint({1000, 0, 1000});
    EXPECT_EQ(TestGame::checksum(), before);

    game.saveAndLoad();
    // The load has put a new manager in place of the one SetUp fetched.
    pings = PingManager::instance();
    ASSERT_NE(pings, nullptr);
    ASSERT_EQ(pings->pings().size(), 2u);
    const PingBase* loaded = pings->getPing(group);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind(), PingBase::Kind::Selection);
    EXPECT_EQ(loaded->getName(), u"group");
    EXPECT_EQ(loaded->getDescription(2), u"second line");
    EXPECT_TRUE(loaded->isLabelVisible());
    // The addresses are compared, so the loaded ping has to use the present manager's own template
    // and not a copy.
    EXPECT_EQ(loaded->getTemplate(), pings->lookupTemplate("battle"));
    EXPECT_EQ(static_cast<const PingSelection*>(loaded)->getSelection().size(), 2u);
    ASSERT_EQ(pings->getPing(owner)->kind(), PingBase::Kind::Owner);
    EXPECT_NE(static_cast<const PingOwner*>(pings->getPing(owner))->getOwner(), nullptr);
    // The saved pings had numbers 1 and 2. The counter has to come back with them, or a new ping
    // could take a number already in use.
    EXPECT_EQ(pings->addOwnerPing(u"next", "objective", game.squadron("Kor_Fighter").getShips()[0]), 3)
        << "numbers go on";

    WaypointManager& loadedPaths = Universe::instance().getClientData().waypointManager;
    ASSERT_EQ(loadedPaths.paths().size(), 1u);
    ASSERT_TRUE(loadedPaths.hasEditingPath()) << "the path being edited is the loaded one";
    const Selection& waypoints = loadedPaths.getEditingPath()->waypoints();
    ASSERT_EQ(waypoints.size(), 2u);
    EXPECT_EQ(waypoints[1]->getPosition(), vector3(1000, 0, 1000));
    // The waypoint's pointer back to its path has to lead to the loaded path, not to the one that
    // existed before the load.
    EXPECT_EQ(static_cast<const Waypoint*>(waypoints[0])->pPath, loadedPaths.getEditingPath());
}

// The pings are read early in a load. One refused later must not leave them, and their graphics, to a later game or
// to the program's exit, by which time the renderer that made their meshes is gone.
TEST_F(Pings, ALoadRefusedAfterThePingsWereReadLeavesNoManager) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    Squadron& others = game.spawn("Kor_Fighter", 0, {1000, 0, 0});
    const int group = pings->addSelectionPing(u"group", "battle", shipsOf(fighters));
    ASSERT_NE(group, 0);
    // This command is what makes the load fail: the report expected below names the commands of a
    // squadron.
    ASSERT_TRUE(fighters.giveCommand(std::make_unique<IdleCommand>(others, CommandOrigin::Game)));
    game.save();
    // The report has to be announced before the load that raises it.
    game.expectReport("the commands of a squadron");
    EXPECT_THROW(game.load(), Match::Error);
    EXPECT_EQ(PingManager::instance(), nullptr);

    game.start();
    ASSERT_NE(PingManager::instance(), nullptr);
    EXPECT_EQ(PingManager::instance()->getPing(group), nullptr)
        << "the next game starts without the refused one's pings";
}

TEST_F(Pings, AGroupPingOnTheScreenIsAClickTargetAndAJumpLeavesTheSelection) {
    Squadron& frigates = game.spawn("Kor_Fighter", 0, {0, 0, 0}, 2);
    game.run(1s);
    const GameCamera& view = lookAtTheOrigin(6000.0f);
    pings->addSelectionPing(u"battle", "battle", shipsOf(frigates));
    pings->addOwnerPing(u"one", "objective", frigates.getShips()[0]);

    UISelection& selection = *UISelection::instance();
    selection.rebuildGroupTargets(view, nullptr, nullptr, false);
    const auto& targets = selection.getGroupTargets();
    // The target is recognised by its priority alone, so this relies on the battle template having
    // one that no other target here shares.
    const auto ping = std::ranges::find_if(targets, [](const auto& target) {
        return target->priority == PingManager::instance()->findTemplate("battle").metaSelPriority;
    });
    ASSERT_NE(ping, targets.end()) << "the group ping offers its ships";
    EXPECT_EQ((*ping)->members.size(), 2u);
    // The flags are compared as a whole, so the target may carry no flag besides Clickable.
    EXPECT_EQ((*ping)->flags, MetaSelTarg::Clickable);

    selection.setSelection(shipsOf(frigates), nullptr);
    ASSERT_EQ(selection.getSelected().size(), 2u);
    // Nothing is called on the selection between the jump and the check, so the ships have to drop
    // out as part of the jump itself.
    Universe::instance().getHyperspaceManager().park(frigates);
    EXPECT_TRUE(selection.getSelected().empty()) << "ships that jump leave the selection";
}

// The news of a finished build comes to the manager among all the game's events; only the local player's is pinged.
TEST_F(Pings, AShipBuiltForTheLocalPlayerIsPingedAtItsBuilder) {
    Ship& yard = *game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0}).getShips()[0]->asShip();
    Squadron& built = game.spawn("Kor_Fighter", 0, {500, 0, 0});
    Player& local = *Universe::instance().getLocalPlayer();
    // Takes player 1 when the local player is 0, and player 0 otherwise, so the two always differ.
    Player& other = game.player(local.getIndex() == 0 ? 1 : 0);
    // The last number handed out stands in for a count: if it has not moved, no ping was made.
    const int before = pings->lastID();
    raiseGameEvent(GameEvent_BuildUnitComplete{&other, &yard, &built});
    EXPECT_EQ(pings->lastID(), before) << "another player's new ship";

    // The event differs from the first in its player alone. No step or frame follows, so the ping
    // has to be made while the event is being raised.
    raiseGameEvent(GameEvent_BuildUnitComplete{&local, &yard, &built});
    ASSERT_EQ(pings->lastID(), before + 1);
    const PingBase& ping = *pings->getPing(before + 1);
    EXPECT_EQ(ping.getTemplate(), pings->lookupTemplate("newShip"));
    ASSERT_EQ(ping.kind(), PingBase::Kind::Owner);
    // The owner is the yard that built the squadron, not the new fighters.
    EXPECT_EQ(static_cast<const PingOwner&>(ping).getOwner(), &yard);
}

TEST_F(Pings, AFightInTheSweepRaisesABattlePingOverTheEnemies) {
    Squadron& mine = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    Squadron& theirs = game.spawn("Drk_AssaultFrigate", 1, {0, 0, 1200});
    game.run(2s);
    // Each side is ordered to attack the ships of the other; 1 - player turns 0 into 1 and 1 into
    // 0.
    for (const int player : {0, 1})
        sendAttackOrder(game.player(player).getOwnedSquadrons(), game.player(1 - player).getOwnedShips(), false, player,
                        true);
    ASSERT_TRUE(game.runUntil([&] { return mine.getShips()[0]->asShip()->isInCombat(); }, 30s));
    const GameCamera& view = lookAtTheOrigin(6000.0f);
    SensorsBlobList& blobs = *MainUI::instance()->blobSet();
    bool pinged = false;
    // Up to 60 updates of 0.1 give the sweep 6 seconds to pass over the fight. The simulation is
    // not stepped meanwhile, so the ships stay where the fight began.
    for (int frame = 0; frame < 60 && !pinged; ++frame) {
        // The blobs are cleared and rebuilt for the view before each update, so the sweep works on
        // a fresh set every time.
        blobs.clear();
        SensorsBlobs::rebuild(view);
        blobs.update(0.1f, view, Selection());
        for (const auto& [id, ping] : pings->pings())
            if (ping->getName() == u"battle" && ping->getTemplate() == pings->lookupTemplate("battle")) {
                pinged = true;
                // The cast relies on the name and template just checked, which mark the ping as
                // one made over a selection.
                const Selection& enemies = static_cast<const PingSelection&>(*ping).getSelection();
                EXPECT_TRUE(enemies.intersects(theirs.getShips()));
                EXPECT_FALSE(enemies.intersects(mine.getShips())) << "the ping covers the enemies only";
            }
    }
    EXPECT_TRUE(pinged) << "a sweep of the map passes over the fight within its time";
}

}  // namespace
