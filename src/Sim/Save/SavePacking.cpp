/*
 * Packs a save into one gzip member and unpacks it again. For packing, the bytes are cut into
 * pieces that threads deflate independently; gzip() then joins the results in order between a
 * header and a trailer of its own making, and combines the checksums of the pieces into one.
 * Unpacking runs on a single thread and leaves the checks of header and trailer to zlib. Failures
 * come back as an empty optional.
 */
#include "Sim/Save/SavePacking.h"

#include <algorithm>
#include <atomic>
#include <thread>

#define ZLIB_CONST
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kGzipWindowBits = MAX_WBITS + 16;
// A negative window size makes zlib write bare deflate data. A piece with a header and trailer of
// its own could not be joined to its neighbours.
constexpr int kRawWindowBits = -MAX_WBITS;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kDictionarySize = std::size_t{1} << MAX_WBITS;
constexpr std::size_t kFirstChunk = 1 << 16;
constexpr std::size_t kLargestRatio = 1032;  // what deflate can reach at best, so a file cannot claim more
constexpr unsigned kMostThreads = 8;
constexpr std::size_t kTrailerSize = 8;

// No name, no time, the flag of the highest level and the code of a Unix system: what zlib itself writes.
constexpr std::uint8_t kGzipHeader[] = {0x1F, 0x8B, Z_DEFLATED, 0, 0, 0, 0, 0, 2, 3};

// One deflated piece. The checksum is of its unpacked bytes, and packedWhole stays false unless
// all of them went in, so an early return counts as a failure.
struct Piece {
    Bytes packed;
    std::uint32_t crc = 0;
    bool packedWhole = false;
};

/// Deflates bytes [begin, end) of the whole, raw, as the continuation of the pieces before it.
Piece deflatePiece(std::span<const std::uint8_t> whole, std::size_t begin, std::size_t end) {
    Piece piece;
    const std::span<const std::uint8_t> input = whole.subspan(begin, end - begin);
    piece.crc = static_cast<std::uint32_t>(crc32_z(0, input.data(), input.size()));
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return piece;
    // The dictionary comes from the unpacked input, so no piece has to wait for the one before it.
    // A piece that begins at 1048576 takes the 32768 bytes from 1015808 on; the first has nothing
    // before it and takes none.
    const std::size_t dictionary = std::min(begin, kDictionarySize);
    bool ready = dictionary == 0 || deflateSetDictionary(&stream, whole.data() + begin - dictionary,
                                                         static_cast<uInt>(dictionary)) == Z_OK;
    const bool last = end == whole.size();
    // Room for the worst case, and for the empty block with which a flush ends.
    piece.packed.resize(deflateBound(&stream, input.size()) + 16);
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = piece.packed.data();
    stream.avail_out = static_cast<uInt>(piece.packed.size());
    if (ready) {
        // Only the last piece may carry the mark that ends a deflate stream, or a reader would
        // stop at the first join. The others are flushed to a byte boundary instead. One call is
        // enough because the output has room for the worst case; a flush that leaves no room over
        // may be unfinished and counts as failed.
        const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        ready = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    }
    piece.packed.resize(stream.total_out);
    piece.packedWhole = ready;
    deflateEnd(&stream);
    return piece;
}

/// Packs every piece, handing them out to the threads in turn; the caller's thread is one of them.
std::vector<Piece> deflatePieces(std::span<const std::uint8_t> bytes, unsigned threads) {
    // Rounds up, so 2.5 MiB make 3 pieces. Empty input still makes one, as even an empty gzip
    // member needs a final deflate block.
    const std::size_t count =
        std::max<std::size_t>(1, (bytes.size() + SavePacking::kPieceSize - 1) / SavePacking::kPieceSize);
    std::vector<Piece> pieces(count);
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        // The atomic counter gives each index to one thread, and the vector already has its full
        // size, so the threads write to separate elements without a lock.
        for (std::size_t index; (index = next++) < count;) {
            const std::size_t begin = index * SavePacking::kPieceSize;
            pieces[index] = deflatePiece(bytes, begin, std::min(bytes.size(), begin + SavePacking::kPieceSize));
        }
    };
    std::vector<std::jthread> helpers;
    // No more threads than pieces: 8 threads and 3 pieces make 2 helpers beside the caller. A
    // request for 0 threads counts as 1.
    const std::size_t helperCount = std::min<std::size_t>(std::max(threads, 1u), count) - 1;
    for (std::size_t i = 0; i < helperCount; ++i)
        helpers.emplace_back(work);
    work();
    return pieces;
}

