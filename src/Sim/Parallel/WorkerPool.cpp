#include "Sim/Parallel/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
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

/// The helpers sleep until a loop is posted; the caller works on it too, then waits for those that joined it.
class Pool {
public:
    ~Pool() { resize(1); }

    unsigned threads() const { return m_threads; }

    void resize(unsigned count) {
        const std::lock_guard busy(m_busy);
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_posted.notify_all();
        m_helpers.clear();  // joins them
        m_stopping = false;
        m_threads = count;
        // A helper that starts late must still join a loop posted after this.
        const std::uint64_t posted = m_generation;
        for (unsigned i = 1; i < count; ++i)
            m_helpers.emplace_back([this, posted] { serve(posted); });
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
        {
            const std::lock_guard lock(m_mutex);
            m_loop = &loop;
            ++m_generation;
        }
        m_posted.notify_all();
        t_insideLoop = true;
        loop.work();
        t_insideLoop = false;
        {
            std::unique_lock lock(m_mutex);
            m_finished.wait(lock, [this] { return m_working == 0; });
            m_loop = nullptr;
        }
        if (loop.failure)
            std::rethrow_exception(loop.failure);
    }

private:
    void serve(std::uint64_t seen) {
        t_insideLoop = true;
        for (;;) {
            Loop* loop = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_posted.wait(lock, [&] { return m_stopping || m_generation != seen; });
                if (m_stopping)
                    return;
                seen = m_generation;
                loop = m_loop;
                if (!loop)
                    continue;  // it ended before this thread woke
                ++m_working;
            }
            std::fenv_t own;
            std::fegetenv(&own);
            std::fesetenv(&loop->environment);
            loop->work();
            std::fesetenv(&own);
            {
                const std::lock_guard lock(m_mutex);
                --m_working;
            }
            m_finished.notify_one();
        }
    }

    std::mutex m_busy;  // held by the loop that runs, and while the helpers change
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::condition_variable m_finished;
    Loop* m_loop = nullptr;
    std::uint64_t m_generation = 0;
    unsigned m_working = 0;
    bool m_stopping = false;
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

void forEach(std::size_t count, const std::function<void(std::size_t)>& job) {
    pool().run(count, job);
}

std::size_t piecesFor(std::size_t count, std::size_t grain) {
    if (threads() == 1)
        return 1;
    const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(1, grain));
    return std::min(most, std::size_t{threads()} * WorkerPool::kPiecesPerThread);
}

}  // namespace WorkerPool
