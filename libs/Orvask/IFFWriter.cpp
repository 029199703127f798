/*
 * Builds the file front to back, writing each size as 0 and patching it once the end is known.
 * begin() stacks the position of each size and end() takes the latest, so chunks close innermost
 * first.
 */
#include "Orvask/IFFWriter.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"

namespace {

constexpr std::uint32_t kSizeToCome = 0;
constexpr std::size_t kFileSizePosition = sizeof(ChunkID);

}  // namespace

IFFWriter::IFFWriter() {
    writeAll(IFFChunk::kFileTag, kSizeToCome);
}

void IFFWriter::beginForm(ChunkID id, std::uint32_t version, std::string_view name) {
    begin(IFFChunk::kFormTag, id, version, name);
}

void IFFWriter::beginChunk(ChunkID id, std::uint32_t version, std::string_view name) {
    begin(IFFChunk::kNormalTag, id, version, name);
}

void IFFWriter::begin(ChunkID kindTag, ChunkID id, std::uint32_t version, std::string_view name) {
    // The order of these fields must match what the IFFChunk constructor reads.
    writeAll(kindTag, id, version, name);
    m_openSizes.push_back(size());
    write(kSizeToCome);
}

void IFFWriter::end() {
    dbAssert(!m_openSizes.empty());
    patchSize(m_openSizes.back());
    m_openSizes.pop_back();
}

void IFFWriter::patchSize(std::size_t position) {
    // A size leaves out its own 4 bytes: at position 20, with 34 bytes written, it becomes 34 - 20
    // - 4 = 10.
    patch(position, static_cast<std::uint32_t>(size() - position - sizeof kSizeToCome));
}

const std::vector<std::uint8_t>& IFFWriter::finish() {
    while (!m_openSizes.empty()) {
        end();
    }
    patchSize(kFileSizePosition);
    return bytes();
}

bool IFFWriter::save(std::string_view path) {
    return FilePath::WriteFile(path, finish());
}
