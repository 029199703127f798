// Where a group is among volumes and clouds, and which squadrons have to do with it.
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"

#include "Rules/Players/Player.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Abilities/RepairManager.h"
#include "Ship/Abilities/SalvageManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"
#include "Sob/Environment/DustCloudGroupManager.h"
#include "Sob/Environment/NebulaGroupManager.h"
#include "Sob/Volume.h"
#include "Util/Text.h"

#include <algorithm>

using std::ranges::any_of;

namespace {

constexpr std::size_t kMaxCloudNameLength = 255;

// Volumes, distances and sensors

bool SobGroup_IsInVolume(const char* group, const char* volumeName) {
    const Volume* volume = findSolidVolume(volumeName);
    return volume && any_of(shipsOf(group), Selection::InsideVolume{*volume});
}

// Compares squared lengths, which spares a square root, and the edge counts as near: with a radius
// of 100, a ship offset by (60, 80, 0) gives 3600 + 6400 = 10000, which is not above 100 * 100, so
// the answer is true. A group without ships gives false.
bool SobGroup_IsShipNearPoint(const char* group, const char* pointName, float radius) {
    const Volume* point = Vorn::findVolumeByName(pointName);
    // A volume that has the right name but is not of the Point type is treated like a missing one:
    // it gets the same trace and the answer is false.
    if (!point || point->getVolumeType() != VolumeType::Point) {
        Caller().trace("could not find volume (%s)", pointName);
        return false;
    }
    return any_of(shipsOf(group), [&](const Ship* ship) {
        return (ship->getPosition() - point->getPosition()).lengthSq() <= radius * radius;
    });
}

// A missing output group ends the call before anything is gathered. A missing volume does not:
// fillGroup still runs, with an empty list, so the output reflects that nothing was found and does
// not keep an earlier answer.
bool SobGroup_FillSobGroupInVolume(const char* outputName, const char* candidates, const char* volumeName) {
    SOBGroup* output = findGroupToChange(outputName);
    if (!output)
        return false;
    const Volume* volume = findSolidVolume(volumeName);
    return fillGroup(*output, volume ? keepInside(squadronsOf(candidates), *volume) : Squadrons{});
}

bool SobGroup_FillProximitySobGroup(const char* outputName, const char* candidates, const char* centreName,
                                    float distance) {
    // Checked before any lookup, so a refused distance leaves the output group as it was. Zero is
    // let through.
    if (distance < 0.0f) {
        Caller().trace("bad distance value %f, should be >= 0", distance);
        return false;
    }
    SOBGroup* output = findGroupToChange(outputName);
    if (!output)
        return false;
    const SOBGroup* centre = findGroup(centreName);
    // An unknown centre group is handled like an unknown volume above: the output is filled from
    // an empty list.
    return fillGroup(*output, centre ? keepNear(squadronsOf(candidates), *centre, distance) : Squadrons{});
}

// The first ship of each squadron stands for the whole squadron, for its position and, on the
// observer's side, for its sensor range. A squadron without ships neither sees nor is seen. The
// comparison is strict, unlike the one for points: with a range of 100, a target at exactly 100 is
// out of range and one at 99 is in.
bool isInSensorRange(const Squadron& observer, const Squadron& target) {
    const Ship* ship = observer.getFirstShip();
    if (!ship || !target.hasShips())
        return false;
    const float range = ship->getShipStatic().prmSensorRange;
    return (ship->getPosition() - target.getFirstShip()->getPosition()).lengthSq() < range * range;
}

// The player's squadrons are the observers and the group's are the targets, so the sensor range of
// the group itself plays no part. The target list is built once, outside the loops, and the search
// stops at the first pair in range; 10 observers and 4 targets cost at most 40 tests. An index
// that yields no player gives false.
bool SobGroup_PlayerIsInSensorRange(const char* group, int playerIndex) {
    const Squadrons targets = squadronsOf(group);
    const Player* player = Universe::instance().getPlayer(playerIndex);
    return player && any_of(player->getOwnedSquadrons(), [&](const Squadron* observer) {
               return any_of(targets, [&](const Squadron* target) { return isInSensorRange(*observer, *target); });
           });
}

// Nebulae and dust clouds

template <class Manager>
std::vector<const NebulaGroupBase*> findClouds(std::string_view names, Caller caller) {
    // Turns a comma-separated list into cloud pointers, in the order of the list. For " fog ,
    // ,dust" the pieces are " fog ", " " and "dust": the first is trimmed to "fog", the blank one
    // is skipped and the last is used as it stands. An unknown name is traced and left out, and
    // the rest of the list still counts. A name given twice yields its cloud twice, which changes
    // no answer in the two callers below.
    std::vector<const NebulaGroupBase*> clouds;
    for (const std::string& piece : splitText(names, ",")) {
        // The length is taken before trimming, so blanks around a name count towards the limit.
        if (piece.size() > kMaxCloudNameLength)
            dbFatalf("Name of the dustcloud/nebula cannot exceed 254 characters!!");
        const std::string name(trim(piece));
        if (name.empty())
            continue;
        if (const NebulaGroupBase* cloud = Manager::instance().findGroup(name))
            clouds.push_back(cloud);
        else
            caller.trace("could not find dustcloud/nebula (%s)", name.c_str());
    }
    return clouds;
}

// The Manager argument alone decides whether names are looked up among nebulae or dust clouds; the
// test itself goes through the common base class. One cloud holding one squadron is enough. If no
// name in the list is found there is nothing to test and the answer is false.
template <class Manager>
bool areAnyInside(const char* name, const char* clouds, Caller caller) {
    const SOBGroup* group = findGroup(name, caller);
    return group && any_of(findClouds<Manager>(clouds, caller),
                           [&](const NebulaGroupBase* cloud) { return cloud->anySquadronInside(*group); });
}

// Works by elimination: it starts from all the group's squadrons, takes away those inside each
// cloud in turn, and looks at whether something is left. With three squadrons, one in the first
// cloud and another in the second, one remains and the answer is true. This is not the opposite of
// areAnyInside, since both are true for a group that is partly inside.
template <class Manager>
bool areAnyOutside(const char* name, const char* clouds, Caller caller) {
    const SOBGroup* group = findGroup(name, caller);
    if (!group)
        return false;
    // A list of its own, because the clouds remove entries from it and the group must keep its
    // squadrons. If no cloud is found nothing is removed, so a group with squadrons counts as
    // outside.
    SquadronList outside = group->getSquadrons();
    for (const NebulaGroupBase* cloud : findClouds<Manager>(clouds, caller))
        cloud->removeSquadronsInside(outside);
    return !outside.empty();
}

bool SobGroup_AreAnySquadronsInsideNebula(const char* group, const char* nebulae) {
    return areAnyInside<NebulaGroupManager>(group, nebulae, Caller());
}

bool SobGroup_AreAnySquadronsOutsideNebula(const char* group, const char* nebulae) {
    return areAnyOutside<NebulaGroupManager>(group, nebulae, Caller());
}

bool SobGroup_AreAnySquadronsInsideDustCloud(const char* group, const char* clouds) {
    return areAnyInside<DustCloudGroupManager>(group, clouds, Caller());
}

bool SobGroup_AreAnySquadronsOutsideDustCloud(const char* group, const char* clouds) {
    return areAnyOutside<DustCloudGroupManager>(group, clouds, Caller());
}

// Takes a single name, looked up exactly as given: it is neither split at commas nor trimmed,
// unlike the lists above. The nebula is looked up first, so an unknown one leaves the output group
// alone. What is found is added by the nebula itself and does not pass through fillGroup.
void SobGroup_GetSquadronsInsideNebula(const char* outputName, const char* name, int player) {
    const NebulaGroup* nebula = NebulaGroupManager::instance().findGroup(name);
    if (!nebula)
        return Caller().trace("could not find nebula (%s)", name);
    if (SOBGroup* output = findGroupToChange(outputName))
        nebula->collectSquadronsOfPlayer(*output, player);
}

// The dust cloud counterpart of SobGroup_GetSquadronsInsideNebula, with the same order of checks;
// a change to one most likely belongs in the other too.
void SobGroup_GetSquadronsInsideDustCloud(const char* outputName, const char* name, int player) {
    const DustCloudGroup* cloud = DustCloudGroupManager::instance().findGroup(name);
    if (!cloud)
        return Caller().trace("could not find DustCloud (%s)", name);
    if (SOBGroup* output = findGroupToChange(outputName))
        cloud->collectSquadronsOfPlayer(*output, player);
}

// Related squadrons

/// Fills the output group, which is made if need be, with what `collect(ship, squadrons)` finds for each ship.
void fillWithRelated(const char* name, const char* outputName, Caller caller, auto collect) {
    // The source group is checked before the output is made, so a mistyped source name does not
    // leave a new, empty output group behind.
    const SOBGroup* group = findGroup(name, caller);
    if (!group)
        return;
    SOBGroupManager& groups = Universe::instance().getSOBGroupManager();
    // Done before anything is collected, so the output group is made even when no related squadron
    // turns up.
    if (!groups.find(outputName)) {
        caller.trace("could not find sobgroup (%s), trying to create it", outputName);
        groups.findOrCreate(outputName);
    }
    // Collected in full before the output is changed, so the source group is still intact while
    // its ships are read, even if a script names the same group for both. The list can hold a
    // squadron more than once, for instance when it attacks two ships of the group, and is handed
    // to fillGroup as it is.
    Squadrons related;
    for (const Ship* ship : shipsOf(*group))
        collect(*ship, related);
    if (SOBGroup* output = findGroupToChange(outputName, caller))
        fillGroup(*output, related);
}

/// A ship that is being towed is itself the one that is latched.
void fillWithLatched(const char* group, const char* output, Caller caller, auto getManager) {
    // The getManager argument is a pointer to a member function of Ship, which lets one body serve
    // salvage, capture and repair. A ship without that manager adds nothing. Registered ships that
    // have not latched yet are left out, unless the group's own ship is latched, in which case all
    // its registered ships count: of three registered with one latched, one squadron is added
    // normally, and three entries if the ship itself is latched.
    fillWithRelated(group, output, caller, [&](const Ship& ship, Squadrons& related) {
        if (const LatchPointManager* manager = (ship.*getManager)())
            for (const Sob* sob : manager->getRegisteredShips())
                if (sob->asShip()->isLatched() || ship.isLatched())
                    related.push_back(sob->asShip()->getSquadron());
    });
}

void SobGroup_GetAttackers(const char* group, const char* output) {
    fillWithRelated(group, output, Caller(), [](const Ship& ship, Squadrons& related) {
        for (const Sob* attacker : ship.getAttackers())
            related.push_back(attacker->asShip()->getSquadron());
    });
}

void SobGroup_GetSobGroupSalvagingGroup(const char* group, const char* output) {
    fillWithLatched(group, output, Caller(), &Ship::getSalvageManager);
}

void SobGroup_GetSobGroupCapturingGroup(const char* group, const char* output) {
    fillWithLatched(group, output, Caller(), &Ship::getCaptureManager);
}

void SobGroup_GetSobGroupRepairingGroup(const char* group, const char* output) {
    fillWithLatched(group, output, Caller(), &Ship::getRepairManager);
}

// Unlike the three functions above, this one yields the group's own squadrons and not those acting
// on them. Progress must be above zero, so a ship whose captors have made no progress yet does not
// count, while a single ship with progress brings in its whole squadron.
void SobGroup_GetSobGroupBeingCapturedGroup(const char* group, const char* output) {
    fillWithRelated(group, output, Caller(), [](const Ship& ship, Squadrons& related) {
        if (ship.getCaptureManager() && ship.getCaptureManager()->getProgress() > 0.0f)
            related.push_back(ship.getSquadron());
    });
}

// Adds to the output, which must exist.
void SobGroup_GetSobGroupDockedWithGroup(const char* name, const char* outputName) {
    const SOBGroup* group = findGroup(name);
    // The output is looked up only when the source group exists and has squadrons; otherwise the
    // pointer stays null and the call ends without touching anything.
    SOBGroup* output = group && !group->getSquadrons().empty() ? findGroupToChange(outputName) : nullptr;
    if (!output)
        return;
    // Appends straight to the output's list, so squadrons already there remain. Scripts that want
    // only the docked ones have to start from an empty group. Ships without a hold are passed
    // over.
    for (const Ship* ship : shipsOf(*group))
        if (const ShipHold* hold = ship->getShipHold())
            output->getSquadrons().addList(hold->getSquadronsInHold());
}

}  // namespace

