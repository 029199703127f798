#include "App/VkrIdentify.h"
#include "Orvask/FilePath.h"
#include "Rules/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Ship/Ship.h"
#include "Sim/PersistantData.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

namespace {

TEST(StartingFleets, EveryLevelGivesEachPlayerAFleetThatLaunches) {
    for (const char* level : {"duel", "crossroads", "maelstrom"}) {
        SCOPED_TRACE(level);
        TestGame game;
        game.startLevel(level);
        const Squadron& flagship = game.squadron("Flagship");
        EXPECT_LT(dot(flagship.getOrientation().forward(), flagship.getPosition().normalized()), -0.99f)
            << "it faces the middle";
        const auto launched = [&] {
            return game.player(0).getSleepingShips().empty() && game.player(1).getSleepingShips().empty();
        };
        EXPECT_TRUE(game.runUntil(launched, 90s));
        EXPECT_GT(game.player(0).getOwnedShips().size(), 10u);
        EXPECT_GT(game.player(1).getOwnedShips().size(), 10u);
    }
}

TEST(Deathmatch, EndsWhenOnlyOneSideCanStillBuild) {
    TestGame game;
    game.setup.script = "data:scripts/exhibition/rules.lua";
    game.startLevel("duel");
    ASSERT_TRUE(game.run(5s));
    for (Sob* ship : Selection(game.player(1).getOwnedShips())) {
        if (ship->asShip()->getBuildQueue())
            ship->kill(KillReason::Retired);
    }
    EXPECT_FALSE(game.run(30s));
}

TEST(PersistentFleet, CarriesShipsModulesJobsResearchAndResourcesIntoTheNextGame) {
    TestGame game;
    const auto start = [&] {
        game.start(R"(addPoint("PlayerStartPoint", {0, 0, 5000}, {0, 0, 0}))");
        FilePath::AddAlias("campaign", "test", 0, FilePathHD::Create(game.files / "campaign", StreamMode::ReadWrite));
    };
    start();
    Squadron& home = game.spawn("Kor_Mothership", 0);
    game.spawn("Kor_Fighter", 0, {3000, 0, 0}, 2).getLeadShip()->setHotkeyGroup(3, true);
    game.spawn("Drk_Carrier", 1, {40000, 0, 0});
    game.player(0).setResourceUnitsRaw(toFixedRU(700));
    const std::uint32_t research = game.player(0).getResearchManager().getMasterList().front()->getId();
    game.player(0).getResearchManager().grantResearch(research);
    game.step(2);
    BuildQueue& queue = *home.getLeadShip()->getBuildQueue();
    ASSERT_TRUE(queue.placeSubSystem(VkrIdentify::getSobId("Sub_Research")));
    ASSERT_TRUE(queue.queueBuild(VkrIdentify::getSobId("Kor_Collector")));
    game.step(30);
    const std::size_t modules = home.getLeadShip()->getSubSystems().size();
    const int costLeft = toWholeRU(queue.getJobs().front()->m_costLeft);
    const int resources = game.player(0).getResourceUnits();
    PersistantData::writeFleet(2);

    start();
    EXPECT_FALSE(PersistantData::loadFleet(3, 0));
    ASSERT_TRUE(PersistantData::loadFleet(2, VkrIdentify::getSobId("Kor_Mothership")));
    EXPECT_EQ(game.universe().getSquadrons().size(), 2u);
    const Ship& ship = *game.squadron("Kor_Mothership").getLeadShip();
    EXPECT_EQ(ship.getPosition(), vector3(0, 0, 5000));
    EXPECT_EQ(ship.getSubSystems().size(), modules);
    ASSERT_EQ(ship.getBuildQueue()->getJobs().size(), 1u);
    EXPECT_NEAR(toWholeRU(ship.getBuildQueue()->getJobs().front()->m_costLeft), costLeft, 1);
    EXPECT_EQ(game.squadron("Kor_Fighter").getShipCount(), 2u);
    EXPECT_TRUE(game.squadron("Kor_Fighter").getLeadShip()->isInHotkeyGroup(3));
    EXPECT_TRUE(game.player(0).getResearchManager().hasDoneResearch(research));
    EXPECT_EQ(game.player(0).getResourceUnits(), resources);
    FilePath::RemoveAlias("campaign", "test");
}

}  // namespace
