/*
 * Sends collectors on whole jobs in a running match, mining asteroids, towing salvage and mending
 * frigates, and checks the money, the order of events and who is latched to whom. The harvest
 * tests add up funds and field before the work and compare that sum with what the player has
 * afterwards, so a unit lost or made on the way shows. Some tests save and load in the middle of a
 * job and then look squadrons up by name again, because loading builds them anew. The last test
 * alters command states inside a save and expects the load to fail.
 */
#include "Command/Latch/ResourceCommand.h"
#include "Net/Orders/SquadronOrders.h"
#include "Rules/Players/Player.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sob/Resource/Resource.h"
#include "Support/Game/FlightTest.h"
#include "Support/Game/ResealedSave.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using testing::ElementsAre;
using News = GameEvent_ResourceCollection;

namespace {

class Harvesting : public FlightTest {
protected:
    // Counts awake rocks and salvage in the same fixed-point units as funds. What a collector
    // already has aboard is not in this sum.
    FixedRU inField() {
        FixedRU total = 0;
        for (SobType type : {SobType::Asteroid, SobType::Salvage})
            for (const Sob* sob : game.universe().getAwakeTypeList(type))
                total += Resource::from(sob)->getResourceValue();
        return total;
    }

    FixedRU funds() { return game.player(0).getResourceUnitsRaw(); }

