/*
 * Turns names into keys and back. The map finds a key by lookup form, and the list keeps the first
 * spelling, with key k at index k - 1.
 */
#include "Util/Dictionary.h"

#include "Util/Text.h"

Dictionary::Key Dictionary::GetKey(std::string_view name) {
    // The next key is the size of m_names plus one, so both containers must grow and be cleared
    // together.
    const auto [entry, isNew] = m_keys.try_emplace(lookupForm(name), static_cast<Key>(m_names.size() + 1));
    if (isNew)
        m_names.emplace_back(name);
    return entry->second;
}

std::optional<Dictionary::Key> Dictionary::FindKey(std::string_view name) const {
    const auto entry = m_keys.find(lookupForm(name));
    return entry != m_keys.end() ? std::optional(entry->second) : std::nullopt;
}

const std::string& Dictionary::GetString(Key key) const {
    static const std::string none;
    return key != kNoKey && key <= m_names.size() ? m_names[key - 1] : none;
}

void Dictionary::Clear() {
    m_names.clear();
    m_keys.clear();
}

std::string Dictionary::lookupForm(std::string_view name) const {
    return m_caseSensitive ? std::string(name) : toLower(name);
}
