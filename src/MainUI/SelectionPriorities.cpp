/*
 * Runs a Lua file of picking weights and copies its tables into the fields of
 * SelectionPriorityTables. The work has two stages: load defines the constants and runs the file,
 * then read walks the finished Lua state, so read also serves a state that was run elsewhere. The
 * helpers write straight into the records they are given, and what the file does not name keeps
 * its value. Faulty entries are dropped one at a time with a trace.
 */
#include "MainUI/SelectionPriorities.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"

#include <cmath>

namespace {

// Two separate numberings share this list: object types from 0 to 14 and relations from 0 to 3.
// They index different sections, so equal values do not clash. They must stay in step with
// kTypeCount (15) and kOwnerCount (4), the limits readSection checks against.
constexpr std::pair<const char*, int> kSobTypeNames[] = {
    {"SobType_Ship", 0},
    {"SobType_WeaponFire", 1},
    {"SobType_Volume", 2},
    {"SobType_Asteroid", 3},
    {"SobType_Salvage", 4},
    {"SobType_DustCloud", 5},
    {"SobType_Formation", 6},
    {"SobType_Missile", 7},
    {"SobType_Weapon", 8},
    {"SobType_SubSystem", 9},
    {"SobType_Nebula", 10},
    {"SobType_DefenseField", 11},
    {"NUMBER_DetermSobTypes", 12},
    {"SobType_Waypoint", 12},
    {"SobType_Pebble", 13},
    {"SobType_Cloud", 14},
    {"NUMBER_SobTypes", 15},
    {"SOS_Friendly", 0},
    {"SOS_Allied", 1},
    {"SOS_Enemy", 2},
    {"SOS_Neutral", 3},
    {"SOS_NumberStatuses", 4},
};

// The position in the list is the value given to Lua: AB_Attack is 2 and AB_Lights is 29.
// Inserting or moving a name shifts those after it, and the length must match kAbilityCount.
constexpr const char* kAbilityNames[] = {"AB_None",
                                         "AB_Move",
                                         "AB_Attack",
                                         "AB_Guard",
                                         "AB_Repair",
                                         "AB_Cloak",
                                         "AB_Harvest",
                                         "AB_Mine",
                                         "AB_Capture",
                                         "AB_Dock",
                                         "AB_AcceptDocking",
                                         "AB_Builder",
                                         "AB_Stop",
                                         "AB_Hyperspace",
                                         "AB_Parade",
                                         "AB_FormHyperspaceGate",
                                         "AB_HyperspaceViaGate",
                                         "AB_SensorPing",
                                         "AB_SpecialAttack",
                                         "AB_Retire",
                                         "AB_DefenseField",
                                         "AB_DefenseFieldShield",
                                         "AB_HyperspaceInhibitor",
                                         "AB_Salvage",
                                         "AB_Scuttle",
                                         "AB_UseSpecialWeaponsInNormalAttack",
                                         "AB_Steering",
                                         "AB_Targeting",
                                         "AB_Sensors",
                                         "AB_Lights"};

void readMix(Scriptory& lua, const char* table, SelectionMix& mix) {
    const auto scope = lua.Enter(table);
    if (!scope)
        return;
    lua.Get("dist2DModifier", mix.dist2DModifier);
    lua.Get("depthModifier", mix.depthModifier);
    lua.Get("depthLogMax", mix.depthLogMax);
    lua.Get("priorityMin", mix.priorityMin);
}

/// A flat list of index and factor, index and factor. A pair that is not two numbers, or whose index lies outside its
/// section, is skipped with a trace; the pairs after it still count.
void readSection(Scriptory& lua, const char* key, SelectionPriorities& record, int start, int count) {
    // An absent section is ordinary and passes silently; only one that exists but cannot be
    // entered is worth a warning.
    if (!lua.DoesExist(key))
        return;
    const auto scope = lua.Enter(key);
    if (!scope) {
        dbWarningf("SelectionPriorities: '%s' is not a list of numbers", key);
        return;
    }
    // Looking at both places of a pair lets the walk pass a hole in one of them. A list of three
    // values reads the first pair, warns about entries 3 and 4, and ends at 5.
    for (int at = 1; lua.DoesExist(at) || lua.DoesExist(at + 1); at += 2) {
        // Read as a double so that an index such as 2.5 is noticed instead of being cut to 2.
        double index = 0.0;
        double factor = 0.0;
        if (!lua.Get(at, index) || !lua.Get(at + 1, factor)) {
            dbWarningf("SelectionPriorities: entries %d and %d of '%s' are not two numbers", at, at + 1, key);
            continue;
        }
        // This check also guards the array write below: with a count of 4, the indices -1, 1.5 and
        // 4 are refused.
        if (index != std::floor(index) || index < 0 || index >= count) {
            dbWarningf("SelectionPriorities: '%s' has no entry %g", key, index);
            continue;
        }
        // SOS_Enemy (2) in "byOwner" lands at 15 + 2 = 17, AB_Attack (2) in "byAbility" at 19 + 2
        // = 21. An index given twice keeps the later factor.
        record.values[std::size_t(start + int(index))] = float(factor);
    }
}

void readPriorities(Scriptory& lua, const char* table, std::array<SelectionPriorities, kCommandModeCount>& records) {
    const auto scope = lua.Enter(table);
    if (!scope)
        return;
    // The first entry that is not a table ends the list. Two entries for the same mode fill the
    // same record, the later one over the earlier.
    for (int entry = 1; lua.GetType(entry) == LuaType::Table; ++entry) {
        const auto inner = lua.Enter(entry);
        int mode = -1;
        if (!lua.Get("mode", mode) || !isCommandMode(mode)) {
            dbWarningf("SelectionPriorities: entry %d of %s has no valid mode", entry, table);
            continue;
        }
        SelectionPriorities& record = records[std::size_t(mode)];
        readSection(lua, "byType", record, 0, SelectionPriorities::kTypeCount);
        readSection(lua, "byOwner", record, SelectionPriorities::kOwnerStart, SelectionPriorities::kOwnerCount);
        readSection(lua, "byAbility", record, SelectionPriorities::kAbilityStart, SelectionPriorities::kAbilityCount);
    }
}

}  // namespace

