#include "Orvask/DiskStream.h"
#include "Orvask/FilePath.h"
#include "Orvask/FolderIndex.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

/// Whether the path, with every link in it followed, lies in the folder, whose own links are followed too: a link
/// inside an alias's folder must not lead out of it. The part of the path that does not exist yet is taken as written,
/// except that a link which leads nowhere is refused, since writing through it would create its target.
bool liesInside(const fs::path& path, const fs::path& root) {
    std::error_code error;
    const fs::path realRoot = fs::weakly_canonical(root, error);
    if (error)
        return false;
    const fs::path real = fs::weakly_canonical(path, error);
    if (error)
        return false;
    fs::path existing;
    for (const fs::path& piece : path) {
        existing /= piece;
        if (!fs::exists(existing, error)) {
            if (fs::is_symlink(fs::symlink_status(existing, error)))
                return false;
            break;
        }
    }
    const auto [rootEnd, realEnd] = std::ranges::mismatch(realRoot, real);
    return rootEnd == realRoot.end() || (std::next(rootEnd) == realRoot.end() && rootEnd->empty());
}

}  // namespace

std::shared_ptr<FilePathHD> FilePathHD::Create(std::string_view folder, StreamMode mode) {
    std::string root(folder.empty() ? "." : folder);
    if (!FilePath::ConvertFromAlias(root, mode)) {
        return nullptr;
    }
    return std::make_shared<FilePathHD>(root, mode);
}

ByteStreamProxy FilePathHD::open(std::string_view name, StreamMode mode) {
    const auto path = locate(name, mode);
    return path ? DiskStream::open(*path, mode) : nullptr;
}

FileType FilePathHD::typeOf(std::string_view name) const {
    const fs::path path = FolderIndex::resolve(m_root / name);
    std::error_code error;
    if (!liesInside(path, m_root))
        return FileType::Missing;
    switch (fs::status(path, error).type()) {
    case fs::file_type::regular: return FileType::File;
    case fs::file_type::directory: return FileType::Folder;
    default: return FileType::Missing;
    }
}

std::vector<std::string> FilePathHD::list(std::string_view folder) const {
    const fs::path path = FolderIndex::resolve(m_root / folder);
    return liesInside(path, m_root) ? FolderIndex::list(path) : std::vector<std::string>{};
}

std::optional<fs::path> FilePathHD::locate(std::string_view name, StreamMode mode) const {
    if (mode != m_mode && m_mode != StreamMode::ReadWrite) {
        return std::nullopt;
    }
    fs::path path = FolderIndex::resolve(m_root / name);
    if (!liesInside(path, m_root))
        return std::nullopt;
    return path;
}
