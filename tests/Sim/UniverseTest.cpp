#include "Sim/Universe.h"
#include "Debug/Debug.h"
#include "Platform/Timer.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/RandomStream.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/SobFactory.h"
#include "Sim/WaypointManager.h"
#include "Sim/World/SensorVisibility.h"
#include "Sim/World/UniverseClientData.h"
#include "Sob/PathFinding/PathFinderObstacle.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"
#include "Support/Game/ResealedSave.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <tuple>

using testing::ElementsAre;

namespace {

class Universes : public testing::Test {
protected:
    void SetUp() override { game.start(); }

    Universe& universe() { return game.universe(); }
    Ship& ship(int player, const vector3& position, std::string_view type = "Kor_Fighter") {
        Ship& made = *game.spawn(type, player, position, 1).getFirstShip();
        made.teleport(position, {});
        return made;
    }
    /// 160 fighters, destroyers, collectors and scouts of two players, in turn, scattered 6 km about the middle, and
    /// stepped once so that the index keeps them all.
    std::vector<Ship*> mixedFleet() {
        constexpr const char* kTypes[] = {"Kor_Fighter", "Kor_Destroyer", "Kor_Collector", "Kor_Scout"};
        std::vector<Ship*> ships;
        for (int i = 0; i < 160; ++i)
            ships.push_back(&ship(i % 2, randomPlace(6000), kTypes[i % 4]));
        game.step();
        return ships;
    }
    vector3 randomPlace(float extent) {
        vector3 place;
        for (int axis = 0; axis < 3; ++axis)
            place[axis] = random.getFloat(-extent, extent);
        return place;
    }
    std::vector<int> stepsOfTicks(int ticks) {
        std::vector<int> steps(ticks);
        std::ranges::generate(steps, [this] { return universe().getStepsThisTick(); });
        return steps;
    }
    void finishSpeedChange() {
        for (int i = 0; i < 100; ++i) {
            Plat::Clock::advance(1s);
            universe().tickPauseWithSpeed();
        }
    }
    struct SensorRanges {
        float visual = 0;
        float primary = 0;
        float secondary = 0;
    };
    /// A scout of player 0 at the centre, and its sensor ranges, which the sensor tests rely on lying in this order.
    void placeScout(SensorRanges& ranges) {
        const Ship& scout = ship(0, {}, "Kor_Scout");
        ranges = {scout.getVisualRange(), scout.getPrimarySensorRange(), scout.getSecondarySensorRange()};
        ASSERT_TRUE(ranges.visual < ranges.primary && ranges.primary < ranges.secondary);
    }
    /// What a search takes the ship to be to the player, by its owner as it is now.
    static Relation relationOf(const Sob& sob, int player) {
        const Player* owner = sob.getOwner();
        if (owner && owner->getIndex() == player)
            return Relation::Own;
        return owner && AllianceManager::areAllied(owner->getIndex(), player) ? Relation::Allied : Relation::Enemy;
    }
    /// What a search must give: the awake ships within the radius that `passes`, in the list's order.
    std::vector<Sob*> walkNear(const vector3& centre, float radius, const auto& passes) {
        Selection walked;
        universe()
            .getAwakeTypeList(SobType::Ship)
            .copyIf(
                [&](Sob* sob) {
                    return distanceSq(sob->getGeometricCentre(), centre) < square(radius) && passes(*sob);
                },
                walked);
        return walked.snapshot();
    }
    static VisibilityState sense(const Sob& sob) {
        SensorVisibility::requestUpdateAll();
        SensorVisibility::update(true);
        return sob.getVisibility().getState(0);
    }

    TestGame game;
    RandomStream random;
};

}  // namespace

TEST_F(Universes, SpeedSetsTheStepsOfATick) {
    EXPECT_THAT(stepsOfTicks(2), ElementsAre(1, 1));
    universe().changeSpeed(0.5f);
    EXPECT_THAT(stepsOfTicks(4), ElementsAre(0, 1, 0, 1));
    EXPECT_EQ(universe().changeSpeed(1000.0f), Universe::kMaxSpeedMultiple);
    EXPECT_THAT(stepsOfTicks(1), ElementsAre(16));
    EXPECT_EQ(universe().changeSpeed(0.0f), Universe::kMinSpeedMultiple);
    EXPECT_EQ(universe().changeSpeed(1.0f), 1.0f);
}

TEST_F(Universes, AGradualPauseComesBackToExactlyFullSpeed) {
    for (const float seconds : {2.0f, 0.5f, 0.3f}) {
        universe().setPauseWithSpeed(0.0f, seconds);
        finishSpeedChange();
        EXPECT_EQ(universe().getPauseWithSpeedRatio(), 0.0f) << seconds;
        EXPECT_FALSE(universe().isSpeedTurboEnabled());
        universe().setPauseWithSpeed(1.0f, seconds);
        finishSpeedChange();
        EXPECT_EQ(universe().getPauseWithSpeedRatio(), 1.0f) << seconds;
        EXPECT_TRUE(universe().isSpeedTurboEnabled());
    }
}

TEST_F(Universes, PointsAndSegmentsAreClippedToTheBounds) {
    universe().setOuterWorldBounds({9000, 9000, 9000});
    universe().setWorldBounds({100, 0, 0}, {1000, 500, 2000});
    EXPECT_EQ(universe().getWorldBoundsOuter().x, 9000.0f);

    const struct {
        vector3 point, clipped, alongSegment;
    } cases[] = {{{200, 10, 10}, {200, 10, 10}, {200, 10, 10}},
                 {{5100, 0, 0}, {1100, 0, 0}, {1100, 0, 0}},
                 {{100, 100, 4000}, {100, 100, 2000}, {100, 50, 2000}},
                 {{500, -1000, 0}, {500, -500, 0}, {300, -500, 0}}};
    for (const auto& [point, clipped, alongSegment] : cases) {
        vector3 a = point, b = point;
        EXPECT_EQ(universe().clipToWorldBounds(a), point != clipped);
        EXPECT_EQ(universe().clipSegmentToWorldBounds({100, 0, 0}, b), point != clipped);
        EXPECT_THAT(a, IsNear(clipped, 0.01f));
        EXPECT_THAT(b, IsNear(alongSegment, 0.01f));
    }
}

TEST_F(Universes, TheFactoryCapsASquadronAndNumbersAreNeverReused) {
    Squadron* full = SobFactory::addSquadron("full", "Kor_Fighter", 0);
    const std::size_t size = full->getShipStatic()->SquadronSize;
    EXPECT_EQ(full->getShipCount(), size);
    EXPECT_TRUE(full->getFirstShip()->isSleeping());
    EXPECT_EQ(SobFactory::addSquadron("one", "Kor_Fighter", 0, 1)->getShipCount(), 1u);
    EXPECT_EQ(SobFactory::addSquadron("many", "Kor_Fighter", 0, 99)->getShipCount(), size);

    const std::int32_t emptyId = SobFactory::addSquadron("nobody's", "Kor_Fighter", 5)->getID();
    game.step();
    EXPECT_EQ(universe().findSquadronByID(emptyId), nullptr);
    EXPECT_EQ(SobFactory::addSquadron("next", "Kor_Fighter", 0)->getID(), emptyId + 1);
}

