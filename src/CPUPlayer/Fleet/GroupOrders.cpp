/*
 * Turns a decision about some squadrons into the orders that carry it out. For a fight, enemy
 * ships are picked with selectShips, and assignAttack then splits the squadrons among jobs so that
 * none gets two. For a long way, a jump leader is looked for first and a gate second, and either
 * must be within the player's means. Nothing is remembered between calls: what a squadron is doing
 * is read from its own commands, which is how assignAttack passes over boarders and escorts that
 * are busy.
 */
#include "CPUPlayer/Fleet/GroupOrders.h"

#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "Command/Attack/AttackCommand.h"
#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"

namespace {

constexpr float kLocalEnemyRadius = 5500.0f;
constexpr float kLeastThreatRadius = 7000.0f;
constexpr float kThreatRadiusFactor = 1.25f;
constexpr float kAtTargetDistance = 4000.0f;
constexpr std::size_t kLeastSnipers = 2;
constexpr float kShortestShortcut = 10000.0f;
constexpr int kGateCostReserve = 400;

// The types that a computer player treats in a special way, if the game has them.
constexpr std::string_view kJumpLeaderTypes[] = {"KRV_BATTLECRUISER", "DRK_BATTLECRUISER"};
constexpr std::string_view kJumpDriveType = "HYPERSPACE";
constexpr std::string_view kSnipedSubSystemTypes[] = {"HEAVYMISSILEBATTERY", "HEAVYBEAMTURRET", "FRIGATEPRODUCTION",
                                                      "CAPSHIPPRODUCTION"};

// The tables hold names while types are compared by hash, so each name is hashed on the way.
bool isOneOf(std::uint32_t type, std::span<const std::string_view> names) {
    return std::ranges::find(names, type, VkrIdentify::hash) != names.end();
}

// Needs a list that is not empty. The first squadron speaks for all, so a list must not mix
// owners.
int ownerOf(const SquadronList& squadrons) {
    return squadrons[0]->getPlayerIndex();
}

// A faster enemy is left alone only while it is on a move command. With a limit of 200, a ship
// that does 300 is skipped when moving but kept once it stays to fight.
bool isWorthChasing(const Ship* enemy, int playerIndex, float speedLimit) {
    if (!enemy || enemy->isSleeping() || !enemy->getVisibility().isSeenBy(playerIndex))
        return false;
    return enemy->getScaledMaxSpeed() <= speedLimit || !enemy->getSquadron()->isDoing(CommandType::Move);
}

bool isShootingAt(const Squadron& enemy, int playerIndex) {
    // Without an attack command the cast gives null and the answer is no. A victim that is not a
    // ship does not count either.
    const auto* attack = dynamic_cast<const AttackCommand*>(enemy.getCommandOfType(CommandType::Attack));
    const Sob* victim = attack ? attack->getEngagedTarget() : nullptr;
    return victim && victim->asShip() && victim->getOwnerIndex() == playerIndex;
}

Selection shipsWhere(const Selection& ships, auto test) {
    Selection found(Selection::Untracked);
    ships.copyIf([&](const Sob* ship) { return test(*ship->asShip()); }, found);
    return found;
}

/// Moves the squadrons that pass the test out of the list.
SquadronList takeOut(SquadronList& from, const std::function<bool(const Squadron&)>& test) {
    // The matches are collected before the first removal, so the list does not change while it is
    // walked.
    const SquadronList taken = filtered(from, test);
    for (Squadron* squadron : taken)
        from.remove(squadron);
    return taken;
}

/// For squadrons with a job of their own, which leave their strike group for it. False when there is nothing to do.
bool orderSpecialAttack(const SquadronList& squadrons, const Selection& targets) {
    if (squadrons.empty() || targets.empty())
        return false;
    sendAttackOrder(squadrons, targets, false, ownerOf(squadrons), true);
    return true;
}

/// Takes those who have been given a ship to capture out of the list.
void assignCaptures(SquadronList& boarders, const Selection& targets) {
    std::vector<Sob*> prizes =
        shipsWhere(targets, [](const Ship& ship) {
            const CaptureManager* capture = ship.getCaptureManager();
            return capture && capture->getActivationState() != 0 && capture->getDisabledTime() <= 0.0f;
        }).snapshot();
    const vector3 from = boarders.getAveragePosition();
    // Nearest first, so that the far prizes go without when boarders run short.
    std::ranges::stable_sort(prizes, {}, [&](const Sob* prize) { return distanceSq(prize->getPosition(), from); });

    for (const Sob* sob : prizes) {
        const Ship& prize = *sob->asShip();
        // Each squadron is reckoned as one place. With 3 points and 1 ship registered the count
        // starts at 2, so the first two boarders are taken and the rest refused. The sizes are
        // signed: more ships than points give a negative count and nobody is sent, where an
        // unsigned one would wrap to a huge number.
        auto places = std::ssize(prize.getShipStatic().captureStatic->points) -
                      std::ssize(prize.getCaptureManager()->getRegisteredShips());
        if (const SquadronList party = takeOut(boarders, [&](const Squadron&) { return places-- > 0; }); !party.empty())
            sendCaptureOrder(party, prize.getSobID(), ownerOf(party), false);
    }
}

void assignEscorts(const SquadronList& shields, const SquadronList& attackers) {
    // Squadrons that already guard something get no order and keep their charge.
    const SquadronList idle =
        filtered(shields, [](const Squadron& each) { return !each.getCommandOfType(CommandType::Guard); });
    Selection escorted(Selection::Untracked);
    escorted.setFromSquadrons(attackers);
    if (!idle.empty())
        sendGuardOrder(idle, escorted, ownerOf(idle), false);
}

/// At most one on each ship.
Selection findKeySubSystems(const Selection& targets) {
    // The first match in the ship's own order wins. An empty result makes orderSpecialAttack
    // return false, which sends the snipers back to the main body.
    Selection modules(Selection::Untracked);
    for (const Sob* ship : targets) {
        const std::vector<SubSystem*> carried = ship->asShip()->getSubSystems();
        const auto key = std::ranges::find_if(carried, [](const SubSystem* module) {
            return isOneOf(module->getSubSystemStatic().typeStringId, kSnipedSubSystemTypes);
        });
        if (key != carried.end())
            modules.add(*key);
    }
    return modules;
}

}  // namespace

