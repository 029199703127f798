// A pass's stream as a gzip file.

#include "Orvask/FilePath.h"
#include "Sim/Save/SaveGameData.h"

#include <algorithm>

#define ZLIB_CONST
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kFirstChunk = 1 << 16;
constexpr std::size_t kLargestSave = 1 << 29;  // far above any real game; a small file must not fill the memory

z_stream streamOver(std::span<const std::uint8_t> input) {
    z_stream stream{};
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(std::min(input.size(), kLargestSave));
    return stream;
}

/// Calls `step` with ever more room until it ends the stream; nothing when it fails or the output is too large.
template <class Step>
std::optional<Bytes> drain(z_stream& stream, Step step) {
    Bytes output;
    int result = Z_OK;
    while (result == Z_OK && stream.total_out < kLargestSave) {
        if (stream.total_out == output.size())
            output.resize(std::max(kFirstChunk, output.size() * 2));
        stream.next_out = output.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(output.size() - stream.total_out);
        result = step();
    }
    output.resize(stream.total_out);
    return result == Z_STREAM_END ? std::optional(std::move(output)) : std::nullopt;
}

std::optional<Bytes> gzip(std::span<const std::uint8_t> bytes) {
    z_stream stream = streamOver(bytes);
    if (bytes.size() >= kLargestSave || deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits,
                                                     kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    auto packed = drain(stream, [&] { return deflate(&stream, Z_FINISH); });
    deflateEnd(&stream);
    return packed;
}

std::optional<Bytes> gunzip(std::span<const std::uint8_t> packed) {
    z_stream stream = streamOver(packed);
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return std::nullopt;
    auto bytes = drain(stream, [&] { return inflate(&stream, Z_NO_FLUSH); });
    inflateEnd(&stream);
    return bytes;
}

bool isGzip(const Bytes& file) {
    return file.size() >= 2 && file[0] == 0x1F && file[1] == 0x8B;
}

}  // namespace

bool SaveGameData::writeToFile(std::string_view path) const {
    if (m_stream.kind() != SaveStreamKind::Memory && m_stream.kind() != SaveStreamKind::MemoryAndChecksum)
        return true;
    const std::optional<Bytes> packed = gzip(m_stream.bytes());
    return packed && FilePath::WriteFile(path, *packed);
}

std::unique_ptr<SaveGameData> SaveGameData::openFile(std::string_view path) {
    std::optional<Bytes> bytes = FilePath::ReadFile(path);
    if (!bytes)
        throw SaveError("The file could not be read.");
    if (isGzip(*bytes))  // one that has been unpacked by hand loads too
        bytes = gunzip(*bytes);
    if (!bytes)
        throw SaveError("\nSavegame corrupted:  The file is cut short or damaged!");
    return std::make_unique<SaveGameData>(std::move(*bytes), SaveEncoding::Binary);
}
