// From what the player clicked to orders: the target dispatcher, the target filters of each mode, and the builders
// that pick the ships able to take part and hand the order to the order senders. Nothing here changes the game: the
// order takes effect when the simulation runs the frame that carries it.
#include "Command/Dock/DockCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUICommand.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/OrderFeedbackManager.h"
#include "MainUI/SensorsBlobs.h"
#include "MainUI/UISelection.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/AbilityType.h"
#include "Ship/Ship.h"
#include "Sim/GameEventSys.h"
#include "Sim/GameEvents.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SobID.h"
#include "Sim/SobType.h"
#include "Sim/Universe.h"
#include "Sim/WaypointManager.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "Squadron/StrikeGroup.h"

#include <algorithm>

namespace {

using namespace SelectionTest;

constexpr float kMoveNextToGap = 50.0f;  // between the ships and the target they move next to

// The order senders take squadrons, not ships, so the builders pass their filtered ships through
// here. An empty list means there is nobody to order, and the builders test for that before they
// send.
SquadronList squadronsOf(const Selection& ships) {
    SquadronList squadrons;
    squadrons.addSquadronsOfShips(ships);
    return squadrons;
}

// False for anything that is not a ship, so subsystems, waypoints and resources drop out of each
// filter built on this, and what passes can be used through asShip() without a null test.
bool can(const Sob* sob, AbilityType ability) {
    const Ship* ship = sob->asShip();
    return ship && ship->canDoAbility(ability);
}

/// What a guard order can go to: a ship that is not an enemy's.
bool isGuardable(const Sob* sob) {
    return sob->asShip() && !isEnemy(sob);
}

/// What a dock order can go to: a carrier that is not an enemy's.
bool isFriendlyCarrier(const Sob* sob) {
    return can(sob, AB_AcceptDocking) && !isEnemy(sob);
}

// The counterpart of only(): what fails the predicate is kept. Several builders call both with the
// same ability to split a selection into the ships that carry out the order and those that merely
// go along.
Selection without(const Selection& sobs, auto predicate) {
    Selection kept;
    sobs.filterOutInto(predicate, kept);
    return kept;
}

// Gives a new set and leaves the given one alone, so the dispatcher can filter the same targets in
// a different way for each mode.
Selection only(const Selection& sobs, auto predicate) {
    Selection kept;
    sobs.copyIf(predicate, kept);
    return kept;
}

// 0 for an empty set, since the running maximum starts there.
float largestRadius(const Selection& sobs) {
    float radius = 0.0f;
    for (const Sob* sob : sobs)
        radius = std::max(radius, sob->getBoundingRadius());
    return radius;
}

}  // namespace

// Shared terms

Selection MainUIImpl::abledShips(const Selection& sobs, int ability) {
    // The ability comes as a plain int and is cast back to AbilityType here, so callers must pass
    // one of the AB_ values.
    return only(sobs, [&](const Sob* sob) { return can(sob, AbilityType(ability)); });
}

// True when the ships include only part of some strike group; the senders get this as their split
// flag. The answer depends on the set asked about: orderAttack asks about the attackers alone,
// while orderCapture and orderGuard ask about all the ships given, before those without the
// ability are taken out.
bool MainUIImpl::splitOf(const Selection& ships) {
    return !StrikeGroup::areStrikeGroupsWhole(ships);
}

// Falls back to index 0 when there are no game settings.
int MainUIImpl::localPlayerIndex() {
    const GameSettings* settings = GameSettings::i();
    return settings ? settings->getLocalPlayerIndex() : 0;
}

// Marks the ships for the order feedback that the frame's rOrders pass draws. Many builders call
// this whether or not an order was sent, and without a manager it does nothing.
void MainUIImpl::feedback(const Selection& ships) {
    if (OrderFeedbackManager* manager = OrderFeedbackManager::instance())
        manager->add(ships);
}

// The target dispatcher

