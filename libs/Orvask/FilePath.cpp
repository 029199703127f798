/*
 * Resolves paths, with or without an alias, to files held by a list of sources. AddAlias() and
 * RemoveAlias() keep one list for each alias, highest priority first. lookUp() checks a path and
 * copies out the sources to ask along with the name to ask for, and the other functions try those
 * in order. The mutex guards the lists and the change counter but is not held while sources are
 * asked, so slow file work does not block other threads.
 */
#include "Orvask/FilePath.h"

#include "Orvask/FolderIndex.h"
#include "Orvask/PathText.h"
#include "Util/Text.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxPathLength = 4096;

struct Mount {
    std::string label;
    int priority = 0;
    std::shared_ptr<FilePath::Source> source;
};

std::mutex g_mutex;
// An alias whose last mount is removed leaves the map, so finding a key here means that it has
// something mounted.
std::map<std::string, std::vector<Mount>, LessNoCase> g_aliases;  // each list in the order of searching
// Grows with each change to the lists, so an equal value means that nothing was mounted or removed
// in between.
std::uint64_t g_mountChanges = 0;

/// Where to look for a path. One that is refused has no sources.
struct Lookup {
    // Shared ownership keeps a source alive for a search under way, even when its alias is removed
    // meanwhile.
    std::vector<std::shared_ptr<FilePath::Source>> sources;
    std::string name;
};

/// The machine's own paths are served as names under its root folder.
Lookup lookUpMachinePath(std::string_view path) {
    static const auto machine = std::make_shared<FilePathHD>("/", StreamMode::ReadWrite);
    std::error_code error;
    // Makes the path independent of the working folder; lexically_normal() then resolves "." and
    // ".." as text, without following links.
    const fs::path absolute = fs::absolute(PathText::withForwardSlashes(path), error);
    const auto name = PathText::confine(absolute.lexically_normal().string());
    return error || !name ? Lookup{} : Lookup{{machine}, *name};
}

Lookup lookUp(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength) {
        return {};
    }
    const auto alias = PathText::aliasOf(path);
    if (!alias) {
        return lookUpMachinePath(path);
    }
    // Skips the alias and the one character that ends it.
    const auto name = PathText::confine(path.substr(alias->size() + 1));
    const std::lock_guard lock(g_mutex);
    const auto mounts = g_aliases.find(*alias);
    // An unknown alias is refused here and does not fall back to the machine's files.
    if (!name || mounts == g_aliases.end()) {
        return {};
    }
    Lookup lookup{{}, *name};
    for (const Mount& mount : mounts->second) {
        lookup.sources.push_back(mount.source);
    }
    return lookup;
}

/// The place in the first folder source that has the name, else in the first that allows the mode.
std::optional<fs::path> locate(const Lookup& lookup, StreamMode mode) {
    // With folders of priority 10 and 5, a file found just in the second is located there, so that
    // changes reach the existing file. When neither has it, the answer is its place in the first.
    std::optional<fs::path> fallback;
    for (const auto& source : lookup.sources) {
        auto path = source->locate(lookup.name, mode);
        std::error_code error;
        if (path && fs::exists(*path, error)) {
            return path;
        }
        if (!fallback) {
            fallback = std::move(path);
        }
    }
    return fallback;
}

// Removing, renaming and making folders go through here or ask locate() for the same mode, so
// sources that refuse writing are passed over.
std::optional<fs::path> locateForWriting(std::string_view path) {
    return locate(lookUp(path), StreamMode::Write);
}

}  // namespace

bool FilePath::AddAlias(std::string_view alias, std::string_view label, int priority, std::shared_ptr<Source> source) {
    if (!source || !IsPlainFileName(alias)) {
        return false;
    }
    const std::lock_guard lock(g_mutex);
    std::vector<Mount>& mounts = g_aliases[std::string(alias)];
    // Goes before the first mount of equal or lower priority, so among equals the newest is
    // searched first: adding 5 to 10, 5, 5 puts it right behind the 10.
    const auto place = std::ranges::find_if(mounts, [&](const Mount& mount) { return mount.priority <= priority; });
    mounts.insert(place, Mount{std::string(label), priority, std::move(source)});
    ++g_mountChanges;
    return true;
}

