/*
 * Checks where the squadrons of a group move end up, both as computed slots and after flying
 * there. Some tests read the slots straight from computeDestinations, which lists them wall by
 * wall from the rear to the front. Others take the records of layoutGroupMove, which hold a slot
 * and an optional approach point, or send a whole move order and run the game until the squadrons
 * are idle.
 */
#include "Squadron/GroupMoveLayout.h"

#include "Net/Orders/OrderBuilders.h"
#include "Squadron/ProximityGroups.h"
#include "Squadron/SquadronList.h"
#include "Support/Game/FlightTest.h"

namespace {

using namespace DestinationFormation;

class GroupMove : public FlightTest {
protected:
    /// In a line from right to left.
    SquadronList spawnAbreast(std::string_view type, int count, float z = 0) {
        SquadronList list;
        // The halving is in integers, so six squadrons stand from x 1800 down to -1200, while
        // three stand at 600, 0 and -600.
        for (int i = 0; i < count; ++i)
            list.add(&game.spawn(type, 0, {600.0f * static_cast<float>(count / 2 - i), 0, z}));
        return list;
    }

    // With the destination at the origin, a slot's x, y and z read directly as right of, above and
    // ahead of it.
    static std::vector<Destination> layOut(const SquadronList& list, Alignment alignment = AlignCentred) {
        return computeDestinations(list, {}, vector3::unitZ(), vector3::unitY(), alignment);
    }
};

TEST_F(GroupMove, SixSquadronsArriveInTheirDestinationFormation) {
    game.start();
    const SquadronList list = spawnAbreast("Kor_Fighter", 6);
    const vector3 destination{0, 0, 9000};
    const auto records = layoutGroupMove(list, list.getAveragePosition(), destination, vector3::unitZ(), AlignCentred);
    ASSERT_EQ(records.size(), 6u);
    // value() throws for a record without an approach, so this also demands one for all six.
    for (const GroupMoveRecord& record : records)
        record.squadron->moveVia(record.approach.value(), record.slot, vector3::unitZ(), false, kByPlayer);
    for (const Squadron* squadron : list)
        ASSERT_TRUE(runUntilIdle(*squadron));
    game.run(5s);

    // Five abreast, in the order in which they stood, and the sixth above the middle one.
    const auto at = [&](int i) { return list[i]->getFirstFormation()->getPosition() - destination; };
    const float pitch = at(0).x - at(1).x;
    EXPECT_GT(pitch, 200 + list[0]->getFirstFormation()->getBoundingExtents().x);
    // The row spans two pitches to either side. Its height is the sixth's negated, as the two rows
    // are centred on the destination, and its z is the sixth's, as both rows share one wall.
    for (int i = 0; i < 5; ++i)
        EXPECT_THAT(at(i), IsNear(vector3(pitch * static_cast<float>(2 - i), -at(5).y, at(5).z), 150)) << i;
    EXPECT_GT(at(5).y, 50);
    for (const GroupMoveRecord& record : records) {
        EXPECT_LT(distance(record.squadron->getFirstFormation()->getPosition(), record.slot), 60);
        EXPECT_GT(record.squadron->getOrientation().forward().z, 0.95f);
    }
}

// The bombers have to get past the corvettes, which fly too close together to be passed between.
TEST_F(GroupMove, OneOrderBringsAMixedFleetInWithTheLightCraftAhead) {
    game.start();
    SquadronList fleet;
    for (const char* type :
         {"Kor_Destroyer", "Kor_AssaultFrigate", "Kor_Corvette", "Kor_Fighter", "Kor_Bomber", "Kor_Scout"})
        fleet.add(&game.spawn(type, 0, {700.0f * static_cast<float>(fleet.size()), 0, 0}));
    sendMoveOrder(fleet, {1750, 0, 6000}, fleet.getAveragePosition(), 0, false, true);
    // The destinations are noted while the move is under way, in fleet order, so that places[i]
    // belongs to fleet[i] after arrival.
    game.step(2);
    std::vector<vector3> places;
    for (const Squadron* squadron : fleet)
        places.push_back(squadron->getCommandDestination());
    for (const Squadron* squadron : fleet)
        ASSERT_TRUE(runUntilIdle(*squadron));
    game.run(10s);

    for (std::size_t i = 0; i < fleet.size(); ++i)
        for (const Sob* ship : fleet[i]->getShips())
            EXPECT_LT(distance(ship->getPosition(), places[i]), 200) << "squadron " << i;
    // Compares neighbours from the destroyer up to the fighter; the depths of the bomber and the
    // scout are left open.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_LT(fleet[i]->getPosition().z + 100, fleet[i + 1]->getPosition().z) << i;
}

TEST_F(GroupMove, WallsHoldFifteenOfOneFamilyWithTheHeaviestAtTheRear) {
    game.start();
    SquadronList list = spawnAbreast("Kor_Fighter", 16);
    // It starts 5000 ahead of the fighters, so its slot at the rear cannot come from where it
    // stood.
    list.add(&game.spawn("Kor_Destroyer", 0, {0, 0, 5000}));
    const auto slots = layOut(list);
    ASSERT_EQ(slots.size(), 17u);
    EXPECT_EQ(slots[0].squadron, list[16]);
    EXPECT_LT(slots[0].position.z, slots[1].position.z);
    EXPECT_EQ(slots[1].position.z, slots[15].position.z);
    EXPECT_LT(slots[15].position.z, slots[16].position.z);
    // Fifteen make three rows of five, in slots 1 to 5, 6 to 10 and 11 to 15. Slot 8 is the middle
    // of the middle row, and the outer rows mirror each other.
    EXPECT_EQ(slots[8].position.y, 0);
    EXPECT_EQ(slots[1].position.y, -slots[15].position.y);

    // As slots run from rear to front, the last one lying behind the destination means that all
    // do; with AlignAhead the first speaks for the rest.
    EXPECT_LT(layOut(list, AlignBehind).back().position.z, 0);
    EXPECT_GT(layOut(list, AlignAhead).front().position.z, 0);
    EXPECT_TRUE(layOut({}).empty());
}

// Layouts follow one another through hundreds of move orders in a step; what one leaves behind changes no other.
TEST_F(GroupMove, ALayoutAfterALargerOneIsTheSameAsAlone) {
    game.start();
    const SquadronList fighters = spawnAbreast("Kor_Fighter", 17);
    SquadronList mixed = spawnAbreast("Kor_Corvette", 3, 4000);
    mixed.add(fighters[0]);
    const auto alone = layOut(mixed);
    ASSERT_EQ(layOut(fighters).size(), 17u);  // more squadrons, walls and rows, of another family first
    const auto after = layOut(mixed);
    ASSERT_EQ(after.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(after[i].squadron, alone[i].squadron) << i;
        EXPECT_EQ(after[i].position, alone[i].position) << i;
    }
}

TEST_F(GroupMove, FamiliesInterleavedInTheListKeepToTheirWallsAndRowsRunLeftToRight) {
    game.start();
    SquadronList list;
    const float places[] = {900, -1800, 300, 2400, -600, 1500, -2700, 0};
    for (std::size_t i = 0; i < std::size(places); ++i)
        list.add(&game.spawn(i % 2 == 0 ? "Kor_Fighter" : "Kor_Corvette", 0, {places[i], 0, 0}));
    const auto slots = layOut(list);
    ASSERT_EQ(slots.size(), list.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            // Four squadrons of each type fit in one wall, so two slots share a z exactly when
            // their types match.
            const bool sameFamily = (slots[i].squadron->getShipStatic() == slots[j].squadron->getShipStatic());
            EXPECT_EQ(sameFamily, slots[i].position.z == slots[j].position.z) << i << " " << j;
            if (slots[i].position.z == slots[j].position.z && slots[i].position.y == slots[j].position.y)
                EXPECT_EQ(slots[i].position.x < slots[j].position.x,
                          slots[i].squadron->getPosition().x < slots[j].squadron->getPosition().x)
                    << i << " " << j;
        }
    }
}

