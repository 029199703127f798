/*
 * Loads the special attacks from a Lua script into one table for the whole program, in the order
 * in which ForEachTable() yields them. A position in that table is the index that findAttack()
 * returns and that getAttack() and getDisplayName() take, so an index holds only until shutdown()
 * clears the table.
 */
#include "Command/SpecialAttackStore.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kFile = "data:scripts\\SpecialAttacks.lua";

std::vector<SpecialAttack> g_attacks;

}  // namespace

bool SpecialAttackStore::startup() {
    if (!FilePath::FileExists(kFile))
        dbFatalf("Unable to load SpecialAttacks.lua, the file does not exist");
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile(kFile)) {
        dbTracef("Unable to load SpecialAttacks.lua, there were errors in the file, see the vkr.log for details");
        return false;
    }
    const auto attacks = lua.Enter("Attacks");
    if (!attacks)
        dbTracef("Could not find the \"Attacks\" table in SpecialAttacks.lua, no attacks loaded");
    lua.ForEachTable([&](const std::string&) {
        // Element 1 of an entry is the name that findAttack() compares; element 2 is a text id,
        // localized once, here at load.
        g_attacks.push_back({lua.GetOr(1, ""), Localizer::ConvertLocIDToLocalized(lua.GetOr(2, ""))});
    });
    return true;
}

bool SpecialAttackStore::shutdown() {
    g_attacks.clear();
    return true;
}

int SpecialAttackStore::findAttack(std::string_view name) {
    if (const auto found = std::ranges::find(g_attacks, name, &SpecialAttack::name); found != g_attacks.end())
        return static_cast<int>(found - g_attacks.begin());
    dbTracef("Couldn't find special attack %s, check ship tuning and SpecialAttacks.lua", std::string(name).c_str());
    return 0;
}

const SpecialAttack* SpecialAttackStore::getAttack(int index) {
    // The pointer leads into g_attacks, so it must not be kept past shutdown().
    return index >= 0 && index < std::ssize(g_attacks) ? &g_attacks[static_cast<std::size_t>(index)] : nullptr;
}

std::u16string SpecialAttackStore::getDisplayName(int index) {
    const SpecialAttack* attack = getAttack(index);
    return attack ? attack->displayName : u"";
}