void MainUIImpl::orderOnTargets(const Selection& givenTargets, bool select) {
    // With no targets the mode stays as it is, because the reset at the end is not reached. Past
    // this point targets.front() is valid, which the single-target modes rely on.
    if (givenTargets.empty())
        return;
    const Selection targets(givenTargets);  // the given set may be one of the interface's own
    const Selection selected(selection->getSelected());
    using enum CommandMode;
    // A case that ends in break drops back out of its mode at the bottom, even when its filter
    // rejected every target: an attack click on a friendly ship sends nothing and still ends the
    // attack mode. Add, Eye and the default case return instead and leave the mode as it is.
    switch (commandMode) {
    case Attack: attackTargets(targets); break;
    case ForceAttack: forceAttackTargets(targets); break;
    case Add: {
        selection->clearInspected();
        // Ships of other players are dropped here, so adding can never mix them into the
        // selection.
        const Selection own = only(targets, [](const Sob* sob) {
            return sob->getSobType() == SobType::Waypoint || isControllableByLocalPlayer(sob);
        });
        // The test looks at all the targets, not just the player's own, so one ship among the
        // waypoints sends the whole set to the ship branch.
        if (targets.allOfType(SobType::Waypoint)) {
            // Waypoints join a selection that consists of waypoints alone; otherwise they replace
            // it. Together with the loop at the end of the ship branch this keeps ships and
            // waypoints from being selected together.
            if (selection->hasOnlyCategory(UISelection::Selected, SelectionCategory::Waypoint))
                selection->selectList(own);
            else
                selection->setSelection(own, nullptr);
        } else {
            // With nothing of its own among the targets, there is nothing to add: no selection event.
            if (own.all([](const Sob* sob) { return sob->isSelected(); })) {
                // Adding works as a toggle on the whole set. If three ships are clicked and all
                // three are selected, they are taken off; if one of them is not, all three end up
                // selected.
                selection->deselectShips(own);
            } else {
                selection->selectList(own);
                raiseShipsSelected();
            }
            // The loop runs over a snapshot because deselectShip changes the selection that is
            // being walked.
            for (Sob* sob : selection->getSelected().snapshot())
                if (sob->getSobType() == SobType::Waypoint)
                    selection->deselectShip(sob);
        }
        // The selection has changed, so what it can do is worked out again before returning; the
        // default case does the same.
        recomputeCapabilities();
        return;
    }
    case Eye: {
        // The camera moves only if something can be focused on. The selection is not touched, so
        // looking at an object does not disturb the ships about to be ordered.
        const Selection focusable = only(targets, isFocusable);
        if (!focusable.empty())
            if (CameraCommand* camera = CameraCommand::instance())
                camera->focusOnSelection(focusable, true, false, true);
        return;
    }
    case Guard: guardTargets(targets); break;
    case Harvest:
        // A target that can harvest is a collector, not a resource. The order then goes to the
        // collectors among the targets, which look for work by themselves, and the selected ships
        // are not used. Otherwise the selected ships are sent to the harvestable targets.
        if (targets.any([](const Sob* sob) { return can(sob, AB_Harvest); }))
            orderHarvestAnywhere(targets);
        else
            orderHarvest(selected, only(targets, isHarvestable));
        break;
    case Dock: dockTargets(targets); break;
    case Repair: repairTargets(targets); break;
    case Cloak: orderCloak(selected); break;
    case Capture: captureTargets(targets); break;
    // This mode takes the first target as it is, without a filter; the same holds for
    // SetRallyObject below.
    case ShipRelativeMove: orderMoveNextTo(selected, SobID::of(targets.front())); break;
    case FormGate: {
        const Selection formers = only(targets, canFormGate);
        if (!formers.empty())
            orderFormGate(selected, formers);
        break;
    }
    case HyperspaceViaGate: gateTargets(targets); break;
    case SpecialAttack: specialAttackTargets(targets); break;
    case SetRallyObject: orderRallyObject(selected, SobID::of(targets.front())); break;
    case DefenseField: orderDefenseField(selected); break;
    case Salvage: {
        // One target is salvaged at a time: the first that passes the filter, and it has to be a
        // ship.
        const Selection salvageable = only(targets, isSalvageable);
        if (!salvageable.empty() && salvageable.front()->asShip())
            orderSalvage(selected, salvageable.front());
        break;
    }
    // No order is pending, so the click is a plain selection, and the caller can turn that off
    // with select.
    default: {
        if (!select)
            return;
        Selection chosen;
        // A ship brings its whole group along, while a subsystem or a waypoint is taken alone.
        // Waypoints can be picked only in waypoint mode.
        for (Sob* target : targets) {
            if (target->asShip())
                chosen.addSelection(groupOf(target));
            else if ((target->asSubSystem() || (target->getSobType() == SobType::Waypoint && waypointMode)) &&
                     isSelectable(target))
                chosen.add(target);
        }
        // A single ship that is not the player's own turns the whole pick into an inspection: with
        // five own ships and one other among the targets, all that was chosen goes to the
        // inspected set and the selection is not replaced.
        if (targets.any([](const Sob* sob) { return sob->asShip() && !isOwnShip(sob); })) {
            selection->setInspected(chosen);
        } else {
            // Subsystems and waypoints can be selected here without a ship among them, and then no
            // ship selection event is raised.
            selection->setSelection(chosen, nullptr);
            if (chosen.any(isOwnShip))
                raiseShipsSelected();
        }
        recomputeCapabilities();
        return;
    }
    }
    resetCommandMode();
}

