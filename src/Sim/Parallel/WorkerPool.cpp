#include "Sim/Parallel/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

/// One call of forEach(), shared by the threads that work on it.
struct Loop {
    const std::function<void(std::size_t)>* job = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next = 0;
    std::fenv_t environment{};
    std::mutex failureMutex;
    std::exception_ptr failure;

    void work() {
        for (std::size_t index; (index = next++) < count;) {
            try {
                (*job)(index);
            } catch (...) {
                next = count;
                const std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
};

thread_local bool t_insideLoop = false;

/// How long a helper that has run out of work keeps looking for the next loop before it sleeps. A step's loops come in
/// runs some tens of microseconds apart, and waking a sleeping thread costs about that much again.
constexpr auto kLookingTime = std::chrono::microseconds(250);
/// Between two readings of the clock while a helper looks.
constexpr unsigned kLooksPerReading = 64;
/// A caller whose helpers still run their last jobs lets other threads have its core after this many looks.
constexpr unsigned kLooksBeforeYielding = 1024;

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

/// A loop is posted by opening it and counting a new generation; helpers look for a new generation for a while, then
/// sleep until one comes. Each helper counts itself in before it reads the loop and out once it is done with it, so
/// the caller, having closed the loop, knows when no thread can reach it any more.
class Pool {
public:
    ~Pool() { resize(1); }

    unsigned threads() const { return m_threads; }

    void resize(unsigned count) {
        const std::lock_guard busy(m_busy);
        m_stopping = true;
        wakeSleepers();
        m_helpers.clear();  // joins them
        m_stopping = false;
        m_threads = count;
        // A helper that starts late must still join a loop posted after this.
        const std::uint64_t posted = m_generation;
        for (unsigned i = 1; i < count; ++i)
            m_helpers.emplace_back([this, posted] { serve(posted); });
    }

    void expect() {
        if (m_threads == 1)
            return;
        ++m_hints;
        if (m_sleeping > 0)
            wakeSleepers();
    }

    void run(std::size_t count, const std::function<void(std::size_t)>& job) {
        std::unique_lock busy(m_busy, std::try_to_lock);
        if (t_insideLoop || !busy.owns_lock() || m_helpers.empty() || count < 2) {
            for (std::size_t i = 0; i < count; ++i)
                job(i);
            return;
        }
        Loop loop;
        loop.job = &job;
        loop.count = count;
        std::fegetenv(&loop.environment);
        m_loop = &loop;
        m_open = true;
        ++m_generation;
        if (m_sleeping > 0)
            wakeSleepers();
        t_insideLoop = true;
        loop.work();
        t_insideLoop = false;
        // Every job has been taken; those that helpers took may still run.
        m_open = false;
        for (unsigned looks = 0; m_inside != 0; ++looks)
            looks < kLooksBeforeYielding ? pause() : std::this_thread::yield();
        m_loop = nullptr;
        if (loop.failure)
            std::rethrow_exception(loop.failure);
    }

private:
    void wakeSleepers() {
        // Taken so that no helper is between testing the generation and falling asleep.
        { const std::lock_guard lock(m_mutex); }
        m_posted.notify_all();
    }

    /// Returns once a loop newer than `seen` is posted, or the helpers are stopping. A hint wakes a sleeping helper to
    /// look again.
    void awaitPost(std::uint64_t seen) {
        for (;;) {
            const std::uint64_t hints = m_hints;
            if (lookFor(seen))
                return;
            std::unique_lock lock(m_mutex);
            ++m_sleeping;
            m_posted.wait(lock, [&] { return posted(seen) || m_hints != hints; });
            --m_sleeping;
            if (posted(seen))
                return;
        }
    }

    bool posted(std::uint64_t seen) const { return m_generation != seen || m_stopping; }

    /// Whether a loop newer than `seen` is posted, or the helpers stop, within the looking time.
    bool lookFor(std::uint64_t seen) const {
        const auto stopLooking = std::chrono::steady_clock::now() + kLookingTime;
        for (unsigned looks = 1;; ++looks) {
            if (posted(seen))
                return true;
            pause();
            if (looks % kLooksPerReading == 0 && std::chrono::steady_clock::now() > stopLooking)
                return false;
        }
    }

    void serve(std::uint64_t seen) {
        t_insideLoop = true;
        for (;;) {
            awaitPost(seen);
            if (m_stopping)
                return;
            seen = m_generation;
            ++m_inside;
            // A loop that closed before this thread came is left alone.
            if (m_open) {
                Loop* const loop = m_loop;
                std::fenv_t own;
                std::fegetenv(&own);
                std::fesetenv(&loop->environment);
                loop->work();
                std::fesetenv(&own);
            }
            --m_inside;
        }
    }

    std::mutex m_busy;  // held by the loop that runs, and while the helpers change
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::atomic<Loop*> m_loop = nullptr;
    std::atomic<bool> m_open = false;
    std::atomic<std::uint64_t> m_generation = 0;
    std::atomic<unsigned> m_inside = 0;      // helpers that may read the loop
    std::atomic<unsigned> m_sleeping = 0;    // helpers that wait on m_posted
    std::atomic<std::uint64_t> m_hints = 0;  // counts expect(), which wakes sleepers to look again
    std::atomic<bool> m_stopping = false;
    unsigned m_threads = 1;
    std::vector<std::jthread> m_helpers;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

}  // namespace

namespace WorkerPool {

void setThreads(unsigned count) {
    count = std::clamp(count, 1u, kMostThreads);
    if (count != pool().threads())
        pool().resize(count);
}

unsigned threads() {
    return pool().threads();
}

void expectLoop() {
    pool().expect();
}

void forEach(std::size_t count, const std::function<void(std::size_t)>& job) {
    pool().run(count, job);
}

bool shares(std::size_t count, std::size_t least) {
    return threads() > 1 && count >= least;
}

namespace {
LeastCounts s_leastCounts;
}  // namespace

const LeastCounts& leastCounts() {
    return s_leastCounts;
}

void setLeastCounts(const LeastCounts& counts) {
    s_leastCounts = counts;
}

std::size_t piecesFor(std::size_t count, std::size_t grain) {
    if (threads() == 1)
        return 1;
    const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(1, grain));
    return std::min(most, std::size_t{threads()} * WorkerPool::kPiecesPerThread);
}

}  // namespace WorkerPool
