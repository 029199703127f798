#pragma once

#include "Orvask/ByteStream.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

enum class FileType { Missing = 0, File = 1, Folder = 2 };

/// Names and opens every file of the game.
///
/// "data:ship/scout.ship" is looked up in the sources of the alias "data", highest priority first; among equal
/// priorities the source added last wins. Such a path can never leave its source's root, and one with an unknown alias
/// names nothing. A path without an alias is a path of the machine, relative to the working folder: test
/// ContainsAlias() before opening a path that a script or a peer gave.
///
/// All paths ignore case and accept both slashes. Writing creates the missing folders. Any thread may call in.
class FilePath {
public:
    /// One tree of files behind an alias. Names arrive relative to its root, with single forward slashes and no "." or
    /// ".." in them; the root itself is "". A source compares them ignoring case.
    class Source {
    public:
        virtual ~Source() = default;

        /// Null when the file is missing or the source does not allow the mode.
        virtual ByteStreamProxy open(std::string_view name, StreamMode mode) = 0;
        virtual FileType typeOf(std::string_view name) const = 0;
        /// The files and folders directly in a folder, in any order.
        virtual std::vector<std::string> list(std::string_view folder) const { return {}; }
        /// Where the name lies on the machine, whether it exists or not; nothing for a source that is not a folder or
        /// does not allow the mode.
        virtual std::optional<std::filesystem::path> locate(std::string_view name, StreamMode mode) const {
            return std::nullopt;
        }
    };

    /// A path in four pieces that give it back when joined: "data:", "ship\", "scout", ".ship".
    struct Parts {
        std::string drive;
        std::string folder;
        std::string name;
        std::string extension;
    };

    /// What is left of a search between FindFirst() and FindNext().
    struct FindState {
        std::vector<std::string> names;
        std::size_t next = 0;
    };

    /// Adds a source to an alias (given without the colon). The label names it for RemoveAlias(). False for a null
    /// source or a name that cannot be an alias.
    static bool AddAlias(std::string_view alias, std::string_view label, int priority, std::shared_ptr<Source> source);
    /// Removes the sources of the alias that have this label; false when there was none.
    static bool RemoveAlias(std::string_view alias, std::string_view label);
    static void RemoveAllAliases();
    /// Changes whenever a source is added or removed, since a file that one source lacked another may now give.
    static std::uint64_t GetMountChanges();
    /// Whether the path begins with an alias that exists.
    static bool ContainsAlias(std::string_view path);

    /// Turns the path into one that the operating system accepts: in the first folder source that has the file, else
    /// in the first that allows the mode. A trailing separator is kept, and "alias:" alone gets one. False, with the
    /// path unchanged, when no folder source serves it.
    static bool ConvertFromAlias(std::string& path, StreamMode mode);

    /// "alias:folder/name.extension". Any piece may be empty; the extension may come with or without its dot.
    static std::string MakePath(std::string_view alias, std::string_view folder, std::string_view name,
                                std::string_view extension);
    static Parts SplitPath(std::string_view path);
    /// The path as the data spells it, for telling a person where a file lies: the alias in lower case, forward
    /// slashes, and the names in the case of the folder source that has the file. A path that no folder source has
    /// keeps its names as given, and one without an alias is returned unchanged.
    static std::string Spelled(std::string_view path);
    /// Lower case, single forward slashes, "." and ".." resolved: equal for two spellings of one path.
    static std::string Canonical(std::string_view path);
    /// Whether the text is one harmless file name: no separator, colon, wildcard or control character, and not "." or
    /// "..". Names from peers, scripts and text fields must pass before they become part of a path.
    static bool IsPlainFileName(std::string_view name);

    /// True for a file, false for a folder.
    static bool FileExists(std::string_view path);
    static FileType GetFileType(std::string_view path, StreamMode mode = StreamMode::Read);

    /// See FileStream for how StreamMode::Write replaces a file.
    static ByteStreamProxy OpenStream(std::string_view path, StreamMode mode);
    static std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path);
    static std::optional<std::string> ReadTextFile(std::string_view path);
    /// Replaces the file as a whole, or not at all.
    static bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes);
    static bool WriteFile(std::string_view path, std::string_view text);

    static bool RemoveFile(std::string_view path);
    static bool RenameFile(std::string_view from, std::string_view to);
    static bool MakeFolder(std::string_view path);
    /// Removes a folder with all that it holds. The root of an alias is refused.
    static bool RemoveFolder(std::string_view path);

    /// The names (without their folder) of the files and folders that match, from all sources, each once, sorted
    /// ignoring case. The last piece of the pattern may hold "*" and "?"; "*.*" matches everything.
    static std::vector<std::string> Find(std::string_view pattern);
    /// Find(), one name at a time; false at the end.
    static bool FindFirst(std::string_view pattern, std::string& name, FindState& state);
    static bool FindNext(std::string& name, FindState& state);
};

/// A folder of the machine as the source of an alias.
class FilePathHD final : public FilePath::Source {
public:
    /// The folder need not exist yet. A relative one is fixed against the working folder now.
    static std::shared_ptr<FilePathHD> Create(std::string_view folder, StreamMode mode);
    FilePathHD(std::filesystem::path root, StreamMode mode) : m_root(std::move(root)), m_mode(mode) {}

    ByteStreamProxy open(std::string_view name, StreamMode mode) override;
    FileType typeOf(std::string_view name) const override;
    std::vector<std::string> list(std::string_view folder) const override;
    std::optional<std::filesystem::path> locate(std::string_view name, StreamMode mode) const override;

private:
    std::filesystem::path m_root;
    StreamMode m_mode;
};
