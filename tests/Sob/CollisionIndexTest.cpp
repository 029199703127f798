#include "Math/Intersect.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/RandomStream.h"
#include "Sob/Collision/BoxTree.h"
#include "Sob/Collision/CollisionMesh.h"
#include "Sob/Collision/SobCollision.h"
#include "Sob/Collision/Span.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>

using Collision::Proxy;
using Collision::Internal::Span;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class CollisionIndex : public testing::Test {
protected:
    /// The index only hands its users back, so any distinct addresses do.
    Proxy& add(const AABB& box) {
        Sob* user = reinterpret_cast<Sob*>(&m_users.emplace_back());
        return *proxies.emplace_back(space->createProxy(box, user));
    }

    std::vector<Span::Pair> pairs() {
        std::vector<Span::Pair> found;
        space->findPairs(found);
        return found;
    }

    // Whole numbers, so that boxes often start at the same place or just touch.
    float number(int most) { return static_cast<float>(random.randRange(0, most)); }
    vector3 point(int most) { return {number(most), number(most), number(most)}; }
    AABB randomBox() {
        const vector3 corner = point(100);
        return {corner, corner + point(random.randRange(0, 30) == 0 ? 80 : 12)};
    }

    std::vector<const Proxy*> sweptAlong(int axis) const {
        std::vector<const Proxy*> order;
        for (auto proxy = proxies.rbegin(); proxy != proxies.rend(); ++proxy)
            order.push_back(proxy->get());
        std::ranges::stable_sort(order, {}, [axis](const Proxy* proxy) { return proxy->getBox().min[axis]; });
        return order;
    }

    /// The plain sweep that the index stands in for.
    std::vector<Span::Pair> expectedPairs() {
        const int axis = m_tests[2] < m_tests[0] ? 2 : 0;
        const std::vector<const Proxy*> order = sweptAlong(axis);
        m_tests[axis] = 0;
        --m_tests[2 - axis];
        std::vector<Span::Pair> found;
        for (auto p = order.begin(); p != order.end(); ++p) {
            for (auto q = p + 1; q != order.end() && (*q)->getBox().min[axis] <= (*p)->getBox().max[axis]; ++q) {
                ++m_tests[axis];
                const bool wanted = ((*p)->category & (*q)->collidesWith) || ((*q)->category & (*p)->collidesWith);
                const bool sameGroup = (*p)->group != 0 && (*p)->group == (*q)->group;
                if (wanted && !sameGroup && (*p)->getBox().overlaps((*q)->getBox()))
                    found.emplace_back((*q)->getUser(), (*p)->getUser());
            }
        }
        return found;
    }

    /// How many pairs the plain sweeps found overlapping along X and along Z, less one for each sweep since.
    std::pair<std::int64_t, std::int64_t> expectedSweepTests() const { return {m_tests[0], m_tests[2]}; }

    std::vector<Sob*> expectedUsers(std::uint32_t categories, auto touches) const {
        std::vector<Sob*> found;
        for (const Proxy* proxy : sweptAlong(0))
            if ((proxy->category & categories) && touches(proxy->getBox()))
                found.push_back(proxy->getUser());
        return found;
    }

    std::unique_ptr<Span> space = std::make_unique<Span>();
    std::vector<std::unique_ptr<Proxy>> proxies;
    RandomStream random;

private:
    std::deque<std::max_align_t> m_users;
    int m_tests[3] = {};
};

}  // namespace

TEST_F(CollisionIndex, AnswersLikeAPlainSweepWhileBoxesComeMoveAndGo) {
    std::size_t pairCount = 0;
    for (int round = 0; round < 60; ++round) {
        for (int i = random.randRange(0, round % 7 == 0 ? 120 : 10); i > 0; --i) {
            Proxy& proxy = add(randomBox());
            proxy.category = 1u << random.randRange(0, 2);
            proxy.collidesWith = random.randRange(0, 7);
            proxy.group = random.randRange(0, 3);
        }
        std::erase_if(proxies, [&](const auto&) { return random.randRange(0, 15) == 0; });
        for (const auto& proxy : proxies)
            if (random.randRange(0, 2) == 0)
                proxy->setBox(randomBox());
        // Owners change what a proxy is and wants, and its group, long after it was made.
        for (const auto& proxy : proxies)
            if (random.randRange(0, 9) == 0) {
                proxy->category = 1u << random.randRange(0, 2);
                proxy->collidesWith = random.randRange(0, 7);
                proxy->group = random.randRange(0, 3);
            }

        const lineSegment segment = lineSegment::between(point(100), point(100));
        std::vector<Sob*> found;
        space->querySegment(segment, 3, found);
        ASSERT_EQ(found, expectedUsers(3, [&](const AABB& box) { return segmentIntersectsAABB(box, segment); }));

        const vector4 sphere{point(100), number(20)};
        found.clear();
        space->querySphere(sphere, 6, found);
        ASSERT_EQ(found, expectedUsers(6, [&](const AABB& box) {
                      return box.min.x <= sphere.x + sphere.w && box.max.x >= sphere.x - sphere.w &&
                             sphereIntersectsAABB(box, sphere);
                  }));

        const std::vector<Span::Pair> expected = expectedPairs();
        ASSERT_EQ(pairs(), expected) << "round " << round;
        pairCount += expected.size();
    }
    EXPECT_GT(pairCount, 1000u);
}

// Thousands of boxes, each meeting a few others, give the thousands of pairs a step of a wide battle has, every box
// with a short run of later partners; the pair tree finds them in its own order, which the index must turn into the
// sweep's order as it does for a few pairs.
TEST_F(CollisionIndex, OrdersTheThousandsOfPairsOfAWideCrowdAsThePlainSweep) {
    for (int i = 0; i < 3000; ++i) {
        Proxy& proxy = add(randomBox());
        proxy.collidesWith = random.randRange(0, 3) == 0 ? 0u : 1u;
    }
    std::size_t pairCount = 0;
    for (int round = 0; round < 4; ++round) {
        for (const auto& proxy : proxies)
            if (random.randRange(0, 3) == 0)
                proxy->setBox(randomBox());
        const std::vector<Span::Pair> expected = expectedPairs();
        ASSERT_EQ(pairs(), expected) << "round " << round;
        pairCount += expected.size();
    }
    EXPECT_GT(pairCount, 4 * 3000u);
}

// Every box holds one shared corner, so every two meet and the pairs spell out the whole sweep. The sweep starts
// from the last order along its axis, which the boxes have left: most have moved a little, a quarter far, some are
// new, starts repeat (both zeros among them) and some boxes share a rank, as the boxes of one object may. Whatever
// way the index sorts, it must end in the order that the plain sort of the boxes in the order they were made gives.
TEST_F(CollisionIndex, SweepsInThePlainSortsOrderAfterBoxesMoveLittleOrFar) {
    const vector3 shared = vector3::all(1000.0f);
    const auto startNear = [&](float start) {
        const float moved = start + static_cast<float>(static_cast<int>(random.randRange(0, 6)) - 3);
        return random.randRange(0, 3) == 0 ? number(400) - 200.0f : moved;
    };
    for (int i = 0; i < 500; ++i)
        add({{number(400) - 200.0f, 0.0f, number(400) - 200.0f}, shared});

    int tests[3] = {};
    for (int round = 0; round < 12; ++round) {
        for (int i = round % 3 == 0 ? 40 : 0; i > 0; --i)
            add({{number(400) - 200.0f, 0.0f, number(400) - 200.0f}, shared});
        for (const auto& proxy : proxies) {
            const AABB& box = proxy->getBox();
            proxy->setBox({{startNear(box.min.x), 0.0f, startNear(box.min.z)}, shared});
            if (random.randRange(0, 40) == 0)
                proxy->setBox({{-0.0f, 0.0f, box.min.z}, shared});
        }
        if (round % 4 == 3)
            for (int i = 0; i < 30; ++i) {
                const std::uint32_t rank = proxies[random.randRange(0, 499)]->rank;
                proxies[random.randRange(0, 499)]->rank = rank;
            }

        const int axis = tests[2] < tests[0] ? 2 : 0;
        std::vector<const Proxy*> order;
        for (const auto& proxy : proxies)
            order.push_back(proxy.get());
        std::sort(order.begin(), order.end(), [axis](const Proxy* a, const Proxy* b) {
            const float startA = a->getBox().min[axis];
            const float startB = b->getBox().min[axis];
            return startA != startB ? startA < startB : a->rank > b->rank;
        });
        tests[axis] = static_cast<int>(order.size() * (order.size() - 1) / 2);
        --tests[2 - axis];
        std::vector<Span::Pair> expected;
        for (std::size_t earlier = 0; earlier < order.size(); ++earlier)
            for (std::size_t later = earlier + 1; later < order.size(); ++later)
                expected.emplace_back(order[later]->getUser(), order[earlier]->getUser());
        ASSERT_EQ(pairs(), expected) << "round " << round << " along " << (axis == 0 ? "X" : "Z");
    }
}

