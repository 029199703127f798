// The names by which data files choose among values.
#pragma once

#include "Util/Text.h"

#include <utility>

template <class Value>
using NamedValue = std::pair<const char*, Value>;

// Count is deduced, so the table must be a true array and not a pointer. When a name stands in it
// twice, the first entry wins.
template <class Value, std::size_t Count>
std::optional<Value> findByName(const NamedValue<Value> (&table)[Count], std::string_view name) {
    for (const auto& [each, value] : table) {
        if (name == each)
            return value;
    }
    return std::nullopt;
}

template <class Value, std::size_t Count>
std::optional<Value> findByNameNoCase(const NamedValue<Value> (&table)[Count], std::string_view name) {
    for (const auto& [each, value] : table) {
        if (strEqualNoCase(name, each))
            return value;
    }
    return std::nullopt;
}

/// The names in "Fighter, Corvette".
inline std::vector<std::string> splitNameList(std::string_view list) {
    std::vector<std::string> names;
    for (const std::string& piece : splitText(list, ",")) {
        // splitText drops empty pieces but not blank ones, which become empty only here: "Fighter,
        // , Corvette" gives two names. The view points into piece, so the name is copied out.
        if (const std::string_view name = trim(piece); !name.empty())
            names.emplace_back(name);
    }
    return names;
}
