/*
 * Plays whole games to check the fleets that players begin with and the fleet that one game hands
 * to the next. A level is started through TestGame and run until a condition holds or a time limit
 * passes, and the outcome is then read from the players, their squadrons and the universe. The
 * tests of the carried fleet write a fleet, or a script in its form, to the folder behind the
 * "campaign" alias, start a game and load from there. They add that alias after each start and
 * before any writing or loading, and take it away when the test is over.
 */
#include "Net/Orders/MoveOrders.h"
#include "Orvask/FilePath.h"
#include "Platform/LargePages.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/PersistantData.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "Squadron/StrikeGroup.h"
#include "Support/BuildPaths.h"
#include "Support/Game/TestGame.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

TEST(StartingFleets, EveryLevelGivesEachPlayerAFleetThatLaunches) {
    for (const char* level : {"duel", "crossroads", "maelstrom"}) {
        SCOPED_TRACE(level);
        TestGame game;
        game.startLevel(level);
        const Squadron& flagship = game.squadron("Flagship");
        // The normalized position points from the middle to the flagship, so a ship that looks
        // straight at the middle gives -1. The limit of -0.99 leaves it about 8 degrees to either
        // side.
        EXPECT_LT(dot(flagship.getOrientation().forward(), flagship.getPosition().normalized()), -0.99f)
            << "it faces the middle";
        const auto launched = [&] {
            return game.player(0).getSleepingShips().empty() && game.player(1).getSleepingShips().empty();
        };
        EXPECT_TRUE(game.runUntil(launched, 90s));
        // A side without any ships would have no sleeping ones either and would pass the wait
        // above at once, so the size of each fleet is checked as well.
        EXPECT_GT(game.player(0).getOwnedShips().size(), 10u);
        EXPECT_GT(game.player(1).getOwnedShips().size(), 10u);
    }
}

// The fleet waits in the mothership's hangar for its first second, and the hangar then sends it out. A move ordered
// before that is followed once each squadron is out, before the hangar's rally point set elsewhere.
TEST(StartingFleets, AMoveOrderedWhileTheFleetIsStillInsideIsFollowedOnceItIsOut) {
    TestGame game;
    game.startLevel("duel");
    Squadron& flagship = game.squadron("Flagship");
    const vector3 home = flagship.getPosition();
    flagship.getLeadShip()->getShipHold()->setRallyPoint(home + vector3(6000, 0, 0));
    // Few enough steps that the squadrons are still asleep in the hangar, which the assertion in
    // the loop confirms for each of them.
    game.step(5);
    SquadronList inside;
    // The flagship is left out because it is the ship the others wait in: it is never inside, and
    // it gets no order.
    for (const auto& [id, squadron] : game.universe().getSquadrons())
        if (squadron->getPlayer() == &game.player(0) && squadron.get() != &flagship) {
            ASSERT_TRUE(squadron->isSleeping()) << squadron->getFirstShip()->getSobName();
            inside.add(squadron.get());
        }
    // all_of is true for an empty list, so without this check the wait below could succeed with no
    // squadron at all.
    ASSERT_GT(inside.size(), 5u);
    const vector3 destination = home * 0.5f;
    game.order(std::make_unique<MoveOrder>(0, inside, destination, home, false));

    // Being near is not enough, as a squadron must also have left the hangar. The squadrons share
    // one destination and cannot all stand on it, hence the 2500 of room around it.
    const auto arrived = [&] {
        return std::ranges::all_of(inside, [&](const Squadron* squadron) {
            return !squadron->isSleeping() && distance(squadron->getPosition(), destination) < 2500;
        });
    };
    EXPECT_TRUE(game.runUntil(arrived, 180s));
}

