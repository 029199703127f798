/*
 * Plays a started match and checks asteroids and salvage in it: their value, how they brake, how
 * ships get slots and latch on, and what a save keeps. The fixture starts the game before a test
 * body runs; the tests then spawn objects, advance time with step, run or runUntil and look at the
 * result. A reference to an object does not last beyond its removal or a load, so tests that cross
 * such a point look it up again by ID or name.
 */
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Universe.h"
#include "Sob/LatchManager.h"
#include "Sob/Resource/Asteroid.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Sob/Resource/Salvage.h"
#include "Squadron/Squadron.h"
#include "Support/Game/ResealedSave.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace {

class Resources : public testing::Test {
protected:
    Resources() { game.start(); }

    static Asteroid& rock(int percent = 100) { return *Asteroid::spawn("Asteroid_2", {}, {}, {}, {}, percent, false); }
    Ship& collector(const vector3& position) { return *game.spawn("Kor_Collector", 0, position).getFirstShip(); }

    TestGame game;
};

}  // namespace

TEST_F(Resources, EachShipGetsTheNearestFreeSlotAndADeadOneGivesItUp) {
    Asteroid& asteroid = rock(33);
    EXPECT_EQ(asteroid.getResourceValue(), toFixedRU(asteroid.getResourceStatic().resourceValue * 33 / 100));
    const std::vector<LatchPoint>& points = asteroid.getResourceStatic().latchPoints;
    ASSERT_EQ(points.size(), 2u);
    // The three ships stand on one line through points[1], at 4, 6 and 8 times its distance from
    // the asteroid. The first gets that slot, the second has to take the other one, and the third
    // finds none left.
    Ship& first = collector(points[1].position * 4);
    Ship& second = collector(points[1].position * 6);
    Ship& third = collector(points[1].position * 8);

    EXPECT_TRUE(asteroid.assignSlot(first));
    EXPECT_TRUE(asteroid.assignSlot(second));
    EXPECT_FALSE(asteroid.assignSlot(third));
    EXPECT_EQ(asteroid.getSlotPoint(first), &points[1]);
    EXPECT_EQ(asteroid.getSlotPoint(second), &points[0]);

    // Leaving the world must already free the slot: the third ship gets it before the first one is
    // killed.
    first.removeFromWorld();
    EXPECT_TRUE(asteroid.assignSlot(third));
    first.kill(KillReason::Retired);

    game.step();  // none of them has been told to harvest
    EXPECT_EQ(asteroid.getFreeSlotCount(), 2);
}

TEST_F(Resources, ALatchedShipGlidesIntoPlaceAcrossALoadAndIsFreedWithItsHost) {
    Ship& ship = collector({0, 400, 0});
    // The ID is kept as a plain number and resolved anew on each call, because the load replaces
    // the host object.
    const std::uint32_t hostId = rock().getSobID().getId();
    const auto host = [&]() -> SobWithMesh& { return *SobID(hostId).getSobWithMesh(); };
    host().latch(ship, {0, 200, 0}, {}, false);
    // The glide from 400 to 200 takes ten steps, so after five the ship is halfway at 300. The
    // load falls in between, and the remaining five steps must finish the glide and not begin it
    // again.
    game.step(5);
    EXPECT_THAT(ship.getPosition(), IsNear(vector3(0, 300, 0), 1.0f));

    game.saveAndLoad();
    Ship& loaded = *game.squadron("Kor_Collector").getFirstShip();
    EXPECT_FALSE(host().getLatchManager()->isFullyLatched(loaded.getSobID()));
    game.step(5);
    EXPECT_TRUE(host().getLatchManager()->isFullyLatched(loaded.getSobID()));
    EXPECT_THAT(loaded.getPosition(), IsNear(vector3(0, 200, 0), 1.0f));

    host().kill(KillReason::Retired);
    game.step(2);
    EXPECT_FALSE(loaded.isLatched());
}

TEST_F(Resources, DriftingSalvageBrakesAndLeavesOnceKilled) {
    Salvage& wreck = *Salvage::spawn("Salvage_Small", {}, {300, 0, 0}, {}, {}, 50, false, false);
    EXPECT_EQ(wreck.getResourceValue(), toFixedRU(50));
    EXPECT_FLOAT_EQ(wreck.getFadeFactor(), 0.5f);
    game.run(20s);
    EXPECT_LT(wreck.getVelocity().length(), wreck.getResourceStatic().maxVelocity + 1);

    // A killed wreck stays for a while, so its ID is polled until it resolves to nothing. The
    // reference must not be used by then.
    const SobID id = wreck.getSobID();
    wreck.kill(KillReason::Unspecified);
    EXPECT_TRUE(game.runUntil([&] { return !id.get(); }, 30s));
}