// Target filters

std::uint32_t MainUIImpl::rightClickMenuTargetFor(int command) const {
    // The menu keeps an id rather than a pointer, so a target that died while the menu was open
    // comes back as null and gives 0. So does a target that is itself selected, as the ships would
    // be ordered onto one of their own number.
    Sob* target = SobID(rightClickMenuTarget).getLiving();
    if (!target || selection->getSelected().contains(target))
        return 0;
    bool aimable = false;
    // Each command uses the test that its own target method applies later, so an id returned from
    // here is not rejected there. Capture is narrower: captureTargets also accepts a subsystem and
    // goes on to its parent ship, but here the target must be a ship.
    switch (MainUICommand(command)) {
    case MainUICommand::Attack: aimable = isAttackableEnemy(target); break;
    // Its order goes at a ship only: over anything else the menu gives the mode that waits for one.
    case MainUICommand::SpecialAttack: aimable = target->asShip() && isAttackableEnemy(target); break;
    case MainUICommand::Guard: aimable = isGuardable(target); break;
    case MainUICommand::Harvest: aimable = isHarvestable(target); break;
    case MainUICommand::Dock: aimable = isFriendlyCarrier(target); break;
    case MainUICommand::Capture: aimable = target->asShip() && isCapturable(target); break;
    default: break;
    }
    // 0 stands for no target, both for a command that has no case above and for a target that
    // fails its test.
    return aimable ? rightClickMenuTarget : 0;
}

void MainUIImpl::attackTargets(const Selection& targets) {
    // Attacking what is not an enemy takes the force-attack mode.
    const Selection attackable = only(targets, isAttackableEnemy);
    if (!attackable.empty())
        orderAttack(selection->getSelected(), attackable, false);
}

// The filter here does not ask for an enemy, so the player's own ships can pass it. That is why
// the selection's squadrons are taken out afterwards, and whole: selecting one ship of a squadron
// protects its unselected members too.
void MainUIImpl::forceAttackTargets(const Selection& targets) {
    Selection attackable = only(targets, isAttackable);
    // A group never attacks itself.
    for (const Squadron* squadron : squadronsOf(selection->getSelected()))
        attackable.removeSelection(squadron->getShips());
    if (!attackable.empty())
        orderAttack(selection->getSelected(), attackable, false);
}

// Takes the first capturable target. A subsystem stands for the ship that carries it, because the
// capture order names a ship. A target that is neither ship nor subsystem is dropped, as is a
// subsystem without a parent.
void MainUIImpl::captureTargets(const Selection& targets) {
    const Selection capturable = only(targets, isCapturable);
    if (capturable.empty())
        return;
    Sob* target = capturable.front();
    if (const SubSystem* subSystem = target->asSubSystem())
        target = subSystem->getParentShip();
    else if (!target->asShip())
        return;
    if (target)
        orderCapture(selection->getSelected(), target);
}

void MainUIImpl::dockTargets(const Selection& targets) {
    const Selection carriers = only(targets, isFriendlyCarrier);
    if (!carriers.empty())
        orderDock(selection->getSelected(), carriers);
}