// A battle's thousands of boxes are lined up and their pairs read on the worker pool's threads. From one step to the
// next boxes move, go and come back under the handles of those gone, and the threads change: the pairs, their order
// and the counts that decide the next sweep's axis stay those of the plain sweep.
TEST_F(CollisionIndex, AnswersLikeThePlainSweepOnAnyNumberOfThreads) {
    const auto boxInBattle = [&] {
        const vector3 corner{number(1000), number(40), number(150)};
        return AABB{corner, corner + vector3(number(15), number(15), number(15))};
    };
    for (int i = 0; i < 6000; ++i)
        add(boxInBattle());
    std::size_t pairCount = 0;
    for (int round = 0; round < 12; ++round) {
        std::erase_if(proxies, [&](const auto&) { return random.randRange(0, 20) == 0; });
        for (int i = random.randRange(0, 400); i > 0; --i)
            add(boxInBattle());
        // Most steps move the boxes a little, some move a few far.
        const bool farMoves = round % 3 == 2;
        for (const auto& proxy : proxies)
            if (random.randRange(0, 2) == 0) {
                const AABB& box = proxy->getBox();
                const vector3 step{number(4) - 2.0f, 0.0f, number(4) - 2.0f};
                const bool far = farMoves && random.randRange(0, 10) == 0;
                proxy->setBox(far ? boxInBattle() : AABB{box.min + step, box.max + step});
            }
        const unsigned threads = std::array{1u, 2u, 3u, 8u}[round % 4];
        WorkerPool::setThreads(threads);
        const std::vector<Span::Pair> found = pairs();
        WorkerPool::setThreads(1);
        const std::vector<Span::Pair> expected = expectedPairs();
        ASSERT_EQ(found, expected) << "round " << round << ", " << threads << " threads";
        const auto [alongX, alongZ] = space->savedMembers();
        ASSERT_EQ(std::pair(alongX, alongZ), expectedSweepTests()) << "round " << round;
        pairCount += expected.size();
    }
    EXPECT_GT(pairCount, 12 * 8000u);
}

// The pairs list that the index keeps from one search to the next holds each search's pairs alone, in the plain
// sweep's order, on any number of threads, whatever its user left in it: a few pairs, a battle's thousands with short
// runs of later partners, and a crowd in which every box meets every other, each moving a little from step to step.
TEST_F(CollisionIndex, KeepsItsPairsListAndFillsItAsThePlainSweepOnAnyNumberOfThreads) {
    struct Crowd {
        const char* name;
        std::size_t boxes;
        vector3 spread;  // of the corners
        int size;
    };
    const std::array crowds{
        Crowd{"a few pairs", 300, {300.0f, 10.0f, 300.0f}, 8},
        Crowd{"a battle", 5000, {1000.0f, 40.0f, 150.0f}, 15},
        Crowd{"a crowd", 400, {10.0f, 10.0f, 10.0f}, 15},
    };
    for (const Crowd& crowd : crowds) {
        const auto boxIn = [&] {
            const vector3 corner{number(static_cast<int>(crowd.spread.x)), number(static_cast<int>(crowd.spread.y)),
                                 number(static_cast<int>(crowd.spread.z))};
            return AABB{corner, corner + point(crowd.size)};
        };
        if (proxies.size() > crowd.boxes)
            proxies.resize(crowd.boxes);
        for (const auto& proxy : proxies)
            proxy->setBox(boxIn());
        while (proxies.size() < crowd.boxes)
            add(boxIn());
        for (const unsigned threads : {1u, 4u, 2u, 8u, 4u}) {
            for (const auto& proxy : proxies) {
                const AABB& box = proxy->getBox();
                const vector3 step{number(2) - 1.0f, 0.0f, number(2) - 1.0f};
                proxy->setBox({box.min + step, box.max + step});
            }
            WorkerPool::setThreads(threads);
            std::vector<Span::Pair>& kept = space->findPairs();
            const std::vector<Span::Pair> found = kept;
            // Its user may thin the list out, as the steering keeps only the pairs that meet.
            std::erase_if(kept, [&](const Span::Pair&) { return random.randRange(0, 1) == 0; });
            WorkerPool::setThreads(1);
            const std::vector<Span::Pair> expected = expectedPairs();
            ASSERT_EQ(found, expected) << crowd.name << ", " << threads << " threads";
            ASSERT_FALSE(expected.empty()) << crowd.name;
        }
    }
}

// Shots look for what their lines may touch on several threads at once, each with its own room, once the index has
// made its noted moves; they must find what the plain query finds, short lines and long ones alike.
TEST_F(CollisionIndex, QueriesWithRoomsOfTheirOwnOnAnyNumberOfThreadsFindWhatThePlainQueryFinds) {
    for (int i = 0; i < 3000; ++i)
        add(randomBox()).category = 1u << random.randRange(0, 2);
    std::size_t foundCount = 0;
    for (int round = 0; round < 8; ++round) {
        // Moves and new boxes wait in the index until it is readied. A box whose zeros only change sign compares
        // equal, so the index keeps the old signs.
        const auto flipZeros = [](vector3 corner) {
            for (int axis = 0; axis < 3; ++axis)
                if (corner[axis] == 0.0f)
                    corner[axis] = -corner[axis];
            return corner;
        };
        for (const auto& proxy : proxies)
            if (random.randRange(0, 3) == 0)
                proxy->setBox(randomBox());
            else if (const AABB& box = proxy->getBox(); random.randRange(0, 3) == 0)
                proxy->setBox({flipZeros(box.min), flipZeros(box.max)});
        for (int i = random.randRange(0, 100); i > 0; --i)
            add(randomBox()).category = 1u << random.randRange(0, 2);
        std::vector<lineSegment> lines;
        for (int i = 0; i < 200; ++i) {
            // Some start at the corner of a box, or on the planes of zeros, where only signs differ.
            const vector3 start = i % 3 == 0   ? proxies[random.randRange(0, 2999)]->getBox().min
                                  : i % 3 == 1 ? vector3(0.0f, number(100), number(100))
                                               : point(100);
            lines.push_back(lineSegment::between(start, i % 4 == 0 ? point(100) : start + point(8)));
        }
        const unsigned threads = std::array{1u, 2u, 3u, 8u}[round % 4];
        WorkerPool::setThreads(threads);
        space->readyForQueries();
        std::vector<std::vector<Sob*>> found(lines.size());
        std::vector<Span::QueryRoom> rooms(WorkerPool::piecesFor(lines.size(), 8));
        WorkerPool::forRanges(lines.size(), 8, [&](std::size_t piece, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                space->querySegment(lines[i], 5, found[i], rooms[piece]);
        });
        WorkerPool::setThreads(1);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto touches = [&](const AABB& box) { return segmentIntersectsAABB(box, lines[i]); };
            ASSERT_EQ(found[i], expectedUsers(5, touches))
                << "round " << round << ", line " << i << ", " << threads << " threads";
            foundCount += found[i].size();
        }
    }
    EXPECT_GT(foundCount, 8 * 1000u);
}

