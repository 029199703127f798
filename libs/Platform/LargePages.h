#pragma once

#include <cstddef>

/// Large pages for the heap that a game lives in. A large battle reads its ships from all over a heap of some hundred
/// megabytes in every step, and in pages of four kilobytes the processor spends much of that time looking pages up.
/// Only the mapping changes: every address and every byte stays as it was.
namespace Plat::LargePages {

/// What useForHeap() found and did.
struct HeapReport {
    std::size_t heapBytes = 0;  ///< the size of the heap's mapping; 0 where none was found
    bool marked = false;        ///< the system keeps the heap in large pages where it can
    bool gathered = false;      ///< what the heap held was moved into large pages at once
};

/// Below this the pages that a step touches fit the processor's page caches nearly as well, and moving the heap into
/// large pages costs more than it saves.
inline constexpr std::size_t kWorthGathering = std::size_t{64} << 20;

/// Marks the heap as wanting large pages, so that the pages it still has to touch come large, and moves what it holds
/// into large pages now when it is at least kWorthGathering. Where the system has no large pages, or declines, it
/// changes nothing and says so.
HeapReport useForHeap();

}  // namespace Plat::LargePages