TEST_F(Universes, ANumberFindsTheSquadronThatTheMapHoldsUnderItBeforeAndAfterALoad) {
    const auto expectLikeTheMap = [&](std::string_view when) {
        SCOPED_TRACE(when);
        const Universe::SquadronMap& squadrons = universe().getSquadrons();
        const std::int32_t last = squadrons.empty() ? 0 : squadrons.rbegin()->first;
        for (const std::int32_t id : {std::numeric_limits<std::int32_t>::min(), -1, 0, last + 1, last + 1000,
                                      std::numeric_limits<std::int32_t>::max()})
            EXPECT_EQ(universe().findSquadronByID(id), nullptr) << id;
        for (std::int32_t id = 1; id <= last; ++id) {
            const auto found = squadrons.find(id);
            EXPECT_EQ(universe().findSquadronByID(id), found != squadrons.end() ? found->second.get() : nullptr) << id;
        }
    };
    expectLikeTheMap("before any squadron");
    std::vector<std::int32_t> emptied;
    for (int i = 0; i < 12; ++i) {
        const bool empty = i % 4 == 1;
        Squadron& squadron = *SobFactory::addSquadron("s", "Kor_Fighter", empty ? 5 : i % 2, 1);
        if (empty)
            emptied.push_back(squadron.getID());
    }
    expectLikeTheMap("while the empty ones are still there");
    game.step();
    for (const std::int32_t id : emptied)
        EXPECT_EQ(universe().findSquadronByID(id), nullptr) << id;
    expectLikeTheMap("after the step that deletes the empty ones");

    game.save();
    game.load();
    ASSERT_FALSE(universe().getSquadrons().empty());
    expectLikeTheMap("after a load");
    const std::int32_t added = SobFactory::addSquadron("later", "Kor_Fighter", 0, 1)->getID();
    EXPECT_EQ(universe().findSquadronByID(added)->getID(), added);
    expectLikeTheMap("after a squadron made since the load");
}

namespace {

/// A save of four squadrons, 1 to 4, of player 0, in the binary form that a crafted file edits.
std::vector<std::uint8_t> savedFourSquadrons() {
    for (int i = 0; i < 4; ++i)
        SobFactory::addSquadron("s", "Kor_Fighter", 0, 1);
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::Full);
    return {data.stream().bytes().begin(), data.stream().bytes().end()};
}

/// The `index`th word that follows a member's name, the first time it comes from `from` on; for the squadron map, the
/// count and then each number with its object. Null where the name is not.
std::uint8_t* wordAfter(std::vector<std::uint8_t>& bytes, std::string_view member, std::size_t index,
                        std::size_t from = 0) {
    const auto found = std::ranges::search(std::span(bytes).subspan(from), member);
    return found.empty() ? nullptr : std::to_address(found.end()) + index * sizeof(std::int32_t);
}

std::int32_t readWord(const std::uint8_t* at) {
    std::int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void setWord(std::uint8_t* at, std::int32_t value) {
    std::memcpy(at, &value, sizeof value);
}

/// Where each saved squadron keeps its own number, which comes after its tactics.
std::vector<std::uint8_t*> ownSquadronNumbers(std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t*> numbers;
    for (std::uint8_t* tactics = wordAfter(bytes, "m_tactics:", 0); tactics;
         tactics = wordAfter(bytes, "m_tactics:", 0, static_cast<std::size_t>(tactics - bytes.data())))
        numbers.push_back(wordAfter(bytes, "m_id:", 0, static_cast<std::size_t>(tactics - bytes.data())));
    return numbers;
}

}  // namespace

// The game numbers squadrons from 1 on, one by one; a crafted save may hold any number, which loads as before.
TEST_F(Universes, ASavedSquadronNumberedBelowOneOrFarOutIsFoundAsTheMapHasIt) {
    std::vector<std::uint8_t> bytes = savedFourSquadrons();
    ASSERT_NE(wordAfter(bytes, "m_squadronIDMap:", 0), nullptr);
    ASSERT_NE(wordAfter(bytes, "m_curSquadronID:", 0), nullptr);
    const std::vector<std::uint8_t*> ownNumbers = ownSquadronNumbers(bytes);
    ASSERT_EQ(ownNumbers.size(), 4u);
    for (const auto& [member, index, before, after] :
         {std::tuple{"m_squadronIDMap:", 1, 1, -5}, std::tuple{"m_squadronIDMap:", 3, 2, 0},
          std::tuple{"m_squadronIDMap:", 5, 3, 0x7FFFFEFF}, std::tuple{"m_curSquadronID:", 0, 4, 0x7FFFFF00}}) {
        std::uint8_t* at = wordAfter(bytes, member, index);
        ASSERT_EQ(readWord(at), before) << member << index;
        setWord(at, after);
        if (member == std::string_view("m_squadronIDMap:")) {
            // The squadron keeps its own number, which must stay the one that the map holds it under.
            const auto own = std::ranges::find(ownNumbers, before, readWord);
            ASSERT_NE(own, ownNumbers.end()) << before;
            setWord(*own, after);
        }
    }
    game.match().load(game.files.write("crafted.sav", resealed(bytes, SaveEncoding::Binary)));

    const auto expectLikeTheMap = [&](std::string_view when) {
        SCOPED_TRACE(when);
        const Universe::SquadronMap& squadrons = universe().getSquadrons();
        std::vector<std::int32_t> ids = {std::numeric_limits<std::int32_t>::min(), -6, -1, 1, 2, 5, 1 << 20,
                                         std::numeric_limits<std::int32_t>::max()};
        for (const auto& [id, squadron] : squadrons)
            ids.push_back(id);
        for (const std::int32_t id : ids) {
            const auto found = squadrons.find(id);
            EXPECT_EQ(universe().findSquadronByID(id), found != squadrons.end() ? found->second.get() : nullptr) << id;
        }
    };
    ASSERT_EQ(universe().getSquadrons().size(), 4u);
    EXPECT_EQ(universe().getSquadrons().begin()->first, -5);
    expectLikeTheMap("after the load");
    const std::int32_t empty = SobFactory::addSquadron("empty", "Kor_Fighter", 5, 1)->getID();
    EXPECT_EQ(SobFactory::addSquadron("later", "Kor_Fighter", 0, 1)->getID(), 0x7FFFFF02);
    expectLikeTheMap("after squadrons made since the load");
    game.step();
    EXPECT_EQ(universe().findSquadronByID(empty), nullptr);
    expectLikeTheMap("after the step that deletes the empty one");
}

// The step takes an emptied squadron out of the map by its own number, so a save where that number is not the one the
// map holds it under is refused, whether the number fits the table or not.
TEST_F(Universes, ASaveWhereASquadronsOwnNumberIsNotItsNumberInTheMapIsRefused) {
    game.expectReport("crafted.sav");
    std::vector<std::uint8_t> whole = savedFourSquadrons();
    const std::vector<std::uint8_t*> wholeNumbers = ownSquadronNumbers(whole);
    ASSERT_EQ(wholeNumbers.size(), 4u);
    const std::string state = game.stateText();
    // Each case gives the squadrons numbered `from` the number `to`.
    const std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> cases = {
        {{2, 3}},          // two claim the same number
        {{1, 2}, {2, 1}},  // two swap
        {{4, 9}},          // one claims a number that nobody has
        {{1, -5}},         // and one outside the table
        {{3, 1 << 20}},
    };
    for (const auto& renumbering : cases) {
        std::vector<std::uint8_t> bytes = whole;
        for (const auto& [from, to] : renumbering) {
            const auto own = std::ranges::find(wholeNumbers, from, readWord);
            ASSERT_NE(own, wholeNumbers.end()) << from;
            setWord(bytes.data() + (*own - whole.data()), to);
        }
        try {
            game.match().load(game.files.write("crafted.sav", resealed(bytes, SaveEncoding::Binary)));
            ADD_FAILURE() << "loaded with " << renumbering.front().first << " as " << renumbering.front().second;
        } catch (const Match::Error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("the number of a squadron"));
        }
        EXPECT_FALSE(Universe::exists());
    }
    game.match().load(game.files.write("crafted.sav", resealed(whole, SaveEncoding::Binary)));
    EXPECT_TRUE(SameState(state, game.stateText()));
    game.step();
    EXPECT_EQ(universe().getSquadrons().size(), 4u);
}

