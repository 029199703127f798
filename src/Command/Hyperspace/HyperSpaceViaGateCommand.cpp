/*
 * Takes a squadron through a gate: it flies close, lines up, pays, passes the entry window, jumps,
 * comes out at the far gate and recovers. Before anything else, each update() checks that the
 * targeted gate still has a command with a partner squadron, and breaks off in whatever state it
 * is if not. The turning point is enterGate(), which takes the fee and switches m_gateTarget from
 * the near gate to the far one. While the squadron is in hyperspace, the manager moves the command
 * on through the exit functions.
 */
#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"

#include "Command/CommandSupport.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

// Null when the squadron, its type or the settings are missing, so callers need a single test.
template <class Info>
const Info* findInfo(const Squadron* squadron) {
    const ShipStatic* type = squadron ? squadron->getShipStatic() : nullptr;
    return type ? type->getCommandInfo<Info>() : nullptr;
}

}  // namespace

const SaveTable HyperSpaceViaGateCommand::s_fields{
    "HyperSpaceViaGateCommand",
    HyperSpaceBaseCommand::s_fields,
    {
        saveField<&HyperSpaceViaGateCommand::m_gateTarget>("m_gateTarget", Deterministic),
        saveField<&HyperSpaceViaGateCommand::m_State, State::Recovering>("m_State", Deterministic),
        saveField<&HyperSpaceViaGateCommand::m_Time>("m_Time", Deterministic),
        saveField<&HyperSpaceViaGateCommand::m_offestFromEndGate>("m_offestFromEndGate", Deterministic),
    }};

// The price is the traveller's factor times the gate's toll: a factor of 2 and a toll of 200 make
// 400 units. The factor is cut to fixed point before it is multiplied, so the toll scales an exact
// number. If either type lacks its settings, the passage is free.
FixedRU HyperSpaceViaGateCommand::getPassageCost(const Squadron* traveller, const Squadron* gate) {
    const auto* travel = findInfo<HyperSpaceViaGateCommandStaticInfo>(traveller);
    const auto* toll = findInfo<FormHyperspaceGateCommandStaticInfo>(gate);
    if (!travel || !toll)
        return 0;
    return toInt(std::trunc(double{travel->passageCostFactor} * kOneRU) * toll->passageCost);
}

bool HyperSpaceViaGateCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    const auto* passage = dynamic_cast<const HyperSpaceViaGateCommand*>(newCommand);
    // Once the fee is paid the passage must run its course. Before that, a new order for the same
    // gate is refused, so it does not restart the approach.
    return !hasPaid() && !(passage && passage->m_gateTarget == m_gateTarget);
}

void HyperSpaceViaGateCommand::reset() {
    // After payment the state is kept; going back to Start would send the squadron through the
    // approach again and charge it twice.
    if (!hasPaid())
        m_State = State::Start;
}

vector3 HyperSpaceViaGateCommand::getDestination() const {
    return m_gateTarget.get() ? m_gateTarget.get()->getPosition() : vector3{};
}

ShownGoal HyperSpaceViaGateCommand::getShownDestination() const {
    return {m_gateTarget.get()};
}

float HyperSpaceViaGateCommand::getHyperspaceTime() const {
    return m_pSquadron->hasShips() ? m_pSquadron->getFirstShip()->getGateHyperspaceTime() : 0.0f;
}

bool HyperSpaceViaGateCommand::update(float dt) {
    m_Time -= dt;
    const Ship* gate = m_gateTarget.getShip();
    auto* gateCommand = gate ? gate->findCommand<FormHyperspaceGateCommand>(CommandType::FormHyperspaceGate) : nullptr;
    if (!gateCommand || !gateCommand->getPartnerSquadron()) {
        breakOff();
        return false;
    }

    switch (m_State) {
    case State::Start:
    case State::Approaching:
    case State::Aligning: return flyToGate(*gate, *gateCommand);
    case State::Entering:
        // While a hold is busy the window does not advance at all, and it carries on from the same
        // progress once the ships are in or out.
        if (areShipHoldsIdle() && advanceWindow(dt))
            vanish();
        break;
    case State::InHyperspace: break;
    case State::Arrived:
        // exitAtCurrentPosition() opens no window of its own, so a squadron that dropped out early
        // gets it here.
        manager().startEffect(*m_pSquadron, false);
        m_State = State::Emerging;
        break;
    case State::Emerging:
        if (advanceWindow(dt))
            startRecovery();
        break;
    case State::Recovering: return m_Time > 0.0f;
    }
    return true;
}

