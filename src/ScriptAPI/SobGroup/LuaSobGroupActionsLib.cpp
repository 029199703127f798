// The commands that a script gives to a group. Squadrons that cannot carry one out are left alone.
#include "ScriptAPI/SobGroup/LuaSobGroupLibs.h"

#include "Command/Attack/AttackCommand.h"
#include "Command/Attack/MineFields.h"
#include "Math/Scalar.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "ScriptAPI/Libraries/LuaPlayerLib.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Hold/AutoLaunchMode.h"
#include "Ship/Ship.h"
#include "Sim/OrderType.h"
#include "Sim/PathList.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"
#include "Sob/Volume.h"
#include "Squadron/StrikeGroup.h"
#include "Squadron/StrikeGroupFormationManager.h"
#include "Util/Text.h"

#include <algorithm>

// Gathers the group's squadrons into one selection, the form in which the attack and repair orders
// take their targets.
Selection selectionOf(const SOBGroup& group) {
    Selection ships;
    ships.setFromSquadrons(group.getSquadrons());
    return ships;
}

// Traces a bad index and returns false, so that a script function can give up before it does
// anything.
bool checkPlayerIndex(int index, Caller caller) {
    if (!isPlayerIndex(index))
        caller.trace("bad player index %d", index);
    return isPlayerIndex(index);
}

namespace {

constexpr CommandOrigin kByScript = CommandOrigin::Script;
// The radius used for a volume that is neither a box nor a sphere and so has no size that
// layOutMines can read.
constexpr float kMineFieldRadiusAtPoint = 2000.0f;

// Moving

void SobGroup_Move(int player, const char* group, const char* volumeName) {
    // The index is only checked. It does not filter the group, whose squadrons are all sent
    // whoever owns them.
    if (!checkPlayerIndex(player))
        return;
    const Volume* volume = Vorn::findVolumeByName(volumeName);
    if (!volume)
        return Caller().trace("could not find object to move to (%s)", volumeName);
    for (Squadron* squadron : squadronsOf(group))
        squadron->move(volume->getPosition(), false, kByScript);
}

// Each squadron makes for the nearest point of the target's bounding sphere.
void SobGroup_MoveToSobGroup(const char* group, const char* targets) {
    const GroupPair groups(group, targets);
    // The target is the first ship of the first squadron. If that squadron has no ship the order
    // is dropped, even when later squadrons have some.
    const Squadron* first = groups ? groups.second->getSquadron(0) : nullptr;
    const Ship* target = first ? first->getFirstShip() : nullptr;
    if (!target)
        return;
    for (Squadron* squadron : squadronsOf(*groups.first)) {
        const vector3 away = squadron->getPosition() - target->getPosition();
        // Scales the direction from target to squadron to the length of the bounding radius. With
        // the target at the origin, its radius 50 and the squadron at (300, 0, 400), the distance
        // is 500, the factor about 50 / 500 = 0.1 and the offset about (30, 0, 40).
        const vector3 offset = away * (fastInvSqrt(away.lengthSq()) * target->getBoundingRadius());
        squadron->moveToSob(target->getSobID(), offset, kByScript);
    }
}

void SobGroup_Stop(int player, const char* group) {
    if (checkPlayerIndex(player))
        for (Squadron* squadron : squadronsOf(group))
            squadron->idle(kByScript);
}

void SobGroup_FollowPath(const char* name, const char* pathName, bool forward, bool looped, bool attackMove) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return;
    const PathList::Path* path = Universe::instance().getAIPaths().findByName(pathName);
    // A path without points is refused like a missing one, since it has no nearest point to start
    // from.
    if (!path || path->points.empty())
        return Caller().trace("could not find AI path (%s)", pathName);
    for (Squadron* squadron : squadronsOf(*group)) {
        if (const Ship* ship = squadron->getFirstShip()) {
            // Worked out for each squadron from its own first ship, so the squadrons of a
            // scattered group can join the path at different points.
            const int start = static_cast<int>(path->nearestPointIndex(ship->getPosition()));
            squadron->waypointMove({path->points, forward, start, looped, attackMove}, {}, kByScript);
        }
    }
}

