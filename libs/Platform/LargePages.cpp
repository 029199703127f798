#include "Platform/LargePages.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace Plat::LargePages {

namespace {

#ifdef MADV_COLLAPSE
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;  // older headers lack it; an older kernel refuses it, which only means no gathering
#endif

struct Range {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

constexpr std::uintptr_t kPage = 4 << 10;
constexpr std::uintptr_t kLargePage = 2 << 20;

/// The heap that useForHeap() marked, as far as it is marked now; empty while no heap is marked. Only the thread that
/// runs the game's steps reads or moves it.
Range g_marked;

/// Marks [begin, end) as wanting large pages and moves what it holds into them.
bool mark(std::uintptr_t begin, std::uintptr_t end, HeapReport& report) {
    void* const start = reinterpret_cast<void*>(begin);
    report.marked = madvise(start, end - begin, MADV_HUGEPAGE) == 0;
    if (report.marked)
        report.gathered = madvise(start, end - begin, kCollapse) == 0;
    return report.marked;
}

/// The heap as the process's own map gives it: the system lists its parts marked apart, and the parts grown since.
std::optional<Range> findHeap() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return std::nullopt;
    std::optional<Range> heap;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        const std::string_view text(line);
        Range range;
        if (text.find("[heap]") == std::string_view::npos ||
            std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR, &range.begin, &range.end) != 2 || range.begin >= range.end)
            continue;
        if (!heap)
            heap = range;
        else if (range.begin == heap->end)
            heap->end = range.end;
    }
    std::fclose(maps);
    return heap;
}

}  // namespace

HeapReport useForHeap() {
    HeapReport report;
    const std::optional<Range> heap = findHeap();
    if (!heap)
        return report;
    report.heapBytes = heap->end - heap->begin;
    if (report.heapBytes < kWorthIt)
        return report;
    if (mark(heap->begin, heap->end, report))
        g_marked = *heap;
    return report;
}

HeapReport useForHeapGrowth() {
    HeapReport report;
    if (g_marked.end == 0)
        return report;
    // The system maps the heap up to the page that holds its end.
    const auto end = (reinterpret_cast<std::uintptr_t>(sbrk(0)) + kPage - 1) & ~(kPage - 1);
    // The allocator grows the heap a little at a time: waiting for a whole large page spares the system the work of
    // looking at the same growth again and again.
    if (end < g_marked.end) {
        // Given back: what grows there again is new.
        g_marked.end = end;
        return report;
    }
    if (end < g_marked.end + kLargePage)
        return report;
    report.heapBytes = end - g_marked.end;
    // The large page that the last growth ended in is gathered only now that it is whole.
    const std::uintptr_t from = std::max(g_marked.begin, g_marked.end & ~(kLargePage - 1));
    // Where the system declines, asking again at every step would only cost the same again.
    g_marked.end = end;
    mark(from, end, report);
    return report;
}

}  // namespace Plat::LargePages
