// Moves squadrons into and out of carriers, and onto and off the map.
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"

#include "Command/DeSpawnCommand.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "ScriptAPI/ScriptTrace.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sob/Static/SobStatic.h"
#include "Sob/Volume.h"
#include "Squadron/DestinationFormation.h"
#include "Squadron/Formation.h"

#include <algorithm>

namespace {

constexpr CommandOrigin kByScript = CommandOrigin::Script;
// The up direction that goes with the arrival headings. arriveAround keeps its heading level,
// which makes the two perpendicular.
constexpr vector3 kUp{0.0f, 1.0f, 0.0f};

// Carriers

/// The first squadron's lead ship that has a hold.
Ship* findCarrier(const SOBGroup& group) {
    // Squadrons without a lead ship or a hold are passed over, so a caller that gets a ship back
    // may use its hold without another check.
    for (const Squadron* squadron : group.getSquadrons())
        if (Ship* ship = squadron->getLeadShip(); ship && ship->getShipHold())
            return ship;
    return nullptr;
}

// Shared by the two docking functions, which differ only in whether the squadrons stay. Both look
// up their groups under the name SobGroup_DockSobGroup.
void dock(const char* group, const char* carriers, bool stayDocked) {
    const GroupPair groups(group, carriers, "SobGroup_DockSobGroup");
    if (const Ship* carrier = groups ? findCarrier(*groups.second) : nullptr)
        for (Squadron* squadron : squadronsOf(*groups.first))
            if (!findCompletedDock(*squadron))
                squadron->dock(carrier->getSobID(), kByScript, stayDocked);
}

void SobGroup_DockSobGroup(const char* group, const char* carriers) {
    dock(group, carriers, false);
}

void SobGroup_DockSobGroupAndStayDocked(const char* group, const char* carriers) {
    dock(group, carriers, true);
}

/// The last that can take the ship inside; failing that, the last that can take it at all.
ShipHold* findHoldFor(const Ship& ship, const SOBGroup& carriers) {
    // The outer loop is over the modes, so a place inside wins over the order of the carriers. If
    // the first of three can take the ship inside and the third only in another way, the first
    // pass tries indices 2, 1 and 0 and returns the first carrier's hold.
    for (const DockMode mode : {DockMode::Inside, DockMode::Any}) {
        // Counts down without a sign: the test comes before the decrement, so three squadrons give
        // 2, 1, 0 and an empty group gives no round at all.
        for (std::size_t i = carriers.getSquadrons().size(); i-- > 0;) {
            const Ship* carrier = carriers.getSquadron(i)->getFirstShip();
            if (carrier && carrier->getShipHold() && DockCommand::canDockWith(*carrier, ship, mode))
                return carrier->getShipHold();
        }
    }
    return nullptr;
}

void SobGroup_DockSobGroupInstant(const char* group, const char* carriers) {
    if (const GroupPair groups{group, carriers})
        for (Squadron* squadron : squadronsOf(*groups.first))
            if (ShipHold* hold =
                    squadron->hasShips() ? findHoldFor(*squadron->getFirstShip(), *groups.second) : nullptr)
                hold->instantDock(*squadron, true);
}

void SobGroup_Launch(const char* group, const char* carriers) {
    const GroupPair groups(group, carriers);
    if (const Ship* carrier = groups ? firstLeadShipOf(*groups.second) : nullptr)
        for (Squadron* squadron : squadronsOf(*groups.first))
            if (const DockCommand* docked = findCompletedDock(*squadron); docked && docked->getCarrier() == carrier)
                squadron->launch(carrier->getSobID(), kByScript);
}

// A hold keeps only the modes that it knows: a save holding another could not be loaded.
void SobGroup_SetAutoLaunch(const char* group, int mode) {
    // Relies on Launch being the lowest and StayDockedAlways the highest value of the enum. A mode
    // added outside that range would be refused here.
    if (mode < static_cast<int>(AutoLaunchMode::Launch) || mode > static_cast<int>(AutoLaunchMode::StayDockedAlways))
        return Caller().trace("bad launch mode %d", mode);
    for (Squadron* squadron : squadronsOf(group))
        squadron->setAutoLaunch(static_cast<AutoLaunchMode>(mode));
}

void SobGroup_ForceStayDockedIfDocking(const char* group) {
    // Changes the dock command that a squadron has now. Squadrons without one are passed over, and
    // a later dock order is not affected.
    for (const Squadron* squadron : squadronsOf(group))
        if (auto* command = findCommand<DockCommand>(*squadron, CommandType::Dock))
            command->setStayDocked(true);
}

// Makes all its checks before it creates the new group, so that a missing group, carrier or ship
// type leaves no empty group behind. The caller tells success from failure by whether it gets a
// name.
std::optional<std::string> SobGroup_CreateShip(const char* name, const char* shipType) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return std::nullopt;
    const Ship* carrier = findCarrier(*group);
    if (!carrier) {
        Caller().trace("could not create a ship in sobgroup (%s)", name);
        return std::nullopt;
    }
    if (!SobStatic::findOrLoad(SobType::Ship, shipType)) {
        Caller().trace("could not find ship type (%s)", shipType);
        return std::nullopt;
    }
    SOBGroup* created = Universe::instance().getSOBGroupManager().createUniqueGroup();
    if (!created)
        return std::nullopt;
    // The squadron is added to the new group and not to the carrier's, so the script has to use
    // the returned name to command it. findCarrier has made sure of the hold.
    created->addSquadron(carrier->getShipHold()->createDockedSquadron(shipType, 0));
    return created->getName();
}

