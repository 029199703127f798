#include "BattleScar/BattleScarManager.h"

#include "Debug/Debug.h"
#include "Sim/Save/SaveGameData.h"

namespace {
constexpr std::string_view kHandleListTag = "hList";
}

void BattleScarManager::saveHandleList(SaveGameData& data, const ScarHandleList& list) {
    const BattleScarManager* manager = instance();
    data.stream().writeTag(kHandleListTag);
    data.stream().writeCount(list.size());
    for (const ScarHandle& handle : list) {
        const std::optional<std::uint32_t> index = manager ? manager->indexOf(handle) : std::nullopt;
        if (!index)
            dbFatalf("Invalid battle scar handle found during saving");
        data.stream().writeU32(*index);
    }
}

void BattleScarManager::restoreHandleList(SaveGameData& data, ScarHandleList& list) {
    const BattleScarManager* manager = instance();
    data.checkField(data.seekTag(kHandleListTag));
    const std::size_t count = data.stream().readCount(sizeof(std::uint32_t));
    list.clear();
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = data.stream().readU32();
        const std::optional<ScarHandle> handle = manager ? manager->handleAt(index) : std::nullopt;
        data.checkField(handle.has_value());
        list.push_back(*handle);
    }
}
