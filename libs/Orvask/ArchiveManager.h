#pragma once

#include "Orvask/Archive.h"

#include <functional>

using ArchiveID = int;

/// Keeps the loaded archives and maps their tables of contents into the alias space.
class ArchiveManager {
public:
    using TOCFilter = std::function<bool(const TOCProxy&)>;

    static constexpr ArchiveID InvalidArchiveID = -1;

    static void Startup();
    /// Unloads every archive.
    static void Shutdown();
    /// Null outside Startup() and Shutdown().
    static ArchiveManager* Instance();

    ~ArchiveManager();

    /// The path may begin with an alias. Without a display name the file's name serves. Every load gets its own id.
    ArchiveID LoadArchive(std::string_view path, std::string_view displayName = {});
    /// Also takes the archive's tables out of the alias space. Streams that are open stay usable.
    bool UnLoadArchive(ArchiveID id);
    const Archive* GetArchive(ArchiveID id) const;
    /// In the order of loading.
    std::vector<ArchiveID> ListArchives() const;

    /// Adds each table that the filter accepts (all, without a filter) to its alias. False for an unknown id.
    bool MapArchiveFilePath(ArchiveID id, int priority, const TOCFilter& filter = {});

private:
    std::map<ArchiveID, std::shared_ptr<Archive>> m_archives;
    ArchiveID m_nextID = 0;
};
