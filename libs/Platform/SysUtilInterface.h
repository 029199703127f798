#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Small services of the operating system. Paths may begin with an alias.
class SysUtilInterface {
public:
    static SysUtilInterface* i();

    /// Ends the application: the next pump answers false.
    void quit(int exitCode = 0);
    /// A number that changes when the file does; 0 when it is not a loose file.
    std::uint32_t getFileStamp(std::string_view path) const;
    /// When the file was last written, in nanoseconds since 1970; nothing when it is not a loose file.
    std::optional<std::int64_t> getFileTime(std::string_view path) const;
    /// The bytes that may still be written on the volume of a folder, which need not exist yet.
    std::optional<std::uint64_t> getFreeDiskSpace(std::string_view folder) const;
    std::optional<std::string> getEnvironmentVariable(const char* name) const;
    /// The running program's file.
    std::string getProgramPath() const;
};

namespace Plat::File {

enum Attribute : std::uint32_t { Present = 1, Folder = 2 };

/// The attributes of a path, or-ed together.
std::uint32_t GetFileAttr(std::string_view path);

}  // namespace Plat::File