// orderGuard passes its targets on without testing them, so the filter here is what keeps enemies
// out of a guard order.
void MainUIImpl::guardTargets(const Selection& targets) {
    const Selection guardable = only(targets, isGuardable);
    if (!guardable.empty())
        orderGuard(selection->getSelected(), guardable);
}

// A jump goes through one gate, so the first usable one among the targets is taken.
void MainUIImpl::gateTargets(const Selection& targets) {
    const Selection gates = only(targets, isUsableGate);
    if (!gates.empty())
        orderGateJump(selection->getSelected(), SobID::of(gates.front()));
}

void MainUIImpl::repairTargets(const Selection& targets) {
    const Selection repairable = only(targets, isRepairable);
    if (!repairable.empty())
        orderRepair(selection->getSelected(), repairable);
}

// A choice of 0 lets every selected ship with a special attack take part. Any other value is the
// attack's index plus one, so a choice of 2 picks the ships whose index is 1. Ships with a
// different special attack then get no order at all.
void MainUIImpl::specialAttackTargets(const Selection& targets) {
    const Selection attackable = only(targets, isAttackableEnemy);
    if (attackable.empty())
        return;
    if (specialAttackChoice == 0) {
        orderAttack(selection->getSelected(), attackable, true);
        return;
    }
    const Selection chosen = only(selection->getSelected(), [&](const Sob* sob) {
        const Ship* ship = sob->asShip();
        return ship && ship->canDoAbility(AB_SpecialAttack) && ship->getSpecialAttackIndex() == specialAttackChoice - 1;
    });
    if (!chosen.empty())
        orderAttack(chosen, attackable, true);
}

// Order builders

void MainUIImpl::orderAttack(const Selection& ships, const Selection& targets, bool special) {
    // The flag decides both which ability a ship needs and which kind of attack is sent. The
    // targets go out as given, so callers filter them first; orderCapture uses this to attack a
    // target it has already chosen.
    const Selection attackers = abledShips(ships, special ? AB_SpecialAttack : AB_Attack);
    const SquadronList squadrons = squadronsOf(attackers);
    if (!squadrons.empty())
        sendAttackOrder(squadrons, targets, special, localPlayerIndex(), splitOf(attackers));
    feedback(attackers);
    feedback(ships);
}

// Sends the ships to a point beside the first target, on the side they come from. Other builders
// use it for the ships that lack the ordered ability, often with an empty set, hence the early
// return. AB_Move is not tested here; orderMoveNextTo filters for it before calling.
void MainUIImpl::orderMoveToTarget(const Selection& ships, const Selection& targets, bool wholeStrikeGroups) {
    if (ships.empty() || targets.empty())
        return;
    vector3 centre;
    ships.getBounds(nullptr, nullptr, &centre);
    const float shipRadius = largestRadius(ships);
    const Sob* target = targets.front();
    const float targetRadius = target->getBoundingRadius();
    // The offset points from the target towards the ships and is flattened before its length is
    // set, so that the whole gap lies in the horizontal plane. With ships at (300, 400, 0) from
    // the target, radii of 200 and 30 and the gap of 50, it becomes (300, 0, 0) and then (280, 0,
    // 0).
    vector3 offset = centre - target->getPosition();
    offset.y = 0.0f;
    offset.setLength(std::abs(targetRadius) + std::abs(shipRadius) + kMoveNextToGap);
    const SquadronList squadrons = squadronsOf(ships);
    // The sender wants to know whether groups are split, the opposite of wholeStrikeGroups, so the
    // flag is inverted.
    if (!squadrons.empty())
        sendMoveToSobOrder(squadrons, SobID::of(target), offset, centre, localPlayerIndex(), !wholeStrikeGroups);
    feedback(ships);
}

// Ships that cannot capture attack the target meanwhile, as far as they have the attack ability,
// which orderAttack checks. Without capturers this becomes a plain attack.
void MainUIImpl::orderCapture(const Selection& ships, Sob* target) {
    Selection targets;
    targets.add(target);
    const Selection others = without(ships, [](const Sob* sob) { return can(sob, AB_Capture); });
    if (!others.empty())
        orderAttack(others, targets, false);
    const Selection capturers = abledShips(ships, AB_Capture);
    const SquadronList squadrons = squadronsOf(capturers);
    if (!squadrons.empty())
        sendCaptureOrder(squadrons, SobID::of(target), localPlayerIndex(), splitOf(ships));
    feedback(capturers);
}

