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

/// Below this the pages that a step touches fit the processor's page caches nearly as well: moving the heap into large
/// pages costs more than it saves, and so does the work the system does to find a large page for each new one.
inline constexpr std::size_t kWorthIt = std::size_t{64} << 20;

/// A heap of at least kWorthIt is marked as wanting large pages, so that the pages it has still to touch come large,
/// and what it holds is moved into large pages now. A smaller heap is left as it is, and so is any heap where the
/// system has no large pages or declines.
HeapReport useForHeap();

/// Once useForHeap() has marked the heap, the heap grown since is marked and moved into large pages too, as soon as the
/// growth fills a large page; heapBytes is then the growth. Cheap enough to ask after every step. Does nothing while no
/// heap is marked.
HeapReport useForHeapGrowth();

}  // namespace Plat::LargePages
