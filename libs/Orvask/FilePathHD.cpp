#include "Orvask/DiskStream.h"
#include "Orvask/FilePath.h"
#include "Orvask/FolderIndex.h"

namespace fs = std::filesystem;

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
    std::error_code error;
    switch (fs::status(FolderIndex::resolve(m_root / name), error).type()) {
    case fs::file_type::regular: return FileType::File;
    case fs::file_type::directory: return FileType::Folder;
    default: return FileType::Missing;
    }
}

std::vector<std::string> FilePathHD::list(std::string_view folder) const {
    return FolderIndex::list(FolderIndex::resolve(m_root / folder));
}

std::optional<fs::path> FilePathHD::locate(std::string_view name, StreamMode mode) const {
    if (mode != m_mode && m_mode != StreamMode::ReadWrite) {
        return std::nullopt;
    }
    return FolderIndex::resolve(m_root / name);
}
