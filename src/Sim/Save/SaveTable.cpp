/*
 * Builds the lookup data of a save table and finds fields by name, first at the place after the
 * previous hit and then through a map whose pointers lead into the table's own field vector.
 */
#include "Sim/Save/SaveTable.h"

SaveTable::SaveTable(const char* name, std::initializer_list<SaveFieldDesc> fields) : m_name(name), m_fields(fields) {
    constexpr std::uint32_t kHashFactor = 31;
    // Casting through a signed byte gives the same hash whether plain char is signed or not.
    for (const char c : m_name)
        m_nameHash = m_nameHash * kHashFactor + static_cast<std::uint32_t>(static_cast<std::int8_t>(c));
    for (const SaveFieldDesc& field : m_fields)
        m_fieldsByName.try_emplace(field.name, &field);
}

SaveTable::SaveTable(const char* name, const SaveTable& base, std::initializer_list<SaveFieldDesc> fields)
    : SaveTable(name, fields) {
    m_base = &base;
}

const SaveFieldDesc* SaveTable::findField(std::string_view name, const SaveFieldDesc* previous) const {
    const SaveFieldDesc* next = previous ? previous + 1 : m_fields.data();
    if (next != m_fields.data() + m_fields.size() && next->name == name)
        return next;
    const auto found = m_fieldsByName.find(name);
    return found == m_fieldsByName.end() ? nullptr : found->second;
}