// Arriving

/// Brings back a squadron that has jumped off the map or was despawned. Without a heading it faces as it did.
void arrive(const Squadron& squadron, const vector3& point, const std::optional<vector3>& heading, bool useEffects) {
    // The command that holds the squadron off the map decides how it returns. A squadron with
    // neither command is left alone.
    if (auto* jump = findCommand<HyperSpaceCommand>(squadron, CommandType::HyperSpace)) {
        // The heading is set before the point is given, so that it is already in place when the
        // return is ordered.
        if (heading)
            jump->setArrivalOrientation(*heading, kUp);
        jump->setExitPosition(point, useEffects);
    } else if (auto* despawn = findCommand<DeSpawnCommand>(squadron, CommandType::DeSpawn)) {
        if (heading)
            despawn->setArrivalOrientation(*heading, kUp);
        despawn->spawnAt(point, useEffects, true);
    }
}

/// Members of strike groups keep their places among the others; the rest line up round the point.
void arriveAround(const SOBGroup& group, const vector3& point, bool useEffects) {
    // Averaged before anything is brought back, since the arrivals below may move the squadrons
    // and with them the centre.
    const vector3 centre = group.getAveragePosition();
    SquadronList loose(SquadronList::Untracked);
    for (Squadron* squadron : squadronsOf(group)) {
        if (squadron->isInHyperspace() && squadron->getStrikeGroup())
            arrive(*squadron, point + (squadron->getPosition() - centre), std::nullopt, useEffects);
        else
            loose.pushBack(squadron);
    }
    // Points from the old centre to the arrival point with the height left out, so the ships come
    // in level. From (0, 50, 0) to (300, 900, 400) the difference is (300, 0, 400), its length 500
    // and the heading (0.6, 0, 0.8).
    const vector3 heading = vector3(point.x - centre.x, 0.0f, point.z - centre.z).normalized();
    for (const auto& [squadron, position] :
         computeDestinations(loose, point, heading, kUp, DestinationFormation::AlignCentred))
        if (squadron->isInHyperspace())
            arrive(*squadron, position, heading, useEffects);
}

