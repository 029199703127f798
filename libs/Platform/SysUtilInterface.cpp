/*
 * Answers questions about files, disk space, the environment and the running program. Paths for
 * file status and disk space first have their alias resolved by FilePath, and failures come back
 * as 0, an empty optional or an empty string.
 */
#include "Platform/SysUtilInterface.h"

#include "Orvask/CRC.h"
#include "Orvask/FilePath.h"
#include "Platform/MainInterface.h"

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::optional<struct stat> statusOf(std::string_view path) {
    std::string located(path);
    struct stat status {};
    if (!FilePath::ConvertFromAlias(located, StreamMode::Read) || stat(located.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

std::int64_t nanosecondsOf(const timespec& time) {
    return (std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)).count();
}

}  // namespace

SysUtilInterface* SysUtilInterface::i() {
    static SysUtilInterface instance;
    return &instance;
}

void SysUtilInterface::quit(int exitCode) {
    MainInterface::i()->requestQuit(exitCode);
}

// Made from the status alone, without reading the contents; 0 for a file that cannot be found. The
// inode changes the marks even when a file is replaced by another of equal size and time.
std::uint32_t SysUtilInterface::getFileStamp(std::string_view path) const {
    const auto status = statusOf(path);
    if (!status) {
        return 0;
    }
    const std::int64_t marks[] = {nanosecondsOf(status->st_mtim), status->st_size,
                                  static_cast<std::int64_t>(status->st_ino)};
    CRC stamp;
    stamp.AddValues(marks, sizeof marks);
    return stamp.GetCRC();
}

std::optional<std::int64_t> SysUtilInterface::getFileTime(std::string_view path) const {
    const auto status = statusOf(path);
    return status ? std::optional(nanosecondsOf(status->st_mtim)) : std::nullopt;
}

std::optional<std::uint64_t> SysUtilInterface::getFreeDiskSpace(std::string_view folder) const {
    std::string located(folder);
    if (!FilePath::ConvertFromAlias(located, StreamMode::Write)) {
        return std::nullopt;
    }
    // The folder may not exist yet, so the search climbs to the nearest parent that does: for
    // /data/a/b with only /data present, it asks three times.
    for (fs::path path = located;; path = path.parent_path()) {
        std::error_code error;
        if (const fs::space_info space = fs::space(path, error); !error) {
            return space.available;
        }
        // The parent of "/" is "/" again, so without this stop a failure there would loop forever.
        if (!path.has_relative_path()) {
            return std::nullopt;
        }
    }
}

std::optional<std::string> SysUtilInterface::getEnvironmentVariable(const char* name) const {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string SysUtilInterface::getProgramPath() const {
    std::error_code error;
    // Linux keeps this link to the running executable; if it cannot be read, the result is empty.
    return fs::read_symlink("/proc/self/exe", error).string();
}

std::uint32_t Plat::File::GetFileAttr(std::string_view path) {
    const FileType type = FilePath::GetFileType(path);
    // A folder carries both flags, so testing Present alone covers files and folders.
    return type == FileType::Missing ? 0 : type == FileType::Folder ? Present | Folder : Present;
}