/// The fleets are the most of a great battle's memory: they move into large pages with the rest of the world as the
/// game starts, so that the first step finds no growth of the heap to gather.
TEST(StartingFleets, AreInTheHeapMovedIntoLargePagesBeforeTheFirstStep) {
    TestGame game;
    game.setup.players = 0;
    game.setup.humans = 0;
    game.setup.script.clear();
    game.startLevel("battle4000");
    // Makes sure that the large fleet is there when the heap is measured, since a near empty world
    // would say little about it.
    EXPECT_GT(game.player(0).getOwnedShips().size(), 500u);
    // The call does the gathering itself and tells how much it found. Zero bytes mean that the
    // start had already moved everything and left nothing for the first step.
    EXPECT_EQ(Plat::LargePages::useForHeapGrowth().heapBytes, 0u);
}

/// The levels that give each side collectors of their own beside a field, with the starting fleet on top: the
/// mothership that unloads them, its dock queue and its latch pads must be clear of the level's ships and rocks, or a
/// collector coming back full waits beside them for ever.
TEST(StartingFleets, TheLevelsOwnCollectorsKeepUnloadingAtTheFleetsMothership) {
    for (const char* level : {"outpost", "narrows"}) {
        SCOPED_TRACE(level);
        TestGame game;
        // The level is not taken from the game's data but copied from the tests' folder, and it
        // has to be in place before startLevel looks for it by name.
        if (std::string_view(level) == "narrows") {  // the level of the played network skirmish
            std::ifstream file(sourceFolder() / "tests/Net/Played/narrows.level");
            game.writeData("leveldata/multiplayer/deathmatch/narrows.level",
                           std::string(std::istreambuf_iterator<char>(file), {}));
        }
        game.startLevel(level);
        // For each collector, the load seen at the last look and the number of times it has been
        // emptied since the start.
        std::map<const Ship*, std::pair<int, int>> loadAndUnloads;
        for (const char* name : {"CollectorA0", "CollectorB0", "CollectorA1", "CollectorB1"}) {
            Squadron& collector = game.squadron(name);
            collector.resource({}, CommandOrigin::Player);
            loadAndUnloads[collector.getFirstShip()] = {0, 0};
        }
        const int funds[] = {game.player(0).getResourceUnits(), game.player(1).getResourceUnits()};
        (void)game.runUntil(
            [&] {
                for (auto& [ship, counts] : loadAndUnloads) {
                    const int load = ship->getResourceUnits();
                    // An unloading is the change from some load to none. Loads seen as 0, 200,
                    // 300, 120, 0, 0 count once, at the step from 120 to 0. The old load must be
                    // compared before the next line overwrites it.
                    counts.second += counts.first > 0 && load == 0;
                    counts.first = load;
                }
                // Never true, so runUntil plays the full 600 seconds and the lambda merely watches
                // the loads. That is also why the result of runUntil is dropped.
                return false;
            },
            600s);
        for (const auto& [ship, counts] : loadAndUnloads)
            EXPECT_GE(counts.second, 4) << ship->getSquadron()->getName();
        // The map is ordered by address, so this is the capacity of whichever collector comes
        // first, and it stands for all four. Each side has two collectors with at least four
        // unloadings each, which makes the 8 loads expected below.
        const int load = loadAndUnloads.begin()->first->getResourceCapacity();
        for (int player : {0, 1})
            EXPECT_GE(game.player(player).getResourceUnits() - funds[player], 8 * load) << "player " << player;
    }
}

TEST(Deathmatch, EndsWhenOnlyOneSideCanStillBuild) {
    TestGame game;
    game.setup.script = "data:scripts/exhibition/rules.lua";
    game.startLevel("duel");
    // run() returns true while the game is still going. This shows that it does not end by itself
    // before player 1 loses its builders.
    ASSERT_TRUE(game.run(5s));
    // The loop walks a Selection of its own made from the player's ships, so the kills do not
    // change the list under it.
    for (Sob* ship : Selection(game.player(1).getOwnedShips())) {
        // Ships without a build queue are spared: the side has to lose because it can no longer
        // build, not because it has nothing left.
        if (ship->asShip()->getBuildQueue())
            ship->kill(KillReason::Retired);
    }
    EXPECT_FALSE(game.run(30s));
}