void SelectionPriorityTables::defineConstants(Scriptory& lua) {
    for (int mode = 0; mode < kCommandModeCount; ++mode)
        lua.SetNumber(kCommandModeNames[std::size_t(mode)], mode);
    for (const auto& [name, value] : kSobTypeNames)
        lua.SetNumber(name, value);
    for (int ability = 0; ability < int(std::size(kAbilityNames)); ++ability)
        lua.SetNumber(kAbilityNames[ability], ability);
    // Taken from the list's length, so it follows when a name is added.
    lua.SetNumber("NUMBER_AbilityType", double(std::size(kAbilityNames)));
}

void SelectionPriorityTables::load(const std::string& path) {
    Scriptory lua("SelectionPriorities");
    // Has to precede LoadFile: an undefined global is nil in Lua, so tables that use these names
    // would be built without them.
    defineConstants(lua);
    if (!lua.LoadFile(path)) {
        dbTracef("SelectionPriorities: %s could not be read; every priority stays 1", path.c_str());
        return;
    }
    read(lua);
}

// The records are overwritten, but modeOrder is appended to, so a second read on the same object
// lists its modes twice.
void SelectionPriorityTables::read(Scriptory& lua) {
    readMix(lua, "MouseOverMix", mouseOverMix);
    readMix(lua, "BandBoxMix", bandBoxMix);
    readPriorities(lua, "MouseOverPriorities", mouseOver);
    readPriorities(lua, "BandBoxPriorities", bandBox);
    const auto scope = lua.Enter("ModeOrder");
    if (!scope)
        return;
    // Ends at the first entry that is not a number; an unknown mode is passed over and the order
    // of the rest is kept.
    for (int entry = 1; lua.GetType(entry) == LuaType::Number; ++entry) {
        int mode = 0;
        lua.Get(entry, mode);
        if (isCommandMode(mode))
            modeOrder.push_back(CommandMode(mode));
        else
            dbWarningf("SelectionPriorities: ModeOrder names no mode %d", mode);
    }
}
