// The commands that a squadron holds: giving, running and replacing them.
#include "Squadron/Squadron.h"

#include "Command/Attack/AttackCommand.h"
#include "Command/Attack/LayMinesCommand.h"
#include "Command/CommandSummary.h"
#include "Command/DeSpawnCommand.h"
#include "Command/Dock/DockCommand.h"
#include "Command/Dock/LaunchCommand.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"
#include "Command/IdleCommand.h"
#include "Command/Latch/CaptureCommand.h"
#include "Command/Latch/RepairByLatchingCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Command/Latch/SalvageCommand.h"
#include "Command/Move/AttackMoveCommand.h"
#include "Command/Move/GuardCommand.h"
#include "Command/Move/MoveToSobCommand.h"
#include "Command/Move/WaypointMoveCommand.h"
#include "Command/ParadeCommand.h"
#include "Command/RetireCommand.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"

#include <utility>

namespace {

/// Empty for null.
Selection selectionOf(Sob* sob) {
    Selection selection;
    if (sob)
        selection.add(sob);
    return selection;
}

/// For the orders and events that name no objects: a move order reaches hundreds of squadrons at once, and need not
/// make and drop an empty selection for each.
const Selection& noSobs() {
    static const Selection none;
    return none;
}

MoveCommand* asMove(Command* command) {
    return command ? command->asMoveCommand() : nullptr;
}

}  // namespace

// Looks at the active command first and then at the suspended one. A refused order that waits in
// m_pFrustratedCommand is not found here.
Command* Squadron::getCommandOfType(CommandType type) const {
    if (isDoing(type))
        return getActiveCommand();
    return m_pInactiveCommand && m_pInactiveCommand->getType() == type ? getInactiveCommand() : nullptr;
}

bool Squadron::isDoing(CommandType type) const {
    return m_pActiveCommand && m_pActiveCommand->getType() == type;
}

// With no active command this is the zero vector, which a caller can't tell from a real
// destination at the origin.
vector3 Squadron::getCommandDestination() const {
    return m_pActiveCommand ? m_pActiveCommand->getDestination() : vector3();
}

// The first ship answers for the whole squadron. An empty squadron can do nothing, so the orders
// that ask here first are dropped for it.
bool Squadron::canDoCommand(OrderType order) const {
    return hasShips() && getFirstShip()->canDoCommand(order);
}

// Only an active command can forbid passive actions, and m_allowPassiveActionsEvenIfTurnedOff
// overrules it.
bool Squadron::canDoPassiveActions() const {
    return m_allowPassiveActionsEvenIfTurnedOff || !m_pActiveCommand || m_pActiveCommand->allowsPassiveActions();
}

// Running and replacing

void Squadron::updateCommand(float dt) {
    if (m_pFrustratedCommand) {
        // The address is taken before the move empties the slot. giveCommand() also returns true
        // when a waypoint move keeps the order as its final command, so comparing addresses limits
        // the announcement to an order that has really become active. A refused order usually goes
        // back into the slot and is tried again at the next update.
        const Command* retried = getFrustratedCommand();
        if (giveCommand(std::move(m_pFrustratedCommand)) && getActiveCommand() == retried)
            announceCommand(noSobs());
    }
    // A suspended command fills an empty active slot before idling is considered, so an
    // interrupted order is not lost.
    if (!m_pActiveCommand)
        m_pActiveCommand = std::move(m_pInactiveCommand);
    if (!m_pActiveCommand)
        idle(CommandOrigin::Game);

    // Still null when the squadron can't idle either. A true result from update() means that the
    // command has more to do.
    Command* command = getActiveCommand();
    if (!command || command->update(dt))
        return;

    // Raised before the command is dropped below, since its type is read from it.
    raiseGameEvent(GameEvent_CommandCompelete{getPlayer(), command->getType(), this});
    // The finished command is found again by its slot. If it now sits in the inactive one, it
    // alone is dropped and the active command carries on.
    if (command == getActiveCommand())
        succeedActiveCommand();
    else if (command == getInactiveCommand())
        discard(std::move(m_pInactiveCommand));
}