TEST_F(Universes, RangeSearchesAnswerLikeAWalkOverAllShipsWhoeverOwnsThem) {
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 30; ++i)
        squadrons.push_back(&game.spawn(i % 7 ? "Kor_Collector" : "Kor_Destroyer", i % 2, randomPlace(3000)));
    for (Squadron* squadron : squadrons)
        squadron->move(randomPlace(3000), false, CommandOrigin::Script);

    for (int round = 0; round < 30; ++round) {
        game.step();
        Squadron& toggled = *squadrons[random.randRange(0, 29)];
        toggled.isSleeping() ? toggled.wakeUp() : toggled.putToSleep();
        for (const Relation relations : {Relation::Own, Relation::Enemy, Relation::Own | Relation::Enemy}) {
            const vector3 centre = randomPlace(3000);
            Ship& captured = *squadrons[random.randRange(0, 29)]->getFirstShip();
            captured.setPosition(centre);
            captured.setOwner(universe().getPlayer(1 - captured.getOwnerIndex()));
            const int player = round % 2;
            Selection found;
            universe().collectSobsInRadius(found, relations, SobList::AwakeShips, centre, 2000, player, false);
            ASSERT_EQ(
                found.snapshot(),
                walkNear(centre, 2000, [&](const Sob& sob) { return includes(relations, relationOf(sob, player)); }))
                << "round " << round;
        }
        // An answer stays good while other levels are asked.
        const std::span<Ship* const> first = universe().findShipsToAvoid(0);
        const std::vector<Ship*> firstCopy(first.begin(), first.end());
        for (const int lowest : {0, 4, 6, 9}) {
            const std::span<Ship* const> avoided = universe().findShipsToAvoid(lowest);
            std::vector<Sob*> large;
            for (Sob* sob : universe().getAwakeTypeList(SobType::Ship))
                if (sob->getSobStatic().getAvoidanceFamilyEntry().numParam >= lowest)
                    large.push_back(sob);
            ASSERT_EQ(std::vector<Sob*>(avoided.begin(), avoided.end()), large) << "round " << round;
        }
        ASSERT_EQ(std::vector<Ship*>(first.begin(), first.end()), firstCopy) << "round " << round;
    }
}

// With enough ships for the index's refresh to share the pool, the ships that keep their owners move in pieces. The
// answers stay those of a walk however far the ships flew, or were put, since the last refresh.
TEST_F(Universes, RangeSearchesOfALargeFleetOnSeveralThreadsAnswerLikeAWalk) {
    const EveryLoopShared likeALargeBattle;
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 1100; ++i)
        squadrons.push_back(&game.spawn("Kor_Fighter", i % 2, randomPlace(4000), 1));
    ASSERT_EQ(universe().getAwakeTypeList(SobType::Ship).size(), 1100u);  // two pieces or more
    // The last pass is of the game saved and loaded, whose ships join the index before their owners are known.
    for (const auto& [threads, loaded] : {std::pair{3u, false}, {8u, false}, {3u, true}}) {
        if (loaded) {
            game.saveAndLoad();
            squadrons.clear();
            for (Sob* ship : universe().getAwakeTypeList(SobType::Ship))
                squadrons.push_back(ship->asShip()->getSquadron());
            ASSERT_EQ(squadrons.size(), 1100u);
        }
        const Threads pool(threads);
        for (Squadron* squadron : squadrons)
            squadron->move(randomPlace(4000), false, CommandOrigin::Script);
        for (int round = 0; round < 40; ++round) {
            const int player = round % 2;
            const auto expectAWalk = [&](Relation relations, const vector3& centre, float radius) {
                Selection found;
                universe().collectSobsInRadius(found, relations, SobList::AwakeShips, centre, radius, player, false);
                EXPECT_EQ(found.snapshot(),
                          walkNear(centre, radius,
                                   [&](const Sob& sob) { return includes(relations, relationOf(sob, player)); }))
                    << threads << " threads" << (loaded ? ", loaded" : "") << ", round " << round << ", radius "
                    << radius;
            };
            Ship* put = nullptr;
            for (int i = 0; i < 3; ++i) {
                put = squadrons[random.randRange(0, 1099)]->getFirstShip();
                put->setPosition(randomPlace(4000));
            }
            game.step();
            for (const Relation relations : {Relation::Own, Relation::Enemy})
                expectAWalk(relations, randomPlace(4000), 1500);
            // Right where the step has taken the last ship put, too: a tree that still held it where it was put, as
            // the move noted then would have it, misses it there.
            expectAWalk(Relation::Own | Relation::Enemy, put->getGeometricCentre(), 1);
            if (HasFailure())
                return;
        }
    }
}

// A search for enemies alone need not read the owners of the ships that the index gives while their trees are all of
// players whom the search found to be enemies. A ship of no player, which a search in sight never finds even when it
// is seen, or of the neutral player, which the neutral player's own searches leave out, may come among them and leave
// again at any time, and the answers stay those of a walk over all ships.
TEST_F(Universes, EnemySearchesAnswerLikeAWalkAsShipsLoseAndRegainTheirOwners) {
    constexpr float kRadius = 1500.0f;
    std::vector<Ship*> ships;
    for (int i = 0; i < 60; ++i)
        ships.push_back(&ship(i % 2, randomPlace(2500), i % 9 ? "Kor_Fighter" : "Kor_Destroyer"));
    game.step();
    for (Ship* each : ships)  // all but about one in five, seen by each player
        for (const int player : {0, 1})
            if (random.randRange(0, 4) != 0)
                each->getVisibility().markVisibleTo(player);
    const auto isFoundByWalk = [](const Sob& sob, Relation relations, int player, bool seenOnly) {
        const Relation relation = relationOf(sob, player);
        return includes(relations, relation) &&
               (relation != Relation::Enemy || !seenOnly || (sob.getOwner() && sob.getVisibility().isSeenBy(player)));
    };

    Player* const neutral = universe().getPlayer(Player::kNeutralIndex);
    std::vector<std::pair<Ship*, Player*>> displaced;
    for (int round = 0; round < 40; ++round) {
        // Two ships pass to nobody and then back to their owners, then two to the neutral player and back, so that
        // rounds with none, one and two displaced follow.
        if (round % 4 < 2) {
            Ship& taken = *ships[static_cast<std::size_t>(random.randRange(0, 59))];
            if (taken.getOwner() && !taken.getOwner()->isNeutral()) {
                displaced.emplace_back(&taken, taken.getOwner());
                taken.setPosition(randomPlace(kRadius));
                taken.setOwner(round % 8 < 4 ? nullptr : neutral);
            }
        } else if (!displaced.empty()) {
            displaced.back().first->setOwner(displaced.back().second);
            displaced.pop_back();
        }
        const vector3 centre = randomPlace(1000);
        const int player = round % 3 - 1;  // the neutral player's index, then each player's
        for (const Relation relations : {Relation::Enemy, Relation::Own | Relation::Enemy})
            for (const bool seenOnly : {false, true}) {
                Selection found;
                universe().collectSobsInRadius(found, relations, SobList::AwakeShips, centre, kRadius, player,
                                               seenOnly);
                ASSERT_EQ(found.snapshot(),
                          walkNear(centre, kRadius,
                                   [&](const Sob& sob) { return isFoundByWalk(sob, relations, player, seenOnly); }))
                    << "round " << round << ", player " << player << ", " << displaced.size()
                    << " displaced, seen only " << seenOnly;
            }
    }
}

