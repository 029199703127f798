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
    bool markedForLargePages = false;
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
            pages.found |= inHeap;
        } else if (inHeap && line.starts_with("AnonHugePages:")) {
            std::istringstream(line.substr(line.find(':') + 1)) >> pages.largePageKilobytes;
        } else if (inHeap && line.starts_with("VmFlags:")) {
            pages.markedForLargePages = (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return pages;
}

}  // namespace

TEST(LargePages, AHeapWorthGatheringMovesIntoLargePagesAndKeepsEveryByte) {
    // Blocks this small come from the heap, not from mappings of their own.
    constexpr std::size_t kBlock = 64 << 10;
    constexpr std::size_t kPage = 4 << 10;
    constexpr std::size_t kBlocks = (Plat::LargePages::kWorthIt + (16 << 20)) / kBlock;
    const auto fillOf = [](std::size_t block) { return static_cast<unsigned char>(block % 251 + 1); };
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    for (std::size_t block = 0; block < kBlocks; ++block) {
        blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlock));
        std::memset(blocks.back().get(), fillOf(block), kBlock);
    }

    const Plat::LargePages::HeapReport report = Plat::LargePages::useForHeap();
    ASSERT_GE(report.heapBytes, Plat::LargePages::kWorthIt);
    if (!report.marked)
        GTEST_SKIP() << "this system keeps no large pages";
    const HeapPages pages = readHeapPages();
    ASSERT_TRUE(pages.found);
    EXPECT_TRUE(pages.markedForLargePages);
    if (report.gathered)
        EXPECT_GE(pages.largePageKilobytes, std::size_t{32} << 10);

    std::size_t wrong = 0;
    for (std::size_t block = 0; block < kBlocks; ++block)
        for (std::size_t offset = 0; offset < kBlock; offset += kPage)
            wrong += blocks[block][offset] != fillOf(block) || blocks[block][offset + kPage - 1] != fillOf(block);
    EXPECT_EQ(wrong, 0u);
}
