// A pass's stream as a gzip file.

#include "Orvask/FilePath.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SavePacking.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The two bytes that open a gzip file; the size is tested first, so a shorter file is not read
// past its end.
bool isGzip(const Bytes& file) {
    return file.size() >= 2 && file[0] == 0x1F && file[1] == 0x8B;
}

}  // namespace

bool SaveGameData::writeToFile(std::string_view path) const {
    // A stream of another kind is not written, and that counts as success.
    if (m_stream.kind() != SaveStreamKind::Memory && m_stream.kind() != SaveStreamKind::MemoryAndChecksum)
        return true;
    const std::optional<Bytes> packed = SavePacking::gzip(m_stream.bytes());
    return packed && FilePath::WriteFile(path, *packed);
}

std::unique_ptr<SaveGameData> SaveGameData::openFile(std::string_view path) {
    std::optional<Bytes> bytes = FilePath::ReadFile(path);
    if (!bytes)
        throw SaveError("The file could not be read.");
    if (isGzip(*bytes))  // one that has been unpacked by hand loads too
        bytes = SavePacking::gunzip(*bytes);
    // Empty here means that unpacking failed, as an unreadable file has thrown above.
    if (!bytes)
        throw SaveError("\nSavegame corrupted:  The file is cut short or damaged!");
    // The constructor reads and checks the header, so a bad one throws from here.
    return std::make_unique<SaveGameData>(std::move(*bytes), SaveEncoding::Binary);
}