    // Parade counts as rest just as Idle does. The carrier is asked too, so this turns false only
    // when the player's whole fleet has stopped.
    bool isAnyoneWorking() {
        return std::ranges::any_of(game.player(0).getOwnedSquadrons(), [](const Squadron* squadron) {
            return !squadron->isDoing(CommandType::Idle) && !squadron->isDoing(CommandType::Parade);
        });
    }
};

TEST_F(Harvesting, TenCollectorsWorkAFieldDryThroughOneCarrier) {
    game.start(R"(
        addAsteroid("Asteroid_2", {2500, 0, 1500}, 40, 0, 0, 0, 0)
        addAsteroid("Asteroid_3", {3200, 200, 600}, 30, 10, 40, 0, 0)
        addAsteroid("Asteroid_4", {3000, -200, -900}, 15, 0, 0, 70, 0)
        addAsteroid("Asteroid_1", {2200, 100, 200}, 100, 0, 0, 0, 0)
    )");
    game.spawn("Kor_Carrier", 0);
    SquadronList collectors;
    // The collectors start in a row 200 apart, from z -1000 for index 0 to 800 for index 9.
    for (int index = 0; index < 10; ++index)
        collectors.add(&game.spawn("Kor_Collector", 0, {1000, 0, 200.0f * index - 1000}));
    // The empty selection names no rock, so the collectors have to find their own.
    game.order(std::make_unique<ResourceOrder>(0, collectors, Selection()));
    // The rounds below load saves, so no list of the squadrons from before may be kept.
    collectors.clear();
    // Taken while the holds are still empty, when funds and field together are all there is to
    // win.
    const FixedRU expected = funds() + inField();

    for (int round = 0; round < 4; ++round) {
        game.run(23s);
        expectSameAfterLoading(20);
    }
    // Bound after the last load, to the carrier that is now in the match. As a reference it shows
    // the pads as they are at each look below.
    const Selection& onPads = game.squadron("Kor_Carrier").getFirstShip()->getLatchedSelection();
    std::size_t mostOnPads = 0;
    EXPECT_TRUE(game.runUntil(
        [&] {
            mostOnPads = std::max(mostOnPads, onPads.size());
            return !isAnyoneWorking();
        },
        1200s));
    // Ten collectors share the pads, and at no look may more than two be latched.
    EXPECT_LE(mostOnPads, 2u);
    EXPECT_EQ(inField(), 0);

    // Nobody flies home for less than one unit.
    FixedRU crumbs = 0;
    for (const Sob* ship : game.player(0).getOwnedShips()) {
        // Whole units must all have been handed in, but a fraction of one may stay aboard. Adding
        // those fractions lets the sum below match exactly.
        EXPECT_EQ(ship->asShip()->getResourceUnits(), 0);
        crumbs += ship->asShip()->getResources();
    }
    EXPECT_EQ(funds() + crumbs, expected);
    // Ten collectors and the carrier: nobody was lost on the way.
    EXPECT_EQ(game.player(0).getOwnedShips().size(), 11u);
}

TEST_F(Harvesting, ACollectorTakesTheRockItIsGivenToTheNearestDropOff) {
    game.start(R"(
        addAsteroid("Asteroid_2", {0, 0, 9000}, 30, 0, 0, 0, 0)
        addAsteroid("Asteroid_2", {0, 0, -1500}, 100, 0, 0, 0, 0)
    )");
    game.spawn("Kor_Carrier", 0);
    const SobID refinery = game.spawn("Kor_Refinery", 0, {1200, 0, 8000}).getFirstShip()->getSobID();
    Squadron& collector = game.spawn("Kor_Collector", 0, {800, 0, 0});
    const Selection& rocks = game.universe().getAwakeTypeList(SobType::Asteroid);
    // Left to itself the collector would take the second rock, 1700 away, and not the first, more
    // than 9000 away. The order below names the first, so the choice has to come from the player.
    EXPECT_EQ(ResourceCommand::findBestResourceFor(collector), rocks[1]);

    EventLog news(&News::state);
    EventLog dockedAt(&GameEvent_ShipDocked::carrier);
    Selection target;
    target.add(rocks[0]);
    collector.resource(target, kByPlayer);
    ASSERT_TRUE(game.runUntil([&] { return !isAnyoneWorking(); }, 400s));
    // The first trip fills the hold. The second uses up the rock with the hold not yet full,
    // brings that load in too and ends the job, although the rock at z -1500 still stands.
    EXPECT_THAT(news.values, ElementsAre(News::Full, News::DroppedOff, News::ExhaustedNoOther, News::DroppedOff));
    // The refinery is about 1560 from the rock and the carrier 9000, so both loads go to the
    // refinery.
    EXPECT_THAT(dockedAt.values, ElementsAre(refinery, refinery));
}

TEST_F(Harvesting, SalvageIsTowedHomeWhole) {
    game.start(R"(addSalvage("Salvage_Large", {2500, 0, 0}, 100, 0, 0, 0, 0))");
    game.spawn("Kor_Carrier", 0);
    const FixedRU expected = funds() + inField();
    for (float z : {0.0f, 300.0f})
        game.spawn("Kor_Collector", 0, {1000, 0, z}).resource({}, kByPlayer);
    game.run(25s);
    expectSameAfterLoading(20);
    EXPECT_TRUE(game.runUntil([&] { return !isAnyoneWorking(); }, 200s));
    // Salvage comes in whole, so funds must match exactly, with no fractions left in a hold.
    EXPECT_EQ(funds(), expected);
}

TEST_F(Harvesting, ACollectorLetsGoWhenCalledAwayAndStopsWithNowhereToUnload) {
    game.start(R"(addAsteroid("Asteroid_2", {0, 0, 1500}, 100, 0, 0, 0, 0))");
    Squadron& collector = game.spawn("Kor_Collector", 0);
    const Ship& ship = *collector.getFirstShip();
    const Resource& rock = *Resource::from(game.universe().getAwakeTypeList(SobType::Asteroid).front());
    collector.resource({}, kByPlayer);
    // More than ten units aboard means that the work on the rock has begun when the collector is
    // called away.
    ASSERT_TRUE(game.runUntil([&] { return ship.getResourceUnits() > 10; }, 60s));
    collector.move({}, false, kByPlayer);
    // No step runs between the order and these checks, so the order itself must undo the latch and
    // take the ship off both of the rock's lists.
    EXPECT_FALSE(ship.isLatched());
    EXPECT_TRUE(rock.getInterestedShips().empty() && rock.getResourcingShips().empty());

    ASSERT_TRUE(runUntilIdle(collector));
    collector.resource({}, kByPlayer);
    ASSERT_TRUE(runUntilIdle(collector));
    // There is no carrier or refinery in this match, so the collector fills up, finds no place to
    // unload and must fall idle with its load still aboard.
    EXPECT_EQ(ship.getResourceUnits(), ship.getResourceCapacity());
}

class Repairing : public FlightTest {};

TEST_F(Repairing, TheWorstOffIsMendedFirstEvenUnderWay) {
    game.start();
    Selection patients;
    for (const auto& [type, x, health] :
         {std::tuple{"Kor_AssaultFrigate", 900.0f, 0.8f}, {"Kor_BeamFrigate", -1500.0f, 0.4f}}) {
        // The beam frigate is farther off but at 0.4 of its health against 0.8, so it must come
        // first. Both fly towards z 60000, which makes the collector latch on to a moving ship.
        Ship& ship = *game.spawn(type, 0, {x, 0, 0}).getFirstShip();
        ship.setHealth(health * ship.getMaxHealth());
        ship.getSquadron()->move({x, 0, 60000}, false, kByPlayer);
        patients.add(&ship);
    }
    game.spawn("Kor_Collector", 0).repair(patients, kByPlayer);
    // Looks the ship up at each call, so it still works after the load below.
    const auto repairer = [&] { return game.squadron("Kor_Collector").getFirstShip(); };
    ASSERT_TRUE(game.runUntil([&] { return repairer()->isLatched(); }, 120s));
    EXPECT_EQ(repairer()->getLatchedObject(), patients[1]);
    // Emptied before the load, which replaces the ships it points to.
    patients.clear();
    expectSameAfterLoading(20);

    // Opened while the first repair is already under way; by its third entry both frigates must be
    // whole.
    EventLog repairs(&GameEvent_ShipRepairs::state);
    ASSERT_TRUE(game.runUntil([&] { return repairs.values.size() == 3; }, 200s));
    for (const char* type : {"Kor_AssaultFrigate", "Kor_BeamFrigate"})
        EXPECT_EQ(game.squadron(type).getTotalHealth(), game.squadron(type).getFullHealth());
    EXPECT_FALSE(repairer()->isLatched());

    game.squadron("Kor_AssaultFrigate").setHealth(0);
    game.squadron("Kor_BeamFrigate").setHealth(0);
    // With both patients gone, the repair must end by itself.
    EXPECT_TRUE(runUntilIdle(game.squadron("Kor_Collector"), 20s));
}

// A state past the last, or in the gap between two, would leave the command doing nothing, so a file that holds one is
// refused.
TEST_F(Repairing, ASaveThatHoldsAStateOfACommandThatNamesNoneIsRefused) {
    // The state is found next to a member that only its command saves: past it, or else just before it.
    struct Fault {
        // The names are given with the colon that follows them in the save, so a longer name with
        // the same beginning does not match.
        std::string_view neighbour;
        std::string_view member;
        std::int32_t state;
        // Set where the command writes its state ahead of the neighbour; the search then runs
        // backwards.
        bool statePrecedes = false;
    };
    const Fault faults[] = {
        {"m_currentTarget:", "m_State:", 4},
        {"m_timeForAvoidanceToWork:", "m_movementState:", 4},
        {"m_resourceTarget:", "m_resourcingState:", 9},
        {"m_resourceTarget:", "m_resourcingState:", 3},  // between two states, naming none
        {"m_offsetInWorldSpace:", "m_State:", 2, true},
        {"m_useHyperspaceEffects:", "m_State:", 5, true},
    };
    game.start(R"(addAsteroid("Asteroid_2", {0, 0, 1500}, 100, 0, 0, 0, 0))");
    Ship& patient = *game.spawn("Kor_AssaultFrigate", 0, {900, 0, 0}).getFirstShip();
    patient.setHealth(0.5f * patient.getMaxHealth());
    Selection patients;
    patients.add(&patient);
    Squadron& repairer = game.spawn("Kor_Collector", 0, {-600, 0, 0});
    repairer.repair(patients, kByPlayer);
    ASSERT_TRUE(game.runUntil([&] { return repairer.getFirstShip()->isLatched(); }, 120s));
    // The other three orders wait until the repairer has latched, since they might be over by the
    // end of that wait. A command that has ended would leave no state in the save to alter.
    Squadron& harvester = game.spawn("Kor_Collector", 0, {600, 0, 0});
    harvester.resource({}, kByPlayer);
    Squadron& follower = game.spawn("Kor_AssaultFrigate", 0, {0, 0, -9000});
    follower.moveToSob(patient.getSobID(), {0, 300, 0}, kByPlayer);
    Squadron& leaver = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 9000});
    ASSERT_TRUE(leaver.despawn(kByPlayer));
    game.step(2);
    ASSERT_TRUE(harvester.isDoing(CommandType::Resource));
    ASSERT_TRUE(follower.isDoing(CommandType::MoveToSob));
    ASSERT_TRUE(leaver.isDoing(CommandType::DeSpawn));

    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::Full);
    // Kept as it is, so that each fault starts from a sound save and is the one thing wrong in it.
    const std::vector<std::uint8_t> whole(data.stream().bytes().begin(), data.stream().bytes().end());
    for (const Fault& fault : faults) {
        SCOPED_TRACE(std::string(fault.member) + " " + std::to_string(fault.state));
        std::vector<std::uint8_t> bytes = whole;
        const auto neighbour = std::ranges::search(bytes, fault.neighbour);
        ASSERT_FALSE(neighbour.empty());
        // Several commands save a member of the same name, so the one nearest to the neighbour is
        // taken: the last before it, or the first after it.
        const auto field = fault.statePrecedes
                               ? std::ranges::find_end(std::span(bytes.begin(), neighbour.begin()), fault.member)
                               : std::ranges::search(std::span(neighbour.end(), bytes.end()), fault.member);
        ASSERT_FALSE(field.empty());
        // In the binary encoding the value follows straight after the name, so these four bytes
        // replace the saved state.
        std::memcpy(std::to_address(field.end()), &fault.state, sizeof fault.state);
        // The report is expected to name the member without its colon: "m_State:" becomes m_State.
        game.expectReport(std::string(fault.member.substr(0, fault.member.size() - 1)));
        EXPECT_THROW(game.match().load(game.files.write("crafted.sav", resealed(bytes, SaveEncoding::Binary))),
                     Match::Error);
        // A refused load leaves no universe behind, so after the first fault the squadrons above
        // are gone and the loop may use nothing but the bytes.
        EXPECT_FALSE(Universe::exists());
    }
}

}  // namespace