// The searches share their marks of what they found: a mark left over from one, or one lost when the list
// shrinks, would show in the next answers, which must hold each ship once, in the awake list's order.
TEST_F(Universes, EachSearchAnswersAfreshWhateverWasAskedBefore) {
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 200; ++i)
        squadrons.push_back(&game.spawn(i % 5 ? "Kor_Fighter" : "Kor_Destroyer", i % 2, randomPlace(5000)));
    game.step();
    const auto near = [this](const vector3& centre, float radius) {
        std::vector<Ship*> found;
        universe().findShipsNear(centre, radius, found);
        return found;
    };
    const auto avoidNear = [this](const vector3& centre, float reach) {
        const std::span<Ship* const> found = universe().findShipsToAvoidNear(0, centre, reach);
        return std::vector<Ship*>(found.begin(), found.end());
    };
    const auto inAwakeOrder = [this](const std::vector<Ship*>& found) {
        const std::vector<Sob*> awake = universe().getAwakeTypeList(SobType::Ship).snapshot();
        auto position = awake.begin();
        for (const Ship* ship : found) {
            position = std::find(position, awake.end(), ship);
            if (position == awake.end())
                return false;
            ++position;
        }
        return true;
    };
    for (int round = 0; round < 24; ++round) {
        if (round % 6 == 5) {
            squadrons[random.randRange(0, 199)]->putToSleep();  // the list shrinks, its last ship takes the place
            game.step();
        }
        const vector3 small = randomPlace(5000);
        const vector3 large = randomPlace(2000);
        const std::vector<Ship*> first = near(small, 800);
        const std::vector<Ship*> firstAvoided = avoidNear(small, 400);
        ASSERT_TRUE(inAwakeOrder(first)) << "round " << round;
        ASSERT_TRUE(inAwakeOrder(firstAvoided)) << "round " << round;
        const std::vector<Ship*> wide = near(large, 6000);
        EXPECT_GT(wide.size(), first.size() + 64) << "round " << round;  // it marks in many words
        ASSERT_TRUE(inAwakeOrder(wide)) << "round " << round;
        avoidNear(large, 3000);
        ASSERT_EQ(near(small, 800), first) << "round " << round;
        ASSERT_EQ(avoidNear(small, 400), firstAvoided) << "round " << round;
    }
}

// A search that waits for an attacked ship asks that first of the ships the index gives, which lie in the box round
// the sphere and may be of any owner whose ships share a tree. Its answer is the plain search's when one of those
// found is attacked, and nothing otherwise: an attacked ship just outside the sphere, or of the wrong side, or not
// seen, does not count.
TEST_F(Universes, ASearchThatWaitsForAnAttackedShipAnswersAsThePlainSearchOrNotAtAll) {
    constexpr float kRadius = 1000.0f;
    std::vector<Ship*> ships;
    for (int i = 0; i < 60; ++i)
        ships.push_back(&ship(i % 3 == 0 ? 1 : 0, randomPlace(2500), i % 9 ? "Kor_Fighter" : "Kor_Destroyer"));
    // In the corner of the box round the sphere at the origin, and just inside the sphere.
    Ship& cornered = ship(0, vector3::all(0.9f * kRadius));
    Ship& inside = ship(0, {0.0f, 0.0f, 0.99f * kRadius});
    Ship& attacker = ship(1, {0, 0, -5000});
    game.step();
    const auto answers = [&](Relation relations, const vector3& centre, int player, bool seenOnly) {
        std::vector<Sob*> found;
        const bool any = universe().collectSobsInRadiusIfAnyAttacked(found, relations, SobList::AwakeShips, centre,
                                                                     kRadius, player, seenOnly);
        EXPECT_EQ(any, !found.empty());
        std::vector<Sob*> plain;
        universe().collectSobsInRadius(plain, relations, SobList::AwakeShips, centre, kRadius, player, seenOnly);
        if (std::ranges::none_of(plain, [](const Sob* sob) { return sob->asShip()->isUnderAttack(); }))
            plain.clear();
        EXPECT_EQ(found, plain);
        return found;
    };
    const auto found = [&](Relation relations) { return answers(relations, {}, 0, false); };

    EXPECT_TRUE(found(Relation::Own | Relation::Allied | Relation::Enemy).empty());  // none is attacked yet
    cornered.onAttackedBy(attacker);
    EXPECT_TRUE(found(Relation::Friendly).empty());
    inside.onAttackedBy(attacker);
    EXPECT_FALSE(found(Relation::Friendly).empty());
    EXPECT_TRUE(found(Relation::Enemy).empty());  // the attacked are friends
    for (Ship* ship : {&cornered, &inside})
        ship->forgetAttackers();

    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 3; ++i)
            ships[static_cast<std::size_t>(random.randRange(0, 59))]->onAttackedBy(attacker);
        if (round % 10 == 9)
            for (Ship* ship : ships)
                ship->forgetAttackers();
        const vector3 centre = randomPlace(2500);
        for (const Relation relations : {Relation::Friendly, Relation::Enemy, Relation::Own | Relation::Enemy})
            for (const bool seenOnly : {false, true})
                answers(relations, centre, round % 2, seenOnly);
    }
}

// The index marks by place the ships that may be under attack, as it last read them and as they are attacked or join
// the awake list since. A search for attacked friends must find what a walk finds whatever happened in between: a ship
// attacked after the index read it, one attacked while asleep that wakes, one whose attackers are forgotten and that is
// attacked again, and the last of the list, attacked, taking the place of one that leaves.
TEST_F(Universes, ASearchForAttackedShipsAnswersLikeAWalkAsShipsAreAttackedLeaveAndComeBack) {
    constexpr float kRadius = 1500.0f;
    std::vector<Ship*> ships;
    for (int i = 0; i < 48; ++i)
        ships.push_back(&ship(i % 3 == 0 ? 1 : 0, randomPlace(2500), i % 8 ? "Kor_Fighter" : "Kor_Destroyer"));
    Ship& attacker = ship(1, {0, 0, -9000});
    Ship& ownAttacker = ship(0, {0, 0, 9000});
    const Selection& awake = universe().getAwakeTypeList(SobType::Ship);
    const auto expectAsByAWalk = [&](const std::string& when) {
        for (int search = 0; search < 4; ++search) {
            const vector3 centre = randomPlace(2500);
            const int player = search % 2;
            std::vector<Sob*> found;
            const bool any =
                universe().collectAttackedShipsInRadius(found, Relation::Friendly, centre, kRadius, player, false);
            EXPECT_EQ(any, !found.empty()) << when;
            EXPECT_EQ(found, walkNear(centre, kRadius,
                                      [&](const Sob& sob) {
                                          return relationOf(sob, player) != Relation::Enemy &&
                                                 sob.asShip()->isUnderAttack();
                                      }))
                << when;
        }
    };
    const auto attack = [&](Ship& victim) {
        victim.onAttackedBy(victim.getOwnerIndex() == 0 ? attacker : ownAttacker);
    };
    for (int round = 0; round < 12; ++round) {
        const std::string when = "round " + std::to_string(round);
        if (round % 3 == 0)
            game.step();
        expectAsByAWalk(when + ", as read");  // the first search after a step reads every ship
        for (int i = 0; i < 4; ++i)
            attack(*ships[static_cast<std::size_t>(random.randRange(0, 47))]);
        expectAsByAWalk(when + ", some attacked since");
        Ship& last = *awake[awake.size() - 1]->asShip();
        if (&last != &attacker && &last != &ownAttacker)
            attack(last);
        Ship& leaving = *ships[static_cast<std::size_t>(random.randRange(0, 47))];
        if (!leaving.getSquadron()->isSleeping() && &leaving != &last) {
            leaving.getSquadron()->putToSleep();
            expectAsByAWalk(when + ", the last in the place of one that left");
            attack(leaving);
            leaving.getSquadron()->wakeUp();
            expectAsByAWalk(when + ", one attacked asleep woken");
        }
        if (round % 4 == 3) {
            for (Ship* each : ships)
                each->forgetAttackers();
            expectAsByAWalk(when + ", attackers forgotten");
            attack(*ships[static_cast<std::size_t>(random.randRange(0, 47))]);
            expectAsByAWalk(when + ", attacked again");
        }
    }
}

