#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Work on the text of paths that the library's own files share.
namespace PathText {

constexpr std::string_view kSeparators = "/\\";

constexpr bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

/// The text before a colon that comes before any separator.
std::optional<std::string_view> aliasOf(std::string_view path);
std::string withForwardSlashes(std::string_view path);
/// The name as a FilePath::Source takes it; nothing when it climbs out of its root or cannot be a name.
std::optional<std::string> confine(std::string_view name);
/// "*" stands for any run of characters and "?" for one; case is ignored.
bool matchesWildcards(std::string_view name, std::string_view pattern);

}  // namespace PathText
