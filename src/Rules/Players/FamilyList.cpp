/*
 * Reads the families from a Lua script into one shared list, in which a family's index is its
 * place among the named entries of its table. The list is built on first use and dropped by
 * shutdown(), after which the next use reads the script again. Indices and pointers taken from an
 * old list must then be looked up anew, which the load number lets their holders notice.
 */
#include "Rules/Players/FamilyList.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<FamilyList> s_instance;
// Kept outside the list so that it survives shutdown(); the first list gets 1, the next 2.
std::uint32_t s_loads = 0;

void readKind(Scriptory& lua, const char* table, FamilyList::FamilyKind& kind) {
    const auto families = lua.Enter(table);
    for (const Scriptory::Entry& entry : lua.Entries()) {
        const auto fields = lua.Enter(entry.key);
        if (!fields)
            break;
        std::string text;
        // A nameless entry takes no index, so those after it move up: the third entry gets index 1
        // if the second has no name.
        if (!lua.Get("name", text))
            continue;
        Family& family = kind.add(text);
        if (lua.Get("stringParam", text))
            family.stringParam = Localizer::ConvertLocIDToLocalized(text);
        lua.Get("numParam", family.numParam);
    }
}

}  // namespace

FamilyList::FamilyList() : m_loadNumber(++s_loads) {
    Scriptory lua{{}, Scriptory::kDataBudget};
    lua.LoadFile("data:scripts\\FamilyList.lua");
    readKind(lua, "attackFamily", attack);
    readKind(lua, "avoidanceFamily", avoidance);
    readKind(lua, "collisionFamily", collision);
    readKind(lua, "buildFamily", build);
    readKind(lua, "dockFamily", dock);
    readKind(lua, "displayFamily", display);
    readKind(lua, "autoFormationFamily", autoFormation);
    readKind(lua, "armourFamily", armour);
    readKind(lua, "unitcapsFamily", unitCaps);
    readKind(lua, "unitcapsShipType", unitCapsShipType);
}

FamilyList& FamilyList::instance() {
    // The constructor is private, which rules out std::make_unique here.
    if (!s_instance)
        s_instance.reset(new FamilyList);
    return *s_instance;
}

bool FamilyList::startup() {
    instance();
    return true;
}

bool FamilyList::shutdown() {
    s_instance.reset();
    return true;
}

std::int32_t FamilyList::FamilyKind::getIndex(std::string_view name) const {
    const std::int32_t index = search(name);
    // search() reports a miss as the size, one past the last index.
    if (index == size())
        dbFatalf("could not find family %s, All family names should be defined in data\\scripts\\FamilyList.lua.\r\n"
                 "Check that any families you've assigned to ships / subsystems / resources are defined in this lua "
                 "file.",
                 std::string(name).c_str());
    return index;
}

Family& FamilyList::FamilyKind::add(std::string_view name) {
    Family& family = m_families.emplace_back();
    family.name = toUpper(name);
    // The pointer stays good because a deque does not move its elements when one is added at the
    // end.
    m_index.push_back(&family);
    return family;
}

// The first match wins, so of two families with the same name the second can be reached only by
// index.
std::int32_t FamilyList::FamilyKind::search(std::string_view name) const {
    const auto named = [name](const Family& family) { return strEqualNoCase(family.name, name); };
    return static_cast<std::int32_t>(std::ranges::find_if(m_families, named) - m_families.begin());
}