// One click gives all the ships the same state. If even one cloaker is uncovered, the order is to
// cloak: with two of three cloaked, all are told to cloak, and only when all three are cloaked are
// they told to uncloak.
void MainUIImpl::orderCloak(const Selection& ships) {
    const Selection cloakers = only(ships, canCloak);
    if (cloakers.empty())
        return;
    // The manager is used without a null test, so canCloak has to let through only ships that have
    // one. The early return above matters as well: for an empty set all() would be true and the
    // order would be to uncloak.
    const bool allCloaked = cloakers.all([](const Sob* sob) { return sob->asShip()->getCloakManager()->isCloaked(); });
    const SquadronList squadrons = squadronsOf(ships);
    if (!squadrons.empty())
        sendCloakOrder(squadrons, !allCloaked, localPlayerIndex());
}

// The same toggle as orderCloak: the field goes up unless every ship able to raise one already has
// it on.
void MainUIImpl::orderDefenseField(const Selection& ships) {
    const Selection raisers = only(ships, canRaiseDefenseField);
    if (raisers.empty())
        return;
    const bool allUp = raisers.all([](const Sob* sob) { return sob->asShip()->getDefenseFieldManager()->isOn(); });
    const SquadronList squadrons = squadronsOf(ships);
    if (!squadrons.empty())
        sendDefenseFieldOrder(squadrons, !allUp, localPlayerIndex());
}

// Splits the ships by what they can do. Those without the dock ability move next to the carrier,
// and those that can dock with this carrier get the dock order. Only the first carrier is used for
// docking, even when several are given.
void MainUIImpl::orderDock(const Selection& ships, const Selection& givenCarriers) {
    const Selection carriers = only(givenCarriers, [](const Sob* sob) { return can(sob, AB_AcceptDocking); });
    if (carriers.empty())
        return;
    // Worked out from all the ships before they are divided, so that leaving the dockers out of
    // the walkers does not itself make a group count as split.
    const bool whole = !splitOf(ships);
    const Selection walkers = without(ships, [](const Sob* sob) { return can(sob, AB_Dock); });
    orderMoveToTarget(walkers, carriers, whole);
    Selection dockers = only(ships, canDock);
    // A carrier may be able to dock too; taking the targets out keeps it from being ordered to
    // dock with itself.
    dockers.removeSelection(carriers);
    if (dockers.empty())
        return;
    // asShip() cannot be null here, because the filter above kept only ships that accept docking.
    const Ship* carrier = carriers.front()->asShip();
    Selection rejected;
    // Being able to dock in general does not mean fitting this carrier, so each pair is checked.
    // The loop walks a snapshot because it removes ships from dockers as it goes.
    for (Sob* docker : dockers.snapshot()) {
        if (!docker->asShip() || !DockCommand::canDockWith(*carrier, *docker)) {
            dockers.remove(docker);
            rejected.add(docker);
        }
    }
    orderMoveToTarget(rejected, Selection(selection->getMouseOver()), false);
    const SquadronList squadrons = squadronsOf(dockers);
    if (!squadrons.empty())
        sendDockOrder(squadrons, SobID::of(carrier), localPlayerIndex(), splitOf(dockers));
    feedback(ships);
}

// The empty id names no carrier. The split flag is always true here, unlike in orderDock, so each
// squadron is sent without regard to its strike group being whole.
void MainUIImpl::orderDockAnywhere(const Selection& ships) {
    const SquadronList squadrons = squadronsOf(only(ships, canDock));
    if (!squadrons.empty())
        sendDockOrder(squadrons, SobID(), localPlayerIndex(), true);
    feedback(ships);
}

// The three points go to the sender unchanged; the builder's part is to pick the ships that can
// lay mines.
void MainUIImpl::orderLayMines(const Selection& ships, const vector3& centre, const vector3& destination,
                               const vector3& corner) {
    const Selection miners = abledShips(ships, AB_Mine);
    const SquadronList squadrons = squadronsOf(miners);
    if (!squadrons.empty())
        sendLayMinesOrder(squadrons, centre, destination, corner, localPlayerIndex());
    feedback(miners);
}