SquadronList listOf(Squadron& squadron) {
    SquadronList list;
    list.pushBack(&squadron);
    return list;
}

// Calls the test exactly once for each squadron, in list order, so a test may carry a count, as
// the one in assignCaptures does.
SquadronList filtered(const SquadronList& squadrons, const std::function<bool(const Squadron&)>& keep) {
    SquadronList kept;
    kept.reserve(squadrons.size());
    for (Squadron* squadron : squadrons) {
        if (keep(*squadron))
            kept.pushBack(squadron);
    }
    return kept;
}

bool isFighting(const Squadron& squadron) {
    return squadron.hasFiredRecently() || squadron.isUnderAttack();
}

// Accepts null. speedOf relies on this check before it dereferences the first ship.
bool hasShipsToMove(const Squadron* squadron) {
    return squadron && squadron->hasShips() && squadron->getFirstShip();
}

float speedOf(const Squadron* squadron) {
    return hasShipsToMove(squadron) ? squadron->getFirstShip()->getScaledMaxSpeed() : 0.0f;
}

// A speed above 0 proves that some squadron has ships, so the list has a first element to read.
// With a slowest speed of 300 and 12000 to go the answer is 40. A result of 0 can also mean that
// nobody is able to move.
float arrivalTime(const SquadronList& squadrons, const vector3& point) {
    const float speed = slowestSpeed(squadrons);
    return speed > 0.0f ? distance(squadrons[0]->getPosition(), point) / speed : 0.0f;
}

void orderMove(const SquadronList& squadrons, const vector3& destination, MoveStyle style) {
    if (!squadrons.empty())
        sendMoveOrder(squadrons, destination, squadrons[0]->getPosition(), ownerOf(squadrons),
                      style == MoveStyle::Fighting, false);
}