TEST(PersistentFleet, CarriesShipsModulesJobsResearchAndResourcesIntoTheNextGame) {
    TestGame game;
    // Called once for the game that writes the fleet and once for the game that receives it. The
    // point it adds is where the carried fleet is to arrive.
    const auto start = [&] {
        game.start(R"(addPoint("PlayerStartPoint", {0, 0, 5000}, {0, 0, 0}))");
        FilePath::AddAlias("campaign", "test", 0, FilePathHD::Create(game.files / "campaign", StreamMode::ReadWrite));
    };
    start();
    Squadron& home = game.spawn("Kor_Mothership", 0);
    game.spawn("Kor_Fighter", 0, {3000, 0, 0}, 2).getLeadShip()->setHotkeyGroup(3, true);
    // Belongs to the other player and must stay behind: after loading, just the mothership and the
    // fighters are expected.
    game.spawn("Drk_Carrier", 1, {40000, 0, 0});
    game.player(0).setResourceUnitsRaw(toFixedRU(700));
    const std::uint32_t research = game.player(0).getResearchManager().getMasterList().front()->getId();
    game.player(0).getResearchManager().grantResearch(research);
    game.step(2);
    BuildQueue& queue = *home.getLeadShip()->getBuildQueue();
    ASSERT_TRUE(queue.placeSubSystem(VkrIdentify::getSobId("Sub_Research")));
    ASSERT_TRUE(queue.queueBuild(VkrIdentify::getSobId("Kor_Collector")));
    game.step(30);
    // These numbers are copied out now because the next start replaces the world, and with it the
    // ships and the queue that home and queue refer to.
    const std::size_t modules = home.getLeadShip()->getSubSystems().size();
    const int costLeft = toWholeRU(queue.getJobs().front()->m_costLeft);
    const int resources = game.player(0).getResourceUnits();
    PersistantData::writeFleet(2);

    start();
    // Only fleet 2 was written, so asking for fleet 3 has to fail. It must also add nothing to the
    // world, or the count of two squadrons below would be wrong.
    EXPECT_FALSE(PersistantData::loadFleet(3, 0));
    ASSERT_TRUE(PersistantData::loadFleet(2, VkrIdentify::getSobId("Kor_Mothership")));
    EXPECT_EQ(game.universe().getSquadrons().size(), 2u);
    const Ship& ship = *game.squadron("Kor_Mothership").getLeadShip();
    EXPECT_EQ(ship.getPosition(), vector3(0, 0, 5000));
    EXPECT_EQ(ship.getSubSystems().size(), modules);
    ASSERT_EQ(ship.getBuildQueue()->getJobs().size(), 1u);
    // The cost left is compared in whole units, so a difference of one is allowed for rounding. A
    // job that began anew would show its full cost again.
    EXPECT_NEAR(toWholeRU(ship.getBuildQueue()->getJobs().front()->m_costLeft), costLeft, 1);
    EXPECT_EQ(game.squadron("Kor_Fighter").getShipCount(), 2u);
    EXPECT_TRUE(game.squadron("Kor_Fighter").getLeadShip()->isInHotkeyGroup(3));
    EXPECT_TRUE(game.player(0).getResearchManager().hasDoneResearch(research));
    EXPECT_EQ(game.player(0).getResourceUnits(), resources);
    FilePath::RemoveAlias("campaign", "test");
}

/// A game with the point where a carried fleet arrives, and the campaign's folder of fleets.
class CarriedFleet : public testing::Test {
protected:
    // The same point as in the text of the level in start(); the two have to be changed together.
    static constexpr vector3 kArrival{0, 0, 5000};