// A gate needs one ship on each side, so the first able ship is paired with the first able target.
// If either side has none, nothing is sent.
void MainUIImpl::orderFormGate(const Selection& ships, const Selection& targets) {
    const auto former = [](const Sob* sob) { return can(sob, AB_FormHyperspaceGate); };
    const auto ship = std::ranges::find_if(ships, former);
    const auto partner = std::ranges::find_if(targets, former);
    if (ship == ships.end() || partner == targets.end())
        return;
    const Squadron* squadron = (*ship)->asShip()->getSquadron();
    if (!squadron)
        return;
    SquadronList one;
    // The order goes to the ship's whole squadron, not just the ship found. The list holds
    // non-const pointers, so the const that came with the read-only selection is cast away to
    // build it.
    one.pushBack(const_cast<Squadron*>(squadron));
    sendFormHyperspaceGateOrder(one, SobID::of(*partner), localPlayerIndex());
    feedback(squadron->getShips());
}

// Ships that cannot guard still come along: they move next to the first target while the rest get
// the guard order for all the targets. The split flag comes from the whole set in both orders, so
// a group with both kinds of ship is not treated as split.
void MainUIImpl::orderGuard(const Selection& ships, const Selection& targets) {
    const Selection walkers = without(ships, [](const Sob* sob) { return can(sob, AB_Guard); });
    orderMoveToTarget(walkers, targets, !splitOf(ships));
    const Selection guards = abledShips(ships, AB_Guard);
    const SquadronList squadrons = squadronsOf(guards);
    if (!squadrons.empty())
        sendGuardOrder(squadrons, targets, localPlayerIndex(), splitOf(ships));
    feedback(ships);
}

// One ship that can stop is enough for the order to go out, and it then goes to the squadrons of
// all the given ships, not just the able ones.
void MainUIImpl::orderHalt(const Selection& ships) {
    if (abledShips(ships, AB_Stop).empty())
        return;
    const SquadronList squadrons = squadronsOf(ships);
    if (!squadrons.empty())
        sendHaltOrder(squadrons, localPlayerIndex(), splitOf(ships));
}

// Gives the ships three roles: collectors harvest, ships that can both take in dockers and guard
// escort the collectors, and the others move next to the first target. Without a collector none of
// them gets an order.
void MainUIImpl::orderHarvest(const Selection& ships, const Selection& targets) {
    const Selection harvesters = abledShips(ships, AB_Harvest);
    const auto escort = [](const Sob* sob) {
        return !can(sob, AB_Harvest) && can(sob, AB_AcceptDocking) && can(sob, AB_Guard);
    };
    const Selection escorts = only(ships, escort);
    const Selection rest = only(ships, [&](const Sob* sob) { return !can(sob, AB_Harvest) && !escort(sob); });
    if (harvesters.empty())
        return;
    const SquadronList escortSquadrons = squadronsOf(escorts);
    if (!escortSquadrons.empty()) {
        sendGuardOrder(escortSquadrons, harvesters, localPlayerIndex(), splitOf(escorts));
        feedback(escorts);
    }
    orderMoveToTarget(rest, targets, !splitOf(ships));
    // The collectors get only what can be harvested. The set is not const because the nearby
    // resources are added to it below; that call needs a collector, which the earlier return on an
    // empty harvesters set guarantees.
    Selection harvestable = only(targets, isHarvestable);
    if (harvestable.empty())
        return;
    // The rest of the field goes with the rocks clicked on, so that a collector that empties one carries on there
    // rather than at whatever lies nearest to it.
    ResourceCommand::addNearbyResources(harvestable, harvesters.front()->asShip());
    const SquadronList squadrons = squadronsOf(harvesters);
    if (!squadrons.empty()) {
        sendResourceOrder(squadrons, harvestable, localPlayerIndex(), splitOf(harvesters));
        feedback(harvesters);
    }
}

