#include "Sim/Parallel/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

/// Sets the pool's threads for one test, and one thread again after it.
class Threads {
public:
    explicit Threads(unsigned count) { WorkerPool::setThreads(count); }
    Threads(const Threads&) = delete;
    ~Threads() { WorkerPool::setThreads(1); }
};

}  // namespace

TEST(WorkerPool, RunsEveryJobOnceOnSeveralThreadsWhateverTheCount) {
    for (const unsigned threads : {1u, 2u, 8u}) {
        const Threads pool(threads);
        EXPECT_EQ(WorkerPool::threads(), threads);
        for (const std::size_t count : {0u, 1u, 3u, 1000u}) {
            std::vector<int> runs(count);
            WorkerPool::forEach(count, [&](std::size_t i) { ++runs[i]; });
            EXPECT_EQ(runs, std::vector<int>(count, 1)) << threads << " threads, " << count << " jobs";
        }

        // The cut into ranges may follow the threads, but the ranges always cover every item once, in order.
        std::vector<std::size_t> covered;
        std::vector<std::vector<std::size_t>> pieces(WorkerPool::piecesFor(10000, 100));
        WorkerPool::forRanges(10000, 100, [&](std::size_t piece, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                pieces[piece].push_back(i);
        });
        for (const auto& piece : pieces)
            covered.insert(covered.end(), piece.begin(), piece.end());
        ASSERT_EQ(covered.size(), 10000u);
        for (std::size_t i = 0; i < covered.size(); ++i)
            ASSERT_EQ(covered[i], i);
        EXPECT_EQ(pieces.size() > 1, threads > 1);
    }
}

TEST(WorkerPool, ReallySharesTheJobsAndKeepsTheCallersRoundingOnEveryThread) {
    const Threads pool(4);
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    std::atomic<int> waiting = 4;
    std::vector<int> rounding(4);
    std::vector<std::thread::id> ran(4);
    // Each job waits for the others, so that they can only end if four threads run them at once.
    WorkerPool::forEach(4, [&](std::size_t i) {
        rounding[i] = std::fegetround();
        ran[i] = std::this_thread::get_id();
        --waiting;
        while (waiting > 0)
            std::this_thread::yield();
    });
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(rounding, std::vector<int>(4, FE_UPWARD));
    for (std::size_t i = 1; i < ran.size(); ++i)
        EXPECT_NE(ran[i], ran[0]);

    // Each loop brings its own caller's rounding.
    WorkerPool::forEach(4, [&](std::size_t i) { rounding[i] = std::fegetround(); });
    EXPECT_EQ(rounding, std::vector<int>(4, FE_TONEAREST));
}

TEST(WorkerPool, ALoopInsideAJobRunsOnItsThreadAndAThrowReachesTheCaller) {
    const Threads pool(3);
    std::vector<std::vector<int>> inner(6, std::vector<int>(5));
    WorkerPool::forEach(6, [&](std::size_t i) {
        const std::thread::id outer = std::this_thread::get_id();
        WorkerPool::forEach(5, [&](std::size_t j) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            inner[i][j] = static_cast<int>(j);
        });
    });
    EXPECT_EQ(inner, std::vector<std::vector<int>>(6, {0, 1, 2, 3, 4}));

    std::atomic<int> ran = 0;
    EXPECT_THROW(WorkerPool::forEach(1000,
                                     [&](std::size_t i) {
                                         ++ran;
                                         std::this_thread::sleep_for(std::chrono::microseconds(100));
                                         if (i == 10)
                                             throw std::runtime_error("job 10");
                                     }),
                 std::runtime_error);
    EXPECT_LT(ran.load(), 1000);
    // The pool still works after it.
    std::atomic<int> after = 0;
    WorkerPool::forEach(100, [&](std::size_t) { ++after; });
    EXPECT_EQ(after.load(), 100);
}

namespace {

/// Whether four threads run a loop's four jobs at once: each job waits a while for the others.
bool fourThreadsMeet() {
    using namespace std::chrono_literals;
    std::atomic<int> waiting = 4;
    std::atomic<bool> met = true;
    WorkerPool::forEach(4, [&](std::size_t) {
        --waiting;
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (waiting > 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        if (waiting > 0)
            met = false;
    });
    return met;
}

}  // namespace

TEST(WorkerPool, HelpersStillLookingOrFallenAsleepAllJoinTheNextLoop) {
    using namespace std::chrono_literals;
    const Threads pool(4);
    // Loops that come at once, about when the helpers stop looking for the next one, and long after they sleep.
    for (const auto pause : {0us, 200us, 250us, 300us, 5000us}) {
        for (int round = 0; round < 10; ++round) {
            std::this_thread::sleep_for(pause);
            ASSERT_TRUE(fourThreadsMeet()) << "after " << pause.count() << " microseconds, round " << round;
        }
    }
}

TEST(WorkerPool, HelpersWokenByAHintStillJoinALoopThatComesLateOrNever) {
    using namespace std::chrono_literals;
    {
        const Threads pool(4);
        // Hints to sleeping helpers, followed by a loop at once, while they look, about when they stop looking, and
        // after they have fallen asleep again; twice over, and with no loop after the last.
        for (const auto pause : {0us, 100us, 250us, 300us, 2000us}) {
            for (int round = 0; round < 5; ++round) {
                std::this_thread::sleep_for(2ms);
                WorkerPool::expectLoop();
                if (round % 2 == 1)
                    WorkerPool::expectLoop();
                std::this_thread::sleep_for(pause);
                ASSERT_TRUE(fourThreadsMeet()) << "after " << pause.count() << " microseconds, round " << round;
            }
        }
        WorkerPool::expectLoop();
    }
    // The helpers stopped right after a hint. The pool grows again, and a hint on one thread changes nothing.
    const Threads pool(4);
    WorkerPool::expectLoop();
    WorkerPool::setThreads(1);
    std::vector<std::thread::id> ran(3);
    WorkerPool::expectLoop();
    WorkerPool::forEach(3, [&](std::size_t i) { ran[i] = std::this_thread::get_id(); });
    EXPECT_EQ(ran, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    WorkerPool::setThreads(4);
    EXPECT_TRUE(fourThreadsMeet());
}

TEST(WorkerPool, SharesOnlyALoopOfAtLeastItsCallSitesLeastCount) {
    constexpr std::size_t kLeast = 2048;
    const struct {
        unsigned threads;
        std::size_t count;
        bool shares;
    } cases[] = {{1, 0, false},     {1, kLeast, false},     {1, 100000, false}, {4, 0, false},
                 {4, 1, false},     {4, kLeast - 1, false}, {4, kLeast, true},  {4, 100000, true},
                 {2, kLeast, true}, {2, kLeast - 1, false}};
    for (const auto& [threads, count, shares] : cases) {
        const Threads pool(threads);
        EXPECT_EQ(WorkerPool::shares(count, kLeast), shares) << threads << " threads, " << count << " items";
    }
    // No least count holds a loop back on one thread alone.
    const Threads pool(4);
    EXPECT_TRUE(WorkerPool::shares(1, 0));
}
