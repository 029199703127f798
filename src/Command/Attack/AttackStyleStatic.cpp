/*
 * Turns the table of an attack-style script into tuning, and gives scripts the numbers to write it
 * with. setAttackStyleConstants() defines each name as its index in a name table, so it has to run
 * before a script that uses the names. load() checks the numbers that come back against those
 * tables before casting them: a bad action is traced and left out, a bad break style is fatal.
 */
#include "Command/Attack/AttackStyleStatic.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "Ship/FlightManeuverManager.h"

#include <algorithm>
#include <span>

namespace {

using Names = std::span<const char* const>;

// The position of a name is its enum value, here and in the action and break style tables below:
// "FlightManeuver" stands third and means 2. Reordering a table without its enum would silently
// give scripts other meanings.
constexpr const char* kStyleNames[] = {"JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe",
                                       "FlyRound",  "FaceTarget",           "Kamikaze", "AttackRun"};
constexpr const char* kActionNames[] = {"NoAction", "PickNewTarget", "FlightManeuver", "InterpolateTarget",
                                        "MoveRoundTarget"};
constexpr const char* kBreakStyleNames[] = {"StraightAndScatter", "ClimbAndPeelOff", "BreakImmediately"};
constexpr const char* kRunFrameNames[] = {"TargetPoint", "Target", "Attacker"};

std::optional<AttackAction> readAction(const Scriptory& lua) {
    // A missing type reads as -1 and is turned away by the same range test as a wrong one.
    const int type = lua.GetOr("Type", -1);
    if (type < 0 || type >= std::ssize(kActionNames)) {
        dbTracef("Could not find a type for an AttackStyle action");
        return std::nullopt;
    }
    int weighting = 0;
    if (!lua.Get("Weighting", weighting)) {
        dbTracef("Could not read the weighting for AttackStyle action %s", kActionNames[type]);
        return std::nullopt;
    }
    // Negative weights become 0 before the cast; -1 would otherwise turn into 4294967295 and win
    // nearly every draw.
    AttackAction action{static_cast<AttackActionType>(type), static_cast<std::uint32_t>(std::max(weighting, 0)),
                        lua.GetOr("minParam", 0.0f), lua.GetOr("maxParam", 0.0f)};
    if (action.type == AttackActionType::FlightManeuver)
        action.maneuver = FlightManeuverManager::instance().getManeuver(lua.GetOr("FlightManeuverName", ""));
    return action;
}

std::vector<AttackAction> readActions(Scriptory& lua, const char* key) {
    std::vector<AttackAction> actions;
    const auto table = lua.Enter(key);
    lua.ForEachTable([&](const std::string&) {
        if (const auto action = readAction(lua))
            actions.push_back(*action);
    });
    return actions;
}

}  // namespace

// The present break style is passed as the default, so a missing key leaves it alone. The three
// lists are replaced, not added to.
void AttackStyleStatic::load(Scriptory& lua) {
    const int breakStyle = lua.GetOr("howToBreakFormation", static_cast<int>(howToBreakFormation));
    if (breakStyle < 0 || breakStyle >= std::ssize(kBreakStyleNames))
        dbFatalf("Unknown Break formation style %d", breakStyle);
    howToBreakFormation = static_cast<BreakStyle>(breakStyle);
    RandomActions = readActions(lua, "RandomActions");
    BeingAttackedActions = readActions(lua, "BeingAttackedActions");
    FiringActions = readActions(lua, "FiringActions");
    lua.Get("moveAttackMaxDistanceMultiplier", moveAttackMaxDistanceMultiplier);
}

// All four tables are defined in the same script state, so a name must be unique across them, or
// the later one would overwrite the earlier.
void setAttackStyleConstants(Scriptory& lua) {
    for (const Names names : {Names(kStyleNames), Names(kActionNames), Names(kBreakStyleNames), Names(kRunFrameNames)})
        for (std::size_t value = 0; value < names.size(); ++value)
            lua.SetNumber(names[value], static_cast<double>(value));
}

const char* getAttackStyleName(AttackStyleType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kStyleNames) ? kStyleNames[index] : "";
}