// The dispatcher passes the clicked targets here, not the selection. The empty target set in the
// order names no resource.
void MainUIImpl::orderHarvestAnywhere(const Selection& ships) {
    // Only the player's own collectors: a ship of another player under the mouse is not ours to order.
    const Selection harvesters = only(abledShips(ships, AB_Harvest), isOwnShip);
    const SquadronList squadrons = squadronsOf(harvesters);
    if (!squadrons.empty())
        sendResourceOrder(squadrons, Selection(), localPlayerIndex(), splitOf(harvesters));
    feedback(ships);
}

// Two permissions are needed: the player's own to use hyperspace, and the ability on each ship. If
// the player's is missing, nothing is sent and no ship is marked.
void MainUIImpl::orderHyperspace(const Selection& ships, const vector3& destination, const vector3& centre) {
    const Player* local = Universe::instance().getLocalPlayer();
    if (!local || !local->canHyperspace())
        return;
    const Selection jumpers = abledShips(ships, AB_Hyperspace);
    const SquadronList squadrons = squadronsOf(jumpers);
    if (!squadrons.empty())
        sendHyperspaceOrder(squadrons, destination, centre, false, localPlayerIndex(), splitOf(jumpers));
    feedback(jumpers);
}

// Passes the player check of orderHyperspace, but asks ships for the gate ability, so a ship that
// cannot jump by itself may still go through a gate.
void MainUIImpl::orderGateJump(const Selection& ships, const SobID& gate) {
    const Player* local = Universe::instance().getLocalPlayer();
    if (!local || !local->canHyperspace())
        return;
    const Selection jumpers = abledShips(ships, AB_HyperspaceViaGate);
    const SquadronList squadrons = squadronsOf(jumpers);
    if (!squadrons.empty())
        sendHyperspaceViaGateOrder(squadrons, gate, localPlayerIndex());
    feedback(jumpers);
}

// Differs from orderAttackMove in a single flag: both filter by AB_Move and use the same sender,
// which gets false here and true there. A change to one usually belongs in the other as well.
void MainUIImpl::orderMove(const Selection& ships, const vector3& destination, const vector3& centre) {
    const Selection movers = abledShips(ships, AB_Move);
    const SquadronList squadrons = squadronsOf(movers);
    if (!squadrons.empty())
        sendMoveOrder(squadrons, destination, centre, localPlayerIndex(), false, splitOf(movers));
    feedback(movers);
}

void MainUIImpl::orderAttackMove(const Selection& ships, const vector3& destination, const vector3& centre) {
    const Selection movers = abledShips(ships, AB_Move);
    const SquadronList squadrons = squadronsOf(movers);
    if (!squadrons.empty())
        sendMoveOrder(squadrons, destination, centre, localPlayerIndex(), true, splitOf(movers));
    feedback(movers);
}

// The points are sent as one path, together with the target id as given. An empty path returns
// before any ship is marked.
void MainUIImpl::orderTemporaryWaypointMove(const Selection& ships, const std::vector<vector3>& points,
                                            const SobID& target) {
    if (points.empty())
        return;
    const Selection movers = abledShips(ships, AB_Move);
    const SquadronList squadrons = squadronsOf(movers);
    if (!squadrons.empty())
        sendMoveTempWaypointOrder(squadrons, points, target, localPlayerIndex(), splitOf(movers));
    feedback(movers);
}

void MainUIImpl::orderParade(const Selection& ships) {
    const SquadronList squadrons = squadronsOf(abledShips(ships, AB_Parade));
    if (!squadrons.empty())
        sendParadeOrder(squadrons, SobID(), localPlayerIndex(), splitOf(ships));
    feedback(ships);
}

// The id is resolved now, so a target that no longer exists ends the order here.
void MainUIImpl::orderMoveNextTo(const Selection& ships, const SobID& target) {
    Sob* object = target.get();
    if (!object)
        return;
    const Selection movers = abledShips(ships, AB_Move);
    Selection targets;
    targets.add(object);
    orderMoveToTarget(movers, targets, !splitOf(movers));
}

