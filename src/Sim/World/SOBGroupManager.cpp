/*
 * Owns the groups by name and hands out plain pointers to them. Lookups go through find(), and the
 * creating methods add a group only when the name is free. Saving writes a count and then that
 * many groups, leaving out the players' groups, and loading reads them back in the same form.
 */
#include "Sim/SOBGroupManager.h"

#include "Sim/SOBGroup.h"
#include "Sim/Save/SaveTable.h"

#include <algorithm>

const SaveTable SOBGroupManager::s_fields{
    "SOBGroupManager",
    {saveCustom<&SOBGroupManager::saveGroups, &SOBGroupManager::loadGroups>("m_SOBGroups", Deterministic),
     saveField<&SOBGroupManager::m_id>("m_id", Deterministic)}};

SOBGroupManager::SOBGroupManager() = default;
// Defined where SOBGroup is a complete type, which deleting the groups requires.
SOBGroupManager::~SOBGroupManager() = default;

SOBGroup* SOBGroupManager::find(std::string_view name) const {
    const auto found = m_SOBGroups.find(name);
    return found == m_SOBGroups.end() ? nullptr : found->second.get();
}

SOBGroup* SOBGroupManager::findOrCreate(std::string_view name) {
    if (SOBGroup* group = find(name))
        return group;
    return m_SOBGroups.emplace(name, std::make_unique<SOBGroup>(name)).first->second.get();
}

// If the name is taken, the existing group is returned and both the list and the player index are
// ignored.
SOBGroup* SOBGroupManager::findOrCreatePlayerGroup(std::string_view name, SquadronList& squadrons, int playerIndex) {
    if (SOBGroup* group = find(name))
        return group;
    return m_SOBGroups.emplace(name, std::make_unique<SOBGroup>(name, squadrons, playerIndex)).first->second.get();
}

SOBGroup* SOBGroupManager::createUniqueGroup() {
    // The number is used up even when the name is taken and null is returned: with m_id at 7,
    // "rtsob7" is tried and the next call tries "rtsob8". As m_id is saved, the numbering goes on
    // after a load.
    const std::string name = "rtsob" + std::to_string(m_id++);
    return find(name) ? nullptr : findOrCreate(name);
}

void SOBGroupManager::onSquadronSwitchedOwner(Squadron* squadron) {
    for (const auto& [name, group] : m_SOBGroups)
        group->onSquadronSwitchedOwner(squadron);
}

void SOBGroupManager::saveGroups(SaveGameData& data) const {
    const auto isSaved = [](const auto& entry) { return !entry.second->isPlayerGroup(); };
    // The count and the loop must use the same test, since loadGroups() reads exactly as many
    // entries as are announced here.
    data.stream().writeCount(static_cast<std::size_t>(std::ranges::count_if(m_SOBGroups, isSaved)));
    for (const auto& entry : m_SOBGroups)
        if (isSaved(entry))
            data.write(entry);
}

void SOBGroupManager::loadGroups(SaveGameData& data) {
    for (std::size_t left = data.stream().readCount(); left > 0; --left) {
        auto entry = data.read<std::pair<std::string, std::unique_ptr<SOBGroup>>>();
        // Fails the check on a null group, which is not inserted, and on a name that is already
        // present.
        data.checkField(entry.second && m_SOBGroups.insert(std::move(entry)).second);
    }
}