// Between physics steps the index may hold a ship in a box larger than its bounds, and remembers by place the box it
// last gave each ship. A ship that takes over the place of one that left, and then moves a little and far, all
// within one step, must be found wherever it is: the left ship's box, which would hold it at the start, is not its.
TEST_F(Universes, AShipMovedBetweenStepsIsFoundWhereItIsAlsoInThePlaceOfOneThatLeft) {
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 40; ++i)
        squadrons.push_back(&game.spawn(i % 4 ? "Kor_Fighter" : "Kor_Destroyer", i % 2, randomPlace(3000), 1));
    for (Squadron* squadron : squadrons)
        squadron->move(randomPlace(3000), false, CommandOrigin::Script);
    const Selection& awake = universe().getAwakeTypeList(SobType::Ship);
    const auto expectFoundAsByAWalk = [&](const vector3& centre, const std::string& when) {
        constexpr float kRadius = 300.0f;
        std::vector<Sob*> found;
        universe().collectSobsInRadius(found, Relation::Own | Relation::Allied | Relation::Enemy, SobList::AwakeShips,
                                       centre, kRadius, 0, false);
        std::vector<Sob*> expected;
        for (Sob* sob : awake)
            if (distanceSq(sob->getGeometricCentre(), centre) < square(kRadius))
                expected.push_back(sob);
        EXPECT_EQ(found, expected) << when;
    };
    for (int round = 0; round < 8; ++round) {
        game.step();
        expectFoundAsByAWalk(randomPlace(3000), "first search of round " + std::to_string(round));
        const auto leaving = static_cast<std::size_t>(random.randRange(0, static_cast<int>(awake.size()) - 2));
        Ship& left = *awake[leaving]->asShip();
        Ship& last = *awake[awake.size() - 1]->asShip();
        ASSERT_NE(left.getSquadron(), last.getSquadron());
        const vector3 where = left.getPosition();
        left.getSquadron()->putToSleep();
        ASSERT_EQ(awake[leaving], &last) << "round " << round;
        for (const auto& [step, name] :
             {std::pair{vector3{}, "in the place"}, std::pair{vector3{3, -2, 4}, "a little off"},
              std::pair{vector3{900, 0, -700}, "far off"}}) {
            last.setPosition(where + step);
            expectFoundAsByAWalk(where + step, std::string(name) + " in round " + std::to_string(round));
        }
    }
}

// A pose that is not finite gives bounds that a tree holds as empty, though they may seem to hold the bounds of the
// next pose: a ship set right again between physics steps must be found again.
TEST_F(Universes, AShipWhosePoseWasNotFiniteIsFoundOnceItIsSetRightBetweenSteps) {
    for (int i = 0; i < 12; ++i)
        game.spawn(i % 3 ? "Kor_Fighter" : "Kor_Destroyer", i % 2, randomPlace(2000), 1);
    game.step();
    const Selection& awake = universe().getAwakeTypeList(SobType::Ship);
    const auto found = [&](const vector3& centre) {
        std::vector<Sob*> near;
        universe().collectSobsInRadius(near, Relation::Own | Relation::Allied | Relation::Enemy, SobList::AwakeShips,
                                       centre, 400.0f, 0, false);
        return near;
    };
    // Half a turn about x, and the same far from unit length, which sends the centre off to infinity along y and z
    // on the side that the half turn puts it, so that its bounds then reach without end past those of the half turn.
    constexpr quaternion kHalfTurn{.w = 0.0f, .x = 1.0f};
    constexpr quaternion kRunaway{.w = 0.0f, .x = 1e20f};
    for (std::size_t place = 0; place < awake.size(); ++place) {
        Sob& ship = *awake[place];
        ship.setRotation(kHalfTurn);
        const vector3 where = ship.getGeometricCentre();
        ASSERT_THAT(found(where), testing::Contains(&ship)) << "place " << place;  // the index is read
        ship.setRotation(kRunaway);
        const vector3 runaway = ship.getGeometricCentre();
        ASSERT_TRUE(std::isinf(runaway.y) || std::isinf(runaway.z)) << "place " << place;
        EXPECT_THAT(found(where), testing::Not(testing::Contains(&ship))) << "place " << place;
        ship.setRotation(kHalfTurn);
        EXPECT_THAT(found(ship.getGeometricCentre()), testing::Contains(&ship)) << "place " << place;
    }
}

namespace {

// What a formation's plan asks of the ships that it may have to go round.
bool reaches(const Ship& ship, const vector3& centre, float reach) {
    const OBB& box = ship.getWorldOBB();
    return distance(box.centre, centre) - box.halfExtents.length() - ship.getVelocity().length() < reach;
}

}  // namespace

