#pragma once

#include "Sim/RandomStream.h"

#include <cstddef>
#include <functional>
#include <vector>

/// From this many awake ships on, the formations' commands step side by side before the squadrons' ordered loop. The
/// game then goes otherwise than one that steps them in the loop, alike on every number of threads; below it, as ever.
inline constexpr std::size_t kLeastAwakeShipsForCommandsAside = 2048;

/// What one squadron's formations' commands may do while they step beside other squadrons' on the pool.
///
/// In a large battle those commands step in a first pass on the pool, before the squadrons' ordered loop (see
/// Universe::stepFormationCommandsAside()). A command may change its own formation, its ships and its own objects, and
/// read the rest of the game, which stands still through the pass; it may not draw from the game's shared streams,
/// whose sequence would follow the threads, nor reach the game beyond its squadron, whose listeners and scripts run on
/// one thread in order. It may plan its formation's path: a plan reads only what stands still, and keeps its lists and
/// obstacles on its own thread or in the ship index, which answers the plans of several threads while the pass lasts. A
/// turn, open on the thread that steps the squadron's commands, gives them a stream of the squadron's own and keeps
/// what they leave for the squadron's turn in the ordered loop, which runs it in the order it was left.
class SideBySideTurn {
public:
    using Work = std::function<void()>;

    /// Opens the turn on this thread until it goes: draws come from `stream`, and what is left goes to `left`.
    SideBySideTurn(RandomStream& stream, std::vector<Work>& left);
    ~SideBySideTurn();
    SideBySideTurn(const SideBySideTurn&) = delete;
    SideBySideTurn& operator=(const SideBySideTurn&) = delete;

    /// The turn open on this thread; null on a thread that steps in order.
    static SideBySideTurn* open() { return s_open; }

    /// Runs `work` now on a thread that steps in order; within a turn, keeps it for the squadron's turn.
    static void runInOrder(Work work);
    /// The stream that a draw meant for `shared` comes from: the squadron's own within a turn.
    static RandomStream& drawFrom(RandomStream& shared);

private:
    static inline thread_local SideBySideTurn* s_open = nullptr;

    RandomStream& m_stream;
    std::vector<Work>& m_left;
    SideBySideTurn* m_outer = nullptr;
};