// Picks what follows a finished command: first the refused order that waits, then the suspended
// command, then idling. The first two go straight into the active slot, without
// acceptReplacement() and without an event.
void Squadron::succeedActiveCommand() {
    if (m_pFrustratedCommand) {
        // The waiting order is newer than whatever was suspended, so both older commands go, the
        // active one first.
        releaseAndDiscard(m_pActiveCommand);
        deleteInactiveCommand();
        m_pActiveCommand = std::move(m_pFrustratedCommand);
    } else if (m_pInactiveCommand) {
        releaseAndDiscard(m_pActiveCommand);
        m_pActiveCommand = std::move(m_pInactiveCommand);
    } else {
        // Idling goes through giveCommand(), so the finished command is still asked whether it
        // accepts the replacement.
        giveCommand(std::make_unique<IdleCommand>(*this, CommandOrigin::Game));
    }
}

// The command is released where it stands, as it asks whether it is the active one.
void Squadron::releaseAndDiscard(std::unique_ptr<Command>& command) {
    if (command)
        command->release();
    // Reached with null as well, for an empty slot, so discard() has to accept that.
    discard(std::move(command));
}

// Makes the command the active one if the present one agrees. True means that it runs now or that
// a waypoint move will end with it; false means that it was refused, though it may still be
// waiting in m_pFrustratedCommand for updateCommand() to retry.
bool Squadron::giveCommand(std::unique_ptr<Command> command) {
    if (m_pActiveCommand && !m_pActiveCommand->acceptReplacement(command->getType(), command.get())) {
        if (isDoing(CommandType::WaypointMove)) {
            static_cast<WaypointMoveCommand&>(*m_pActiveCommand).setFinalCommand(std::move(command));
            return true;
        }
        // Only one refused order waits, and the newest wins. Say an active Dock refuses an Attack:
        // the Attack waits. A Move refused next is swapped in, which leaves the Attack in the
        // local variable to be discarded. A second Dock is not swapped in, so it is discarded
        // itself and the Move stays.
        if (!isDoing(command->getType()))
            std::swap(command, m_pFrustratedCommand);
        discard(std::move(command));
        return false;
    }

    // What the game itself orders is an interruption, after which the suspended command goes on.
    const bool keepInactive = m_pInactiveCommand && command->getOrigin() == CommandOrigin::Game &&
                              command->getType() != m_pInactiveCommand->getType();
    // keepInactive has to be worked out before this point, because the next line empties the local
    // pointer that it reads.
    releaseAndDiscard(m_pActiveCommand);
    m_pActiveCommand = std::move(command);
    // An accepted order also ends the wait of an earlier refused one. Whoever wants that one to
    // survive must take it out of the slot first, as launch() does.
    discard(std::move(m_pFrustratedCommand));
    // With a Guard suspended, an Attack from the game leaves it to be resumed later, while a Guard
    // from the game or any order from the player drops it.
    if (!keepInactive)
        deleteInactiveCommand();
    return true;
}

// Suspends the active command instead of ending it: it is neither asked nor released, and moves to
// the inactive slot as it stands. There is one such slot, so a command suspended earlier is
// released first.
void Squadron::interruptActiveCommand(std::unique_ptr<Command> command) {
    deleteInactiveCommand();
    m_pInactiveCommand = std::exchange(m_pActiveCommand, std::move(command));
}

void Squadron::swapActiveAndInactiveCommands() {
    std::swap(m_pActiveCommand, m_pInactiveCommand);
}

void Squadron::resetActiveCommand() {
    if (m_pActiveCommand)
        m_pActiveCommand->reset();
}

void Squadron::deleteInactiveCommand() {
    releaseAndDiscard(m_pInactiveCommand);
}

