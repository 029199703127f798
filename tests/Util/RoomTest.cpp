/*
 * Checks that reserveGrowing enlarges a vector in big enough steps and leaves one that already has
 * the room alone.
 */
#include "Util/Room.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Room, AListRefilledAtACreepingSizeIsMadeAnewOnlyAFewTimes) {
    std::vector<int> list;
    int made = 0;
    for (std::size_t size = 100; size < 1100; ++size) {
        list.clear();
        const std::size_t room = list.capacity();
        reserveGrowing(list, size);
        made += list.capacity() != room;
        ASSERT_GE(list.capacity(), size);
        list.assign(size, 1);
    }
    // Doubling from 100 gives 200, 400, 800 and 1600, so with the first allocation five new
    // capacities cover sizes up to 1099.
    EXPECT_LE(made, 5);
}

TEST(Room, RoomEnoughIsLeftAsItIs) {
    std::vector<int> list(10);
    list.reserve(40);
    const int* block = list.data();
    for (const std::size_t size : {0u, 10u, 40u}) {
        reserveGrowing(list, size);
        EXPECT_EQ(list.capacity(), 40u);
        EXPECT_EQ(list.data(), block);
    }
    // One element past the capacity of 40 must at least double it.
    reserveGrowing(list, 41);
    EXPECT_GE(list.capacity(), 80u);
    EXPECT_EQ(list, std::vector<int>(10));
    reserveGrowing(list, 500);
    EXPECT_GE(list.capacity(), 500u);
}
