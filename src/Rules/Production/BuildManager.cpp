/*
 * Keeps a player's build items in two lists, the available and the restricted, and moves them
 * between the two. Loading a file appends to the available list, and the build queues read from
 * there. Lookups go by type identifier through findIn, and each change to the lists sets
 * m_changed, which the interface takes.
 */
#include "Rules/Production/BuildManager.h"

#include "Debug/Debug.h"
#include "Platform/CmdLine.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildData.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"

#include <algorithm>
#include <string>

namespace {

// The projection is called through the unique_ptr, so no element may be null. The first match
// wins.
auto findIn(auto& items, std::uint32_t typeId) {
    return std::ranges::find(items, typeId, &BuildData::getTypeId);
}

}  // namespace

const SaveTable BuildManager::s_fields{
    "BuildManager",
    {saveField<&BuildManager::m_BuildData>("m_BuildData", Deterministic | NotNull),
     saveField<&BuildManager::m_RestrictedData>("m_RestrictedData", Deterministic | NotNull),
     saveField<&BuildManager::m_pPlayer>("m_pPlayer", Deterministic | NotNull)}};

BuildManager::BuildManager(Player& player) : m_pPlayer(&player) {}

// Defined here because destroying the items needs the complete BuildData, which the header only
// declares.
BuildManager::~BuildManager() = default;

void BuildManager::loadBuildFile(std::string_view path, bool tellMistakes) {
    if (CmdLine::Exist("nobuild"))
        return;
    Scriptory lua{{}, Scriptory::kDataBudget};
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    if (!lua.LoadFile(path))
        dbFatalf("Error: loading build file (%s)", std::string(path).c_str());
    const auto items = lua.Enter("build");
    lua.ForEachTable([&](const std::string&) {
        m_BuildData.push_back(std::make_unique<BuildData>(lua, *m_pPlayer, path));
        if (tellMistakes)
            m_BuildData.back()->traceUnknownFields(lua,
                                                   {"Type", "ThingToBuild", "DisplayPriority", "DisplayedName",
                                                    "Description", "RequiredResearch", "RequiredShipSubSystems",
                                                    "RequiredFleetSubSystems"},
                                                   path);
    });
    if (tellMistakes)
        for (const auto& item : m_BuildData)  // the player reads its research file first
            item->traceUnknownResearch(m_pPlayer->getResearchManager(), path);
    m_changed = true;
}

const BuildData* BuildManager::findBuildData(std::uint32_t typeId) const {
    const auto found = findIn(m_BuildData, typeId);
    return found != m_BuildData.end() ? found->get() : nullptr;
}

bool BuildManager::isAvailable(const BuildData& item) const {
    return findBuildData(item.getTypeId()) != nullptr;
}

bool BuildManager::isRestricted(std::uint32_t typeId) const {
    return findIn(m_RestrictedData, typeId) != m_RestrictedData.end();
}

// Only the pointer changes hands, so the BuildData keeps its address and the job types that point
// to it stay valid. The item goes to the end of the other list.
bool BuildManager::move(std::uint32_t typeId, Items& from, Items& to) {
    const auto found = findIn(from, typeId);
    if (found == from.end())
        return false;
    to.push_back(std::move(*found));
    // The slot is null after the move and must go, or the next findIn would call through it.
    from.erase(found);
    m_changed = true;
    return true;
}