// Low byte first, as the gzip trailer wants it: 0x01020304 becomes 04 03 02 01.
void appendLittleEndian(Bytes& output, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        output.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t readLittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof value; ++i)
        value |= std::uint32_t{bytes[i]} << (8 * i);
    return value;
}

}  // namespace

unsigned SavePacking::threadsToPack() {
    // The hardware count is 0 when it is not known, which becomes 1 here.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

std::optional<Bytes> SavePacking::gzip(std::span<const std::uint8_t> bytes, unsigned threads) {
    if (bytes.size() >= kLargestSave)
        return std::nullopt;
    const std::vector<Piece> pieces = deflatePieces(bytes, threads);
    std::size_t packedSize = sizeof kGzipHeader + kTrailerSize;
    for (const Piece& piece : pieces) {
        if (!piece.packedWhole)
            return std::nullopt;
        packedSize += piece.packed.size();
    }
    Bytes output;
    output.reserve(packedSize);
    output.insert(output.end(), std::begin(kGzipHeader), std::end(kGzipHeader));
    uLong crc = crc32_z(0, nullptr, 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        output.insert(output.end(), pieces[i].packed.begin(), pieces[i].packed.end());
        const std::size_t begin = i * kPieceSize;
        // Combining needs the length of the piece being added, and the last may be short: for 2.5
        // MiB it is 524288 bytes. The pieces must be taken in order.
        const auto length = static_cast<z_off_t>(std::min(bytes.size() - begin, kPieceSize));
        crc = crc32_combine(crc, pieces[i].crc, length);
    }
    appendLittleEndian(output, static_cast<std::uint32_t>(crc));
    appendLittleEndian(output, static_cast<std::uint32_t>(bytes.size()));  // the gzip length is kept modulo 2^32
    return output;
}

std::optional<Bytes> SavePacking::gunzip(std::span<const std::uint8_t> packed) {
    z_stream stream{};
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(std::min(packed.size(), kLargestSave));
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return std::nullopt;
    // The trailer's length spares growing the buffer step by step; it is only a hint, as the file may lie.
    std::size_t expected = kFirstChunk;
    if (packed.size() >= sizeof kGzipHeader + kTrailerSize) {
        const std::size_t claimed = readLittleEndian(packed.last(sizeof(std::uint32_t)));
        // The extra byte lets inflate() see the end of the data without filling the buffer, which
        // would cost a doubling. A file of 100 bytes that claims 4 GB gets only 100 * 1032 =
        // 103200 bytes to begin with.
        expected = std::max(expected, std::min({claimed + 1, packed.size() * kLargestRatio, kLargestSave}));
    }
    Bytes output(expected);
    int result = Z_OK;
    while (result == Z_OK && stream.total_out < kLargestSave) {
        if (stream.total_out == output.size())
            output.resize(output.size() * 2);
        // Set anew each round, since resizing may have moved the buffer. Input that is cut short
        // ends the loop as well: inflate() can make no progress and returns Z_BUF_ERROR.
        stream.next_out = output.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(output.size() - stream.total_out);
        result = inflate(&stream, Z_NO_FLUSH);
    }
    output.resize(stream.total_out);
    inflateEnd(&stream);
    // With a gzip wrapper zlib reports the end only after the checksum and length in the trailer
    // have matched.
    return result == Z_STREAM_END ? std::optional(std::move(output)) : std::nullopt;
}