bool FilePath::RemoveAlias(std::string_view alias, std::string_view label) {
    const std::lock_guard lock(g_mutex);
    const auto mounts = g_aliases.find(alias);
    if (mounts == g_aliases.end()) {
        return false;
    }
    // One label may stand for several mounts of the alias, and they go together.
    const auto removed = std::erase_if(mounts->second, [&](const Mount& mount) { return mount.label == label; });
    if (mounts->second.empty()) {
        g_aliases.erase(mounts);
    }
    g_mountChanges += removed;
    return removed > 0;
}

void FilePath::RemoveAllAliases() {
    FolderIndex::clear();
    const std::lock_guard lock(g_mutex);
    g_aliases.clear();
    ++g_mountChanges;
}

std::uint64_t FilePath::GetMountChanges() {
    const std::lock_guard lock(g_mutex);
    return g_mountChanges;
}

bool FilePath::ContainsAlias(std::string_view path) {
    const auto alias = PathText::aliasOf(path);
    const std::lock_guard lock(g_mutex);
    return alias && g_aliases.contains(*alias);
}

// Lets the first source that has the name decide its spelling, and writes the alias in lower case.
// A path without an alias, or one that lookUp() refuses, comes back unchanged; a name that no
// source has keeps the form lookUp() gave it.
std::string FilePath::Spelled(std::string_view path) {
    const auto alias = PathText::aliasOf(path);
    const Lookup lookup = alias ? lookUp(path) : Lookup{};
    if (lookup.name.empty())
        return std::string(path);
    std::string name = lookup.name;
    for (const auto& source : lookup.sources) {
        if (source->typeOf(lookup.name) == FileType::Missing)
            continue;
        // The folder's own spelling of the last pieces of the name, as many as it has.
        if (const auto located = source->locate(lookup.name, StreamMode::Read)) {
            // "maps/town/a.txt" has two slashes and so three pieces. From "/data/Maps/Town/A.txt"
            // the last three give "Maps/Town/A.txt", and the folder of the source is left out.
            const auto pieces = static_cast<std::ptrdiff_t>(std::ranges::count(lookup.name, '/') + 1);
            std::vector<fs::path> spelled(located->begin(), located->end());
            if (static_cast<std::ptrdiff_t>(spelled.size()) >= pieces) {
                name.clear();
                for (auto piece = spelled.end() - pieces; piece != spelled.end(); ++piece)
                    name += (name.empty() ? "" : "/") + piece->string();
            }
        }
        // Later sources are hidden by this one, so their spelling does not matter.
        break;
    }
    return toLower(std::string(*alias)) + ':' + name;
}

// The result may name a file that does not exist yet. On failure the path is left as it was.
bool FilePath::ConvertFromAlias(std::string& path, StreamMode mode) {
    const auto located = locate(lookUp(path), mode);
    if (!located) {
        return false;
    }
    // The path cannot be empty here, because lookUp() gives an empty one no sources. A separator
    // at its end is put back, so that callers can append a name.
    const bool namesFolder = PathText::isSeparator(path.back());
    path = (namesFolder ? *located / "" : *located).string();
    return true;
}

bool FilePath::FileExists(std::string_view path) {
    return GetFileType(path) == FileType::File;
}

FileType FilePath::GetFileType(std::string_view path, StreamMode mode) {
    const Lookup lookup = lookUp(path);
    for (const auto& source : lookup.sources) {
        // When asked for a writing mode, skips sources that could not give the name a place to
        // write, even if they hold the file.
        if (allowsWriting(mode) && !source->locate(lookup.name, mode)) {
            continue;
        }
        if (const FileType type = source->typeOf(lookup.name); type != FileType::Missing) {
            return type;
        }
    }
    return FileType::Missing;
}