// Squadrons that are not in hyperspace are traced one by one, but they do not stop the others,
// which still arrive.
void exitHyperspace(const SOBGroup& group, const vector3& point, Caller caller = {}) {
    for (const Squadron* squadron : group.getSquadrons())
        if (!squadron->isInHyperspace())
            caller.trace(
                "Trying to bring squad \"%s\" in Sob Group \"%s\" out of hyperspace but it's not in hyperspace",
                squadron->getName().c_str(), group.getName().c_str());
    arriveAround(group, point, true);
}

// Hyperspace

void SobGroup_EnterHyperSpaceOffMap(const char* group) {
    // The group is looked up under the name SobGroup_EnterHyperSpace, which is not quite the name
    // that scripts call.
    for (Squadron* squadron : squadronsOf(group, "SobGroup_EnterHyperSpace"))
        squadron->hyperspaceOffMap(kByScript, true);
}

void SobGroup_ExitHyperSpace(const char* name, const char* volumeName) {
    const SOBGroup* group = findGroup(name);
    if (const Volume* volume = group ? findVolume(volumeName) : nullptr)
        exitHyperspace(*group, volume->getPosition());
}

void SobGroup_ExitHyperSpaceSobGroup(const char* group, const char* targets, float distance) {
    if (const GroupPair groups{group, targets}) {
        const vector3 target = groups.second->getAveragePosition();
        // Starts at the target's centre and goes the given distance towards the group. With the
        // target at (1000, 0, 0), the group at (4000, 0, 0) and a distance of 500, the exit point
        // is (1500, 0, 0).
        exitHyperspace(*groups.first, target + (groups.first->getAveragePosition() - target).normalized() * distance);
    }
}

void SobGroup_FormHyperspaceGate(const char* group, const char* other) {
    const GroupPair groups(group, other);
    Squadron* a = groups ? groups.first->getSquadron(0) : nullptr;
    Squadron* b = groups ? groups.second->getSquadron(0) : nullptr;
    if (!a || !b)
        return;
    // Each squadron gets the order with the other as its partner, so both ends are told. This is
    // why both groups need a first squadron before either is ordered.
    a->formHyperspaceGate(*b, kByScript);
    b->formHyperspaceGate(*a, kByScript);
}

void SobGroup_UseHyperspaceGate(const char* group, const char* gates) {
    const GroupPair groups(group, gates);
    const Squadron* gateSquadron = groups ? groups.second->getSquadron(0) : nullptr;
    // An empty squadron must be turned away here, because std::ranges::min needs at least one
    // element.
    if (!gateSquadron || !gateSquadron->hasShips())
        return;
    const vector3 centre = groups.first->getAveragePosition();
    // The distance is measured from the centre of the group, so the whole group uses one gate even
    // if another ship is nearer to some of its squadrons. Squared lengths are enough to compare,
    // and of two equally near ships the first is taken.
    const Sob* gate = std::ranges::min(gateSquadron->getShips(), {},
                                       [&](const Sob* ship) { return (ship->getPosition() - centre).lengthSq(); });
    for (Squadron* squadron : squadronsOf(*groups.first))
        squadron->hyperspaceViaGate(gate->getSobID(), kByScript);
}

// Spawning

void SobGroup_Despawn(const char* group) {
    // The squadrons are not taken out of the group here, so SobGroup_Spawn can be given the same
    // group name to find them again.
    for (Squadron* squadron : squadronsOf(group))
        squadron->despawn(kByScript);
}

void SobGroup_Spawn(const char* name, const char* volumeName) {
    const SOBGroup* group = findGroup(name);
    // Goes to arriveAround directly and not through exitHyperspace, so squadrons that are already
    // on the map are passed over without a trace.
    if (const Volume* volume = group ? findVolume(volumeName) : nullptr)
        arriveAround(*group, volume->getPosition(), false);
}