// How many boxes overlap along the axis that the index sweeps decides the axis of the next sweeps, and a save holds
// it. Boxes move a little or far, come and go, start and end at the same places, at zeros of both signs, have no
// width or are turned inside out, and so overlap nothing along the axis.
TEST_F(CollisionIndex, CountsTheOverlapsAlongItsAxisAsThePlainSweepWhateverTheBoxes) {
    const auto span = [&](float start) {
        switch (random.randRange(0, 9)) {
        case 0: return std::pair(start, start);                     // no width
        case 1: return std::pair(start, start - 1.0f - number(5));  // inside out
        case 2: return std::pair(-0.0f, random.randRange(0, 1) ? 0.0f : number(20));
        default: return std::pair(start, start + number(random.randRange(0, 20) == 0 ? 60 : 8));
        }
    };
    const auto boxAround = [&](float x, float z) {
        const auto [minX, maxX] = span(x);
        const auto [minZ, maxZ] = span(z);
        return AABB{{minX, 0.0f, minZ}, {maxX, 1.0f, maxZ}};
    };
    const auto moved = [&](float start) {
        return random.randRange(0, 5) == 0 ? number(100) : start + static_cast<float>(random.randRange(0, 4)) - 2.0f;
    };
    for (int i = 0; i < 400; ++i)
        add(boxAround(number(100), number(100)));
    for (int round = 0; round < 40; ++round) {
        std::erase_if(proxies, [&](const auto&) { return random.randRange(0, 30) == 0; });
        for (int i = random.randRange(0, 20); i > 0; --i)
            add(boxAround(number(100), number(100)));
        for (const auto& proxy : proxies)
            proxy->setBox(boxAround(moved(proxy->getBox().min.x), moved(proxy->getBox().min.z)));
        const std::vector<Span::Pair> expected = expectedPairs();
        ASSERT_EQ(pairs(), expected) << "round " << round;
        const auto [alongX, alongZ] = space->savedMembers();
        ASSERT_EQ(std::pair(alongX, alongZ), expectedSweepTests()) << "round " << round;
    }
}

// A line of fire crosses a wide crowd far from the origin, where the bounds of a long line hold many boxes that it
// passes by. The index must still give every box that the exact test takes, also those that the line only grazes:
// lines from corner to corner, along faces and edges, a rounding's width past a corner, of no length, and lines of
// every length in all directions.
TEST_F(CollisionIndex, FindsEveryBoxThatALongLineTouchesAsTheTestOfEachBox) {
    for (const float origin : {0.0f, -3000.0f, 120000.0f}) {
        space = std::make_unique<Span>();
        proxies.clear();
        const auto place = [&](float x, float y, float z) { return vector3(origin + x, y, origin + z); };
        for (int i = 0; i < 2500; ++i) {
            const vector3 corner = place(number(2000), number(60), number(2000));
            add({corner, corner + vector3(1.0f + number(30), 1.0f + number(30), 1.0f + number(30))});
        }
        const auto boxAt = [&](std::size_t i) { return proxies[i % proxies.size()]->getBox(); };
        const auto anyBox = [&] { return boxAt(random.randRange(0, 2499)); };
        const auto past = [](float at, float away) { return std::nextafter(at, away); };
        const std::function<lineSegment()> kinds[] = {
            [&] {
                return lineSegment::between(place(number(2000), number(60), number(2000)),
                                            place(number(2000), number(60), number(2000)));
            },
            [&] { return lineSegment::between(anyBox().min, anyBox().max); },
            [&] { return lineSegment::between(anyBox().max, anyBox().min); },
            [&] {  // along the face x = max of one box, to anywhere on its plane
                const AABB box = anyBox();
                return lineSegment::between({box.max.x, box.min.y, box.min.z},
                                            {box.max.x, number(60), origin + number(2000)});
            },
            [&] {  // along an edge of one box, far past its ends
                const AABB box = anyBox();
                return lineSegment::between({box.min.x - 500.0f, box.max.y, box.max.z},
                                            {box.max.x + 500.0f, box.max.y, box.max.z});
            },
            [&] {  // from far off to a rounding's width past a corner
                const AABB box = anyBox();
                const vector3 corner{past(box.max.x, 1e9f), past(box.max.y, 1e9f), past(box.max.z, 1e9f)};
                return lineSegment::between(place(number(2000), number(60), number(2000)), corner);
            },
            [&] {  // of no length, on a corner
                const AABB box = anyBox();
                return lineSegment{box.min, {}};
            },
        };
        for (int round = 0; round < 300; ++round) {
            const lineSegment segment = kinds[round % std::size(kinds)]();
            std::vector<Sob*> found;
            space->querySegment(segment, ~0u, found);
            ASSERT_EQ(found, expectedUsers(~0u, [&](const AABB& box) { return segmentIntersectsAABB(box, segment); }))
                << "origin " << origin << " round " << round;
        }
    }
}

// Boxes stacked in one place, so that every node of the tree is their box: a long line that passes a rounding's width
// beyond a corner finds them where the exact test of a box does, though it rounds otherwise than the test of a node.
TEST_F(CollisionIndex, FindsTheBoxesThatALongLineMissesByARoundingAsTheTestOfEachBox) {
    const AABB stacked{{1000.25f, 10.5f, 2000.75f}, {1013.5f, 31.25f, 2027.0f}};
    for (int i = 0; i < 100; ++i)
        add(stacked);
    int found = 0;
    for (int round = 0; round < 2000; ++round) {
        const vector3 from{random.getFloat(0, 4000), random.getFloat(0, 60), random.getFloat(0, 4000)};
        vector3 past;
        for (int axis = 0; axis < 3; ++axis) {
            const float corner = round >> axis & 1 ? stacked.max[axis] : stacked.min[axis];
            past[axis] = std::nextafter(corner, from[axis] < corner ? 1e9f : -1e9f);
        }
        const lineSegment line = lineSegment::between(from, past);
        std::vector<Sob*> users;
        space->querySegment(line, ~0u, users);
        ASSERT_EQ(users, expectedUsers(~0u, [&](const AABB& box) { return segmentIntersectsAABB(box, line); }))
            << "round " << round;
        found += users.empty() ? 0 : 1;
    }
    EXPECT_GT(found, 0);  // some lines do find them
}

// A box as wide as nearly all space, as that of an object flung away may be, gives nodes whose extents overflow. A long
// line across the crowd, also one that lies in a plane square to an axis, still finds every box that it touches.
TEST_F(CollisionIndex, FindsEveryBoxThatALongLineTouchesBesideABoxAsWideAsNearlyAllSpace) {
    constexpr float kHuge = 3e38f;
    const AABB giants[] = {
        {vector3::all(-kHuge), vector3::all(kHuge)},
        {vector3::all(-1.0f), vector3::all(kHuge)},
        {{-kHuge, 0.0f, 0.0f}, {kHuge, 1.0f, 1.0f}},
    };
    for (const AABB& giant : giants) {
        space = std::make_unique<Span>();
        proxies.clear();
        add(giant);
        for (int i = 0; i < 200; ++i) {
            const vector3 corner = point(2000);
            add({corner, corner + point(30)});
        }
        const AABB box = proxies[1]->getBox();
        const lineSegment lines[] = {
            lineSegment::between({0, 1000, 0}, {2000, 1000, 2000}),                        // square to Y
            lineSegment::between({700, 0, 2000}, {700, 2000, 0}),                          // square to X
            lineSegment::between({0, 2000, 300}, {2000, 0, 1700}),                         // across all three
            lineSegment::between({box.min.x - 900, box.max.y, box.min.z - 900}, box.max),  // along a top face
        };
        for (const lineSegment& line : lines) {
            std::vector<Sob*> found;
            space->querySegment(line, ~0u, found);
            EXPECT_EQ(found, expectedUsers(~0u, [&](const AABB& each) { return segmentIntersectsAABB(each, line); }))
                << "giant from " << giant.min.x << " to " << giant.max.x << ", line from " << line.start.x << ' '
                << line.start.y << ' ' << line.start.z;
        }
    }
}

