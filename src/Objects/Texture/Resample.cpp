/*
 * Scales images of four 8-bit channels, either by averaging boxes of source pixels or by picking
 * single ones. boxSpan and walkLine turn a pair of sizes into source indices, and the same mapping
 * serves rows and columns. The output is written front to back while the source is still being
 * read, so the two buffers must not overlap.
 */
#include "Objects/Texture/Resample.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t Channels = 4;

/// Source indices, both ends included.
struct Span {
    int first = 0;
    int last = 0;

    int size() const { return last - first + 1; }
};

Span boxSpan(int index, int srcSize, int dstSize) {
    const float ratio = static_cast<float>(srcSize) / static_cast<float>(dstSize);
    const int first = std::min(static_cast<int>(static_cast<float>(index) * ratio), srcSize - 1);
    // Both ends count, so neighbouring boxes can share a pixel: from 4 down to 2 they are 0 to 2
    // and 2 to 3. The limit keeps the last one inside the source.
    return {first, std::min(static_cast<int>(static_cast<float>(first) + ratio), srcSize - 1)};
}

/// The source index of each destination index, along a line from (0, 0) to the last of both.
std::vector<int> walkLine(int srcSize, int dstSize) {
    std::vector<int> picks(dstSize);
    int index = 0;
    // Works in whole numbers: 4 to 2 picks 0 and 3, and 2 to 4 picks 0, 0, 1, 1. A destination of
    // one skips the loop and picks 0.
    int error = 2 * (srcSize - 1) - (dstSize - 1);
    for (int i = 1; i < dstSize; ++i) {
        for (; error >= 0; error -= 2 * (dstSize - 1))
            ++index;
        error += 2 * (srcSize - 1);
        picks[i] = index;
    }
    return picks;
}

}  // namespace

void resampleBox(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst, int dstWidth, int dstHeight) {
    const std::size_t rowSize = srcWidth * Channels;
    std::vector<std::uint32_t> columnSums(rowSize);
    std::uint32_t* const sums = columnSums.data();

    for (int row = 0; row < dstHeight; ++row) {
        const Span rows = boxSpan(row, srcHeight, dstHeight);
        // The rows of a box are added up once per destination row, and its columns then draw on
        // these sums.
        std::memset(sums, 0, rowSize * sizeof *sums);
        for (int y = rows.first; y <= rows.last; ++y)
            for (std::size_t i = 0; i < rowSize; ++i)
                sums[i] += src[y * rowSize + i];

        for (int column = 0; column < dstWidth; ++column) {
            const Span columns = boxSpan(column, srcWidth, dstWidth);
            const float share = 1.0f / static_cast<float>(rows.size() * columns.size());
            for (std::size_t channel = 0; channel < Channels; ++channel) {
                std::uint64_t sum = 0;
                for (int x = columns.first; x <= columns.last; ++x)
                    sum += sums[x * Channels + channel];
                *dst++ = static_cast<std::uint8_t>(std::min(static_cast<float>(sum) * share + 0.5f, 255.0f));
            }
        }
    }
}

void resampleNearest(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst, int dstWidth,
                     int dstHeight) {
    const std::vector<int> columns = walkLine(srcWidth, dstWidth);
    for (const int y : walkLine(srcHeight, dstHeight)) {
        for (const int x : columns) {
            std::memcpy(dst, src + (static_cast<std::size_t>(y) * srcWidth + x) * Channels, Channels);
            dst += Channels;
        }
    }
}