void Squadron::deleteAllCommands() {
    // These two are cancelled, not released as in releaseAllCommands(). The waiting order is
    // dropped without either call.
    for (auto* command : {&m_pActiveCommand, &m_pInactiveCommand}) {
        if (*command)
            (*command)->cancel();
        discard(std::move(*command));
    }
    discard(std::move(m_pFrustratedCommand));
}

void Squadron::releaseAllCommands() {
    for (auto* command : {&m_pActiveCommand, &m_pInactiveCommand, &m_pFrustratedCommand})
        releaseAndDiscard(*command);
}

// The common way in for orders that have an event. Only the player's are announced here, and only
// once accepted; a refused one is announced by updateCommand() if a retry makes it active.
bool Squadron::issue(std::unique_ptr<Command> command, const Selection& targets) {
    if (command->getOrigin() != CommandOrigin::Player)
        return giveCommand(std::move(command));
    // The copy is made before giveCommand(), which may destroy the command that owns the targets
    // passed in.
    const Selection announced(Selection::Untracked, targets);  // they may belong to the command that is replaced
    if (!giveCommand(std::move(command)))
        return false;
    announceCommand(announced);
    return true;
}

// Needs an active command, as the type is read from it. After giveCommand() there is one either
// way: the new command, or the one that refused it.
void Squadron::announceCommand(const Selection& targets) {
    raiseGameEvent(GameEvent_CommandGiven{getPlayer(), m_pActiveCommand->getType(), this, targets});
}

// Giving commands

void Squadron::idle(CommandOrigin origin) {
    if (!canDoCommand(OrderType::Idle))
        return;
    const bool wasBusy = isDoing(CommandType::Move) || isDoing(CommandType::Attack);
    // Read now, because giveCommand() destroys the old command. Only a Move or an Attack is
    // reported by its own type: a player who idles a guarding squadron gets an event that says
    // Idle.
    const CommandType cancelled = wasBusy ? m_pActiveCommand->getType() : CommandType::Idle;
    if (!giveCommand(std::make_unique<IdleCommand>(*this, origin)))
        return;
    // Reached only when the idle command was accepted; after a refusal the attackers stay
    // remembered and no event is raised.
    forgetAttackers();
    if (origin == CommandOrigin::Player)
        raiseGameEvent(GameEvent_CommandCancelled{getPlayer(), cancelled, this});
}

bool Squadron::move(const vector3& point, bool attackMove, CommandOrigin origin) {
    if (!canDoCommand(OrderType::Move))
        return false;
    // The active command may hand the point to its formations. It then stays active, no new
    // command is made, and the move counts as given.
    if (m_pActiveCommand && m_pActiveCommand->passMoveRequestToFormations(point)) {
        if (isDoing(CommandType::Attack))
            raiseGameEvent(GameEvent_Combat{getPlayer(), this, noSobs(), GameEvent_Combat::MovingWhileAttacking});
        return true;
    }
    // A squadron that can't attack falls through to the plain move, so asking for an attack move
    // never costs it the movement.
    if (attackMove && canDoCommand(OrderType::Attack))
        return issue(std::make_unique<AttackMoveCommand>(*this, point, origin), noSobs());
    return issue(std::make_unique<MoveCommand>(*this, point, origin), noSobs());
}

void Squadron::moveWithHeading(const vector3& point, const vector3& heading, bool attackMove, CommandOrigin origin) {
    move(point, attackMove, origin);
    // The result of move() is not enough here, as it may have made no command or had it refused.
    // If the active command is no move, the heading is dropped.
    if (auto* command = asMove(getActiveCommand()))
        command->setHeading(heading);
}

void Squadron::moveVia(const vector3& subDestination, const vector3& point, const vector3& heading, bool attackMove,
                       CommandOrigin origin) {
    move(point, attackMove, origin);
    // As moveWithHeading() would, with the command looked up once.
    if (auto* command = asMove(getActiveCommand())) {
        command->setHeading(heading);
        command->setSubDestination(subDestination);
    }
}

