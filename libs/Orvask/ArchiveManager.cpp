/*
 * Keeps the loaded archives under numeric IDs and connects their tables to the file aliases.
 * Startup creates the single manager, and Instance is null before it and after Shutdown. Loading
 * alone maps nothing: MapArchiveFilePath has to follow, and unloading undoes it.
 */
#include "Orvask/ArchiveManager.h"

namespace {

/// Not a smart pointer: at the process's exit the aliases may be gone before it.
ArchiveManager* g_manager = nullptr;

// Mapping and unloading must build the same label, as it is how the aliases of one archive are
// found again.
std::string aliasLabel(ArchiveID id) {
    return "archive " + std::to_string(id);
}

}  // namespace

void ArchiveManager::Startup() {
    if (!g_manager) {
        g_manager = new ArchiveManager;
    }
}

void ArchiveManager::Shutdown() {
    delete g_manager;
    g_manager = nullptr;
}

ArchiveManager* ArchiveManager::Instance() {
    return g_manager;
}

ArchiveManager::~ArchiveManager() {
    // Walks a copy of the IDs, because unloading erases from the map.
    for (const ArchiveID id : ListArchives()) {
        UnLoadArchive(id);
    }
}

ArchiveID ArchiveManager::LoadArchive(std::string_view path, std::string_view displayName) {
    auto archive = Archive::Load(path, displayName);
    if (!archive) {
        return InvalidArchiveID;
    }
    // A failed load returns earlier and uses up no ID.
    m_archives.emplace(m_nextID, std::move(archive));
    return m_nextID++;
}

bool ArchiveManager::UnLoadArchive(ArchiveID id) {
    const Archive* archive = GetArchive(id);
    if (!archive) {
        return false;
    }
    // Comes before the erase, while the tables that supply the alias names still exist.
    for (const TOCProxy& table : archive->GetTOCs()) {
        FilePath::RemoveAlias(table.GetTOCAlias(), aliasLabel(id));
    }
    m_archives.erase(id);
    return true;
}

const Archive* ArchiveManager::GetArchive(ArchiveID id) const {
    const auto found = m_archives.find(id);
    return found == m_archives.end() ? nullptr : found->second.get();
}

std::vector<ArchiveID> ArchiveManager::ListArchives() const {
    std::vector<ArchiveID> ids;
    for (const auto& [id, archive] : m_archives) {
        ids.push_back(id);
    }
    return ids;
}

bool ArchiveManager::MapArchiveFilePath(ArchiveID id, int priority, const TOCFilter& filter) {
    const auto found = m_archives.find(id);
    if (found == m_archives.end()) {
        return false;
    }
    const std::shared_ptr<Archive>& archive = found->second;
    for (TOCProxy& table : archive->m_tocs) {
        if (!filter || filter(table)) {
            // The archive goes along with the table's address because the table lives inside
            // m_tocs. That list must not grow or shrink while mapped, or the address would go
            // stale.
            FilePath::AddAlias(table.GetTOCAlias(), aliasLabel(id), priority, {archive, &table});
        }
    }
    return true;
}
