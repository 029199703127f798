#include "Memory/FixedSizeObjAllocator.h"

#include <gtest/gtest.h>

namespace {

struct Shot : Pooled<Shot, 4> {
    virtual ~Shot() = default;
    int damage = 0;
};

struct HeavyShot : Shot {
    std::array<int, 64> payload{};
};

}  // namespace

TEST(Pool, GrowsByBlocksKeepsThemAndReusesTheLastSlotFreed) {
    FixedSizeObjAllocator<std::array<char, 9>, 3> pool;
    std::set<void*> slots;
    for (int i = 0; i < 7; ++i)
        slots.insert(pool.allocate());
    EXPECT_EQ(slots.size(), 7u);
    EXPECT_EQ(pool.liveCount(), 7u);

    for (void* slot : slots) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % 8, 0u);
        pool.free(slot);
    }
    EXPECT_EQ(pool.liveCount(), 0u);
    EXPECT_EQ(pool.capacity(), 9u);
    EXPECT_EQ(pool.allocate(), *slots.rbegin());
}

TEST(Pool, ServesItsOwnClassButNotLargerOnes) {
    std::unique_ptr<Shot> plain = std::make_unique<Shot>();
    std::unique_ptr<Shot> heavy = std::make_unique<HeavyShot>();
    EXPECT_EQ(Shot::pool().liveCount(), 1u);
    heavy.reset();
    EXPECT_EQ(Shot::pool().liveCount(), 1u);
    plain.reset();
    EXPECT_EQ(Shot::pool().liveCount(), 0u);
}