// Finds the group and the volume first, so that nothing is created when either is missing. Then it
// makes the squadron, places it, wakes it and puts it into the group, in that order.
void SobGroup_SpawnNewShipInSobGroup(int player, const char* shipType, const char* squadronName, const char* name,
                                     const char* volumeName) {
    SOBGroup* group = findGroup(name);
    const Volume* volume = group ? findVolume(volumeName) : nullptr;
    if (!volume)
        return;
    // Without such a player the type is not looked up and no squadron is made, so a bad player
    // number ends in the trace below and does not stop the game.
    const bool owned = Universe::instance().getPlayer(player) != nullptr;
    // A type that no file defines stops the game, as it would in a level; the report names the mission's line.
    if (owned && !SobStatic::findOrLoad(SobType::Ship, shipType))
        dbFatalf("SobGroup_SpawnNewShipInSobGroup: could not find ship type (%s)%s", shipType,
                 missionScriptCalls().c_str());
    Squadron* squadron = owned ? SobFactory::addSquadron(squadronName, shipType, player) : nullptr;
    Formation* formation = squadron ? squadron->getFirstFormation() : nullptr;
    // One test covers three failures, as null is handed down the chain: no such player, no
    // squadron made, or a squadron without a formation.
    if (!formation)
        return Caller().trace("failed to create a squadron of (%s)", shipType);
    // The formation is moved before its slots are filled, since the ships take their places from
    // it. Filled first, the slots would still be those of the old position.
    formation->setPositionAndOrientation(volume->getPosition(), matrix3());
    formation->placeShipsInSlots();
    // Woken once the ships stand in their places, and before the group test below, which depends
    // on what waking has done.
    squadron->wakeUp();
    if (!group->isPlayerGroup())  // waking has put it into its own player's group, and it belongs in no other's
        group->addSquadron(squadron);
}

}  // namespace

// The carrier functions come first, then hyperspace, then spawning, in the same order as above. A
// script can call a function only after it has been bound here.
void bindSobGroupDockingActions(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(SobGroup_DockSobGroup, "group, carrierGroup"))
        .does("Each squadron of the group that is not docked flies to the carrier group's first ship with a hold and "
              "docks, then launches as its orders say.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_DockSobGroupAndStayDocked, "group, carrierGroup"))
        .does("Each squadron of the group that is not docked flies to the carrier group's first ship with a hold and "
              "docks, and stays docked.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_DockSobGroupInstant, "group, carrierGroup"))
        .does("Puts each squadron of the group at once into the hold of a carrier of the carrier group that can take "
              "it.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_Launch, "group, carrierGroup"))
        .does("Launches the group's squadrons that are docked with the carrier group's first ship.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SetAutoLaunch, "group, mode"))
        .does("Sets whether the group's squadrons launch when they are built or docked: one of the launch constants; "
              "another number is refused.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_ForceStayDockedIfDocking, "group"))
        .does("The group's squadrons that are on their way to dock stay docked when they get there.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_CreateShip, "carrierGroup, shipType"))
        .does("Builds a ship of that type at once inside the hold of the group's first carrier; the name of a new "
              "group holding it, or nil.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_EnterHyperSpaceOffMap, "group"))
        .does("The group's squadrons jump into hyperspace and leave the map.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_ExitHyperSpace, "group, volume"))
        .does("Brings the group's squadrons out of hyperspace around the volume's position.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_ExitHyperSpaceSobGroup, "group, targetGroup, distance"))
        .does("Brings the group's squadrons out of hyperspace at that distance from the target group, on the side they "
              "are on.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FormHyperspaceGate, "group, otherGroup"))
        .does("The first squadrons of the two groups open a hyperspace gate between them.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_UseHyperspaceGate, "group, gateGroup"))
        .does("The group's squadrons jump through the ship of the gate group nearest to them.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_Despawn, "group"))
        .does("Takes the group's squadrons out of the game until SobGroup_Spawn brings them back.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_Spawn, "group, volume"))
        .does("Brings the group's despawned or off-map squadrons back around the volume's position, without effects.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SpawnNewShipInSobGroup, "player, shipType, squadronName, group, volume"))
        .does("Makes a squadron of that ship type and name for the player at the volume's position, and adds it to the "
              "group; a ship type that no file defines stops the game with the mission's file and line.");
}