void orderHalt(const SquadronList& squadrons) {
    if (!squadrons.empty())
        sendHaltOrder(squadrons, ownerOf(squadrons), false);
}

// Fighting

Selection selectShips(int playerIndex, const vector3& centre, const Squadrons& enemies, float speedLimit,
                      float radius) {
    Selection ships(Selection::Untracked);
    for (const Squadron* enemy : enemies) {
        // One ship stands for its whole squadron. isWorthChasing goes first because it rules out a
        // null ship before the position is read.
        if (Ship* ship = enemy->getFirstShip();
            isWorthChasing(ship, playerIndex, speedLimit) && distance(ship->getPosition(), centre) <= radius)
            ships.add(ship);
    }
    return ships;
}

// Each step takes its squadrons out of `rest`, so the order of steps decides for one that fits
// several jobs. Boarders and snipers who find no work are put back, and whoever remains shoots at
// all the targets.
void assignAttack(const CpuCommon& common, const SquadronList& squadrons, const Selection& targets) {
    // The role is copied into the inner function, which outlives this parameter.
    const auto ofClass = [&](CpuClass role) {
        return [&common, role](const Squadron& each) { return common.classifier->is(each, role); };
    };
    const auto ableTo = [](OrderType order) {
        return [order](const Squadron& each) { return each.canDoCommand(order); };
    };
    SquadronList rest = squadrons;

    const Selection repairers = shipsWhere(
        targets, [](const Ship& ship) { return ship.getSquadron()->isDoing(CommandType::RepairByLatching); });
    if (!repairers.empty())
        orderSpecialAttack(takeOut(rest, ofClass(CpuClass::GoodRepairAttackers)), repairers);

    // Squadrons that are already capturing leave `rest` and are not among the boarders either, so
    // no attack order pulls them off.
    SquadronList boarders = filtered(takeOut(rest, ableTo(OrderType::Capture)),
                                     [](const Squadron& each) { return !each.getCommandOfType(CommandType::Capture); });
    const SquadronList shields = takeOut(rest, ableTo(OrderType::DefenseField));
    const SquadronList snipers =
        common.levelOfDifficulty > 0 ? takeOut(rest, ofClass(CpuClass::SubSystemAttackers)) : SquadronList();

    assignCaptures(boarders, targets);
    rest.addList(boarders);
    // Has to follow the return of the unused boarders, so that they are escorted too. Snipers who
    // come back below are not among the escorted.
    assignEscorts(shields, rest);
    // A lone sniper, or a band with no subsystem to aim at, fights with the others. The size is
    // tested first, so that no special order goes out for a single squadron.
    if (snipers.size() < kLeastSnipers || !orderSpecialAttack(snipers, findKeySubSystems(targets)))
        rest.addList(snipers);
    if (!rest.empty())
        sendAttackOrder(rest, targets, false, common.playerIndex(), false);
}

bool engageLocalEnemies(const CpuCommon& common, const FleetGroup& group) {
    const SquadronList& squadrons = group.getSquadrons();
    const Squadrons enemies = common.allianceAnalysis->enemiesNear(squadrons).enemies;
    // The limit is an average: squadrons of 100 and 300 may chase what does 200, though the slower
    // one cannot keep up.
    const Selection ships =
        selectShips(common.playerIndex(), group.getCentre(), enemies, averageSpeed(squadrons), kLocalEnemyRadius);
    if (!ships.empty())
        assignAttack(common, squadrons, ships);
    return !ships.empty();
}

