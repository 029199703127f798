/*
 * Runs a Lua script whose calls fill two tables of caps, one for families and one for ship types,
 * each with a map for every race. The script's functions turn names into indices, and the getters
 * later look up the caps by those indices. General calls write to all races and overrides to one,
 * so the order of the calls in the script decides which value lasts.
 */
#include "Rules/UnitCaps/UnitCaps.h"

#include "Debug/Debug.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Race.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// The cast turns a negative race into a huge number, so it gets the fallback just like a race past
// the end.
int capOr(int fallback, const UnitCapsMap& caps, int race, int index) {
    if (static_cast<std::size_t>(race) >= caps.size())
        return fallback;
    const auto found = caps[race].find(index);
    return found != caps[race].end() ? found->second : fallback;
}

// Caps too large for the signed type are held at its maximum: 4294967295 becomes 2147483647
// instead of -1.
std::int32_t toCap(unsigned cap) {
    return static_cast<std::int32_t>(std::min<unsigned>(cap, std::numeric_limits<std::int32_t>::max()));
}

// The name is checked first, so that getIndex is asked only for names that the list has.
std::int32_t familyIndex(const std::string& name) {
    const FamilyList::FamilyKind& families = FamilyList::instance().unitCaps;
    if (!families.contains(name))
        dbFatalf("Unknown family '%s' in the Unitcaps file. Make sure the family is added to Scripts\\FamilyList.lua "
                 "under the unitcapsFamily section",
                 name.c_str());
    return families.getIndex(name);
}

std::int32_t shipTypeIndex(const std::string& name) {
    const FamilyList::FamilyKind& shipTypes = FamilyList::instance().unitCapsShipType;
    if (!shipTypes.contains(name))
        dbFatalf("Unknown shiptype '%s' in the Unitcaps file. Make sure the shiptype is added to "
                 "Scripts\\FamilyList.lua under the unitcapsShipType section",
                 name.c_str());
    return shipTypes.getIndex(name);
}

// Index 0 stands for a name not found, so no override can be given for race 0. setForAllRaces does
// reach it.
int raceIndex(const std::string& name) {
    const int race = Race::findIndex(name);
    if (race == 0)
        dbFatalf("Unknown Race '%s' in the Unitcaps file. Make sure it is defined in Scripts\\Race.lua", name.c_str());
    return race;
}

void setForAllRaces(UnitCapsMap& caps, std::int32_t index, unsigned cap) {
    for (auto& ofRace : caps)
        ofRace[index] = toCap(cap);
}

}  // namespace

const SaveTable UnitCaps::s_fields{"UnitCaps",
                                   {saveField<&UnitCaps::m_familyUnitCaps>("m_familyUnitCaps", Deterministic),
                                    saveField<&UnitCaps::m_shipTypeUnitCaps>("m_shipTypeUnitCaps", Deterministic)}};

bool UnitCaps::loadFile(std::string_view path) {
    // Sized before the script runs, because the functions below index by race without a check. The
    // old caps are gone even if the script then fails to load.
    m_familyUnitCaps = m_shipTypeUnitCaps = UnitCapsMap(Race::count());

    Scriptory lua{{}, Scriptory::DataBudget};
    lua.bind("UC_Family", [this](const std::string& family, unsigned cap) {
        setForAllRaces(m_familyUnitCaps, familyIndex(family), cap);
    });
    lua.bind("UC_ShipType", [this](const std::string& shipType, unsigned cap) {
        setForAllRaces(m_shipTypeUnitCaps, shipTypeIndex(shipType), cap);
    });
    // Needs no earlier UC_Family call, as a missing entry is created. A UC_Family call for the
    // same family after this one overwrites the override.
    lua.bind("UC_FamilyOverride", [this](const std::string& race, const std::string& family, unsigned cap) {
        auto& ofRace = m_familyUnitCaps[raceIndex(race)];
        ofRace[familyIndex(family)] = toCap(cap);
    });
    // Unlike the family override, this one changes only an existing entry, so UC_ShipType must
    // come first in the script.
    lua.bind("UC_ShipTypeOverride", [this](const std::string& race, const std::string& shipType, unsigned cap) {
        auto& ofRace = m_shipTypeUnitCaps[raceIndex(race)];
        const auto entry = ofRace.find(shipTypeIndex(shipType));
        if (entry == ofRace.end())
            dbFatalf("ShipType '%s' should be defined for all races before using an override for the '%s' race.",
                     shipType.c_str(), race.c_str());
        entry->second = toCap(cap);
    });
    return lua.LoadFile(path);
}

int UnitCaps::getFamilyCap(int race, int family) const {
    return capOr(0, m_familyUnitCaps, race, family);
}

int UnitCaps::getShipTypeCap(int race, int shipType) const {
    return capOr(Unlimited, m_shipTypeUnitCaps, race, shipType);
}