void HyperSpaceViaGateCommand::breakOff() {
    // Only in this state are the ships out of space and in need of being put back.
    if (m_State == State::InHyperspace)
        manager().dropOut(*m_pSquadron);
    // A window that is left half way would cut the ships in two for good.
    if (hasPaid())
        manager().stopEffect(*m_pSquadron);
    raiseGameEvent(
        GameEvent_HyperspaceStatus{m_pSquadron->getPlayer(), GameEvent_HyperspaceStatus::Interrupted, m_pSquadron});
}

bool HyperSpaceViaGateCommand::flyToGate(const Ship& gate, FormHyperspaceGateCommand& gateCommand) {
    const auto* info = findInfo<FormHyperspaceGateCommandStaticInfo>(gate.getSquadron());
    // Checked on every step of the approach, so a gate that stops being allied turns the squadron
    // away before it has paid. Past the entrance the alliance no longer matters.
    if (!info || !gate.isAlliedWith(m_pSquadron->getPlayer()))
        return false;

    if (m_State == State::Start) {
        setOut(gate);
    } else if (m_State == State::Approaching) {
        // The approach ends at twice the gate's radius and aligning at one radius. With a radius
        // of 100, the goal is set anew at 200, and the squadron enters within 100, passed on
        // squared as 10000.
        if (distance(m_pSquadron->getFirstShip()->getPosition(), gate.getPosition()) < 2.0f * info->gateRadius) {
            m_pSquadron->getFirstFormation()->setGoal(FlyToSpaceObject(&gate));
            m_State = State::Aligning;
        }
    } else if (m_pSquadron->getFirstFormation()->isAtGoal(false, square(info->gateRadius))) {
        return enterGate(gate, gateCommand, info->exitDistance);
    }
    return true;
}

void HyperSpaceViaGateCommand::setOut(const Ship& gate) {
    // Every later step steers, tests or places the first formation alone, so all ships must be in
    // it.
    m_pSquadron->setNumFormations(1);
    m_pSquadron->getFirstFormation()->setMoveCommand(FlyToSpaceObject(&gate));
    m_State = State::Approaching;
    if (movesOnlyOnce(*m_pSquadron->getFirstShip()))
        m_pSquadron->deactivateShipAbilities();
}

// The pairing and the fee are settled first, as letThrough() also lists the ships at both gates.
// The command ends on false, and update() does not call breakOff() for it.
bool HyperSpaceViaGateCommand::enterGate(const Ship& gate, FormHyperspaceGateCommand& gateCommand, float exitDistance) {
    if (!gateCommand.letThrough(*m_pSquadron))
        return false;
    // The offset points from the squadron to the near gate, so the ships come out on the far side
    // of the other gate, still heading the same way. A squadron 50 short of the gate along z, with
    // an exit distance of 300, reappears 300 beyond the far gate along z.
    m_offestFromEndGate = (gate.getPosition() - m_pSquadron->getPosition()).withLength(exitDistance);
    // From here on the checks in update(), the shown destination and the exit all follow the far
    // gate.
    m_gateTarget = SobID::of(gateCommand.getPartnerSquadron()->getFirstShip());
    // The fee is not returned.
    if (!manager().canJump(*m_pSquadron))
        return false;

    raiseGameEvent(
        GameEvent_HyperspaceStatus{m_pSquadron->getPlayer(), GameEvent_HyperspaceStatus::EnteringGate, m_pSquadron});
    manager().startEffect(*m_pSquadron, true);
    m_State = State::Entering;
    // The ships hold still while the window passes over them.
    m_pSquadron->getFirstFormation()->stopAtCurrentPosition();
    return true;
}

void HyperSpaceViaGateCommand::vanish() {
    m_State = State::InHyperspace;
    manager().startJump(*m_pSquadron);
}

void HyperSpaceViaGateCommand::exitAtDestination() {
    if (const Sob* gate = m_gateTarget.get()) {
        // The far gate's position is read now and not at entry, so a gate that moved during the
        // jump is still met at the right distance.
        placeSquadron(findRoom(gate->getPosition() + m_offestFromEndGate));
        manager().startEffect(*m_pSquadron, false);
    }
    m_State = State::Arrived;
}

// Used when the journey is cut short: the squadron comes out near where its formation is, and not
// at the far gate.
void HyperSpaceViaGateCommand::exitAtCurrentPosition() {
    if (const Formation* formation = m_pSquadron->getFirstFormation())
        placeSquadron(findRoom(formation->getPosition()));
    m_State = State::Arrived;
}

void HyperSpaceViaGateCommand::startRecovery() {
    m_Time = getRecoveryTime();
    m_State = State::Recovering;
}

// Takes the step that update() would take at the end of the window. In states without a moving
// window it does nothing.
void HyperSpaceViaGateCommand::completeEffect() {
    if (m_State == State::Entering) {
        finishWindow();
        vanish();
    } else if (m_State == State::Emerging) {
        finishWindow();
        startRecovery();
    }
}