// Works in two passes: first the whole group is stopped, then the squadrons that are not leaders
// are sent to parade. Leaders that are also in the group are therefore stopped but not lined up
// beside themselves.
void SobGroup_ParadeSobGroup(const char* group, const char* leaderName, ParadeMode mode) {
    const Squadrons squadrons = squadronsOf(group);
    const SOBGroup* leaders = Universe::instance().getSOBGroupManager().find(leaderName);
    // A leader group that does not exist, or has no lead ship, is no reason to stop: the parade
    // order is still given, with the id made from null.
    const SobID leader = SobID::of(leaders ? firstLeadShipOf(*leaders) : nullptr);
    const bool atOnce = mode == ParadeMode::Hyperspace || mode == ParadeMode::Appear;
    for (Squadron* squadron : squadrons)
        if (squadron->hasShips())
            squadron->idle(kByScript);
    for (Squadron* squadron : squadrons) {
        if (!squadron->hasShips() || (leaders && leaders->containsSquadron(squadron)))
            continue;
        // Clears the idle order from the first pass as well, so that a parade that happens at once
        // does not join other commands.
        if (atOnce)
            squadron->deleteAllCommands();
        // A mode other than Hyperspace and Appear is passed on as Fly, so a number that a script
        // makes up has no effect of its own.
        squadron->parade(leader, kByScript, atOnce ? mode : ParadeMode::Fly);
    }
}

// Fighting

void attack(const SOBGroup& group, const Selection& targets) {
    // With nothing to attack no order is given, and the squadrons go on with what they were doing.
    // Callers rely on this and do not check their selections for being empty.
    if (!targets.empty())
        for (Squadron* squadron : squadronsOf(group))
            squadron->attack(targets, kByScript);
}

void SobGroup_Attack(int player, const char* group, const char* targets) {
    if (!checkPlayerIndex(player))
        return;
    if (const GroupPair groups{group, targets})
        attack(*groups.first, selectionOf(*groups.second));
}

void SobGroup_AttackPlayer(const char* name, int player) {
    // The index is tested before anything else, so that a bad one never reaches getPlayer.
    if (const SOBGroup* group = checkPlayerIndex(player) ? findGroup(name) : nullptr)
        attack(*group, Universe::instance().getPlayer(player)->getOwnedShips());
}

void SobGroup_AttackSobGroupHardPoint(const char* group, const char* targets, const char* hardPoint) {
    const GroupPair groups(group, targets);
    if (!groups)
        return;
    Selection subSystems;
    // Ships with nothing at that hardpoint are passed over. If that leaves no subsystem, attack
    // gives no order, and the ships themselves are not attacked instead.
    for (const Ship* ship : shipsOf(*groups.second))
        if (SubSystem* subSystem = ship->getSubSystemAtHardPoint(hardPoint))
            subSystems.add(subSystem);
    attack(*groups.first, subSystems);
}

void SobGroup_Kamikaze(const char* group, const char* targets) {
    const GroupPair groups(group, targets);
    // Without this check, a target group with no ships would give no new attack, and the loop
    // below would turn attacks ordered earlier into kamikaze runs.
    if (!groups || !firstShipOf(*groups.second))
        return;
    attack(*groups.first, selectionOf(*groups.second));
    // Has to follow the attack order, because kamikaze is set on the attack command that the order
    // creates. Squadrons that have no such command are passed over.
    for (const Squadron* squadron : squadronsOf(*groups.first))
        if (auto* command = findCommand<AttackCommand>(*squadron, CommandType::Attack))
            command->kamikaze();
}

void SobGroup_GuardSobGroup(const char* group, const char* guarded) {
    const GroupPair groups(group, guarded);
    // Only the ships of the first squadron are guarded, however many squadrons the other group
    // has.
    if (const Squadron* target = groups ? groups.second->getSquadron(0) : nullptr)
        for (Squadron* squadron : squadronsOf(*groups.first))
            squadron->guard(target->getShips(), kByScript);
}

