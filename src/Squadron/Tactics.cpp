#include "Squadron/Tactics.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"

#include <array>

namespace {

using RetaliationTable = std::array<RetaliationMode, kTacticsTypeCount>;

constexpr RetaliationTable kDefaultRetaliation{RetaliationMode::NearbyEnemies, RetaliationMode::AttackersOfFriends,
                                               RetaliationMode::Never};
constexpr std::array<const char*, kTacticsTypeCount> RetaliationKeys{"AgressiveRetaliation", "DefensiveRetaliation",
                                                                     "PassiveRetaliation"};

RetaliationTable s_retaliation = kDefaultRetaliation;

}  // namespace

bool Tactics::loadTweaks() {
    s_retaliation = kDefaultRetaliation;
    Scriptory lua{{}, Scriptory::kDataBudget};
    if (!lua.LoadFile("data:scripts\\tactics.lua")) {
        dbTracef("Warning: tactics.lua did not load correctly!");
        return false;
    }
    for (std::size_t i = 0; i < kTacticsTypeCount; ++i)
        s_retaliation[i] = RetaliationMode(lua.GetOr(RetaliationKeys[i], static_cast<int>(s_retaliation[i])));
    return true;
}

RetaliationMode Tactics::getRetaliationMode(TacticsType tactics) {
    const auto index = static_cast<std::size_t>(tactics);
    return index < kTacticsTypeCount ? s_retaliation[index] : RetaliationMode::Never;
}
