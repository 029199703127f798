#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Makes the machine's folders ignore case. Listings are cached, and read again when their folder has changed.
namespace FolderIndex {

/// The path with each piece spelled as it is on the disk. Pieces that do not exist stay as they are.
std::filesystem::path resolve(const std::filesystem::path& path);
/// The names in a folder that is spelled exactly.
std::vector<std::string> list(const std::filesystem::path& folder);
/// Frees the cache.
void clear();

}  // namespace FolderIndex
