/*
 * Gives squadrons a summary of an order on its submission and takes one back on its execution. The
 * order's base class decides how the summary is made: moves show a slot for each squadron, orders
 * with one target show that target, and orders with several show the one that the squadron would
 * probably pick. Nothing here changes what the order itself will do.
 */
#include "Net/Orders/OrderFeedbackDispatcher.h"

#include "Command/Attack/AttackCommand.h"
#include "Command/CommandSummary.h"
#include "Command/Dock/DockCommand.h"
#include "Command/Latch/RepairByLatchingCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/SquadronOrders.h"
#include "Ship/Ship.h"
#include "Squadron/Squadron.h"

namespace {

/// Of the orders with targets.
CommandType commandOf(const Order& order) {
    switch (order.getType()) {
    case OrderType::Attack: return CommandType::Attack;
    case OrderType::Dock: return CommandType::Dock;
    case OrderType::Resource: return CommandType::Resource;
    case OrderType::Launch: return CommandType::Launch;
    case OrderType::Parade: return CommandType::Parade;
    case OrderType::Guard: return CommandType::Guard;
    case OrderType::Capture: return CommandType::Capture;
    case OrderType::MoveToSob: return CommandType::MoveToSob;
    case OrderType::FormHyperspaceGate: return CommandType::FormHyperspaceGate;
    case OrderType::HyperspaceViaGate: return CommandType::HyperSpaceViaGate;
    case OrderType::Repair: return CommandType::RepairByLatching;
    case OrderType::Salvage: return CommandType::Salvage;
    case OrderType::TempWaypointMove: return CommandType::WaypointMove;
    default: return CommandType::Idle;
    }
}

// Without a target nothing is pushed, so a squadron whose target is gone shows no new summary.
void push(Squadron& squadron, CommandType type, const Sob* target) {
    if (target)
        squadron.pushPendingCommand({type, &squadron, target->getSobID()});
}

void showMove(const MoveOrder& order) {
    const CommandType type = order.isAttackMove() ? CommandType::AttackMove : CommandType::Move;
    // Each squadron shows its own slot in the group's layout, not the destination that they all
    // share.
    for (const GroupMoveRecord& record : order.layout(order.getOwnSquadrons()))
        record.squadron->pushPendingCommand({type, record.squadron, record.slot});
}

void showOneTarget(const SquadronList2SobBase& order) {
    const CommandType type = commandOf(order);
    const SobID target = order.getTarget();
    const auto* rally = dynamic_cast<const SetRallyPointOrder*>(&order);
    for (Squadron* squadron : order.getOwnSquadrons()) {
        // An empty target has a meaning of its own for two orders: a rally order then carries a
        // point, and a dock order lets each squadron look for a dock, starting from its lead ship.
        // For the others it leads to a null target.
        if (target.isEmpty() && rally)
            squadron->pushPendingCommand({type, squadron, rally->getRallyPoint()});
        else if (target.isEmpty() && type == CommandType::Dock)
            push(*squadron, type, DockCommand::findDockTarget(*squadron->getLeadShip()));
        else
            push(*squadron, type, target.get());
    }
}

const Sob* likelyTarget(const Squadron& squadron, CommandType type, const Selection& targets) {
    // This test has to come first, since front() below needs at least one target. Only a resource
    // order finds itself a target when it names none.
    if (targets.empty())
        return type == CommandType::Resource ? ResourceCommand::findBestResourceFor(squadron) : nullptr;
    // The choice is made by the command's own class. With three targets, two attacking squadrons
    // may show different ones, while two guarding squadrons both show the first.
    if (targets.size() > 1 && type == CommandType::Attack)
        return AttackCommand::chooseBestTarget(squadron, targets);
    if (targets.size() > 1 && type == CommandType::RepairByLatching)
        return RepairByLatchingCommand::pickTargetFor(squadron, targets);
    return targets.front();
}

void showTargets(const SquadronList2SelectionBase& order) {
    const Selection targets = order.getTargets();
    for (Squadron* squadron : order.getOwnSquadrons())
        push(*squadron, commandOf(order), likelyTarget(*squadron, commandOf(order), targets));
}

}  // namespace

void OrderFeedbackDispatcher::onSubmit(const Order& order) {
    // An order with invalid fields is dropped when its turn comes, so it must not be shown, nor
    // its values used for a layout.
    if (!order.hasValidFields())
        return;
    if (const auto* move = dynamic_cast<const MoveOrder*>(&order))
        showMove(*move);
    else if (const auto* single = dynamic_cast<const SquadronList2SobBase*>(&order))
        showOneTarget(*single);
    else if (const auto* several = dynamic_cast<const SquadronList2SelectionBase*>(&order))
        showTargets(*several);
}

void OrderFeedbackDispatcher::onExecute(const Order& order) {
    // The static_cast is unchecked: a class added to this condition must also derive from
    // SquadronListOrderBase.
    if (dynamic_cast<const MoveOrder*>(&order) || dynamic_cast<const SquadronList2SobBase*>(&order) ||
        dynamic_cast<const SquadronList2SelectionBase*>(&order))
        for (Squadron* squadron : static_cast<const SquadronListOrderBase&>(order).getSquadrons())
            squadron->popPendingCommand();
}
