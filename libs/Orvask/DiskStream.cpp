/*
 * Serves a file through the C library's buffered FILE while counting position and length itself.
 * Opening with Write fills a temporary file in the target's folder, and a successful Close()
 * renames it over the target, which keeps its old contents until then. ReadWrite and openInPlace()
 * work on the real file. Close(), Discard() and the destructor end the stream by clearing m_file,
 * after which reads and writes move nothing.
 */
#include "Orvask/DiskStream.h"

#include "Debug/Debug.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

/// Creates the file's folder. False when something other than a file has its name.
bool prepareForWriting(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status)) {
        return fs::is_regular_file(status);
    }
    // An error here is not reported; it shows when the file cannot be opened afterwards.
    fs::create_directories(path.parent_path(), error);
    return path.has_filename();
}

// temporaryBeside() builds names from these two and writerOf() takes them apart, so both must keep
// to the same form.
constexpr std::string_view kTemporaryPrefix = ".writing-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// With 200 bytes of name, two numbers of up to 10 digits, two dashes, the prefix of 9 and the
// suffix of 4, the whole comes to 235, below the usual limit of 255.
constexpr std::size_t kLongestNameInTemporary = 200;  // the whole must stay within what a folder allows

/// ".writing-<process>-<serial>-<name>.tmp", or without the name when it is too long to fit.
fs::path temporaryBeside(const fs::path& path) {
    // Tells apart the temporaries of one process, even when several threads write the same file;
    // the process id tells apart those of different processes.
    static std::atomic<unsigned> serial = 0;
    const std::string name = path.filename().string();
    const std::string named = name.size() <= kLongestNameInTemporary ? "-" + name : "";
    return path.parent_path() / strFormat("%.*s%d-%u%s%.*s", static_cast<int>(kTemporaryPrefix.size()),
                                          kTemporaryPrefix.data(), getpid(), serial++, named.c_str(),
                                          static_cast<int>(kTemporarySuffix.size()), kTemporarySuffix.data());
}

/// The process that began the temporary file, when it is one of those that temporaryBeside() names after `name`.
std::optional<pid_t> writerOf(std::string_view temporary, std::string_view name) {
    // For "a.dat" the ending is "-a.dat.tmp", so ".writing-812-0-a.dat.tmp" leaves "812-0" in the
    // middle and the writer is 812.
    const std::string ending = "-" + std::string(name) + std::string(kTemporarySuffix);
    // The size test catches a prefix and an ending that share a dash: ".writing-a.dat.tmp" has 18
    // characters, fewer than 9 + 10, and the subtraction below would wrap around.
    if (!temporary.starts_with(kTemporaryPrefix) || !temporary.ends_with(ending) ||
        temporary.size() < kTemporaryPrefix.size() + ending.size()) {
        return std::nullopt;
    }
    const std::string_view serials =
        temporary.substr(kTemporaryPrefix.size(), temporary.size() - kTemporaryPrefix.size() - ending.size());
    const std::size_t dash = serials.find('-');
    const auto isNumber = [](std::string_view digits) {
        // Ten digits always fit a long long, so std::stoll below cannot throw.
        return !digits.empty() && digits.size() <= 10 &&
               std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
    };
    // The part after the first dash must be a plain number, or files with similar names would be
    // confused: the temporary of "1-a.dat" leaves "812-0-1" when "a.dat" is asked for, and "0-1"
    // is refused.
    if (dash == std::string_view::npos || !isNumber(serials.substr(0, dash)) || !isNumber(serials.substr(dash + 1))) {
        return std::nullopt;
    }
    const long long writer = std::stoll(std::string(serials.substr(0, dash)));
    // Zero and negative numbers would make kill() address groups of processes.
    return writer > 0 && writer <= std::numeric_limits<pid_t>::max() ? std::optional(static_cast<pid_t>(writer))
                                                                     : std::nullopt;
}

/// Removes what writes of this file left when their process died in the middle. Those of a process that still
/// runs may be under way, and the temporaries of other files are theirs to clear.
void removeAbandonedTemporaries(const fs::path& path) {
    const std::string name = path.filename().string();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::optional<pid_t> writer = writerOf(entry.path().filename().string(), name);
        // Signal 0 is not delivered, it just tests for the process. ESRCH alone means that it is
        // gone; a running process of another user gives a different error and keeps its file.
        const bool abandoned = writer && *writer != getpid() && kill(*writer, 0) != 0 && errno == ESRCH;
        if (abandoned && entry.is_regular_file(error)) {
            fs::remove(entry.path(), error);
        }
    }
}

}  // namespace