// Goes through all squadrons of the universe once for each squadron of the group, so the cost
// grows with the product of the two numbers.
void SobGroup_MakeUntargeted(const char* group) {
    for (const Squadron* target : squadronsOf(group)) {
        if (!target->hasShips())
            continue;
        for (const auto& [id, squadron] : Universe::instance().getSquadrons()) {
            const auto* command = findCommand<AttackCommand>(*squadron, CommandType::Attack);
            // One shared ship is enough. An attacker with targets in this group and in others
            // stops altogether and does not go on with the rest. A squadron that has itself among
            // its targets is left as it is.
            if (command && squadron.get() != target && squadron->hasShips() &&
                command->getTargets().intersects(target->getShips()))
                squadron->idle(CommandOrigin::Game);
        }
    }
}

// Returns shares of mine positions for the given number of layers. The shape decides how they are
// laid out: a box by its extent, anything else as a sphere round its position.
std::vector<MinePoints> layOutMines(const Volume& volume, float density, std::size_t layers) {
    // The box is passed on as its centre and half its size. Corners (-100, 0, 200) and (300, 200,
    // 800) give the centre (100, 100, 500) and the half size (200, 100, 300).
    if (const auto* box = dynamic_cast<const AxisAlignBox*>(&volume))
        return layMineBox(box->getOrientation(), (box->getMin() + box->getMax()) * 0.5f,
                          (box->getMax() - box->getMin()) * 0.5f, layers);
    const auto* sphere = dynamic_cast<const Sphere*>(&volume);
    return layMineSphere(volume.getPosition(), sphere ? sphere->getRadius() : kMineFieldRadiusAtPoint, density, layers);
}

void SobGroup_DeployMines(const char* name, const char* volumeName, float density) {
    const SOBGroup* group = findGroup(name);
    const Volume* volume = group ? findVolume(volumeName) : nullptr;
    if (!volume)
        return;
    Squadrons layers = squadronsOf(*group);
    // Squadrons that cannot lay mines must go before the field is divided, since the number left
    // decides how many shares are asked for. Shares given to the others would never be laid.
    std::erase_if(layers, [](const Squadron* squadron) { return !squadron->canDoCommand(OrderType::LayMines); });
    if (layers.empty())
        return Caller().trace("no mine layer squadrons in group (%s)", name);
    const std::vector<MinePoints> shares = layOutMines(*volume, density, layers.size());
    // The lists are walked together up to the shorter one. With four layers and three shares, the
    // fourth layer gets no order.
    for (std::size_t i = 0; i < std::min(layers.size(), shares.size()); ++i)
        layers[i]->layMines(shares[i], kByScript);
}

// Working

void SobGroup_CaptureSobGroup(const char* group, const char* targets) {
    const GroupPair groups(group, targets);
    // Aims at the first lead ship, where SobGroup_SalvageSobGroup aims at the first ship. The
    // whole group gets the same single target.
    if (const Ship* target = groups ? firstLeadShipOf(*groups.second) : nullptr)
        for (Squadron* squadron : squadronsOf(*groups.first))
            squadron->capture(target->getSobID(), kByScript);
}

void SobGroup_SalvageSobGroup(const char* group, const char* targets) {
    const GroupPair groups(group, targets);
    if (const Ship* target = groups ? firstShipOf(*groups.second) : nullptr)
        for (Squadron* squadron : squadronsOf(*groups.first))
            squadron->salvage(target->getSobID(), kByScript);
}

void SobGroup_RepairSobGroup(const char* group, const char* targets) {
    const GroupPair groups(group, targets);
    // Tests for squadrons, not for ships: a group whose squadrons are listed but empty still gets
    // past this line.
    if (!groups || groups.second->getSquadrons().empty())
        return;
    const Selection ships = selectionOf(*groups.second);
    for (Squadron* squadron : squadronsOf(*groups.first))
        squadron->repair(ships, kByScript);
}

void SobGroup_Resource(int player, const char* group) {
    // The empty selection names no resource, which leaves the choice to the collectors.
    if (checkPlayerIndex(player))
        for (Squadron* squadron : squadronsOf(group))
            squadron->resource(Selection(), kByScript);
}

// Stances

void SobGroup_SetTactics(const char* group, int tactics) {
    // The number comes straight from the script, so it is checked before the cast. Otherwise a
    // value outside the enum would reach every squadron of the group.
    if (!isTacticsType(tactics))
        return Caller().trace("illegal tactics value (%d)", tactics);
    for (Squadron* squadron : squadronsOf(group))
        squadron->setTactics(static_cast<TacticsType>(tactics));
}

