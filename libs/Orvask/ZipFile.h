#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// An open ZIP file, shared by the tables of contents of one archive. Any thread may read from it.
class ZipFile {
public:
    static std::shared_ptr<ZipFile> open(const std::string& machinePath);
    ZipFile(struct zip* handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}
    ~ZipFile();

    /// By index.
    std::vector<std::string> entryNames() const;
    /// Nothing, with a warning, when the entry is damaged or too large.
    std::optional<std::vector<std::uint8_t>> read(std::size_t index) const;

private:
    std::optional<std::vector<std::uint8_t>> expand(std::size_t index) const;

    struct zip* m_handle;
    std::string m_path;
    mutable std::mutex m_mutex;
};
