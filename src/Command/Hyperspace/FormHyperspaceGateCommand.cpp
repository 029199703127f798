/*
 * Makes two squadrons the ends of a gate, each holding a command that names the other by ID. Every
 * update() checks that the pairing still holds, has the set-up cost paid once for both, opens the
 * gate, and from then on drops ships from the traveller list that are no longer in transit.
 * Travellers come in through letThrough(), which charges them and lists them at both ends. A
 * broken pairing or a failed payment closes the gate.
 */
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"

#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"
#include "Command/Move/MoveCommand.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sob/MadStateID.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <cstddef>

namespace {

std::size_t g_gateCommands = 0;  // alive, in every game of the process

void animate(const Squadron& squadron, MadStateID state) {
    for (Sob* ship : squadron.getShips())
        ship->asShip()->setAnimationState(state);
}

// Takes the whole cost or nothing. Without a player it fails even when the cost is 0.
bool charge(Player* player, FixedRU cost) {
    if (!player || player->getResourceUnitsRaw() < cost)
        return false;
    player->subtractResourceUnits(cost);
    return true;
}

// Being in hyperspace is not enough: the ship's active command must also be one that carries
// squadrons through it. Any such command counts, not just a passage through this gate.
bool isInTransit(const Sob* sob) {
    const Ship* ship = sob->asShip();
    return ship && ship->isInHyperspace() && dynamic_cast<const HyperSpaceBaseCommand*>(ship->getActiveCommand());
}

}  // namespace

const SaveTable FormHyperspaceGateCommand::s_fields{
    "FormHyperspaceGateCommand",
    Command::s_fields,
    {
        saveField<&FormHyperspaceGateCommand::m_State, State::Open>("m_State", Deterministic),
        saveField<&FormHyperspaceGateCommand::m_targetSquadID>("m_targetSquadID", Deterministic),
        saveField<&FormHyperspaceGateCommand::m_shipsInHyperSpace>("m_shipsInHyperSpace", Deterministic),
        saveField<&FormHyperspaceGateCommand::m_payedTheSetUpCost>("m_payedTheSetUpCost", Deterministic),
    }};

FormHyperspaceGateCommand::FormHyperspaceGateCommand(Squadron& partner, Squadron& squadron, CommandOrigin origin)
    : Command(squadron, origin), m_targetSquadID(partner.getID()) {}

FormHyperspaceGateCommand::Census::Census() {
    ++g_gateCommands;
}

// Copies have to count themselves, since each one runs the destructor. One command made and one
// copied from it give two up and two down; without this it would be one up and two down, and the
// unsigned count would wrap to a huge number, leaving anyExist() true. Assignment makes no new
// object and so leaves the count alone.
FormHyperspaceGateCommand::Census::Census(const Census&) {
    ++g_gateCommands;
}

FormHyperspaceGateCommand::Census::~Census() {
    --g_gateCommands;
}

bool FormHyperspaceGateCommand::anyExist() {
    return g_gateCommands > 0;
}

// A missing squadron, or a type that cannot form gates, costs 0.
FixedRU FormHyperspaceGateCommand::getSetUpCost(const Squadron* squadron) {
    const ShipStatic* type = squadron ? squadron->getShipStatic() : nullptr;
    const auto* gate = type ? type->getCommandInfo<FormHyperspaceGateCommandStaticInfo>() : nullptr;
    return gate ? toFixedRU(gate->setUpCost) : 0;
}

Squadron* FormHyperspaceGateCommand::getPartnerSquadron() const {
    return Universe::instance().findSquadronByID(m_targetSquadID);
}

// The pairing must be mutual. If this squadron names B while B's command has gone over to C, the
// result is null and update() closes this end.
FormHyperspaceGateCommand* FormHyperspaceGateCommand::getPartnerCommand() const {
    const Squadron* partner = getPartnerSquadron();
    auto* command = partner ? dynamic_cast<FormHyperspaceGateCommand*>(partner->getCommandOfType(getType())) : nullptr;
    return command && command->m_targetSquadID == m_pSquadron->getID() ? command : nullptr;
}

// An order for the same partner is refused, so repeating it does not start the gate over. An open
// or forming gate also stays while ships are listed as under way. Since close() sets the target to
// 0, a closed gate accepts an order for its former partner as if it were a new one.
bool FormHyperspaceGateCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    const auto* gate = dynamic_cast<const FormHyperspaceGateCommand*>(newCommand);
    return newType == getType() && !(gate && gate->m_targetSquadID == m_targetSquadID) &&
           (m_State == State::Closed || m_shipsInHyperSpace.empty());
}