// The place of the output group differs between these functions, and scripts depend on it: the
// Fill functions and the two that collect a player's squadrons inside a cloud take it first, while
// those for related squadrons take it last.
void bindSobGroupSpatialQueries(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsInVolume, "group, volume"))
        .does("Whether any ship of the group is inside the volume.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_IsShipNearPoint, "group, point, radius"))
        .does("Whether any ship of the group is within the radius of the point volume of that name.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillSobGroupInVolume, "outputGroup, group, volume"))
        .does(
            "Fills the output group with the squadrons of the group that are inside the volume; whether it holds any.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FillProximitySobGroup, "outputGroup, group, centreGroup, distance"))
        .does("Fills the output group with the squadrons of the group within the distance of the centre group; whether "
              "it holds any. A distance below 0 is refused.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_PlayerIsInSensorRange, "group, player"))
        .does("Whether any squadron of the group is within sensor range of one of the player's squadrons.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_GetSquadronsInsideNebula, "outputGroup, nebula, player"))
        .does("Adds the player's squadrons inside the nebula of that name to the output group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AreAnySquadronsInsideNebula, "group, nebulae"))
        .does("Whether any squadron of the group is inside one of the nebulae in the list, separated by commas.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AreAnySquadronsOutsideNebula, "group, nebulae"))
        .does("Whether any squadron of the group is outside all the nebulae in the list, separated by commas.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetSquadronsInsideDustCloud, "outputGroup, dustCloud, player"))
        .does("Adds the player's squadrons inside the dust cloud of that name to the output group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AreAnySquadronsInsideDustCloud, "group, dustClouds"))
        .does("Whether any squadron of the group is inside one of the dust clouds in the list, separated by commas.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AreAnySquadronsOutsideDustCloud, "group, dustClouds"))
        .does("Whether any squadron of the group is outside all the dust clouds in the list, separated by commas.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_GetAttackers, "group, outputGroup"))
        .does("Fills the output group, made if need be, with the squadrons attacking the group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetSobGroupDockedWithGroup, "group, outputGroup"))
        .does("Adds the squadrons in the holds of the group's ships to the output group, which must exist.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetSobGroupSalvagingGroup, "group, outputGroup"))
        .does("Fills the output group, made if need be, with the squadrons latched on to salvage the group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetSobGroupCapturingGroup, "group, outputGroup"))
        .does("Fills the output group, made if need be, with the squadrons latched on to capture the group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetSobGroupRepairingGroup, "group, outputGroup"))
        .does("Fills the output group, made if need be, with the squadrons latched on to repair the group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GetSobGroupBeingCapturedGroup, "group, outputGroup"))
        .does("Fills the output group, made if need be, with the group's squadrons that a capture has begun on.");
}
