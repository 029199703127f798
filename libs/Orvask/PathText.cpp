/*
 * Takes path text apart, joins it and brings it to one form by looking at characters alone, never
 * at the disk. SplitPath() and MakePath() work on the four parts of a path, while Canonical()
 * builds on aliasOf(), withForwardSlashes() and confine() to give paths that differ in spelling
 * the same text.
 */
#include "Orvask/PathText.h"

#include "Orvask/FilePath.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxFileNameLength = 255;

}  // namespace

namespace PathText {

// Whichever of colon and separator comes first decides: "data:maps/a" gives "data", but "maps/a:b"
// gives nothing. The result is a view into the argument.
std::optional<std::string_view> aliasOf(std::string_view path) {
    const std::size_t end = path.find_first_of(":/\\");
    if (end == std::string_view::npos || path[end] != ':') {
        return std::nullopt;
    }
    return path.substr(0, end);
}

std::string withForwardSlashes(std::string_view path) {
    std::string result(path);
    std::ranges::replace(result, '\\', '/');
    return result;
}

// Builds the name piece by piece, and ".." takes the last piece off again: "a/b/../c" becomes
// "a/c". "a/.." gives an empty name, which is not the same as nothing; "../a" gives nothing.
std::optional<std::string> confine(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string result;
    for (const std::string& piece : splitText(name, kSeparators)) {
        if (piece == "..") {
            if (result.empty()) {
                return std::nullopt;
            }
            const std::size_t slash = result.rfind('/');
            result.resize(slash == std::string::npos ? 0 : slash);
        } else if (piece != ".") {
            result += result.empty() ? piece : '/' + piece;
        }
    }
    return result;
}

// Lets each star take nothing at first, and on a mismatch goes back to the latest star and gives
// it one more character. With "aab" and "*ab", the second "a" fails against "b", so the star takes
// the first "a" and the rest then fits.
bool matchesWildcards(std::string_view name, std::string_view pattern) {
    std::size_t inName = 0;
    std::size_t inPattern = 0;
    std::optional<std::size_t> afterStar;
    std::size_t starTookUpTo = 0;
    while (inName < name.size()) {
        const bool patternLeft = inPattern < pattern.size();
        if (patternLeft && pattern[inPattern] == '*') {
            afterStar = ++inPattern;
            starTookUpTo = inName;
        } else if (patternLeft &&
                   (pattern[inPattern] == '?' || asciiLower(pattern[inPattern]) == asciiLower(name[inName]))) {
            ++inName;
            ++inPattern;
        } else if (afterStar) {
            inPattern = *afterStar;
            inName = ++starTookUpTo;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars.
    return pattern.find_first_not_of('*', inPattern) == std::string_view::npos;
}

}  // namespace PathText

std::string FilePath::MakePath(std::string_view alias, std::string_view folder, std::string_view name,
                               std::string_view extension) {
    std::string path(alias);
    if (!alias.empty() && !alias.ends_with(':')) {
        path += ':';
    }
    path += folder;
    if (!folder.empty() && !PathText::isSeparator(folder.back())) {
        path += '/';
    }
    path += name;
    if (!extension.empty() && !extension.starts_with('.')) {
        path += '.';
    }
    return path += extension;
}

// Each part keeps its own punctuation: "data:maps/a.b.txt" gives "data:", "maps/", "a.b" and
// ".txt".
FilePath::Parts FilePath::SplitPath(std::string_view path) {
    const auto takeFront = [&path](std::size_t length) {
        const std::string front(path.substr(0, length));
        path.remove_prefix(front.size());
        return front;
    };
    Parts parts;
    if (const auto alias = PathText::aliasOf(path)) {
        parts.drive = takeFront(alias->size() + 1);
    }
    if (const std::size_t slash = path.find_last_of(PathText::kSeparators); slash != std::string_view::npos) {
        parts.folder = takeFront(slash + 1);
    }
    // The folder is already gone, so a dot in its name does not count. Without a dot the name
    // takes all that is left.
    parts.name = takeFront(path.rfind('.'));
    parts.extension = path;
    return parts;
}

std::string FilePath::Canonical(std::string_view path) {
    const std::string lower = PathText::withForwardSlashes(toLower(path));
    if (const auto alias = PathText::aliasOf(lower)) {
        const auto name = PathText::confine(std::string_view(lower).substr(alias->size() + 1));
        return name ? std::string(*alias) + ':' + *name : lower;
    }
    return std::filesystem::path(lower).lexically_normal().string();
}

bool FilePath::IsPlainFileName(std::string_view name) {
    // The unsigned parameter keeps bytes above 127 from turning negative and passing for control
    // characters.
    const auto isControl = [](unsigned char c) { return c < ' ' || c == '\x7F'; };
    return !name.empty() && name.size() <= kMaxFileNameLength && name != "." && name != ".." &&
           name.find_first_of("/\\:*?") == std::string_view::npos && std::ranges::none_of(name, isControl);
}
