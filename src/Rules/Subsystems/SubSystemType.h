#pragma once

#include <cstdint>
#include <string_view>

/// The two ways in which subsystems, and the hardpoints that carry them, are classified.
struct SubSystemType {
    enum class Type : std::int32_t { Unknown = 0, Weapon = 1, System = 2 };
    enum class Family : std::int32_t { Unknown = 0, Production = 1, Sensors = 2, Generic = 3, Innate = 4 };

    // Both ignore case. An unknown name is fatal; `owner` is the type being defined.
    static Type typeFromName(std::string_view name, std::string_view owner);
    static Family familyFromName(std::string_view name, std::string_view owner);
};