// The paid flag is kept, so a gate that forms again after a reset is not charged a second time.
void FormHyperspaceGateCommand::reset() {
    release();
    m_State = State::Forming;
}

vector3 FormHyperspaceGateCommand::getDestination() const {
    const Squadron* partner = getPartnerSquadron();
    return partner ? partner->getPosition() : Command::getDestination();
}

ShownGoal FormHyperspaceGateCommand::getShownDestination() const {
    const Squadron* partner = getPartnerSquadron();
    return partner ? ShownGoal{partner->getPoseShip()} : Command::getShownDestination();
}

// Returns true on every path, so the command does not end by itself, even when closed. Payment is
// checked before the state, which means a gate cannot open unpaid.
bool FormHyperspaceGateCommand::update(float dt) {
    if (m_State == State::Closed)
        return true;
    FormHyperspaceGateCommand* partner = getPartnerCommand();
    if (!partner || !paySetUpCost(*partner))
        close();
    else if (m_State == State::Forming)
        open(*partner->m_pSquadron);
    else
        m_shipsInHyperSpace.keepIf(isInTransit);
    return true;
}

// Whichever end updates first pays for both: it sets the partner's flag along with its own, and
// the partner then returns at the first test. With a cost of 500, the pair pays 500 in total, not
// 1000. Orders from scripts are free.
bool FormHyperspaceGateCommand::paySetUpCost(FormHyperspaceGateCommand& partner) {
    if (m_payedTheSetUpCost)
        return true;
    if (m_commandOrigin != CommandOrigin::Script && !charge(m_pSquadron->getPlayer(), getSetUpCost(m_pSquadron))) {
        raiseGameEvent(
            GameEvent_HyperspaceStatus{m_pSquadron->getPlayer(), GameEvent_HyperspaceStatus::CannotPay, m_pSquadron});
        return false;
    }
    m_payedTheSetUpCost = partner.m_payedTheSetUpCost = true;
    // A type without move settings is treated like one whose abilities end when it moves.
    const auto* move = m_pSquadron->getShipStatic()->getCommandInfo<MoveCommandStaticInfo>();
    if (!move || move->moveDeactivatesAbilities)
        m_pSquadron->deactivateShipAbilities();
    return true;
}

// The goal is the squadron's own position, so it stays where it is and only turns relative to the
// partner's lead ship.
void FormHyperspaceGateCommand::open(const Squadron& partner) {
    FlyToPoint goal(m_pSquadron->getPosition());
    goal.m_pointToTargetState = PointToState::ShipsAndFormation;
    goal.m_pointToTarget.setSob(partner.getLeadShip());
    goal.m_angleToTarget = kPi;
    goal.m_enforceMaximumAngles = false;
    m_pSquadron->getFirstFormation()->setGoal(goal);

    animate(*m_pSquadron, MadStateID::HyperspaceGateActivate);
    m_State = State::Open;
    raiseGameEvent(
        GameEvent_HyperspaceStatus{m_pSquadron->getPlayer(), GameEvent_HyperspaceStatus::GateFormed, m_pSquadron});
}

void FormHyperspaceGateCommand::close() {
    animate(*m_pSquadron, MadStateID::HyperspaceGateDeActivate);
    m_State = State::Closed;
    // With the ID cleared, the partner no longer finds itself named here, so its own next update()
    // closes the other end as well.
    m_targetSquadID = 0;
    m_shipsInHyperSpace.clear();
}

bool FormHyperspaceGateCommand::letThrough(Squadron& traveller) {
    FormHyperspaceGateCommand* partner = getPartnerCommand();
    // Tested before charging, so a traveller pays nothing at a gate whose pairing has broken.
    if (!partner)
        return false;
    const Command* passage = traveller.getActiveCommand();
    const bool scripted = passage && passage->getOrigin() == CommandOrigin::Script;
    // A traveller whose active command came from a script skips the charge entirely, whatever it
    // owns.
    if (!scripted &&
        !charge(traveller.getPlayer(), HyperSpaceViaGateCommand::getPassageCost(&traveller, m_pSquadron))) {
        raiseGameEvent(
            GameEvent_HyperspaceStatus{traveller.getPlayer(), GameEvent_HyperspaceStatus::CannotPay, &traveller});
        return false;
    }
    // Both ends list the ships, so that neither gate can be replaced while they are on their way
    // between the two.
    m_shipsInHyperSpace.addSelection(traveller.getShips());
    partner->m_shipsInHyperSpace.addSelection(traveller.getShips());
    return true;
}