ByteStreamProxy DiskStream::open(const fs::path& path, StreamMode mode) {
    std::error_code error;
    const bool exists = fs::is_regular_file(path, error);
    if (mode == StreamMode::Read) {
        return exists ? openAs(path, "rbe") : nullptr;
    }
    if (!prepareForWriting(path)) {
        return nullptr;
    }
    if (mode == StreamMode::ReadWrite) {
        // "r+" needs an existing file and keeps its contents, while "w+" would empty it. The "e"
        // closes the file in programs that this process starts.
        return openAs(path, exists ? "r+be" : "w+be");
    }
    removeAbandonedTemporaries(path);
    auto stream = openAs(temporaryBeside(path), "w+be");
    if (stream) {
        // From here on, ending the stream renames or removes the temporary file; without a target
        // it would simply be closed.
        stream->m_target = path;
    }
    return stream;
}

ByteStreamProxy DiskStream::openInPlace(const fs::path& path) {
    auto stream = prepareForWriting(path) ? openAs(path, "w+be") : nullptr;
    if (stream) {
        // Without a buffer each write goes to the system at once. The call must come before the
        // first read or write on the file.
        std::setvbuf(stream->m_file, nullptr, _IONBF, 0);
    }
    return stream;
}

std::unique_ptr<DiskStream> DiskStream::openAs(const fs::path& path, const char* stdioMode) {
    std::unique_ptr<DiskStream> stream(new DiskStream);
    stream->m_file = std::fopen(path.c_str(), stdioMode);
    if (!stream->m_file) {
        return nullptr;
    }
    std::error_code error;
    stream->m_path = path;
    stream->m_length = fs::file_size(path, error);
    // On an error the stream's destructor closes the file again.
    return error ? nullptr : std::move(stream);
}

DiskStream::~DiskStream() {
    // More exceptions in flight than at opening mean that the stream is being unwound, perhaps
    // half written, so its contents are dropped. Comparing with the earlier count lets a stream
    // that is opened and finished during some other unwinding still be stored.
    if (std::uncaught_exceptions() > m_exceptionsAtOpening) {
        Discard();
    } else {
        Close();
    }
}

/// The C library wants a seek between a read and a write.
void DiskStream::turnTo(Direction direction) {
    if (m_direction != direction && m_direction != Direction::None) {
        // m_direction still holds the old direction here, so SetPos() counts a failed seek after
        // writing as a failed write.
        SetPos(m_position);
    }
    m_direction = direction;
}

std::size_t DiskStream::Read(void* buffer, std::size_t size) {
    if (!m_file || size == 0) {
        return 0;
    }
    turnTo(Direction::Reading);
    const std::size_t moved = std::fread(buffer, 1, size, m_file);
    m_position += moved;
    return moved;
}

std::size_t DiskStream::Write(const void* bytes, std::size_t size) {
    if (!m_file || size == 0) {
        return 0;
    }
    turnTo(Direction::Writing);
    const std::size_t moved = std::fwrite(bytes, 1, size, m_file);
    // Remembered until the end, where it makes Close() return false and keeps a temporary file
    // from replacing its target.
    m_writeFailed |= moved != size;
    m_position += moved;
    // Overwriting does not lengthen the file: at length 10, four bytes written at 2 leave 10, and
    // at 8 they make it 12.
    m_length = std::max(m_length, m_position);
    return moved;
}

bool DiskStream::SetPos(std::size_t position) {
    if (!m_file || position > m_length) {
        return false;
    }
    if (fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0) {
        // Seeking flushes the buffer, so a failure after writing can mean lost bytes.
        m_writeFailed |= m_direction == Direction::Writing;
        return false;
    }
    m_position = position;
    return true;
}

// A repeated call finds no file and gives the same answer again.
bool DiskStream::Close() {
    if (m_file && !finishWriting()) {
        m_writeFailed = true;
        dbTracef("Could not write '%s'", (m_target.empty() ? m_path : m_target).c_str());
    }
    return !m_writeFailed;
}

bool DiskStream::finishWriting() {
    std::error_code error;
    bool stored = !m_writeFailed;
    // The new contents must be on the disk before they take the place of the only other copy.
    if (stored && !m_target.empty() && fs::exists(m_target, error)) {
        stored = std::fflush(m_file) == 0 && fdatasync(fileno(m_file)) == 0;
    }
    // Closing flushes what is still buffered, so its result counts too. It happens even after an
    // earlier failure, or the file would stay open.
    stored &= std::fclose(std::exchange(m_file, nullptr)) == 0;
    if (m_target.empty()) {
        return stored;
    }
    // Within one folder a rename replaces the target in a single step, so others see either the
    // old file or the new one.
    stored = stored && std::rename(m_path.c_str(), m_target.c_str()) == 0;
    if (!stored) {
        fs::remove(m_path, error);
    }
    return stored;
}

void DiskStream::Discard() {
    if (!m_file) {
        return;
    }
    std::fclose(std::exchange(m_file, nullptr));
    // Without a target m_path is the real file, which must not be removed.
    if (!m_target.empty()) {
        std::remove(m_path.c_str());
    }
}