// Helpers without the repair ability move next to the first target, always with the split flag
// set, as the repair order itself does. The targets are filtered again here, so a caller may pass
// an unfiltered set; if nothing in it can be repaired, the walkers still move.
void MainUIImpl::orderRepair(const Selection& ships, const Selection& targets) {
    const Selection walkers = without(ships, [](const Sob* sob) { return can(sob, AB_Repair); });
    orderMoveToTarget(walkers, targets, false);
    const Selection repairers = abledShips(ships, AB_Repair);
    const Selection repairable = only(targets, isRepairable);
    const SquadronList squadrons = squadronsOf(repairers);
    if (!squadrons.empty() && !repairable.empty())
        sendRepairOrder(squadrons, repairable, localPlayerIndex(), true);
    feedback(repairers);
}

// Ships and subsystems retire through two separate orders, since squadrons cannot carry a
// subsystem. A mixed selection sends both.
void MainUIImpl::orderRetire(const Selection& ships) {
    const SquadronList squadrons = squadronsOf(abledShips(ships, AB_Retire));
    if (!squadrons.empty())
        sendRetireOrder(squadrons, localPlayerIndex());
    const Selection subSystems = only(ships, isRetirableSubSystem);
    if (!subSystems.empty())
        sendRetireSubSystemsOrder(subSystems, localPlayerIndex());
    feedback(ships);
}

// The target is added without a test, so the caller must pass a living object; the dispatcher
// checks that the set is not empty and that its first member is a ship.
void MainUIImpl::orderSalvage(const Selection& ships, Sob* target) {
    Selection targets;
    targets.add(target);
    const Selection walkers = without(ships, [](const Sob* sob) { return can(sob, AB_Salvage); });
    orderMoveToTarget(walkers, targets, !splitOf(ships));
    const Selection salvagers = abledShips(ships, AB_Salvage);
    const SquadronList squadrons = squadronsOf(salvagers);
    if (!squadrons.empty())
        sendSalvageOrder(squadrons, SobID::of(target), localPlayerIndex(), splitOf(ships));
    feedback(salvagers);
}

// Sends the player's own ships along the path that the waypoint manager reports: its points, the
// place to join it, the first point to head for and the direction. If there is no usable path, the
// interface state stays as it was, so the player can go on choosing.
void MainUIImpl::orderWaypointPathMove(bool confirm) {
    const Selection ships = only(selection->getSelected(), isOwnShip);
    if (ships.empty())
        return;
    std::vector<vector3> points;
    vector3 join;
    int first = 0;
    bool forward = true;
    if (!waypointManager || !waypointManager->getPathInfo(points, join, first, forward) || points.empty())
        return;
    const Selection movers = abledShips(ships, AB_Move);
    const SquadronList squadrons = squadronsOf(movers);
    if (!squadrons.empty())
        sendMoveWaypointOrder(squadrons, join, points, first, forward, confirm, localPlayerIndex(), splitOf(movers));
    feedback(movers);
    // Leaves the path state only once the path has been read; the renderer draws the path arrow
    // for as long as that state lasts.
    setInterfaceState(InterfaceState::Normal);
}

// The rally object and the rally point share one sender, told apart by the type of the last
// argument. Both go to ships that accept docking.
void MainUIImpl::orderRallyObject(const Selection& ships, const SobID& target) {
    const SquadronList squadrons = squadronsOf(abledShips(ships, AB_AcceptDocking));
    if (!squadrons.empty())
        sendSetRallyPointOrder(squadrons, localPlayerIndex(), target);
}

void MainUIImpl::orderRallyPoint(const Selection& ships, const vector3& point) {
    const SquadronList squadrons = squadronsOf(abledShips(ships, AB_AcceptDocking));
    if (!squadrons.empty())
        sendSetRallyPointOrder(squadrons, localPlayerIndex(), point);
}

// The blobs are cleared on every call but rebuilt only on request, so a hidden sensors view keeps
// no blobs from an earlier frame. The very first call never rebuilds, because the counter is still
// 0 at that point.
void MainUIImpl::updateBlobs(bool rebuild, const Camera& camera) {
    SensorsBlobList& blobs = *blobSet();
    blobs.clear();
    if (blobFrameCount > 0 && rebuild)
        SensorsBlobs::rebuild(camera);
    ++blobFrameCount;
}

// Hands out the shared current set; the caller must not delete it.
SensorsBlobList* MainUIImpl::blobSet() {
    return &SensorsBlobs::current();
}
