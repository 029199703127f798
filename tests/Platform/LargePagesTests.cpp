#include "Platform/LargePages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// What the process's own map says of its heap.
struct HeapPages {
    bool found = false;
    std::uintptr_t begin = 0, end = 0;  ///< from the first part of the heap to the end of the last
    bool markedForLargePages = false;   ///< as the map's last part of the heap says
    bool everyPartMarked = true;        ///< every part of the heap the map lists is marked
    std::size_t largePageKilobytes = 0;
};

HeapPages readHeapPages() {
    HeapPages pages;
    std::ifstream smaps("/proc/self/smaps");
    bool inHeap = false;
    for (std::string line; std::getline(smaps, line);) {
        const bool header = line.find('-') < line.find(' ') && line.find(':') > line.find(' ');
        if (header) {
            inHeap = line.find("[heap]") != std::string::npos;
            if (inHeap) {
                std::uintptr_t begin = 0, end = 0;
                char dash = 0;
                std::istringstream(line) >> std::hex >> begin >> dash >> end;
                pages.begin = pages.found ? pages.begin : begin;
                pages.end = end;
            }
            pages.found |= inHeap;
        } else if (inHeap && line.starts_with("AnonHugePages:")) {
            std::istringstream(line.substr(line.find(':') + 1)) >> pages.largePageKilobytes;
        } else if (inHeap && line.starts_with("VmFlags:")) {
            pages.markedForLargePages = (line + " ").find(" hg ") != std::string::npos;
            pages.everyPartMarked &= pages.markedForLargePages;
        }
    }
    return pages;
}

// Blocks this small come from the heap, not from mappings of their own.
constexpr std::size_t kBlock = 64 << 10;
constexpr std::size_t kPage = 4 << 10;

unsigned char fillOf(std::size_t block) {
    return static_cast<unsigned char>(block % 251 + 1);
}

/// Whether the allocator takes blocks of this size from the heap at all; one built to check memory keeps its own.
bool blocksComeFromTheHeap(const std::vector<std::unique_ptr<unsigned char[]>>& blocks) {
    const HeapPages pages = readHeapPages();
    const auto place = reinterpret_cast<std::uintptr_t>(blocks.back().get());
    return pages.found && place >= pages.begin && place < pages.end;
}

/// Adds `bytes` of filled heap blocks to `blocks`.
void grow(std::vector<std::unique_ptr<unsigned char[]>>& blocks, std::size_t bytes) {
    for (std::size_t added = 0; added < bytes; added += kBlock) {
        blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlock));
        std::memset(blocks.back().get(), fillOf(blocks.size() - 1), kBlock);
    }
}

std::size_t wrongBytes(const std::vector<std::unique_ptr<unsigned char[]>>& blocks) {
    std::size_t wrong = 0;
    for (std::size_t block = 0; block < blocks.size(); ++block)
        for (std::size_t offset = 0; offset < kBlock; offset += kPage)
            wrong += blocks[block][offset] != fillOf(block) || blocks[block][offset + kPage - 1] != fillOf(block);
    return wrong;
}

}  // namespace

TEST(LargePages, AHeapWorthGatheringMovesIntoLargePagesAndKeepsEveryByte) {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    grow(blocks, Plat::LargePages::kWorthIt + (16 << 20));
    if (!blocksComeFromTheHeap(blocks))
        GTEST_SKIP() << "this allocator keeps its blocks outside the heap";

    const Plat::LargePages::HeapReport report = Plat::LargePages::useForHeap();
    ASSERT_GE(report.heapBytes, Plat::LargePages::kWorthIt);
    if (!report.marked)
        GTEST_SKIP() << "this system keeps no large pages";
    const HeapPages pages = readHeapPages();
    ASSERT_TRUE(pages.found);
    EXPECT_TRUE(pages.markedForLargePages);
    if (report.gathered)
        EXPECT_GE(pages.largePageKilobytes, std::size_t{32} << 10);

    EXPECT_EQ(wrongBytes(blocks), 0u);
}

TEST(LargePages, TheHeapGrownAfterMarkingIsMarkedOnceItFillsALargePageAndKeepsEveryByte) {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    grow(blocks, Plat::LargePages::kWorthIt + (16 << 20));
    if (!blocksComeFromTheHeap(blocks))
        GTEST_SKIP() << "this allocator keeps its blocks outside the heap";
    if (!Plat::LargePages::useForHeap().marked)
        GTEST_SKIP() << "this system keeps no large pages";
    // What is marked already, and growth too small to fill a large page, are left for later.
    Plat::LargePages::useForHeapGrowth();
    EXPECT_EQ(Plat::LargePages::useForHeapGrowth().heapBytes, 0u);

    grow(blocks, std::size_t{24} << 20);
    const Plat::LargePages::HeapReport report = Plat::LargePages::useForHeapGrowth();
    EXPECT_GE(report.heapBytes, std::size_t{2} << 20);
    EXPECT_TRUE(report.marked);
    const HeapPages pages = readHeapPages();
    ASSERT_TRUE(pages.found);
    EXPECT_TRUE(pages.everyPartMarked);
    EXPECT_EQ(Plat::LargePages::useForHeapGrowth().heapBytes, 0u);
    EXPECT_EQ(wrongBytes(blocks), 0u);
}
