#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

/// Gives each name a small number, so that names can be compared and stored as integers.
///
/// Keys count up from 1 in the order the names are first seen. That order depends on what was loaded, so a key must
/// not be saved, sent or sorted by where peers have to agree.
class Dictionary {
public:
    using Key = std::uint32_t;
    static constexpr Key kNoKey = 0;

    explicit Dictionary(bool caseSensitive = true) : m_caseSensitive(caseSensitive) {}

    /// Adds the name when it is new.
    Key GetKey(std::string_view name);
    std::optional<Key> FindKey(std::string_view name) const;

    /// The name as first spelt; empty for a key that was never given. The reference lasts until Clear.
    const std::string& GetString(Key key) const;

    void Clear();

private:
    std::string lookupForm(std::string_view name) const;

    bool m_caseSensitive;
    std::deque<std::string> m_names;
    std::unordered_map<std::string, Key> m_keys;
};