    void start() {
        game.start(R"(addPoint("PlayerStartPoint", {0, 0, 5000}, {0, 0, 0}))");
        FilePath::AddAlias("campaign", "test", 0, FilePathHD::Create(game.files / "campaign", StreamMode::ReadWrite));
    }
    // Runs even when a failed ASSERT leaves the test early, so the alias does not reach the next
    // test.
    void TearDown() override { FilePath::RemoveAlias("campaign", "test"); }

    /// Adds two items to the Korvessans' research, neither of which needs anything: one costs nothing.
    void addFreeResearch() {
        // The written file takes the place of the built one, so the original text is copied in
        // front of the additions. If the file lists 40 items, getn makes the new ones 41 and 42.
        // Call this before start(), which reads the data.
        const std::string file = "scripts/building and research/korvessan/research.lua";
        std::ostringstream text;
        text << std::ifstream(builtDataFolder() / file).rdbuf() << R"(
            research[getn(research) + 1] = {Name = "Gratis", DisplayedName = "", Description = "", Cost = 0, Time = 30}
            research[getn(research) + 1] = {Name = "Halfway", DisplayedName = "", Description = "", Cost = 200, Time = 30}
        )";
        game.writeData(file, text.str());
    }

    // Looks the item up in the current game each time. A reference from before a start() must not
    // be used after it.
    ResearchData& research(std::string_view name) {
        const ResearchManager& manager = game.player(0).getResearchManager();
        const auto found =
            std::ranges::find_if(manager.getMasterList(), [&](const auto& item) { return item->getName() == name; });
        if (found == manager.getMasterList().end())
            throw std::logic_error("No research called " + std::string(name));
        return **found;
    }

    TestGame game;
};

TEST_F(CarriedFleet, WithoutACarrierTheSquadronsStayWhereTheyArrive) {
    start();
    game.player(0).setResourceUnitsRaw(toFixedRU(1200) + 717);  // 1200.7
    // Mixes sound entries with ones that the loader has to pass over: a string among the
    // squadrons, a subsystem of an unknown name and one at an index where the fighter has no place
    // for it.
    game.files.write("campaign/persist2.lua", R"(PersistantData = {
        RUs = 500,
        StrikeGroups = {{name = "Screen", Squadrons = {{type = "Kor_Fighter", name = "Left"}, {type = "Kor_Fighter"}}}},
        Squadrons = {
            {type = "Kor_Scout", name = "Eyes", number = 3, tactic = 2, subsystems = {{index = 0, name = "Sub_Nothing"}}},
            "not a squadron",
            {type = "Kor_Fighter", name = "Stray", teamColourHandle = 1, subsystems = {{index = 9, name = "Sub_Research"}}},
        },
    })");
    ASSERT_TRUE(PersistantData::loadFleet(2, 0));

    EXPECT_TRUE(game.reports.contains("ERROR IN PERSISTANT DATA, bad subsystem name Sub_Nothing"));
    // The carried 500 are added to what the player has: 1200.7 + 500 = 1700.7, of which the whole
    // part is told.
    EXPECT_EQ(game.player(0).getResourceUnits(), 1700);
    // Two squadrons in the strike group, three Eyes because number = 3 makes three squadrons, and
    // Stray. The string adds none.
    EXPECT_EQ(game.universe().getSquadrons().size(), 6u);
    EXPECT_EQ(game.squadron("Left").getStrikeGroup()->getName(), "Screen");
    EXPECT_EQ(game.squadron("Stray").getLeadShip()->getSubSystems().size(), 0u);
    // The colour handle in the file means nothing in this game. Stray gets the same one as Left,
    // whose entry names no handle.
    EXPECT_EQ(game.squadron("Stray").getLeadShip()->getOrigTeamColourHandle(),
              game.squadron("Left").getLeadShip()->getOrigTeamColourHandle());
    // Three squadrons share the name Eyes, so the check goes through all squadrons instead of
    // fetching one by name.
    for (const auto& [id, squadron] : game.universe().getSquadrons()) {
        EXPECT_FALSE(squadron->isDoing(CommandType::Parade)) << squadron->getName();
        EXPECT_LT(distance(squadron->getPosition(), kArrival), 3000.0f) << squadron->getName();
        if (squadron->getName() == "Eyes")
            EXPECT_EQ(squadron->getTactics(), TacticsType::Passive);
    }
    EXPECT_TRUE(game.step(5));
}