TEST_F(CollisionIndex, ABoxThatIsNotFiniteMeetsNothingUntilItIsAgain) {
    const AABB unit{{0, 0, 0}, {1, 1, 1}};
    const Proxy& still = add(unit);
    Proxy& lost = add({vector3::all(std::numeric_limits<float>::quiet_NaN()), {1, 1, 1}});
    EXPECT_THAT(pairs(), IsEmpty());
    lost.setBox(unit);
    EXPECT_THAT(pairs(), ElementsAre(Span::Pair(still.getUser(), lost.getUser())));
}

TEST_F(CollisionIndex, ProxiesMayOutliveTheIndex) {
    Proxy& proxy = add({});
    space.reset();
    proxy.setBox({{1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(proxy.getBox().max.x, 2.0f);
}

namespace {

// Boxes at random in a cube 100 across, each up to 10 along each axis, for trees tested against every box.
struct RandomBoxes {
    RandomStream random;
    float number(int most) { return static_cast<float>(random.randRange(0, most)); }
    vector3 corner() { return {number(100), number(100), number(100)}; }
    AABB from(const vector3& corner) { return {corner, corner + vector3(number(10), number(10), number(10))}; }
};

using HandlePairs = std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>>;

// The pairs among the boxes alive that overlap, found by testing every two, each lower handle first, in order.
HandlePairs pairsOfEveryTwo(BoxTree& tree, const std::vector<BoxTree::Handle>& alive) {
    HandlePairs pairs;
    for (std::size_t i = 0; i < alive.size(); ++i)
        for (std::size_t j = i + 1; j < alive.size(); ++j)
            if (tree.getBox(alive[i]).overlaps(tree.getBox(alive[j])))
                pairs.push_back(std::minmax(alive[i], alive[j]));
    std::ranges::sort(pairs);
    return pairs;
}

// The tree's pairs, each lower handle first, in order.
HandlePairs pairsOfTheTree(BoxTree& tree, HandlePairs& pairs) {
    tree.findPairs(pairs);
    for (auto& [a, b] : pairs)
        if (a > b)
            std::swap(a, b);
    std::ranges::sort(pairs);
    return pairs;
}

}  // namespace

// Searches wide enough to hold whole branches of the tree, among boxes that are dead, empty or turned inside out.
// A pair search may rebuild the tree, so a refitted one is only searched for boxes, and refits between its rebuilds.
TEST(BoxTree, FindsWhatTestingEveryBoxFinds) {
    for (const BoxTree::Upkeep upkeep : {BoxTree::Upkeep::Rebuild, BoxTree::Upkeep::Refit}) {
        SCOPED_TRACE(upkeep == BoxTree::Upkeep::Refit ? "refitted" : "rebuilt");
        RandomBoxes boxes;
        RandomStream& random = boxes.random;
        const auto number = [&](int most) { return boxes.number(most); };
        const auto randomBox = [&]() -> AABB {
            const vector3 corner = boxes.corner();
            switch (random.randRange(0, 20)) {
            case 0: return {corner, corner - vector3(number(5), 0, 0)};  // inside out along one axis
            case 1: return {vector3::all(std::numeric_limits<float>::infinity()), corner};
            default: return boxes.from(corner);
            }
        };

        BoxTree tree(upkeep);
        std::vector<BoxTree::Handle> alive;
        std::vector<BoxTree::Handle> found;
        std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> pairs;
        std::size_t foundCount = 0;
        for (int round = 0; round < 40; ++round) {
            for (int i = random.randRange(0, round % 5 == 0 ? 150 : 20); i > 0; --i)
                alive.push_back(tree.insert(randomBox()));
            std::erase_if(alive, [&](BoxTree::Handle handle) {
                const bool erased = random.randRange(0, 12) == 0;
                if (erased)
                    tree.erase(handle);
                return erased;
            });
            for (const BoxTree::Handle handle : alive) {
                if (random.randRange(0, 3) != 0)
                    continue;
                const bool loosely = upkeep == BoxTree::Upkeep::Refit && random.randRange(0, 1) == 0;
                const AABB box = randomBox();
                loosely ? tree.moveLoosely(handle, box) : tree.move(handle, box);
            }

            for (const float reach : {5.0f, 30.0f, 70.0f, 200.0f}) {
                const vector3 centre{number(100), number(100), number(100)};
                const AABB box{centre - vector3::all(reach), centre + vector3::all(reach)};
                std::vector<BoxTree::Handle> expected;
                for (const BoxTree::Handle handle : alive)
                    if (tree.getBox(handle).overlaps(box))
                        expected.push_back(handle);
                tree.findOverlapping(box, found);
                std::ranges::sort(found);
                std::ranges::sort(expected);
                ASSERT_EQ(found, expected) << "round " << round << ", reach " << reach;
                foundCount += found.size();
            }
            if (upkeep == BoxTree::Upkeep::Refit)
                continue;

            ASSERT_EQ(pairsOfTheTree(tree, pairs), pairsOfEveryTwo(tree, alive)) << "round " << round;
        }
        EXPECT_GT(foundCount, 10000u);
    }
}

// The pair search tests all three axes at once: boxes that just touch, miss by the least step of a float, meet at
// zeros of both signs, have no width, are turned inside out or span all space pair up as AABB::overlaps() says,
// within a leaf and between two.
TEST(BoxTree, PairsBoxesAtTheEdgesAsTheTestOfTwoBoxes) {
    constexpr float kMost = std::numeric_limits<float>::max();
    const AABB unit{{0, 0, 0}, {1, 1, 1}};
    const auto shifted = [&](int axis, float by) {
        AABB box = unit;
        box.min[axis] += by;
        box.max[axis] += by;
        return box;
    };
    const auto beyond = [&](int axis) {
        AABB box = shifted(axis, 1.0f);
        box.min[axis] = std::nextafter(1.0f, 2.0f);
        return box;
    };
    const AABB cases[][2] = {
        {unit, shifted(0, 1.0f)},  // faces that touch
        {unit, shifted(1, 1.0f)},
        {unit, shifted(2, -1.0f)},
        {unit, beyond(0)},  // the least gap
        {unit, beyond(1)},
        {unit, beyond(2)},
        {{{-1, -1, -1}, {-0.0f, 1, 1}}, {{0.0f, -1, -1}, {1, 1, 1}}},
        {unit, {{0.5f, 1, 0}, {0.5f, 1, 1}}},    // no width, on a face
        {unit, {{0.75f, 0, 0}, {0.25f, 1, 1}}},  // inside out, within the other's span
        {unit, {vector3::all(-kMost), vector3::all(kMost)}},
        {unit, {{2, -kMost, 0}, {kMost, kMost, 1}}},
        {unit, {{0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}}},
        {unit, unit},
    };
    HandlePairs pairs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [first, second] = cases[i];
        AABB cover = first;
        cover.unite(second);
        // Both kinds in one leaf; then each in a leaf of its own, the two leaves meeting as the box that covers both
        // lies in one of them.
        for (const int copies : {5, 6}) {
            BoxTree tree;
            std::vector<BoxTree::Handle> alive;
            for (int copy = 0; copy < copies; ++copy)
                for (const AABB& box : cases[i])
                    alive.push_back(tree.insert(box));
            if (copies == 6)
                alive.push_back(tree.insert(cover));
            const HandlePairs expected = pairsOfEveryTwo(tree, alive);
            EXPECT_EQ(pairsOfTheTree(tree, pairs), expected) << "case " << i << ", " << copies << " copies";
            const std::size_t apart = std::ranges::count_if(expected, [&](const auto& pair) {
                return tree.getBox(pair.first) == first && tree.getBox(pair.second) == second;
            });
            EXPECT_EQ(apart > 0, first.overlaps(second)) << "case " << i << ", " << copies << " copies";
        }
    }
}

// A search tests each node and box on all three axes at once: among boxes at the edges, in the leaves and waiting, it
// finds what AABB::overlaps() finds for searched boxes that touch, miss by the least step of a float, meet at zeros of
// both signs, have no width, are turned inside out, are not numbers, or hold whole nodes with nothing to spare.
TEST(BoxTree, FindsBoxesAtTheEdgesAsTheTestOfEachBox) {
    constexpr float kMost = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float above = std::nextafter(1.0f, 2.0f);
    const AABB unit{{0, 0, 0}, {1, 1, 1}};
    const AABB held[] = {
        unit,
        {{1, 0, 0}, {2, 1, 1}},          // touching faces
        {{0, above, 0}, {1, 2, 1}},      // the least gap
        {{-1, -1, -1}, {-0.0f, 0, 0}},   // a zero of each sign
        {{0.5f, 1, 0}, {0.5f, 1, 1}},    // no width, on a face
        {{0.75f, 0, 0}, {0.25f, 1, 1}},  // inside out
        {{0, 0, 3}, {1, 1, 2}},          // inside out, beyond the others
        {vector3::all(-kMost), vector3::all(kMost)},
        {{2, -kMost, 0}, {kMost, kMost, 1}},
        {{0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}},
        {{5, 5, 5}, {6, 6, 6}},
    };
    const AABB searched[] = {
        unit,
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {{above, 0, 0}, {3, 1, 1}},
        {{2, 0, 0}, {3, 1, 1}},
        {{-0.0f, -0.0f, -0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}},
        {{-2, -2, -2}, {-1, -1, -1}},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {{1, 1, 0}, {0, 0, 1}},  // inside out
        {{0, 0, 0}, {kNaN, 1, 1}},
        {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}},
        {{-1, -1, -1}, {6, 6, 6}},  // holds the finite boxes and their nodes exactly
        {vector3::all(-kMost), vector3::all(kMost)},
        {vector3::all(-kInfinity), vector3::all(kInfinity)},
        {{3, 3, 3}, {4, 4, 4}},
    };
    for (const int copies : {1, 4, 12}) {
        BoxTree tree;
        std::vector<BoxTree::Handle> alive;
        for (int copy = 0; copy < copies; ++copy)
            for (const AABB& box : held)
                alive.push_back(tree.insert(box));
        HandlePairs pairs;
        tree.findPairs(pairs);  // builds them into the leaves
        for (const AABB& box : held)
            alive.push_back(tree.insert(box));  // and these wait
        std::vector<BoxTree::Handle> found;
        for (std::size_t i = 0; i < std::size(searched); ++i) {
            std::vector<BoxTree::Handle> expected;
            for (const BoxTree::Handle handle : alive)
                if (tree.getBox(handle).overlaps(searched[i]))
                    expected.push_back(handle);
            tree.findOverlapping(searched[i], found);
            std::ranges::sort(found);
            EXPECT_EQ(found, expected) << "searched box " << i << ", " << copies << " copies";
        }
    }
}

// The projectiles of a step join a tree of thousands of boxes: a few new boxes are paired with the leaves and with each
// other without building the leaves anew, also when they move, turn empty, inside out or not finite, or are erased
// before they ever join a leaf. Many new ones are built in.
TEST(BoxTree, PairsAFewNewBoxesWithoutBuildingItsLeavesAnew) {
    RandomBoxes boxes;
    RandomStream& random = boxes.random;
    const auto randomBox = [&]() -> AABB {
        const vector3 corner = boxes.corner();
        switch (random.randRange(0, 12)) {
        case 0: return {corner, corner - vector3(0, 0, boxes.number(5))};
        case 1: return {corner, vector3::all(std::numeric_limits<float>::quiet_NaN())};
        case 2: return {corner, corner + vector3::all(boxes.number(60))};
        default: return boxes.from(corner);
        }
    };
    constexpr BoxTree::Handle kBuilt = 2000;  // the boxes built into the leaves; new ones get later handles
    BoxTree tree;
    std::vector<BoxTree::Handle> alive;
    for (BoxTree::Handle i = 0; i < kBuilt; ++i)
        alive.push_back(tree.insert(boxes.from(boxes.corner())));
    std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> pairs;
    tree.findPairs(pairs);
    const std::vector<std::uint32_t> builtLinks = tree.layout().links;

    std::size_t newPairs = 0;
    int waiting = 0;
    for (int round = 0; round < 12; ++round) {
        const int added = round == 11 ? 80 : random.randRange(1, 5);
        for (int i = 0; i < added; ++i)
            alive.push_back(tree.insert(randomBox()));
        waiting += added;
        for (std::size_t i = alive.size() - static_cast<std::size_t>(added); i < alive.size(); ++i)
            if (random.randRange(0, 3) == 0)
                tree.move(alive[i], randomBox());
        std::erase_if(alive, [&](BoxTree::Handle handle) {
            const bool erased = random.randRange(0, 40) == 0;
            if (erased)
                tree.erase(handle);
            return erased;
        });

        ASSERT_EQ(pairsOfTheTree(tree, pairs), pairsOfEveryTwo(tree, alive)) << "round " << round;
        newPairs += pairs.size() - std::ranges::count_if(pairs, [&](const auto& pair) { return pair.second < kBuilt; });
        const std::vector<std::uint32_t> links = tree.layout().links;
        if (waiting <= 64)
            ASSERT_EQ(links, builtLinks) << "round " << round << ", " << waiting << " new boxes";
        else
            EXPECT_NE(links, builtLinks) << waiting << " new boxes";
    }
    EXPECT_GT(newPairs, 200u);
}

// A box that waits to join a leaf is searched and paired where its last change left it, however the change came, and
// in the order of insertion among the others that wait; an erased one is met by no search at all.
TEST(BoxTree, FindsAWaitingBoxWhereItsLastChangeLeftIt) {
    const AABB near{{-1, -1, -1}, {1, 1, 1}};
    const AABB far{{50, 50, 50}, {51, 51, 51}};
    const AABB notFinite{{-1, -1, -1}, vector3::all(std::numeric_limits<float>::quiet_NaN())};
    using Change = std::function<void(BoxTree&, BoxTree::Handle)>;
    const struct {
        const char* change;
        AABB inserted;
        Change apply;
        bool found;
        bool erased;
    } cases[] = {
        {"moved near", far, [&](BoxTree& tree, BoxTree::Handle box) { tree.move(box, near); }, true, false},
        {"moved away", near, [&](BoxTree& tree, BoxTree::Handle box) { tree.move(box, far); }, false, false},
        {"moved loosely near", far, [&](BoxTree& tree, BoxTree::Handle box) { tree.moveLoosely(box, near); }, true,
         false},
        {"moved away and back", near,
         [&](BoxTree& tree, BoxTree::Handle box) {
             tree.move(box, far);
             tree.move(box, near);
         },
         true, false},
        {"moved away, read, moved back", near,
         [&](BoxTree& tree, BoxTree::Handle box) {
             tree.move(box, far);
             EXPECT_EQ(tree.getBox(box), far);
             tree.move(box, near);
         },
         true, false},
        {"made not finite", near, [&](BoxTree& tree, BoxTree::Handle box) { tree.move(box, notFinite); }, false, false},
        {"erased", near, [](BoxTree& tree, BoxTree::Handle box) { tree.erase(box); }, false, true},
        {"moved near and erased", far,
         [&](BoxTree& tree, BoxTree::Handle box) {
             tree.move(box, near);
             tree.erase(box);
         },
         false, true},
    };
    for (const auto& [change, inserted, apply, found, erased] : cases) {
        SCOPED_TRACE(change);
        RandomBoxes boxes;
        BoxTree tree;
        std::vector<BoxTree::Handle> alive;
        for (int i = 0; i < 40; ++i)
            alive.push_back(tree.insert(boxes.from(boxes.corner() + vector3::all(100))));
        std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> pairs;
        tree.findPairs(pairs);

        const BoxTree::Handle before = tree.insert(near);
        const BoxTree::Handle changed = tree.insert(inserted);
        const BoxTree::Handle after = tree.insert(near);
        apply(tree, changed);
        alive.insert(alive.end(), {before, after});
        std::vector<BoxTree::Handle> expected{before, after};
        if (found) {
            alive.push_back(changed);
            expected.insert(expected.begin() + 1, changed);
        }

        std::vector<BoxTree::Handle> foundHandles;
        tree.findOverlapping({vector3::all(-2), vector3::all(2)}, foundHandles);
        EXPECT_EQ(foundHandles, expected);
        EXPECT_EQ(pairsOfTheTree(tree, pairs), pairsOfEveryTwo(tree, alive));
        const auto pairsOfChanged = std::ranges::count_if(
            pairs, [&](const auto& pair) { return pair.first == changed || pair.second == changed; });
        EXPECT_EQ(pairsOfChanged, found ? 2 : 0);

        // The widest finite search meets every box that is held, an empty one too, but never an erased one.
        tree.findOverlapping({vector3::all(-kFloatMax), vector3::all(kFloatMax)}, foundHandles);
        EXPECT_EQ(std::ranges::count(foundHandles, changed), erased ? 0 : 1);
    }
}

// The moves are only noted until the tree is read. A tree that makes each move at once, as reading a box after it
// does, must find the same boxes in the same order, with boxes moved twice, moved to where they were, moved while
// waiting to join a leaf, erased or moved loosely after a move.
TEST(BoxTree, FindsTheSameBoxesInTheSameOrderAsATreeThatMakesEachMoveAtOnce) {
    for (const BoxTree::Upkeep upkeep : {BoxTree::Upkeep::Rebuild, BoxTree::Upkeep::Refit}) {
        SCOPED_TRACE(upkeep == BoxTree::Upkeep::Refit ? "refitted" : "rebuilt");
        RandomBoxes boxes;
        RandomStream& random = boxes.random;
        const auto number = [&](int most) { return boxes.number(most); };
        const auto randomBox = [&] { return boxes.from(boxes.corner()); };
        BoxTree together(upkeep);
        BoxTree atOnce(upkeep);
        std::vector<BoxTree::Handle> alive;
        std::vector<BoxTree::Handle> found;
        std::vector<BoxTree::Handle> foundAtOnce;
        std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> pairs;
        std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> pairsAtOnce;
        std::size_t foundCount = 0;
        for (int round = 0; round < 60; ++round) {
            for (int i = random.randRange(0, round % 7 == 0 ? 120 : 10); i > 0; --i) {
                const AABB box = randomBox();
                alive.push_back(together.insert(box));
                ASSERT_EQ(atOnce.insert(box), alive.back());
            }
            for (int sweep = 0; sweep < 2; ++sweep)
                for (const BoxTree::Handle handle : alive) {
                    const int kind = random.randRange(0, 9);
                    if (kind > 5)
                        continue;
                    const AABB box = kind == 0 ? atOnce.getBox(handle) : randomBox();
                    if (kind == 1 && upkeep == BoxTree::Upkeep::Refit) {
                        together.moveLoosely(handle, box);
                        atOnce.moveLoosely(handle, box);
                        continue;
                    }
                    together.move(handle, box);
                    atOnce.move(handle, box);
                    atOnce.getBox(handle);
                }
            std::erase_if(alive, [&](BoxTree::Handle handle) {
                const bool erased = random.randRange(0, 15) == 0;
                if (erased) {
                    together.erase(handle);
                    atOnce.erase(handle);
                }
                return erased;
            });

            for (const float reach : {5.0f, 30.0f, 200.0f}) {
                const vector3 centre{number(100), number(100), number(100)};
                const AABB box{centre - vector3::all(reach), centre + vector3::all(reach)};
                together.findOverlapping(box, found);
                atOnce.findOverlapping(box, foundAtOnce);
                ASSERT_EQ(found, foundAtOnce) << "round " << round << ", reach " << reach;
                foundCount += found.size();
            }
            if (upkeep == BoxTree::Upkeep::Rebuild) {
                together.findPairs(pairs);
                atOnce.findPairs(pairsAtOnce);
                ASSERT_EQ(pairs, pairsAtOnce) << "round " << round;
            }
            ASSERT_EQ(together.layout().links, atOnce.layout().links) << "round " << round;
        }
        EXPECT_GT(foundCount, 5000u);
    }
}

TEST(CollisionMesh, FindsWhereASegmentEntersAndLeaves) {
    // Two triangles that face away from each other, and two that are damaged.
    const CollisionMesh hull({{-1, -1, -1}, {0, 1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {0, 1, 1}},
                             {3, 4, 5, 0, 1, 2, 0, 1, 99, 0, 1}, {});
    EXPECT_EQ(hull.getTriangles().size(), 2u);

    MeshHitPair hits;
    ASSERT_TRUE(hull.nearestAndFarthestHit(lineSegment::between({0, 0, -5}, {0, 0, 5}), hits));
    EXPECT_THAT(hits.nearest.point, IsNear(vector3(0, 0, -1)));
    EXPECT_THAT(hits.nearest.normal, IsNear(vector3(0, 0, -1)));
    EXPECT_FLOAT_EQ(hits.nearest.distanceSq, 16.0f);
    EXPECT_THAT(hits.farthest.point, IsNear(vector3(0, 0, 1)));
    EXPECT_THAT(hits.farthest.normal, IsNear(vector3(0, 0, -1)));

    MeshHit hit{.t = 0.1f};
    EXPECT_FALSE(hull.nearestHit(lineSegment::between({0, 0, -5}, {0, 0, 5}), hit));
    EXPECT_EQ(hit.t, 0.1f);
}

/// What a hull finds when it asks each triangle in turn, the earlier of equal hits kept.
MeshHitPair hitsOneByOne(const CollisionMesh& hull, const lineSegment& segment) {
    MeshHitPair result;
    for (const triangle& face : hull.getTriangles()) {
        const auto hit = segmentIntersectsTriangle(segment, face);
        if (!hit)
            continue;
        const vector3 facing = cross(face.edge1, face.edge2);
        const auto describe = [&](const vector3& normal) {
            return MeshHit{hit->point, normal.normalized(), distanceSq(hit->point, segment.start), hit->t};
        };
        if (hit->t < result.nearest.t)
            result.nearest = describe(facing);
        if (hit->t > result.farthest.t)
            result.farthest = describe(-facing);
    }
    return result;
}

std::vector<std::uint32_t> bitsOf(const MeshHitPair& hits) {
    std::vector<std::uint32_t> bits;
    for (const MeshHit& hit : {hits.nearest, hits.farthest})
        for (const float value :
             {hit.point.x, hit.point.y, hit.point.z, hit.normal.x, hit.normal.y, hit.normal.z, hit.distanceSq, hit.t})
            bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

TEST(CollisionMesh, FindsTheSameBitsAsAskingEachTriangleInTurn) {
    // A closed box of 12 triangles, with the first face listed twice, and hulls of 1 to 13 of those triangles from each
    // of the first four, so that the last four are full, partly filled or a single triangle, and so that triangles of
    // two faces that a segment meets at the same place share four in some hulls and not in others.
    const std::vector<vector3> corners{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const std::vector<std::uint16_t> faces{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7,
                                           6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5, 0, 2, 1};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<lineSegment> segments{
        lineSegment::between({0, 0, -5}, {0, 0, 5}),                   // through two faces
        lineSegment::between({0, 0, 0}, {0, 0, 5}),                    // from inside
        lineSegment::between({0, 0, -5}, {0, 0, -1}),                  // ending on a face
        lineSegment::between({0, 0, -1}, {0, 0, -5}),                  // starting on one
        lineSegment::between({-5, -5, -5}, {5, 5, 5}),                 // through two corners, where triangles meet
        lineSegment::between({0, -5, 0}, {0, 5, 0}),                   // along the diagonal of two faces
        lineSegment::between({0, -5, -3}, {0, 3, 5}),                  // touching the edge of two faces
        lineSegment::between({-5, -1, 0}, {5, -1, 0}),                 // in the plane of a face
        lineSegment::between({-5, -1, 0}, {5, -1.000001f, 0}),         // all but in it
        lineSegment::between({3, 3, 3}, {4, 4, 5}),                    // missing
        lineSegment::between({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}),  // a point
        lineSegment::between({0, 0, -5}, {0, 0, inf}),
        lineSegment::between({0, 0, nan}, {0, 0, 5}),
        {{0, 0, -5}, {0, 0, -0.0f}},
    };
    RandomStream random;
    random.seed(7);
    const auto coordinate = [&] { return random.getFloat(-3.0f, 3.0f); };
    for (int i = 0; i < 300; ++i)
        segments.push_back(lineSegment::between({coordinate(), coordinate(), coordinate()},
                                                {coordinate(), coordinate(), coordinate()}));

    for (std::size_t first = 0; first < 4; ++first) {
        for (std::size_t triangles = 1; first + triangles <= faces.size() / 3; ++triangles) {
            const auto from = faces.begin() + static_cast<std::ptrdiff_t>(3 * first);
            const CollisionMesh hull(corners, {from, from + static_cast<std::ptrdiff_t>(3 * triangles)}, {});
            ASSERT_EQ(hull.getTriangles().size(), triangles);
            for (std::size_t i = 0; i < segments.size(); ++i) {
                MeshHitPair hits;
                const bool any = hull.nearestAndFarthestHit(segments[i], hits);
                const MeshHitPair expected = hitsOneByOne(hull, segments[i]);
                EXPECT_EQ(any, expected.farthest.t != -kFloatMax)
                    << triangles << " triangles from " << first << ", segment " << i;
                EXPECT_EQ(bitsOf(hits), bitsOf(expected))
                    << triangles << " triangles from " << first << ", segment " << i;
            }
        }
    }
}

TEST(BoxContactFace, TakesTheNearestFaceFromInsideAndEveryCrossedOneFromOutside) {
    const AABB box{{-2, -2, -2}, {2, 2, 2}};
    const struct {
        vector3 point, contact, normal;
    } cases[] = {{{0, 1.5f, 0}, {0, 2, 0}, {0, 1, 0}},
                 {{0, 0, 0}, {-2, 0, 0}, {-1, 0, 0}},
                 {{5, 0, -3}, {2, 0, -2}, vector3(1, 0, -1).normalized()}};
    for (const auto& [point, contact, normal] : cases) {
        EXPECT_THAT(boxContactFace(box, point).point, IsNear(contact));
        EXPECT_THAT(boxContactFace(box, point).normal, IsNear(normal));
    }
}

TEST(BoxTree, FindsThePairsOfACrowdInTheSameOrderOnAnyNumberOfThreads) {
    RandomStream random;
    const auto number = [&](int most) { return static_cast<float>(random.randRange(0, most)); };
    // A few thousand boxes in a small space, so that most have neighbours, some of them large, inside out or erased.
    const auto randomBox = [&]() -> AABB {
        const vector3 corner{number(200), number(60), number(200)};
        switch (random.randRange(0, 40)) {
        case 0: return {corner, corner - vector3(0, number(5), 0)};
        case 1: return {corner, corner + vector3::all(number(60))};
        default: return {corner, corner + vector3(number(8), number(8), number(8))};
        }
    };
    BoxTree tree;
    std::vector<BoxTree::Handle> alive;
    for (int i = 0; i < 4000; ++i)
        alive.push_back(tree.insert(randomBox()));

    std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> alone;
    std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> shared;
    for (int round = 0; round < 6; ++round) {
        WorkerPool::setThreads(1);
        tree.findPairs(alone);
        for (const unsigned threads : {2u, 8u}) {
            WorkerPool::setThreads(threads);
            tree.findPairs(shared);
            ASSERT_EQ(shared, alone) << "round " << round << ", " << threads << " threads";
        }
        EXPECT_GT(alone.size(), 5000u);
        for (const BoxTree::Handle handle : alive)
            if (random.randRange(0, 2) == 0)
                tree.move(handle, randomBox());
        for (int i = 0; i < 50; ++i) {
            const std::size_t at = static_cast<std::size_t>(random.randRange(0, static_cast<int>(alive.size()) - 1));
            tree.erase(alive[at]);
            alive[at] = tree.insert(randomBox());
        }
    }
    WorkerPool::setThreads(1);
}

namespace {

/// Boxes in a long thin slab, as a battle is, so that the halving axis changes from level to level, and crowded.
std::vector<AABB> slabOf(int count) {
    RandomStream random;
    const auto number = [&](int most) { return static_cast<float>(random.randRange(0, most)); };
    std::vector<AABB> boxes;
    for (int i = 0; i < count; ++i) {
        const vector3 corner{number(count / 4 + 50), number(40), number(120)};
        boxes.push_back({corner, corner + vector3(number(12), number(12), number(12))});
    }
    return boxes;
}

BoxTree::Layout layoutOf(const std::vector<AABB>& boxes,
                         std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>>& pairs) {
    BoxTree tree;
    for (const AABB& box : boxes)
        tree.insert(box);
    tree.findPairs(pairs);
    return tree.layout();
}

/// Walked from the root, every node is reached once, each child names its parent, and the leaves hold every box once,
/// in order.
void expectWellFormed(const BoxTree::Layout& layout, std::size_t boxes) {
    const std::size_t nodes = layout.boxes.size();
    ASSERT_EQ(layout.links.size(), 4 * nodes + boxes);
    std::vector<std::uint32_t> reached;
    std::uint32_t covered = 0;
    std::vector<std::uint32_t> toVisit{0};
    while (!toVisit.empty()) {
        const std::uint32_t node = toVisit.back();
        toVisit.pop_back();
        ASSERT_LT(node, nodes);
        reached.push_back(node);
        const std::uint32_t* link = &layout.links[4 * node];  // parent, second child, begin, end
        if (link[1] == ~0u) {
            EXPECT_EQ(link[2], covered) << "leaf " << node;
            EXPECT_LE(link[3] - link[2], 10u) << "leaf " << node;
            covered = link[3];
            continue;
        }
        ASSERT_LT(link[1], nodes);
        EXPECT_EQ(layout.links[4 * (node + 1)], node);
        EXPECT_EQ(layout.links[4 * link[1]], node);
        toVisit.push_back(link[1]);
        toVisit.push_back(node + 1);
    }
    EXPECT_EQ(covered, boxes);
    std::ranges::sort(reached);
    EXPECT_EQ(std::ranges::adjacent_find(reached), reached.end());
    EXPECT_EQ(reached.size(), nodes);
}

}  // namespace

TEST(BoxTree, HoldsAnEmptyBoxForOneWithAnyCoordinateThatIsNotFinite) {
    using Limits = std::numeric_limits<float>;
    const AABB finite{{-1.0f, 2.0f, -0.0f}, {3.0f, 5.0f, 0.0f}};
    for (const float bad : {Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(), -Limits::quiet_NaN()})
        for (int coordinate = 0; coordinate < 6; ++coordinate) {
            AABB box = finite;
            (coordinate < 3 ? box.min : box.max)[coordinate % 3] = bad;
            EXPECT_TRUE(BoxTree::heldBox(box) == AABB::empty()) << bad << " at " << coordinate;
        }
    // Finite boxes are held as they are, those turned inside out or at the ends of the range too.
    for (const AABB& box : {finite, AABB{{Limits::max(), 0.0f, 0.0f}, {-Limits::max(), 0.0f, 0.0f}},
                            AABB{vector3::all(-Limits::denorm_min()), vector3::all(Limits::denorm_min())},
                            AABB{vector3::all(-Limits::max()), vector3::all(Limits::max())}, AABB::empty()})
        EXPECT_TRUE(BoxTree::heldBox(box) == box);
}

TEST(BoxTree, LaysEveryNumberOfBoxesIntoTheNodesItCountedForThem) {
    std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> pairs;
    for (int count = 1; count <= 700; ++count) {
        SCOPED_TRACE(std::to_string(count) + " boxes");
        expectWellFormed(layoutOf(slabOf(count), pairs), static_cast<std::size_t>(count));
    }
}

TEST(BoxTree, BuildsTheSameNodesAndPairsOnAnyNumberOfThreads) {
    // Counts on either side of the leaf size and of the size of the subtrees built at once, odd ones whose halves
    // differ by a box at many levels, on either side of the least count that the threads share, and crowds large
    // enough to be cut several levels deep.
    for (const int count : {1, 11, 43, 511, 513, 1025, 2047, 2048, 3001, 4097, 9999}) {
        const std::vector<AABB> boxes = slabOf(count);
        std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> alone;
        WorkerPool::setThreads(1);
        const BoxTree::Layout one = layoutOf(boxes, alone);
        for (const unsigned threads : {2u, 3u, 8u}) {
            WorkerPool::setThreads(threads);
            std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> shared;
            EXPECT_EQ(layoutOf(boxes, shared), one) << count << " boxes, " << threads << " threads";
            EXPECT_EQ(shared, alone) << count << " boxes, " << threads << " threads";
        }
        SCOPED_TRACE(std::to_string(count) + " boxes");
        expectWellFormed(one, boxes.size());
        if (count > 1000)
            EXPECT_GT(alone.size(), static_cast<std::size_t>(count) / 4);
    }
    WorkerPool::setThreads(1);
}

// Thousands of noted moves are made on the worker pool's threads, each taking the boxes of a range of handles, and the
// nodes grow afterwards. The tree must come out as one that made the moves on one thread: the same boxes and nodes,
// the same pairs in the same order and its rebuilds at the same searches, with boxes moved several times between two
// searches, moved to where they were, to nowhere or inside out, and moved while they wait to join the leaves.
TEST(BoxTree, MakesItsNotedMovesOnAnyNumberOfThreadsAsOnOne) {
    struct Case {
        const char* name;
        int boxes;
        int moves;     // noted between two searches
        int crowding;  // the boxes' corners lie this far apart at most
    };
    const Case cases[] = {
        {"no boxes", 0, 0, 100},
        {"one box moved again and again", 1, 3000, 100},
        {"a crowd in which every box meets every other", 400, 3000, 0},
        {"a crowd too large to make its moves on one thread", 1200, 3000, 0},
        {"a move too few for two threads", 1500, 2047, 200},
        {"just enough moves for two threads", 1500, 2048, 200},
        {"a tree cut into many subtrees", 9999, 12000, 2000},
    };
    enum class Kind { Move, Insert, Erase };
    struct Change {
        Kind kind = Kind::Move;
        std::size_t at = 0;  // in the list of boxes alive
        AABB box;
    };
    using Limits = std::numeric_limits<float>;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RandomStream random;
        const auto number = [&](int most) { return static_cast<float>(random.randRange(0, std::max(most, 0))); };
        const auto boxAt = [&](const vector3& corner) {
            return AABB{corner, corner + vector3(number(12), number(12), number(12))};
        };
        const auto randomBox = [&] { return boxAt({number(test.crowding), number(40), number(test.crowding / 4)}); };

        std::vector<AABB> boxes;
        for (int i = 0; i < test.boxes; ++i)
            boxes.push_back(randomBox());
        struct Driven {
            unsigned threads;
            BoxTree tree{BoxTree::Upkeep::Rebuild};
            std::vector<BoxTree::Handle> alive;
        };
        std::array<Driven, 3> trees{Driven{1}, Driven{3}, Driven{4}};
        for (Driven& driven : trees) {
            WorkerPool::setThreads(driven.threads);
            for (const AABB& box : boxes)
                driven.alive.push_back(driven.tree.insert(box));
            HandlePairs pairs;
            driven.tree.findPairs(pairs);
        }
        for (int round = 0; round < 4; ++round) {
            std::vector<Change> changes;
            std::vector<AABB> current = boxes;
            // An erase makes the moves noted before it, so the boxes come and go first, and the moves follow.
            for (int i = 0; i < test.moves / 64 && !current.empty(); ++i) {
                const std::size_t at = random.randRange(0, static_cast<std::uint32_t>(current.size() - 1));
                if (i % 2 == 0) {
                    changes.push_back({Kind::Erase, at, {}});
                    current.erase(current.begin() + static_cast<std::ptrdiff_t>(at));
                } else {
                    changes.push_back({Kind::Insert, at, randomBox()});
                    current.push_back(changes.back().box);
                }
            }
            for (int i = 0; i < test.moves && !current.empty(); ++i) {
                Change& change = changes.emplace_back();
                change.at = random.randRange(0, static_cast<std::uint32_t>(current.size() - 1));
                const AABB& was = current[change.at];
                switch (random.randRange(0, 40)) {
                case 0: change.box = was; break;
                case 1: change.box = {was.min, vector3(Limits::infinity(), 0.0f, 0.0f)}; break;
                case 2: change.box = {was.max, was.min}; break;
                case 3: change.box = randomBox(); break;
                default: {
                    const vector3 step{number(4) - 2.0f, number(2) - 1.0f, number(4) - 2.0f};
                    change.box = {was.min + step, was.max + step};
                }
                }
                current[change.at] = change.box;
            }
            boxes = current;

            std::array<BoxTree::Layout, 3> layouts;
            std::array<HandlePairs, 3> pairs;
            for (std::size_t t = 0; t < trees.size(); ++t) {
                Driven& driven = trees[t];
                WorkerPool::setThreads(driven.threads);
                for (const Change& change : changes) {
                    if (change.kind == Kind::Erase) {
                        driven.tree.erase(driven.alive[change.at]);
                        driven.alive.erase(driven.alive.begin() + static_cast<std::ptrdiff_t>(change.at));
                    } else if (change.kind == Kind::Insert) {
                        driven.alive.push_back(driven.tree.insert(change.box));
                    } else {
                        driven.tree.move(driven.alive[change.at], change.box);
                    }
                }
                // The layout makes the noted moves first, before the pair search may rebuild the nodes.
                layouts[t] = driven.tree.layout();
                driven.tree.findPairs(pairs[t]);
            }
            for (std::size_t t = 1; t < trees.size(); ++t) {
                ASSERT_EQ(trees[t].alive, trees[0].alive)
                    << "round " << round << ", " << trees[t].threads << " threads";
                EXPECT_TRUE(layouts[t] == layouts[0]) << "round " << round << ", " << trees[t].threads << " threads";
                ASSERT_EQ(pairs[t], pairs[0]) << "round " << round << ", " << trees[t].threads << " threads";
                for (const BoxTree::Handle handle : trees[0].alive)
                    ASSERT_TRUE(trees[t].tree.getBox(handle) == trees[0].tree.getBox(handle)) << "handle " << handle;
            }
            if (test.boxes > 100)
                EXPECT_GT(pairs[0].size(), static_cast<std::size_t>(test.boxes) / 8) << "round " << round;
        }
    }
    WorkerPool::setThreads(1);
}
