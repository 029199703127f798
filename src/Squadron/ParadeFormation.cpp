/*
 * Hands out numbered places in lines round an owner, one line for each kind of slot, and takes
 * them back. allocateSlot looks up the owner's parade data, finds or adds the line, takes its
 * lowest free place and turns the number into an offset. The type in a SlotID is an index into
 * m_paradeTypes, which only grows as places are handed out, so earlier ids keep their meaning.
 */
#include "Squadron/ParadeFormation.h"

#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/ParadeManager.h"
#include "Util/Text.h"

#include <algorithm>

const SaveTable SlotID::s_fields{
    "SlotID",
    {saveField<&SlotID::m_type>("m_type", Deterministic), saveField<&SlotID::m_slotNr>("m_slotNr", Deterministic)}};

const SaveTable ParadeType::s_fields{"ParadeType",
                                     {saveField<&ParadeType::m_paradeSlotStati>("m_paradeSlotStati", Deterministic)}};

const SaveTable ParadeFormation::s_fields{"ParadeFormation",
                                          {saveField<&ParadeFormation::m_owner>("m_owner", Deterministic),
                                           saveCounted<&ParadeFormation::m_paradeTypes>("m_paradeTypes", Deterministic),
                                           saveField<&ParadeFormation::m_typeToIndex>("m_typeToIndex", Deterministic)}};

std::int32_t ParadeType::takePlace() {
    // States 1, 0, 1 give place 1; states 1, 1 give place 2, which is then appended.
    const auto place = std::ranges::find(m_paradeSlotStati, 0) - m_paradeSlotStati.begin();
    if (place == std::ssize(m_paradeSlotStati))
        m_paradeSlotStati.emplace_back();
    m_paradeSlotStati[place] = 1;
    return static_cast<std::int32_t>(place);
}

void ParadeType::freePlace(std::int32_t place) {
    // The cast turns None, which is -1, into a huge number, so an invalid place is ignored.
    if (static_cast<std::size_t>(place) < m_paradeSlotStati.size())
        m_paradeSlotStati[place] = 0;
}

ParadeFormation::ParadeFormation(const Ship& owner) : m_owner(owner.getSobID()) {}

void ParadeFormation::postLoad() {
    for (const auto& [name, index] : m_typeToIndex)
        saveCheck(static_cast<std::size_t>(index) < m_paradeTypes.size(), "the places of a parade");
}

ParadeFormation::Place ParadeFormation::allocateSlot(std::string_view shipType) {
    Place place;
    const Ship* owner = m_owner.getShip();
    const ParadeStaticData* data = owner ? owner->getShipStatic().paradeData : nullptr;
    if (!data)
        return place;

    const std::string name = toUpper(shipType);
    const ParadeSlot& slot = data->getSlot(name);
    // Ship types without a slot of their own share one fallback line, so their numbers do not
    // collide.
    place.id.m_type = findOrAddType(data->hasSlot(name) ? name : ParadeStaticData::kFallbackSlot);
    place.id.m_slotNr = m_paradeTypes[place.id.m_type].takePlace();
    // With position (0, 0, 100), growth (1, 0, 0) and spacing 50, place 2 lies at (100, 0, 100).
    place.offset = slot.position + slot.growth * (static_cast<float>(place.id.m_slotNr) * slot.spacing);
    place.heading = slot.heading;
    return place;
}

void ParadeFormation::releaseSlot(const SlotID& slot) {
    if (static_cast<std::size_t>(slot.m_type) < m_paradeTypes.size())
        m_paradeTypes[slot.m_type].freePlace(slot.m_slotNr);
}

std::int32_t ParadeFormation::findOrAddType(std::string_view name) {
    // The size before the append is the index of the new line, so the map and the list must grow
    // together.
    const auto [entry, isNew] = m_typeToIndex.emplace(name, static_cast<std::int32_t>(m_paradeTypes.size()));
    if (isNew)
        m_paradeTypes.emplace_back();
    return entry->second;
}
