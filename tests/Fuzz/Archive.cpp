// ".big" archives: each input is mounted as the game mounts a mod's archive, every member of every table is read
// through the alias space, and the archive is unloaded again.

#include "Fuzz/FuzzSupport.h"
#include "Orvask/ArchiveManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    if (!ArchiveManager::Instance())
        ArchiveManager::Startup();
    fuzz::writeInput("input.big", {data, size});
    ArchiveManager& archives = *ArchiveManager::Instance();
    const ArchiveID id = archives.LoadArchive("fuzz:input.big");
    if (id == ArchiveManager::InvalidArchiveID)
        return 0;
    archives.MapArchiveFilePath(id, 200);
    for (const TOCProxy& table : archives.GetArchive(id)->GetTOCs()) {
        for (const std::string& name : table.GetFiles()) {
            static_cast<void>(table.OpenFile(name));
            static_cast<void>(FilePath::ReadFile(table.GetTOCAlias() + ":" + name));
        }
    }
    archives.UnLoadArchive(id);
    return 0;
}