void Squadron::moveToSob(const SobID& target, const vector3& offset, CommandOrigin origin) {
    if (canDoCommand(OrderType::MoveToSob))
        issue(std::make_unique<MoveToSobCommand>(*this, target, offset, origin), selectionOf(target.get()));
}

void Squadron::moveToSobVia(const SobID& target, const vector3& offset, const vector3& subDestination,
                            CommandOrigin origin) {
    moveToSob(target, offset, origin);
    // A refused order leaves another command active. The cast then gives null and the intermediate
    // point is dropped.
    if (auto* command = dynamic_cast<MoveToSobCommand*>(getActiveCommand()))
        command->setSubDestination(subDestination);
}

bool Squadron::waypointMove(const WaypointRoute& route, const SobID& finalTarget, CommandOrigin origin) {
    return canDoCommand(OrderType::WaypointMove) &&
           issue(std::make_unique<WaypointMoveCommand>(*this, route, finalTarget, origin), noSobs());
}

// A special attack may be all that a ship has.
void Squadron::attack(const Selection& targets, CommandOrigin origin, const AttackOptions& options) {
    // An ordinary attack needs the Attack order; with options.specialAttack set, being able to
    // move is enough.
    if (canDoCommand(OrderType::Attack) || (options.specialAttack && canDoCommand(OrderType::Move)))
        issue(std::make_unique<AttackCommand>(*this, targets, origin, options), targets);
}

void Squadron::guard(const Selection& targets, CommandOrigin origin, const vector3& offset) {
    if (canDoCommand(OrderType::Guard))
        issue(std::make_unique<GuardCommand>(*this, targets, origin, offset), targets);
}

void Squadron::repair(const Selection& targets, CommandOrigin origin, const vector3& offset) {
    if (canDoCommand(OrderType::Repair))
        issue(std::make_unique<RepairByLatchingCommand>(*this, targets, origin, offset), targets);
}

void Squadron::resource(const Selection& targets, CommandOrigin origin) {
    if (canDoCommand(OrderType::Resource))
        issue(std::make_unique<ResourceCommand>(*this, targets, origin), targets);
}

void Squadron::capture(const SobID& target, CommandOrigin origin) {
    if (canDoCommand(OrderType::Capture))
        issue(std::make_unique<CaptureCommand>(*this, target, origin), selectionOf(target.getShip()));
}

void Squadron::salvage(const SobID& target, CommandOrigin origin) {
    if (canDoCommand(OrderType::Salvage))
        issue(std::make_unique<SalvageCommand>(*this, target, origin), selectionOf(target.get()));
}

void Squadron::layMines(std::span<const vector3> points, CommandOrigin origin) {
    if (canDoCommand(OrderType::LayMines))
        issue(std::make_unique<LayMinesCommand>(*this, points, origin), noSobs());
}

// Goes past issue(), so even a player's docking order raises no CommandGiven event here. retire()
// does the same.
bool Squadron::dock(const SobID& target, CommandOrigin origin, bool stayDocked) {
    return canDoCommand(OrderType::Dock) &&
           giveCommand(std::make_unique<DockCommand>(*this, target, stayDocked, origin));
}

void Squadron::dockInstantly(const SobID& target, bool stayDocked) {
    giveCommand(std::make_unique<DockCommand>(*this, target, stayDocked, CommandOrigin::Game));
    // Looked up by type, since the new command may have been refused. If a Dock was already active
    // and refused it, that older one is put into the docked state instead.
    if (Command* command = getCommandOfType(CommandType::Dock))
        static_cast<DockCommand*>(command)->enterDockedState();
}