TEST_F(Resources, EveryKindThatIsSetDriftingAndSpinningComesToRestNearby) {
    const vector3 drift{300, 0, 0}, spin{0, 2, 0};
    std::vector<Resource*> pieces;
    for (const char* type : {"Salvage_Small", "Salvage_Large"})
        pieces.push_back(Salvage::spawn(type, {}, drift, {}, spin, 50, false, false));
    for (const char* type : {"Asteroid_1", "Asteroid_2", "Asteroid_3", "Asteroid_4"})
        pieces.push_back(Asteroid::spawn(type, {}, drift, {}, spin, 100, false));
    // Without braking, a drift of 300 over 20 seconds would carry a piece 6000 away. It has to
    // stay within 300 of where it started.
    game.run(20s);
    for (const Resource* piece : pieces) {
        const ResourceStatic& type = piece->getResourceStatic();
        EXPECT_LT(piece->getPosition().length(), 300.0f) << type.name;
        EXPECT_LE(piece->getVelocity().length(), type.maxVelocity + 1) << type.name;
        EXPECT_LE(piece->getAngularVelocity().length(), type.maxAngularVelocity + 0.1f) << type.name;
    }
}

TEST_F(Resources, ACollectorTakesExactlyWhatIsLeftAndLetsGo) {
    game.spawn("Kor_Mothership", 0, {0, 0, -3000});
    Asteroid& asteroid = rock();
    // A small odd amount shows that the collector takes neither more nor less than what is left.
    // Its load is read as soon as the asteroid is empty, before a delivery could change it.
    asteroid.setResourceValue(toFixedRU(37));
    Ship& miner = collector({0, 0, -700});
    Selection targets;
    targets.add(&asteroid);
    miner.getSquadron()->resource(targets, CommandOrigin::Script);

    ASSERT_TRUE(game.runUntil([&] { return asteroid.isDepleted(); }, 120s));
    EXPECT_EQ(miner.getResources(), toFixedRU(37));
    EXPECT_FALSE(miner.isLatched());
}

// A resource lets go of a collector when the ship leaves its tracked list on dying; a list that a file marks untracked
// would keep the dead ship, and the next step would serve it.
TEST_F(Resources, ASaveThatMarksTheCollectorsListUntrackedIsRefused) {
    game.spawn("Kor_Mothership", 0, {0, 0, -3000});
    Asteroid& asteroid = rock();
    Ship& miner = collector({0, 0, -700});
    Selection targets;
    targets.add(&asteroid);
    miner.getSquadron()->resource(targets, CommandOrigin::Script);
    ASSERT_TRUE(game.runUntil([&] { return asteroid.getResourcingShips().contains(&miner); }, 60s));

    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::Full);
    std::vector<std::uint8_t> bytes(data.stream().bytes().begin(), data.stream().bytes().end());
    const std::string_view list = "m_shipsResourcingMe:", flags = "m_flags:";
    // Field names stand in the binary stream as text, each followed by its value. The first flags
    // field after the list's name is taken as the list's own, so the second search starts where
    // the first match ends.
    const auto holder = std::ranges::search(bytes, list);
    ASSERT_FALSE(holder.empty());
    const auto field = std::ranges::search(std::span(holder.end(), bytes.end()), flags);
    ASSERT_FALSE(field.empty());
    std::uint32_t value = 0;
    // The value may lie at any address, so it is copied and not read through a cast pointer.
    // to_address gives the pointer without dereferencing an end iterator.
    std::memcpy(&value, std::to_address(field.end()), sizeof value);
    // If the bit were set already, the change below would do nothing and the refusal would prove
    // nothing.
    ASSERT_EQ(value & Selection::Untracked, 0u);
    value |= Selection::Untracked;
    std::memcpy(std::to_address(field.end()), &value, sizeof value);

    // The report has to be announced before the load that causes it. The load must name the field,
    // throw, and leave no half-built universe behind.
    game.expectReport("m_flags");
    EXPECT_THROW(game.match().load(game.files.write("crafted.sav", resealed(bytes, SaveEncoding::Binary))),
                 Match::Error);
    EXPECT_FALSE(Universe::exists());
}
