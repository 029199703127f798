#include "Platform/LargePages.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include <sys/mman.h>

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

/// The heap's line of the process's own map.
std::optional<Range> findHeap() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return std::nullopt;
    std::optional<Range> heap;
    char line[512];
    while (!heap && std::fgets(line, sizeof line, maps)) {
        const std::string_view text(line);
        Range range;
        if (text.find("[heap]") != std::string_view::npos &&
            std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR, &range.begin, &range.end) == 2 && range.begin < range.end)
            heap = range;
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
    void* const start = reinterpret_cast<void*>(heap->begin);
    report.heapBytes = heap->end - heap->begin;
    if (report.heapBytes < kWorthIt)
        return report;
    report.marked = madvise(start, report.heapBytes, MADV_HUGEPAGE) == 0;
    if (report.marked)
        report.gathered = madvise(start, report.heapBytes, kCollapse) == 0;
    return report;
}

}  // namespace Plat::LargePages
