/*
 * Reads and writes ZIP archives through libzip. A ZipFile owns its handle until it is destroyed,
 * and takes its mutex around each listing or unpacking, because the handle must not be used by two
 * threads at once. Writing goes through a separate handle that lives only within writeArchive().
 */
#include "Orvask/ZipFile.h"

#include "Debug/Debug.h"
#include "Orvask/Archive.h"

#include <algorithm>
#include <zip.h>

namespace {

constexpr std::size_t kMaxEntrySize = std::size_t{1} << 30;
constexpr std::size_t BlockSize = 64 * 1024;

/// Every entry gets this date, so that the same members always give the same archive digest.
constexpr zip_uint16_t kFirstDosDate = (1 << 5) | 1;

// The source only borrows the contents, which must stay alive until zip_close() reads them. Once
// added, the source belongs to the archive; after a failure it is still ours to free.
bool addEntry(zip_t* archive, const std::string& name, const std::string& contents) {
    zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS) : -1;
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), 0, kFirstDosDate, 0) == 0;
}

}  // namespace

std::shared_ptr<ZipFile> ZipFile::open(const std::string& machinePath) {
    zip_t* handle = zip_open(machinePath.c_str(), ZIP_RDONLY, nullptr);
    return handle ? std::make_shared<ZipFile>(handle, machinePath) : nullptr;
}

ZipFile::~ZipFile() {
    zip_discard(m_handle);
}

std::vector<std::string> ZipFile::entryNames() const {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (zip_int64_t index = 0; index < zip_get_num_entries(m_handle, 0); ++index) {
        const char* name = zip_get_name(m_handle, static_cast<zip_uint64_t>(index), 0);
        // An entry without a readable name still takes its place, so that positions in the list
        // stay the indices that read() expects.
        names.emplace_back(name ? name : "");
    }
    return names;
}

std::optional<std::vector<std::uint8_t>> ZipFile::read(std::size_t index) const {
    auto bytes = expand(index);
    if (!bytes) {
        // expand() has let go of the mutex by now. entryNames() locks it again, which would
        // deadlock if it were still held.
        dbWarningf("Archive '%s': cannot read '%s'", m_path.c_str(), entryNames()[index].c_str());
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ZipFile::expand(std::size_t index) const {
    const std::lock_guard lock(m_mutex);
    zip_stat_t entry{};
    if (zip_stat_index(m_handle, index, 0, &entry) != 0 || entry.size > kMaxEntrySize) {
        return std::nullopt;
    }
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_handle, index, 0), &zip_fclose);

    // Memory is taken as data arrives, not on the word of the header. The checksum is tested by reading to the end.
    std::vector<std::uint8_t> bytes;
    while (file && bytes.size() <= entry.size) {
        const std::size_t filled = bytes.size();
        // One byte more than the stated size is asked for, to notice an entry that is longer. With
        // 100 bytes stated, the first round asks for 101 and gets 100, and the second gets 0 and
        // ends well; a 101st byte would end the loop with nothing.
        bytes.resize(filled + std::min<std::size_t>(BlockSize, entry.size - filled + 1));
        const zip_int64_t moved = zip_fread(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (moved < 0) {
            break;
        }
        bytes.resize(filled + static_cast<std::size_t>(moved));
        if (moved == 0) {
            return filled == entry.size ? std::optional(std::move(bytes)) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool writeArchive(std::string_view path, const std::map<std::string, std::string>& members) {
    std::string located(path);
    // The alias is resolved first, since libzip needs a real path, and the folder must exist
    // before the archive can be written into it.
    if (!FilePath::ConvertFromAlias(located, StreamMode::Write) ||
        !FilePath::MakeFolder(FilePath::SplitPath(located).folder)) {
        return false;
    }
    zip_t* archive = zip_open(located.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!archive) {
        return false;
    }
    const auto add = [archive](const auto& member) { return addEntry(archive, member.first, member.second); };
    // The first member that fails stops the adding and skips zip_close(), which is what writes the
    // file. A failed close leaves the handle open, so both cases end in zip_discard().
    if (std::ranges::all_of(members, add) && zip_close(archive) == 0) {
        return true;
    }
    zip_discard(archive);
    return false;
}
