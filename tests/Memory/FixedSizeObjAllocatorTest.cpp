/*
 * Checks a pool that hands out equal slots from blocks, first directly and then through classes
 * derived from Pooled, whose ordinary new and delete reach it. The class pools are shared by the
 * whole process, so the tests give back all they take and end with a live count of 0.
 */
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

// Starts a cache line, as a body does.
struct alignas(64) Body : Pooled<Body, 3> {
    virtual ~Body() = default;
    std::array<char, 72> state{};
};

struct LargerBody : Body {
    std::array<char, 200> more{};
};

}  // namespace

TEST(Pool, GrowsByBlocksKeepsThemAndReusesTheLastSlotFreed) {
    // Three slots to a block, so 7 allocations take 3 blocks, and the capacity stays 9 after all
    // are freed.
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
    // The set is ordered by address, so its last element was also the last one freed.
    EXPECT_EQ(pool.allocate(), *slots.rbegin());
}

TEST(Pool, ServesItsOwnClassButNotLargerOnes) {
    std::unique_ptr<Shot> plain = std::make_unique<Shot>();
    // HeavyShot does not fit a Shot slot and gets its memory elsewhere, so the pool counts only
    // the plain one, both now and after heavy is deleted through its base pointer.
    std::unique_ptr<Shot> heavy = std::make_unique<HeavyShot>();
    EXPECT_EQ(Shot::pool().liveCount(), 1u);
    heavy.reset();
    EXPECT_EQ(Shot::pool().liveCount(), 1u);
    plain.reset();
    EXPECT_EQ(Shot::pool().liveCount(), 0u);
}

TEST(Pool, GivesAClassThatStartsALineSlotsThatStartLinesAndServesItThroughAlignedNew) {
    std::vector<std::unique_ptr<Body>> bodies;
    for (int i = 0; i < 7; ++i)
        bodies.push_back(std::make_unique<Body>());
    EXPECT_EQ(Body::pool().liveCount(), 7u);
    EXPECT_EQ(Body::pool().capacity(), 9u);
    for (const auto& body : bodies)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(body.get()) % 64, 0u);
    for (std::size_t i = 0; i + 1 < bodies.size(); ++i)
        EXPECT_NE(bodies[i].get(), bodies[i + 1].get());

    // A larger class bypasses the pool but must still start on a 64-byte line.
    std::unique_ptr<Body> larger = std::make_unique<LargerBody>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(larger.get()) % 64, 0u);
    EXPECT_EQ(Body::pool().liveCount(), 7u);

    const Body* last = bodies.back().get();
    bodies.pop_back();
    EXPECT_EQ(Body::pool().liveCount(), 6u);
    // The temporary is destroyed at the end of this statement, so its slot is free again before
    // the final count.
    EXPECT_EQ(std::make_unique<Body>().get(), last);  // the slot freed last is the next one given
    larger.reset();
    bodies.clear();
    EXPECT_EQ(Body::pool().liveCount(), 0u);
}