// The reaches asked lie just beyond where the nearest ships pass, so that a bound that left out a ship's size or
// speed, or a size, centre or speed kept from before a pose or speed was set, or before a ship came or went, since the
// last step, would lose one or keep one too many.
TEST_F(Universes, ShipsToAvoidNearAPlanAreJustThoseThatReachItInTheListsOrder) {
    const std::vector<Ship*> ships = mixedFleet();
    const auto pick = [this](std::span<Ship* const> list) -> Ship& {
        return *list[random.randRange(0, static_cast<std::uint32_t>(list.size() - 1))];
    };
    const auto passingReach = [](const Ship& ship, const vector3& centre) {
        const OBB& box = ship.getWorldOBB();
        return distance(box.centre, centre) - box.halfExtents.length() - ship.getVelocity().length();
    };
    const auto reachingOf = [](std::span<Ship* const> list, const vector3& centre, float reach) {
        std::vector<Ship*> reaching;
        std::ranges::copy_if(list, std::back_inserter(reaching),
                             [&](const Ship* candidate) { return reaches(*candidate, centre, reach); });
        return reaching;
    };
    int asked = 0;
    int searched = 0;
    std::vector<Squadron*> sleeping;
    for (int round = 0; round < 40; ++round) {
        if (round % 5 == 4)
            game.step();
        // Ships leave and come back between steps, which a list made before would not know.
        if (round % 7 == 6) {
            Squadron& squadron = *pick(universe().findShipsToAvoid(0)).getSquadron();
            squadron.putToSleep();
            ASSERT_EQ(std::ranges::count(universe().findShipsToAvoid(0), squadron.getFirstShip()), 0);
            sleeping.push_back(&squadron);
        } else if (round % 7 == 2 && !sleeping.empty()) {
            sleeping.back()->wakeUp();
            sleeping.pop_back();
        }
        // Poses and speeds set between steps, one of them faster than ships fly.
        for (int i = 0; i < 8; ++i) {
            pick(ships).setPosition(randomPlace(6000));
            pick(ships).setVelocity(randomPlace(i == 0 && round % 2 == 0 ? 1500.0f : 300.0f));
        }
        const vector3 centre = randomPlace(4000);
        const std::span<Ship* const> all = universe().findShipsToAvoid(0);
        ASSERT_GE(all.size(), 100u);
        std::vector<float> passing;
        for (const Ship* candidate : all)
            passing.push_back(passingReach(*candidate, centre));
        std::ranges::sort(passing);
        std::vector<float> tried{random.getFloat(0.0f, 2000.0f)};
        // Most ships lie within the larger reaches, which the index answers from what it keeps of every ship.
        const std::size_t n = passing.size();
        for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4},
                                    std::size_t{5}, n / 2, n - 3})
            tried.push_back(std::nextafter(passing[i], std::numeric_limits<float>::infinity()));
        for (const float reach : tried) {
            const std::vector<Ship*> expected = reachingOf(universe().findShipsToAvoid(0), centre, reach);
            const std::span<Ship* const> found = universe().findShipsToAvoidNear(0, centre, reach);
            ++asked;
            searched += found.size() < all.size() ? 1 : 0;
            ASSERT_EQ(std::vector<Ship*>(found.begin(), found.end()), expected)
                << "round " << round << ", reach " << reach;
        }
        if (round % 5 != 3)
            continue;
        // After the searches of a step, a large ship near the plan flies off faster than any ship so far: only its
        // size and its new speed bring it into reach.
        float farthest = 0.0f;
        float largest = 0.0f;
        for (const Ship* candidate : all) {
            const float size = candidate->getWorldOBB().halfExtents.length();
            farthest = std::max(farthest, size + candidate->getVelocity().length());
            largest = std::max(largest, size);
        }
        Ship* fast = nullptr;
        for (Ship* candidate : all)
            if (candidate->getWorldOBB().halfExtents.length() > largest / 2 &&
                (!fast || passingReach(*candidate, centre) < passingReach(*fast, centre)))
                fast = candidate;
        fast->setVelocity({0, 0, farthest + 1000.0f});
        const float reach = std::nextafter(passingReach(*fast, centre), std::numeric_limits<float>::infinity());
        const std::span<Ship* const> found = universe().findShipsToAvoidNear(0, centre, reach);
        EXPECT_LT(found.size(), all.size()) << "round " << round;
        ASSERT_EQ(std::vector<Ship*>(found.begin(), found.end()), reachingOf(all, centre, reach)) << "round " << round;
        fast->setVelocity({});
    }
    EXPECT_GT(searched, asked / 2);  // the search leaves out ships, or it would prove nothing
}

// A plan that asks near some bounds may be given fewer ships, but never one fewer whose obstacle, for the plan's mover,
// reaches into them: ships turned every way, fast ones flying at the bounds from far off, and poses and speeds set
// between the asks, which the index answers by walking its list, from what it keeps of each ship and through its tree.
TEST_F(Universes, ShipsToAvoidNearAskedBoundsHoldEveryObstacleThatReachesThem) {
    const std::vector<Ship*> ships = mixedFleet();
    const auto pick = [&]() -> Ship& {
        return *ships[random.randRange(0, static_cast<std::uint32_t>(ships.size() - 1))];
    };
    const auto turn = [&] {
        return matrix3::fromEuler(random.getFloat(0, 3), random.getFloat(0, 3), random.getFloat(0, 3));
    };
    int leftOut = 0;
    for (int round = 0; round < 80; ++round) {
        if (round % 5 == 4)
            game.step();
        for (int i = 0; i < 8; ++i)
            pick().setPositionAndOrientation(randomPlace(6000), turn());
        const vector3 askedCentre = randomPlace(3000);
        const vector3 askedHalf{random.getFloat(10, 1500), random.getFloat(10, 600), random.getFloat(10, 1500)};
        AABB asked{askedCentre - askedHalf, askedCentre + askedHalf};
        Ship& fast = pick();
        fast.setVelocity(askedCentre - fast.getWorldOBB().centre);
        const vector3 mover = round % 3 == 0 ? vector3{} : randomPlace(80).abs();
        // Every other round the bounds just touch, on one face, the reach of a ship's obstacle, turned or fast; and
        // every sixth the ship is at rest, the mover has no size, and the ship's box is turned with its diagonal along
        // that axis, where its obstacle reaches farthest for its size.
        if (round % 2 == 1) {
            Ship& edge =
                *ships[static_cast<std::size_t>(round / 2 % 40 * 4 + round / 2 % 2)];  // a fighter or a destroyer
            if (round % 4 == 3)
                edge.setVelocity(randomPlace(300));
            const bool diagonal = round % 6 == 3;
            const int axis = diagonal ? round / 6 % 3 : round / 2 % 3;
            if (diagonal) {
                const matrix3 along = matrix3::fromDirectionAndUp(edge.getWorldOBB().halfExtents, {0, 1, 0});
                const vector3 rows[3] = {along.row(0), along.row(1), along.row(2)};
                edge.setPositionAndOrientation(
                    edge.getPosition(),
                    matrix3::fromRows(rows[(2 - axis) % 3], rows[(3 - axis) % 3], rows[(4 - axis) % 3]));
                edge.setVelocity({});
            }
            const AABB reach = PathFinderObstacleOBB(edge.getWorldOBB(), mover, edge.getVelocity(), 0.0f).getReach();
            asked = reach;
            if (round % 8 < 4) {
                asked.min[axis] = reach.max[axis];
                asked.max[axis] = reach.max[axis] + 500.0f;
            } else {
                asked.max[axis] = reach.min[axis];
                asked.min[axis] = reach.min[axis] - 500.0f;
            }
        }
        const vector3 centre = randomPlace(4000);
        const float reach = round % 2 == 1 ? 20000.0f : random.getFloat(1000, 9000);
        for (int ask = 0; ask < 6; ++ask) {
            const std::span<Ship* const> allFound = universe().findShipsToAvoidNear(0, centre, reach);
            const std::vector<Ship*> all(allFound.begin(), allFound.end());
            const std::span<Ship* const> nearFound =
                universe().findShipsToAvoidNear(0, centre, reach, asked, 2.0f * mover.length());
            const std::vector<Ship*> near(nearFound.begin(), nearFound.end());
            auto place = all.begin();
            for (const Ship* found : near) {
                place = std::find(place, all.end(), found);
                ASSERT_NE(place, all.end()) << "round " << round << ", ask " << ask;
            }
            for (const Ship* candidate : all) {
                const PathFinderObstacleOBB obstacle(candidate->getWorldOBB(), mover, candidate->getVelocity(), 0.0f);
                if (obstacle.getReach().overlaps(asked))
                    ASSERT_EQ(std::ranges::count(near, candidate), 1) << "round " << round << ", ask " << ask;
            }
            leftOut += near.size() < all.size() ? 1 : 0;
        }
    }
    EXPECT_GT(leftOut, 100);  // the index leaves ships out, or the test would prove nothing
}

