/*
 * Loads parade layouts from scripts and keeps them by name. When getParadeData misses, the script
 * runs in a Scriptory of its own, and its paradeSlot calls fill the ParadeStaticData that the map
 * then stores.
 */
#include "Squadron/ParadeManager.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Tuning/ITweak.h"
#include "Util/Text.h"

namespace {

ParadeStaticData loadStaticParadeData(std::string_view name) {
    ParadeStaticData data;
    Scriptory lua{{}, Scriptory::DataBudget};
    lua.bind("paradeSlot", [&](std::string slotName, vector3 position, vector3 heading, vector3 growth, float spacing) {
        // A script that gives zero gets the tuned default; otherwise all places of the line would
        // coincide.
        if (spacing == 0.0f)
            spacing = ITweak::i()->parade.paradeDefaultGrowthSpacing;
        data.setSlot(slotName, {position, heading.normalized(), growth.normalized(), spacing});
    });
    const std::string path = "data:scripts\\Formations\\" + std::string(name) + ".lua";
    if (!lua.LoadFile(path))
        dbFatalf("loadStaticParadeData: Error loading script (%s)!", path.c_str());
    return data;
}

}  // namespace

void ParadeStaticData::setSlot(std::string_view name, const ParadeSlot& slot) {
    // A second slot of the same name replaces the first.
    m_slots[toUpper(name)] = slot;
}

const ParadeSlot& ParadeStaticData::getSlot(std::string_view name) const {
    for (const std::string_view key : {name, FallbackSlot})
        if (const auto found = m_slots.find(key); found != m_slots.end())
            return found->second;
    dbFatalf("Parade slot '%s' and 'misc' were not found!", std::string(name).c_str());
}

ParadeManager& ParadeManager::instance() {
    static ParadeManager manager;
    return manager;
}

bool ParadeManager::startup() {
    return true;  // scripts are read when a ship type first names them
}

bool ParadeManager::shutdown() {
    // Ends the life of every layout, so pointers from getParadeData must not be used after this.
    instance().m_parades.clear();
    return true;
}

const ParadeStaticData* ParadeManager::getParadeData(std::string_view name) {
    auto found = m_parades.find(name);
    if (found == m_parades.end())
        found = m_parades.emplace(name, loadStaticParadeData(name)).first;
    // Entries of a std::map do not move, so the pointer stays good while other scripts are added.
    return &found->second;
}
