/*
 * Keeps one retaliation mode per stance in a table that the tactics script may override and that
 * lookups read by the stance's number.
 */
#include "Squadron/Tactics.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"

#include <array>

namespace {

using RetaliationTable = std::array<RetaliationMode, TacticsTypeCount>;

constexpr RetaliationTable DefaultRetaliation{RetaliationMode::NearbyEnemies, RetaliationMode::AttackersOfFriends,
                                              RetaliationMode::Never};
constexpr std::array<const char*, TacticsTypeCount> RetaliationKeys{"AgressiveRetaliation", "DefensiveRetaliation",
                                                                    "PassiveRetaliation"};

RetaliationTable s_retaliation = DefaultRetaliation;

}  // namespace

bool Tactics::loadTweaks() {
    // The defaults go back in first, so that a reload whose script fails or leaves out a key does
    // not keep values from an earlier load.
    s_retaliation = DefaultRetaliation;
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile("data:scripts\\tactics.lua")) {
        dbTracef("Warning: tactics.lua did not load correctly!");
        return false;
    }
    for (std::size_t i = 0; i < TacticsTypeCount; ++i)
        s_retaliation[i] = RetaliationMode(lua.GetOr(RetaliationKeys[i], static_cast<int>(s_retaliation[i])));
    return true;
}

RetaliationMode Tactics::getRetaliationMode(TacticsType tactics) {
    const auto index = static_cast<std::size_t>(tactics);
    // The unsigned index turns a negative stance into a huge number, so this one comparison covers
    // both ends of the range.
    return index < TacticsTypeCount ? s_retaliation[index] : RetaliationMode::Never;
}