// Ships leave one at a time, between steps and between the plans of one step, and the ship that fills the gap takes
// its rank among the rest: in the lists of every level, long ones that search their trees and what they keep of each
// ship, and short ones that are walked, with ships of higher and lower levels on either side. A walk over the awake
// ships says what each list and each search must hold.
TEST_F(Universes, ShipsToAvoidKeepTheListsOrderAsShipsLeave) {
    constexpr const char* kTypes[] = {"Kor_Fighter", "Kor_Destroyer", "Kor_Collector", "Kor_Scout", "Kor_Fighter"};
    for (int i = 0; i < 200; ++i)
        game.spawn(kTypes[i % 5], i % 2, randomPlace(5000), 1);
    game.step();
    const Selection& awake = universe().getAwakeTypeList(SobType::Ship);
    const auto levelOf = [](const Sob& sob) { return sob.getSobStatic().getAvoidanceFamilyEntry().numParam; };
    std::vector<int> levels;
    for (const Sob* sob : awake)
        levels.push_back(levelOf(*sob));
    std::ranges::sort(levels);
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    ASSERT_GE(levels.size(), 3u);
    levels.push_back(levels.back() + 1);  // a list of no ships
    const auto check = [&](int round) {
        const vector3 centre = randomPlace(4000);
        const float reach = random.getFloat(200.0f, 3000.0f);
        for (const int lowest : levels) {
            std::vector<Ship*> expected;
            for (Sob* sob : awake)
                if (levelOf(*sob) >= lowest)
                    expected.push_back(sob->asShip());
            const std::span<Ship* const> list = universe().findShipsToAvoid(lowest);
            ASSERT_EQ(std::vector<Ship*>(list.begin(), list.end()), expected) << "round " << round << ", " << lowest;
            std::vector<Ship*> reaching;
            std::ranges::copy_if(expected, std::back_inserter(reaching),
                                 [&](const Ship* candidate) { return reaches(*candidate, centre, reach); });
            const std::span<Ship* const> found = universe().findShipsToAvoidNear(lowest, centre, reach);
            ASSERT_EQ(std::vector<Ship*>(found.begin(), found.end()), reaching) << "round " << round << ", " << lowest;
        }
    };
    for (int round = -20; round < 0; ++round)  // the long lists are asked often enough to search their trees
        check(round);
    for (int round = 0; round < 90; ++round) {
        if (round % 10 == 9)
            game.step();
        const std::size_t count = awake.size();
        const std::size_t place = round % 3 == 0   ? count - 1
                                  : round % 3 == 1 ? 0
                                                   : random.randRange(1, static_cast<std::uint32_t>(count - 2));
        awake[place]->asShip()->getSquadron()->putToSleep();
        ASSERT_EQ(awake.size(), count - 1);
        check(round);
    }
}

// A list is walked at its first asks in a step, keeps what the test reads of its ships for the later asks of the step,
// and gets its tree once asked often enough. Every ask of a list's life, from a ship leaving to steps after the tree,
// follows the steps between asks and poses and speeds set just before it, also those set after the list read its ships
// in that step. Every other plan lies near the ship that moved, so that the tree must know where it went.
TEST_F(Universes, ShipsToAvoidNearAPlanAreRightAtEveryAskOfAListsLife) {
    std::vector<Ship*> ships;
    for (int i = 0; i < 120; ++i)
        ships.push_back(&ship(i % 2, randomPlace(5000), i % 3 ? "Kor_Fighter" : "Kor_Destroyer"));
    game.step();
    for (int life = 0; life < 3; ++life) {
        if (life > 0) {
            universe().findShipsToAvoid(0).front()->getSquadron()->putToSleep();
            if (life == 2)
                game.step();
        }
        for (int ask = 0; ask < 40; ++ask) {
            if (ask % 7 == 0 && ask > 0)
                game.step();
            Ship& moved = *ships[random.randRange(0, static_cast<std::uint32_t>(ships.size() - 1))];
            moved.setPosition(randomPlace(5000));
            moved.setVelocity(randomPlace(ask % 5 == 0 ? 2000.0f : 200.0f));
            // Just far enough to take the ship that moved, where it is now.
            const vector3 centre = ask % 2 ? randomPlace(4000) : moved.getPosition() + randomPlace(300);
            const OBB& box = moved.getWorldOBB();
            const float reach =
                std::nextafter(distance(box.centre, centre) - box.halfExtents.length() - moved.getVelocity().length(),
                               std::numeric_limits<float>::infinity());
            std::vector<Ship*> expected;
            std::ranges::copy_if(universe().findShipsToAvoid(0), std::back_inserter(expected),
                                 [&](const Ship* candidate) { return reaches(*candidate, centre, reach); });
            const std::span<Ship* const> found = universe().findShipsToAvoidNear(0, centre, reach);
            ASSERT_EQ(std::vector<Ship*>(found.begin(), found.end()), expected) << "life " << life << ", ask " << ask;
        }
    }
}

TEST_F(Universes, AClearPositionTouchesNothingEvenBetweenTwoShips) {
    ship(0, {-150, 0, 0}, "Kor_Destroyer");
    ship(0, {150, 0, 0}, "Kor_Destroyer");
    EXPECT_EQ(universe().findClearPosition({0, 5000, 0}, 200), vector3(0, 5000, 0));
    const vector3 place = universe().findClearPosition({}, 200);
    std::vector<Sob*> touched;
    EXPECT_FALSE(universe().findSobsInSphere({place, 200}, touched));
    EXPECT_LT(place.length(), 600.0f);
}

TEST_F(Universes, SensorsGiveSightThenAContactThenNothing) {
    SensorRanges ranges;
    ASSERT_NO_FATAL_FAILURE(placeScout(ranges));
    const auto [visual, primary, secondary] = ranges;

    Ship& enemy = ship(1, {primary - 1, 0, 0});
    EXPECT_EQ(sense(enemy), VisibilityState::Seen);
    enemy.setPosition({primary + 1, 0, 0});
    EXPECT_EQ(sense(enemy), VisibilityState::Sensed);
    enemy.setPosition({secondary + 1, 0, 0});
    EXPECT_EQ(sense(enemy), VisibilityState::Unknown);
    EXPECT_TRUE(enemy.getVisibility().isSeenBy(1));
    EXPECT_FALSE(enemy.getVisibility().isKnownTo(Player::kNeutralIndex));

    AllianceManager::setSharedVision(1, 0, true);
    EXPECT_EQ(sense(enemy), VisibilityState::Seen);
    AllianceManager::setSharedVision(1, 0, false);

    enemy.hideFromSensors();
    enemy.setPosition({visual + 1, 0, 0});
    EXPECT_EQ(sense(enemy), VisibilityState::Unknown);
    enemy.setPosition({visual - 1, 0, 0});
    EXPECT_EQ(sense(enemy), VisibilityState::Seen);
}

TEST_F(Universes, EveryOneOfACrowdIsKnownAsTheBestPlacedSensorMakesItOut) {
    // Watchers far apart, each with enemies round it at every distance, so that the pass searches a wide map; then
    // more of them close together, so that a contact of one watcher is often seen by another after it.
    std::vector<const Ship*> watchers;
    std::vector<const Ship*> enemies;
    for (const float spread : {20000.0f, 4000.0f}) {
        SCOPED_TRACE(spread);
        const std::size_t first = watchers.size();
        for (int i = 0; i < 6; ++i)
            watchers.push_back(&ship(0, randomPlace(spread), "Kor_Scout"));
        const float secondary = watchers.front()->getSecondarySensorRange();
        for (int i = 0; i < 90; ++i)
            enemies.push_back(&ship(1, watchers[first + i % 6]->getPosition() + randomPlace(1.5f * secondary)));
        SensorVisibility::requestUpdateAll();
        SensorVisibility::update(true);

        std::map<VisibilityState, int> counts;
        for (const Ship* enemy : enemies) {
            VisibilityState expected = VisibilityState::Unknown;
            for (const Ship* watcher : watchers) {
                const float rangeSq = distanceSq(enemy->getPosition(), watcher->getPosition());
                if (rangeSq < square(watcher->getVisualRange()) || rangeSq < square(watcher->getPrimarySensorRange()))
                    expected = VisibilityState::Seen;
                else if (rangeSq < square(watcher->getSecondarySensorRange()))
                    expected = std::max(expected, VisibilityState::Sensed);
            }
            EXPECT_EQ(enemy->getVisibility().getState(0), expected)
                << enemy->getPosition().x << " " << enemy->getPosition().z;
            ++counts[expected];
        }
        EXPECT_EQ(counts.size(), 3u);
    }
}