// Squadrons level with each other across the heading keep the order of the list among themselves, in a full row and in
// the row after it.
TEST_F(GroupMove, SquadronsLevelInARowKeepTheirOrderInTheList) {
    game.start();
    SquadronList list;
    const float places[] = {600, -600, 600, -600, 0, 300, 300};
    for (std::size_t i = 0; i < std::size(places); ++i)
        list.add(&game.spawn("Kor_Fighter", 0, {places[i], 0, 2000.0f * static_cast<float>(i)}));
    // The ties must be exact, or x would decide the order and not the list.
    for (const auto& [one, other] : {std::pair(0, 2), std::pair(1, 3), std::pair(5, 6)})
        ASSERT_EQ(list[one]->getPosition().x, list[other]->getPosition().x) << one << " " << other;
    std::vector<const Squadron*> order;
    for (const Destination& slot : layOut(list))
        order.push_back(slot.squadron);
    // The first five of the list fill a row, sorted by x: -600, -600, 0, 600, 600. The two at 300
    // form the next row, although 300 lies between these.
    EXPECT_THAT(order, testing::ElementsAre(list[1], list[3], list[4], list[0], list[2], list[5], list[6]));
}

TEST_F(GroupMove, EachClusterHasCorridorsOfItsOwn) {
    game.start();
    SquadronList list = spawnAbreast("Kor_Fighter", 2, -20000);
    Squadron& near = game.spawn("Kor_Fighter", 0, {0, 0, 300});
    Squadron& aside = game.spawn("Kor_Fighter", 0, {20000, 0, 0});
    list.add(&near);
    list.add(&aside);
    EXPECT_EQ(findProximityGroups({}, list).size(), 3u);

    for (const GroupMoveRecord& record : layoutGroupMove(list, {}, {}, vector3::unitZ(), AlignCentred)) {
        // The squadron 300 from the destination needs no approach; those 20000 away each have one.
        ASSERT_EQ(record.approach.has_value(), record.squadron != &near);
        if (record.approach) {
            const vector3 corridor = (record.slot - *record.approach).normalized();
            // A corridor runs from the approach to the slot: along +z for the pair behind, along
            // -x for the one to the right, whatever the final heading.
            EXPECT_GT(record.squadron == &aside ? -corridor.x : corridor.z, 0.99f);
            EXPECT_NEAR(distance(record.current, *record.approach), 1000, 300);
        }
    }
}

}  // namespace
