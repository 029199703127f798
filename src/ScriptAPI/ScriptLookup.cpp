/*
 * Turns the names that scripts pass into groups, volumes and type ids, and groups into plain lists
 * of squadrons or ships that the filters at the end narrow down. The lookups for groups and
 * volumes take a Caller and hand it on, so a failure is traced under the script function that
 * asked, and they answer null or an empty list. The type checks and filters fail silently.
 */
#include "ScriptAPI/ScriptLookup.h"

#include "Rules/Subsystems/SubSystemStatic.h"
#include "ScriptAPI/ScriptTrace.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Static/SobStatic.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Util/Text.h"

#include <cstdarg>

void Caller::trace(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    // The message is complete before it is passed on as an argument of "%s", so a percent sign in
    // a script's name for something is not read as a format again.
    const std::string message = strFormatV(format, arguments);
    va_end(arguments);
    ScriptTraceAux(m_file, m_line, "%s: %s", m_name, message.c_str());
}

// Groups

Squadrons squadronsOf(const SquadronList& list) {
    return {list.begin(), list.end()};
}

Squadrons squadronsOf(const SOBGroup& group) {
    return squadronsOf(group.getSquadrons());
}

Ships shipsOf(const Squadron& squadron) {
    Ships ships;
    for (Sob* sob : squadron.getShips())
        ships.push_back(sob->asShip());
    return ships;
}

Ships shipsOf(const SOBGroup& group) {
    Ships ships;
    for (const Squadron* squadron : group.getSquadrons())
        for (Sob* sob : squadron->getShips())
            ships.push_back(sob->asShip());
    return ships;
}

Squadrons squadronsOf(const char* group, Caller caller) {
    const SOBGroup* found = findGroup(group, caller);
    return found ? squadronsOf(*found) : Squadrons{};
}

Ships shipsOf(const char* group, Caller caller) {
    const SOBGroup* found = findGroup(group, caller);
    return found ? shipsOf(*found) : Ships{};
}

Ship* firstShipOf(const SOBGroup& group) {
    for (const Squadron* squadron : group.getSquadrons())
        if (Ship* ship = squadron->getFirstShip())
            return ship;
    return nullptr;
}

Ship* firstLeadShipOf(const SOBGroup& group) {
    for (const Squadron* squadron : group.getSquadrons())
        if (Ship* ship = squadron->getLeadShip())
            return ship;
    return nullptr;
}

SOBGroup* findGroup(const char* name, Caller caller) {
    SOBGroup* group = Universe::instance().getSOBGroupManager().find(name);
    if (!group)
        caller.trace("could not find sobgroup (%s)", name);
    return group;
}

// A missing group has been traced by findGroup() already, so each failure leaves one trace.
SOBGroup* findGroupToChange(const char* name, Caller caller) {
    SOBGroup* group = findGroup(name, caller);
    if (group && group->isPlayerGroup()) {
        caller.trace("cannot change a player's own sobgroup (%s)", name);
        return nullptr;
    }
    return group;
}

// The result is read from the group after the additions, not from the list passed in. An empty
// list empties the group and gives false.
bool fillGroup(SOBGroup& group, const Squadrons& members) {
    group.getSquadrons().clear();
    for (Squadron* squadron : members)
        group.addSquadron(squadron);
    return !group.getSquadrons().empty();
}

// Volumes, players and types

Volume* findVolume(const char* name, Caller caller) {
    Volume* volume = Vorn::findVolumeByName(name);
    if (!volume)
        caller.trace("could not find volume (%s)", name);
    return volume;
}

// A point volume is treated like a missing one and leaves the same trace.
Volume* findSolidVolume(const char* name, Caller caller) {
    Volume* volume = Vorn::findVolumeByName(name);
    if (volume && volume->getVolumeType() != VolumeType::Point)
        return volume;
    caller.trace("could not find volume (%s)", name);
    return nullptr;
}

// With three players, 0 to 2 pass, while -1 and 3 do not.
bool isPlayerIndex(int index) {
    return index >= 0 && index < Universe::instance().getPlayerCount();
}

// A name may have an id while its type is not loaded, so both are checked, the id first.
bool isLoadedType(std::string_view name) {
    const VkrIdentify::Id id = VkrIdentify::getSobId(name);
    return id != VkrIdentify::kNoId && VkrIdentify::getSobStatic(id);
}

bool isDefinedType(std::string_view name) {
    return SobStatic::findDataFile(SobType::Ship, name, "ship") ||
           SobStatic::findDataFile(SobType::SubSystem, name, "subs");
}

// A loaded type of exactly that name wins and gives one id. Otherwise the name is compared,
// ignoring case, with the kind of each loaded subsystem, which may give several ids or none.
std::vector<std::uint32_t> findTypeIds(std::string_view name) {
    if (isLoadedType(name))
        return {VkrIdentify::getSobId(name)};
    const auto isOfKind = [name](const SobStatic& type) {
        // The type has to be tested first, as the cast below is valid for subsystems only.
        return type.getType() == SobType::SubSystem &&
               strEqualNoCase(static_cast<const SubSystemStatic&>(type).typeString, name);
    };
    std::vector<std::uint32_t> ids;
    for (const SobStatic* type : SobStatic::collectMatching(isOfKind))
        ids.push_back(VkrIdentify::getSobId(type->getName()));
    return ids;
}

// Filters

Squadrons keepOfType(Squadrons squadrons, std::string_view shipType) {
    // The lead ship alone decides the type, and a squadron without one is dropped. The list came
    // by value, so the caller's own stays whole.
    std::erase_if(squadrons, [&](const Squadron* squadron) {
        const Ship* lead = squadron->getLeadShip();
        return !lead || !strEqualNoCase(lead->getSobName(), shipType);
    });
    return squadrons;
}

// One ship inside is enough to keep the whole squadron, wherever its lead ship is.
Squadrons keepInside(Squadrons squadrons, const Volume& volume) {
    std::erase_if(squadrons,
                  [&](const Squadron* squadron) { return squadron->getShips().none(Selection::InsideVolume{volume}); });
    return squadrons;
}

Squadrons keepNear(Squadrons squadrons, const SOBGroup& centre, float distance) {
    const vector3 point = centre.getAveragePosition();
    std::erase_if(squadrons, [&](const Squadron* squadron) {
        const Ship* lead = squadron->getLeadShip();
        // Squares are compared, which saves a square root: for a distance of 100 the limit is
        // 10000, and a ship at exactly 100 stays. A negative distance therefore works like its
        // positive value.
        return !(lead && (lead->getPosition() - point).lengthSq() <= distance * distance);
    });
    return squadrons;
}