TEST_F(CarriedFleet, ASquadronOfATypeThatIsNotInstalledIsLeftOut) {
    start();
    // The missing type stands in each place that can name one: a strike group, the loose squadrons
    // and a ship's hold. Each time a sound entry follows somewhere after it, which must still be
    // loaded.
    game.files.write("campaign/persist2.lua", R"(PersistantData = {
        StrikeGroups = {{name = "Screen", Squadrons = {{type = "Kor_Gone", name = "Lost"}, {type = "Kor_Fighter"}}}},
        Squadrons = {
            {type = "Kor_Gone", name = "Ghost", number = 4},
            {type = "", name = "Nameless"},
            {type = "Kor_Mothership", name = "Home", shiphold = {{index = 0, type = "Kor_Gone"}, {index = 0, type = "Kor_Scout"}}},
        },
    })");
    ASSERT_TRUE(PersistantData::loadFleet(2, 0));

    EXPECT_TRUE(game.reports.contains("ERROR IN PERSISTANT DATA, bad ship type Kor_Gone"));
    std::multiset<std::string> types;
    for (const auto& [id, squadron] : game.universe().getSquadrons())
        types.insert(squadron->getShipStatic()->getName());
    // A multiset also shows doubles, so this says that exactly one squadron of each type came and
    // that none of the four Ghosts did.
    EXPECT_EQ(types, (std::multiset<std::string>{"KOR_FIGHTER", "KOR_MOTHERSHIP", "KOR_SCOUT"}));
    const SquadronList& inHold = game.squadron("Home").getLeadShip()->getShipHold()->getSquadronsInHold();
    EXPECT_TRUE(std::ranges::any_of(
        inHold, [](const Squadron* docked) { return docked->getShipStatic()->getName() == "KOR_SCOUT"; }));
    EXPECT_TRUE(game.step(5));
}

TEST_F(CarriedFleet, ResearchIsCarriedDoneOrAsFarAsItWasPaidFor) {
    addFreeResearch();
    start();
    ResearchManager& manager = game.player(0).getResearchManager();
    ASSERT_TRUE(manager.startResearch(research("Gratis").getId()));
    // Starts with half of the cost of 200 already paid, which leaves it in the queue while Gratis
    // is finished.
    ASSERT_TRUE(manager.startResearch(research("Halfway").getId(), 0.5f));
    game.step();
    ASSERT_EQ(manager.getResearchQueue().size(), 1u) << "what costs nothing is done at once";
    PersistantData::writeFleet(2);

    Scriptory written;
    ASSERT_TRUE(written.LoadDataFile("campaign:persist2.lua"));
    // Research lies inside PersistantData, so the order of the two matters. Both results are kept
    // in variables so that the tables stay entered while they are walked.
    const auto table = written.Enter("PersistantData");
    const auto list = written.Enter("Research");
    std::vector<double> progress;
    // An entry without progress gives -1, which fails the comparison below instead of going
    // unnoticed.
    written.ForEachTable([&](const std::string&) { progress.push_back(written.GetOr("progress", -1.0)); });
    EXPECT_EQ(progress, (std::vector<double>{1.0, 0.5}));

    start();
    ASSERT_TRUE(PersistantData::loadFleet(2, 0));
    EXPECT_TRUE(game.player(0).getResearchManager().hasDoneResearch("Gratis"));
    EXPECT_EQ(research("Halfway").getState(), ResearchData::State::Researching);
    // Half of the cost of 200, read from the new game's own research.
    EXPECT_EQ(toWholeRU(research("Halfway").getMoneySpent()), 100);
}

}  // namespace
