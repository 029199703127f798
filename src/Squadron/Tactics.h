#pragma once

#include <cstddef>
#include <cstdint>

/// A squadron's stance: it picks the formation pattern and how eagerly the squadron fights back.
/// Scripts, orders and saves use the values.
enum class TacticsType : std::int32_t { Aggressive = 0, Defensive = 1, Passive = 2 };

inline constexpr std::size_t kTacticsTypeCount = 3;

/// Whether a number from a script, an order or a file may be used as a TacticsType.
constexpr bool isTacticsType(std::int32_t value) {
    return static_cast<std::size_t>(value) < kTacticsTypeCount;
}

/// Whom a squadron attacks unbidden. The tactics file gives the values; any other means Never.
enum class RetaliationMode : std::int32_t {
    NearbyEnemies = 0,       ///< Every enemy seen nearby, and its own attackers.
    AttackersOfFriends = 1,  ///< Its own attackers and those of own and allied ships nearby.
    OwnAttackers = 2,
    Never = 3,
};

/// What each stance means and how it is shown.
class Tactics {
public:
    /// Reads "data:scripts\tactics.lua": the start hook of the tuning record "Tactics Tweaks".
    static bool loadTweaks();
    static RetaliationMode getRetaliationMode(TacticsType tactics);
};