ByteStreamProxy FilePath::OpenStream(std::string_view path, StreamMode mode) {
    const Lookup lookup = lookUp(path);
    // The name is empty for a refused path as well as for the top folder of a source, which is no
    // file.
    if (lookup.name.empty()) {
        return nullptr;
    }
    for (const auto& source : lookup.sources) {
        // A source that cannot open the name passes the turn to the next. Writing thus goes to the
        // first source that accepts it, while locate() prefers one where the file exists.
        if (ByteStreamProxy stream = source->open(lookup.name, mode)) {
            return stream;
        }
    }
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> FilePath::ReadFile(std::string_view path) {
    const ByteStreamProxy stream = OpenStream(path, StreamMode::Read);
    if (!stream) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes = stream->ReadRest();
    // A read that broke off leaves the position before the end, and then nothing is returned
    // instead of a part. An empty file gives an empty vector, not a missing value.
    return stream->Eof() ? std::optional(std::move(bytes)) : std::nullopt;
}

std::optional<std::string> FilePath::ReadTextFile(std::string_view path) {
    const auto bytes = ReadFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

bool FilePath::WriteFile(std::string_view path, std::span<const std::uint8_t> bytes) {
    const ByteStreamProxy stream = OpenStream(path, StreamMode::Write);
    // Close() has to be asked as well, since buffered bytes may fail to be stored as late as that.
    return stream && stream->Write(bytes.data(), bytes.size()) == bytes.size() && stream->Close();
}

bool FilePath::WriteFile(std::string_view path, std::string_view text) {
    return WriteFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FilePath::RemoveFile(std::string_view path) {
    const auto located = locateForWriting(path);
    std::error_code error;
    return located && fs::is_regular_file(*located, error) && fs::remove(*located, error);
}

bool FilePath::RenameFile(std::string_view from, std::string_view to) {
    const auto source = locateForWriting(from);
    // Located on its own, so the target may lie in a different source from the file being moved.
    const auto target = locateForWriting(to);
    std::error_code error;
    if (!source || !target || !fs::is_regular_file(*source, error)) {
        return false;
    }
    fs::create_directories(target->parent_path(), error);
    // Sets the error anew, so a failure to create the folder counts only if the move fails too.
    fs::rename(*source, *target, error);
    return !error;
}

bool FilePath::MakeFolder(std::string_view path) {
    const auto located = locateForWriting(path);
    if (!located) {
        return false;
    }
    std::error_code error;
    fs::create_directories(*located, error);
    // Asks for the result, because create_directories() returns false for a folder that was
    // already there.
    return fs::is_directory(*located, error);
}

bool FilePath::RemoveFolder(std::string_view path) {
    const Lookup lookup = lookUp(path);
    const auto located = locate(lookup, StreamMode::Write);
    std::error_code error;
    // An empty name would mean the top folder of the source, and remove_all() would delete
    // everything in it.
    if (lookup.name.empty() || !located || !fs::is_directory(*located, error)) {
        return false;
    }
    fs::remove_all(*located, error);
    return !error;
}

std::vector<std::string> FilePath::Find(std::string_view pattern) {
    const Parts parts = SplitPath(pattern);
    const std::string folder = parts.drive + parts.folder;
    const std::string wanted = parts.name + parts.extension;
    const bool hasWildcard = wanted.find_first_of("*?") != std::string::npos;
    // A pattern without a folder searches the working folder.
    const Lookup lookup = lookUp(folder.empty() ? "." : folder);

    // Merges the sources: a name found in several, in whatever case, appears once, spelled as in
    // the first that lists it. The set also sorts the result.
    std::set<std::string, LessNoCase> found;
    for (const auto& source : lookup.sources) {
        for (std::string& name : source->list(lookup.name)) {
            // "*.*" stands for every name, even one without a dot.
            if (wanted == "*.*" || PathText::matchesWildcards(name, wanted)) {
                found.insert(std::move(name));
            }
        }
    }
    // A source that lists nothing still answers for an exact name.
    if (found.empty() && !hasWildcard && FileExists(pattern)) {
        found.insert(wanted);
    }
    return {found.begin(), found.end()};
}

bool FilePath::FindFirst(std::string_view pattern, std::string& name, FindState& state) {
    // The whole search runs here. FindNext() merely walks the stored names, so files that appear
    // later are not seen, and those removed meanwhile are still named.
    state = {Find(pattern)};
    return FindNext(name, state);
}

bool FilePath::FindNext(std::string& name, FindState& state) {
    // At the end the name keeps its last value, and further calls go on returning false.
    if (state.next >= state.names.size()) {
        return false;
    }
    name = state.names[state.next++];
    return true;
}
