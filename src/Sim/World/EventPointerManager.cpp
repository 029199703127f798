/*
 * Keeps at most one pointer per sob in a map keyed by the sob's identifier, which is also the
 * handle that add returns and remove takes. Saving writes the map by hand, and loading rebuilds
 * the sob references from the keys.
 */
#include "Sim/EventPointerManager.h"

#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveValue.h"
#include "Sim/SobID.h"

#include <algorithm>

const SaveTable EventPointerManager::s_fields{
    "EventPointerManager", {saveCustom<&EventPointerManager::saveMap, &EventPointerManager::loadMap>("m_eventmap")}};

// A second call for the same sob keeps the first colour and radius and does not call s_added. The
// callback runs before the new entry is in the map. A negative radius is stored as 0.
std::uint32_t EventPointerManager::add(const SobID& sob, const vector4& colour, float radius) {
    const std::uint32_t id = sob.getId();
    if (m_eventmap.contains(id))
        return id;
    if (s_added)
        s_added();
    m_eventmap[id] = {colour, std::max(radius, 0.0f), sob};
    return id;
}

void EventPointerManager::remove(std::uint32_t id) {
    m_eventmap.erase(id);
}

void EventPointerManager::removeMissing() {
    std::erase_if(m_eventmap, [](const auto& entry) { return entry.second.sob.get() == nullptr; });
}

// loadMap must read the count and the fields in this same order.
void EventPointerManager::saveMap(SaveGameData& data) const {
    data.write(std::uint32_t(m_eventmap.size()));
    for (const auto& [id, pointer] : m_eventmap) {
        data.write(id);
        data.write(pointer.colour);
        data.write(pointer.radius);
    }
}

void EventPointerManager::loadMap(SaveGameData& data) {
    m_eventmap.clear();
    const auto count = data.read<std::uint32_t>();
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto id = data.read<std::uint32_t>();
        EventPointer pointer;
        pointer.colour = data.read<vector4>();
        pointer.radius = data.read<float>();
        pointer.sob.reset(id);
        m_eventmap[id] = pointer;
    }
}
