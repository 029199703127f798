#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A people that a player can play, as data:scripts/race.lua defines it. Slots and players refer to a race by its place
/// in that file; the first is never offered to players.
class Race {
public:
    /// The places of the two playable races in that file, as scripts know them ("Race_Korvessan", "Race_Drakth").
    static constexpr int kKorvessan = 1;
    static constexpr int kDrakth = 2;

    /// A missing file, or a fault in it, is fatal.
    static void loadAll();
    static void clearAll();

    static int count();
    /// Null for an index that names no race.
    static const Race* get(int index);
    /// The first race of exactly that name; 0 when there is none.
    static int findIndex(std::string_view name);
    /// The first four characters in upper case, the first in the highest byte; 0 for a shorter text.
    static std::uint32_t makeTag(std::string_view text);

    std::string name;  ///< Also the folder of its research and build lists.
    std::u16string displayName;

    // For ships that have none of their own.
    std::string hyperspaceEffectV;
    std::string hyperspaceEffectA;
    float hyperspaceTime = 0.0f;

    bool selectable = false;
    std::uint32_t tag = 0;  ///< A ship type belongs to the race whose tag is that of the type's name.
};