bool attackThreatArea(const CpuCommon& common, const FleetGroup& group, const FleetTarget& target) {
    const SquadronList& squadrons = group.getSquadrons();
    const vector3 place = target.getPosition();
    // The area is widened by a quarter but has a floor: 4000 becomes 5000 and is raised to 7000,
    // while 8000 becomes 10000.
    const float radius = std::max(kThreatRadiusFactor * target.area.radius, kLeastThreatRadius);
    // The first pass sets no limit on distance, because an enemy far outside the radius still
    // counts while it shoots at this player's ships.
    const Selection ships =
        shipsWhere(selectShips(common.playerIndex(), place, target.area.enemies, averageSpeed(squadrons), kFloatMax),
                   [&](const Ship& ship) {
                       return distance(ship.getPosition(), place) <= radius ||
                              isShootingAt(*ship.getSquadron(), common.playerIndex());
                   });

    // With nobody to fight, the group closes in from afar. If it is there already, false tells the
    // caller that no order was given.
    if (ships.empty()) {
        const bool away = distance(place, group.getPosition()) >= kAtTargetDistance;
        if (away)
            orderMove(squadrons, place, MoveStyle::Fighting);
        return away;
    }

    // Ids in the lists start at 1, so a `capture` of 0 matches no listed target. At the capture
    // target the whole group goes for the enemies who can capture, without a split into jobs; if
    // there are none, the usual assignment follows.
    const bool boardersFirst = target.id == common.fleetCommand->targets().capture;
    if (!boardersFirst || !orderSpecialAttack(squadrons, shipsWhere(ships, [](const Ship& ship) {
                                                  return ship.canDoCommand(OrderType::Capture);
                                              })))
        assignAttack(common, squadrons, ships);
    return true;
}

// Travelling far

const Squadron* findJumpLeader(const CpuCommon& common, const SquadronList& squadrons, const vector3& destination) {
    const auto leader = std::ranges::find_if(squadrons, [](const Squadron* each) {
        return isOneOf(each->getTypeKey(), kJumpLeaderTypes) && each->canDoCommand(OrderType::Hyperspace) &&
               each->getFirstShip()->hasSubSystemOfType(VkrIdentify::hash(kJumpDriveType));
    });
    // Only the first member that qualifies is considered. If its jump costs too much, no other is
    // tried.
    if (leader == squadrons.end())
        return nullptr;

    Selection ships(Selection::Untracked);
    ships.setFromSquadrons(squadrons);
    // The price covers the whole list, reckoned from the leader's place. A balance that just
    // equals it is enough.
    const float cost = HyperspaceManager::computeJumpCost(ships, (*leader)->getPosition(), destination);
    return static_cast<float>(common.player.getResourceUnits()) >= cost ? *leader : nullptr;
}

void orderJump(const SquadronList& squadrons, const Squadron& leader, const vector3& destination) {
    sendHyperspaceOrder(squadrons, destination, leader.getPosition(), false, ownerOf(squadrons), true);
}

const Squadron* findAffordableGate(const CpuCommon& common, const FleetGroup& group, const vector3& destination) {
    const Squadron* gate =
        common.fleetCommand->findGate(group.getPosition(), destination, slowestSpeed(group.getSquadrons()));
    if (!gate)
        return nullptr;
    int cost = 0;
    // Each passage is turned into whole RU before it is added, so the total is a sum of converted
    // prices.
    for (const Squadron* traveller : group.getSquadrons())
        cost += toWholeRU(HyperSpaceViaGateCommand::getPassageCost(traveller, gate));
    // Unlike a jump, a gate must leave more than the reserve: with 1000 RU a total of 599 passes
    // and 600 does not.
    return cost < common.player.getResourceUnits() - kGateCostReserve ? gate : nullptr;
}

void orderThroughGate(const SquadronList& squadrons, const Squadron& gate) {
    sendHyperspaceViaGateOrder(squadrons, gate.getFirstShip()->getSobID(), ownerOf(squadrons));
}

// A jump is preferred to a gate, and no price is worked out for a short way. The result says which
// was ordered, because DefendState has to wait for the end of a gate trip.
Shortcut tryHyperspace(const CpuCommon& common, const FleetGroup& group, const vector3& destination, bool once) {
    if (distance(group.getPosition(), destination) < kShortestShortcut)
        return Shortcut::None;

    const Squadron* leader = findJumpLeader(common, group.getSquadrons(), destination);
    if (leader && !(once && leader->getCommandOfType(CommandType::HyperSpace))) {
        orderJump(group.getSquadrons(), *leader, destination);
        return Shortcut::Jump;
    }
    if (const Squadron* gate = findAffordableGate(common, group, destination)) {
        orderThroughGate(group.getSquadrons(), *gate);
        return Shortcut::Gate;
    }
    return Shortcut::None;
}
