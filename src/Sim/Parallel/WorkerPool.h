#pragma once

#include <cstddef>
#include <functional>
#include <utility>

/// The threads that the step's heavy loops share, the stepping thread among them.
///
/// A loop hands out numbered jobs; each job writes only outputs of its own, which the caller joins in the order of the
/// numbers, so what a loop gives never depends on how many threads ran it, nor on which ran what. Every worker runs
/// its jobs in the floating-point environment of the thread that started the loop. One thread, the default, runs
/// every job on the caller's thread in order, as a plain loop would.
namespace WorkerPool {

/// The most threads that a loop may use.
constexpr unsigned kMostThreads = 64;
constexpr std::size_t kPiecesPerThread = 4;
/// The most pieces that forRanges() cuts a loop into.
constexpr std::size_t kMostPieces = kMostThreads * kPiecesPerThread;

/// Between loops only, from the stepping thread. Counts outside 1 to kMostThreads are brought inside.
void setThreads(unsigned count);
unsigned threads();

/// Whether a loop of `count` items shares the pool's threads, which pays only from `least` items on: below that, the
/// work is less than what waking the helpers, handing out the pieces and bringing the pieces' outputs back to the
/// caller costs, and the caller runs the loop alone, as one thread would.
bool shares(std::size_t count, std::size_t least);

/// The least counts that the step's loops pass to shares(), one for each kind of item that they count, set where
/// sharing begins to pay on a desktop processor. What a loop gives never depends on whether it shares, so a small game
/// may lower them to take the shared paths all the same, as the tests of those paths do.
struct LeastCounts {
    std::size_t awakeShips = 2048;      // the weapons' aim, searches found ahead, a frame's plans, waking the helpers
    std::size_t shots = 512;            // the shots' searches for their hits
    std::size_t avoidancePairs = 2048;  // the choice of which ship of a pair steers
    std::size_t treeBoxes = 2048;       // building a box tree and searching it for pairs
    std::size_t physicsObjects = 8192;  // the physics' step
};
const LeastCounts& leastCounts();
/// Between loops only, from the stepping thread.
void setLeastCounts(const LeastCounts& counts);

/// Calls job(i) for every i below count and returns once all have returned. A job that throws stops the jobs that
/// have not started, and the first exception is thrown again here. A loop started from inside a job, or while another
/// thread's loop runs, runs on its caller's thread alone.
void forEach(std::size_t count, const std::function<void(std::size_t)>& job);

/// Tells the helpers that a loop comes soon, after a stretch long enough for them to have gone to sleep: those asleep
/// wake, which takes them some hundred microseconds, and look for it for a while, so that they are ready as it starts.
/// Between loops, from the stepping thread, about that long before the loop; a hint that no loop follows costs only
/// the helpers' looking. Nothing that a loop gives depends on it, and on one thread it does nothing.
void expectLoop();

/// How many pieces forRanges() cuts `count` items into: one on one thread, else about four for each thread, of at
/// least `grain` items, so that a thread held up by other work on the machine leaves little behind.
std::size_t piecesFor(std::size_t count, std::size_t grain);

/// The range [begin, end) of `count` items that is piece `piece` of `pieces`, as forRanges() cuts them.
inline std::pair<std::size_t, std::size_t> pieceRange(std::size_t count, std::size_t piece, std::size_t pieces) {
    return {count * piece / pieces, count * (piece + 1) / pieces};
}

/// Calls job(piece, begin, end) for consecutive ranges that cover [0, count), piece counting them from 0. The cut
/// depends on the number of threads: join the pieces' outputs only in ways that it cannot change, such as appending
/// them in order or adding integers, never by adding floats.
template <class Job>
void forRanges(std::size_t count, std::size_t grain, Job&& job) {
    const std::size_t pieces = piecesFor(count, grain);
    forEach(pieces, [&](std::size_t piece) {
        const auto [begin, end] = pieceRange(count, piece, pieces);
        job(piece, begin, end);
    });
}

}  // namespace WorkerPool