TEST_F(Universes, AContactWithAStrongSignatureIsSeenByALaterSensorAsFarAsItsSignatureCarries) {
    // The first watcher leaves both enemies contacts; the second sees the one whose signature carries to it, and
    // gives the other only a contact, however wide the map.
    SensorRanges ranges;
    ASSERT_NO_FATAL_FAILURE(placeScout(ranges));
    const auto [visual, primary, secondary] = ranges;
    const float signature = (primary + secondary) / (2 * primary);
    const vector3 near{(signature * primary + secondary) / 2, 0, 0};
    ship(0, near + vector3{(primary + signature * primary) / 2, 0, 0}, "Kor_Scout");
    ship(0, {-20 * secondary, 0, 20 * secondary}, "Kor_Scout");

    Ship& loud = ship(1, near + vector3{0, 0, 1});
    loud.getMultipliers().setUpgradeFactor(MultiplierType::SensorDistortion, signature);
    ASSERT_EQ(loud.getMultiplier(MultiplierType::SensorDistortion), signature);
    Ship& quiet = ship(1, near - vector3{0, 0, 1});

    EXPECT_EQ(sense(loud), VisibilityState::Seen);
    EXPECT_EQ(quiet.getVisibility().getState(0), VisibilityState::Sensed);
}

TEST_F(Universes, ACloakHidesFromAnyWeakerDetection) {
    const float detection = ship(0, {}, "Kor_Scout").getDetectionStrength();
    Ship& enemy = ship(1, {100, 0, 0});
    for (const float cloak : {detection, detection + 1.0f}) {
        enemy.getVisibility().applyCloak(1, cloak);
        SensorVisibility::updatePlayer(0);
        enemy.getVisibility().updateCloak();
        EXPECT_EQ(enemy.getVisibility().isKnownTo(0), cloak == detection);
    }
}

TEST_F(Universes, APlayersPassClearsTheCloakLevelsOfItsShipsAndOfTheirSubsystems) {
    // A loaded ship learns again from its type whether it has hard points.
    for (const bool loaded : {false, true}) {
        for (const std::string_view type : {"Kor_Carrier", "Kor_Fighter"}) {
            SCOPED_TRACE(testing::Message() << type << (loaded ? " loaded" : ""));
            const std::uint32_t id = ship(0, randomPlace(2000), type).getSobID().getId();
            game.step();
            if (loaded)
                game.saveAndLoad();
            Ship& own = *SobID(id).getShip();
            std::vector<SubSystem*> mounted;
            for (const auto& point : own.getHardPointManager().getHardPoints())
                if (point->getSubSystem())
                    mounted.push_back(point->getSubSystem());
            EXPECT_EQ(own.getSubSystems(), mounted);
            EXPECT_EQ(mounted.empty(), type == "Kor_Fighter");
            // Each subsystem's own record, which its ship's stands in for, is cleared as well.
            own.getVisibility().applyCloak(0, 5.0f);
            for (SubSystem* part : mounted) {
                part->shareVisibilityOf(nullptr);
                part->getVisibility().applyCloak(0, 5.0f);
            }
            SensorVisibility::updatePlayer(0);
            EXPECT_FALSE(own.getVisibility().isCloaked());
            for (SubSystem* part : mounted) {
                EXPECT_FALSE(part->getVisibility().isCloaked());
                part->shareVisibilityOf(&own);
            }
        }
    }
}

TEST_F(Universes, PlayersTakeTurnsAtTheSensorPass) {
    const Visibility& first = ship(0, {}).getVisibility();
    const Visibility& second = ship(1, {1000, 0, 0}).getVisibility();
    ASSERT_TRUE(game.runUntil([&] { return first.isSeenBy(1); }, 1s));
    EXPECT_EQ(universe().getFrameCount() % 8, 4);
    ASSERT_TRUE(game.runUntil([&] { return second.isSeenBy(0); }, 1s));
    EXPECT_EQ(universe().getFrameCount() % 8, 0);
}

TEST_F(Universes, ACrowdedGameRunsOnIdenticallyAfterALoad) {
    for (int i = 0; i < 24; ++i) {
        Squadron& squadron = game.spawn(i % 3 ? "Kor_Fighter" : "Kor_AssaultFrigate", i % 2, randomPlace(400));
        squadron.move(randomPlace(400), false, CommandOrigin::Script);
    }
    universe().addFocusPoint({"start", {1, 2, 3}, {4, 5, 6}});
    game.step(25);
    universe().setPaused(true);
    game.save();
    universe().setPaused(false);
    game.step(40);
    const std::uint32_t ranOn = game.checksum();

    game.load();
    EXPECT_FALSE(universe().isPaused());
    EXPECT_EQ(universe().findFocusPoint("start")->eye, vector3(4, 5, 6));
    game.step(40);
    EXPECT_EQ(game.checksum(), ranOn);
}

// An object is drawn from the step after the one that made it on. A waypoint is of a kind that only this machine
// knows, whose list of newborns a save does not keep.
TEST_F(Universes, ObjectsMadeJustBeforeASaveAreNewbornOnlyUntilTheNextStepAsWithoutIt) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved and loaded" : "played on");
        WaypointManager& paths = universe().getClientData().waypointManager;
        paths.newEditingPath();
        const Selection& placed = paths.addWaypoint({0, 0, 1000});
        ASSERT_EQ(placed.size(), 1u);
        const std::uint32_t ids[] = {placed[0]->getSobID().getId(), ship(0, {}).getSobID().getId()};
        if (saved)
            game.saveAndLoad();
        for (const std::uint32_t id : ids) {
            ASSERT_NE(SobID(id).get(), nullptr);
            EXPECT_TRUE(SobID(id).get()->isNewborn()) << id;
        }
        game.step();
        for (const std::uint32_t id : ids)
            EXPECT_FALSE(SobID(id).get()->isNewborn()) << id;
    }
}

TEST_F(Universes, TheSessionsStagesRunOnceAStepInTheirPlaceAndTheRulesRestWhileTheGameIsSlowed) {
    static std::vector<std::pair<Universe::StepStage, float>> ran;
    ran.clear();
    universe().registerStage(Universe::StepStage::Statistics,
                             [](float dt) { ran.emplace_back(Universe::StepStage::Statistics, dt); });
    universe().registerStage(Universe::StepStage::MissionScript,
                             [](float dt) { ran.emplace_back(Universe::StepStage::MissionScript, dt); });
    const float dt = universe().getTimeStep();
    game.step(2);
    EXPECT_THAT(ran, ElementsAre(std::pair(Universe::StepStage::MissionScript, dt),
                                 std::pair(Universe::StepStage::Statistics, dt),
                                 std::pair(Universe::StepStage::MissionScript, dt),
                                 std::pair(Universe::StepStage::Statistics, dt)));

    universe().setPauseWithSpeed(0.5f, 0.5f);
    finishSpeedChange();
    ran.clear();
    universe().registerStage(Universe::StepStage::Statistics, nullptr);
    game.step(4);
    EXPECT_TRUE(ran.empty());
}