void Squadron::launch(const SobID& carrier, CommandOrigin origin) {
    // A suspended Dock counts as well. The cast relies on the type check in getCommandOfType() and
    // leaves null as null, which the condition below tests before it uses the pointer.
    const auto* docking = static_cast<const DockCommand*>(getCommandOfType(CommandType::Dock));
    Ship* ship = carrier.getShip();
    if (!canDoCommand(OrderType::Launch) || !ship || !docking || !docking->isDocked() || docking->getCarrier() != ship)
        return;
    // A launch that the game starts of itself, as the hold does, leaves waiting an order that the squadron could not
    // follow while it was inside: the launch hands over to it once the squadron is out.
    std::unique_ptr<Command> waiting = origin == CommandOrigin::Game ? std::move(m_pFrustratedCommand) : nullptr;
    const bool given = giveCommand(std::make_unique<LaunchCommand>(*this, carrier, origin));
    // If the launch itself was refused and now waits in this slot, it keeps the place and the
    // older order is discarded below. Otherwise the older order returns, for
    // succeedActiveCommand() to pick up when the launch ends.
    if (!m_pFrustratedCommand)
        m_pFrustratedCommand = std::move(waiting);
    discard(std::move(waiting));
    // Unlike issue(), this announces the game's own launches too, but names the carrier only for a
    // player's launch that was accepted.
    announceCommand(selectionOf(given && origin == CommandOrigin::Player ? ship : nullptr));
}

bool Squadron::parade(const SobID& ship, CommandOrigin origin, ParadeMode mode) {
    return canDoCommand(OrderType::Parade) &&
           issue(std::make_unique<ParadeCommand>(*this, ship, mode, origin), noSobs());
}

void Squadron::rallyParade(const SobID& carrier, CommandOrigin origin) {
    if (canDoCommand(OrderType::Parade))
        issue(std::make_unique<RallyParadeCommand>(*this, carrier, origin), noSobs());
}

bool Squadron::hyperspace(const vector3& destination, const vector3& forward, const vector3& up, CommandOrigin origin) {
    return canDoCommand(OrderType::Hyperspace) &&
           issue(std::make_unique<HyperSpaceCommand>(*this, destination, forward, up, origin), noSobs());
}

void Squadron::hyperspaceOffMap(CommandOrigin origin, bool useEffects) {
    if (canDoCommand(OrderType::HyperspaceOffMap))
        issue(std::make_unique<HyperSpaceCommand>(*this, origin, useEffects), noSobs());
}

void Squadron::hyperspaceViaGate(const SobID& gate, CommandOrigin origin) {
    if (canDoCommand(OrderType::HyperspaceViaGate))
        issue(std::make_unique<HyperSpaceViaGateCommand>(*this, gate, origin), selectionOf(gate.getShip()));
}

void Squadron::formHyperspaceGate(Squadron& partner, CommandOrigin origin) {
    // The partner comes first and this squadron second, unlike the other commands, although this
    // squadron is the one that holds the command.
    if (canDoCommand(OrderType::FormHyperspaceGate))
        issue(std::make_unique<FormHyperspaceGateCommand>(partner, *this, origin), noSobs());
}

void Squadron::retire(CommandOrigin origin) {
    if (canDoCommand(OrderType::Retire))
        giveCommand(std::make_unique<RetireCommand>(*this, origin));
}

bool Squadron::despawn(CommandOrigin origin) {
    return canDoCommand(OrderType::Despawn) && issue(std::make_unique<DeSpawnCommand>(*this, origin), noSobs());
}

// What the interface shows

void Squadron::pushPendingCommand(const CommandSummary& summary) {
    // Summaries enter at the back and leave at the front, oldest first.
    m_pendingCommands.push_back(summary);
}

void Squadron::popPendingCommand() {
    if (!m_pendingCommands.empty())
        m_pendingCommands.erase(m_pendingCommands.begin());
}

// The newest pending summary goes before the running command. After pushing A and B this gives B,
// still B once a pop has removed A, and the active command only after a second pop.
CommandSummary Squadron::getLastCommandSummary() const {
    if (!m_pendingCommands.empty())
        return m_pendingCommands.back();
    return m_pActiveCommand ? CommandSummary(*m_pActiveCommand) : CommandSummary();
}