// A formation that the game does not list would end the game when it is read.
bool isStrikeGroupFormation(std::string_view name) {
    // Capitals do not matter, so a script may write the name in either case. The name is passed on
    // afterwards as the script wrote it.
    return std::ranges::any_of(StrikeGroupFormationManager::instance().getFormationNames(),
                               [&](const std::string& each) { return strEqualNoCase(each, name); });
}

void SobGroup_FormStrikeGroup(const char* group, const char* formation) {
    if (!isStrikeGroupFormation(formation))
        return Caller().trace("could not find strike group formation (%s)", formation);
    Squadrons members = squadronsOf(group);
    // Squadrons that are asleep, in hyperspace or docked are dropped one by one, and the rest
    // still form up. If none is left, no strike group is made and nothing is traced.
    std::erase_if(members, [](const Squadron* squadron) {
        return squadron->isSleeping() || squadron->isInHyperspace() || findCompletedDock(*squadron);
    });
    if (!members.empty())
        StrikeGroup::formStrikeGroup(members, formation);
}

}  // namespace

// Makes the functions above callable from scripts. The quoted names follow the order of the C++
// parameters, so a change to a signature needs the same change here.
void bindSobGroupOrders(LuaLibrary& lib) {
    addTacticsConstants(lib);
    // These are the values that SobGroup_SetAutoLaunch accepts. That function is bound in
    // bindSobGroupDockingActions, so a script needs both sets of bindings to use them by name.
    lib.constant("ShipHoldLaunch", AutoLaunchMode::Launch);
    lib.constant("ShipHoldStayDockedUpToLimit", AutoLaunchMode::StayDockedUpToLimit);
    lib.constant("ShipHoldStayDockedAlways", AutoLaunchMode::StayDockedAlways);

    lib.bind(SCRIPT_FUNCTION(SobGroup_Move, "player, group, volume"))
        .does("Sends each squadron of the group to the volume's position.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_MoveToSobGroup, "group, targetGroup"))
        .does("Sends each squadron to the nearest point of the other group's first ship's bounding sphere.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_Stop, "player, group")).does("Stops each squadron of the group where it is.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FollowPath, "group, path, forward, looped, attackMove"))
        .does("Flies the group along the level's path from its nearest point, either way, once or round and round.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_ParadeSobGroup, "group, leaders, mode"))
        .does("Lines the group up beside the leader group's first ship: flying there, or at once in hyperspace or in "
              "place.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_Attack, "player, group, targetGroup"))
        .does("Each squadron attacks the other group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AttackPlayer, "group, player"))
        .does("Each squadron attacks every ship of the player.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_AttackSobGroupHardPoint, "group, targetGroup, hardPoint"))
        .does("Each squadron attacks the modules at that hardpoint of the other group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_Kamikaze, "group, targetGroup"))
        .does("Each squadron attacks the other group and rams it.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_GuardSobGroup, "group, guardedGroup"))
        .does("Each squadron guards the first squadron of the other group.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_MakeUntargeted, "group"))
        .does("Every squadron that attacks the group's ships stops.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_DeployMines, "group, volume, density"))
        .does("Shares the volume out among the group's minelayers, which lay mines in it at that density.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_CaptureSobGroup, "group, targetGroup"))
        .does("Each squadron sets out to capture the other group's first ship.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_SalvageSobGroup, "group, targetGroup"))
        .does("Each squadron sets out to salvage the other group's first ship.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_RepairSobGroup, "group, targetGroup"))
        .does("Each squadron repairs the other group's ships.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_Resource, "player, group"))
        .does("The group's collectors set out to harvest, choosing the resources themselves.");

    lib.bind(SCRIPT_FUNCTION(SobGroup_SetTactics, "group, tactics"))
        .does("Sets each squadron's tactics: one of the tactics constants.");
    lib.bind(SCRIPT_FUNCTION(SobGroup_FormStrikeGroup, "group, formation"))
        .does("Forms the group's squadrons that are awake, in normal space and undocked into a strike group of that "
              "formation.");
}
