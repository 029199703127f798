/*
 * Runs a jump as a chain of states that update() moves along: pay, let the entry window pass over
 * the ships, vanish, reappear, emerge and recover. Between vanishing and reappearing update() only
 * waits, and the manager moves the command on by calling one of the exit functions. A jump off the
 * map skips payment, starts at Slowing and is parked until setExitPosition() names a point.
 */
#include "Command/Hyperspace/HyperSpaceCommand.h"

#include "Command/Hyperspace/HyperspaceManager.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

const SaveTable HyperSpaceCommand::s_fields{
    "HyperSpaceCommand",
    HyperSpaceBaseCommand::s_fields,
    {
        saveField<&HyperSpaceCommand::m_destination>("m_destination", Deterministic),
        saveField<&HyperSpaceCommand::m_useForwardUp>("m_useForwardUp", Deterministic),
        saveField<&HyperSpaceCommand::m_forward>("m_forward", Deterministic),
        saveField<&HyperSpaceCommand::m_up>("m_up", Deterministic),
        saveField<&HyperSpaceCommand::m_offMap>("m_offMap", Deterministic),
        saveField<&HyperSpaceCommand::m_State, State::Recovering>("m_State", Deterministic),
        saveField<&HyperSpaceCommand::m_Time>("m_Time", Deterministic),
        saveField<&HyperSpaceCommand::m_bUseEffects>("m_bUseEffects", Deterministic),
    }};

HyperSpaceCommand::HyperSpaceCommand(Squadron& squadron, const vector3& destination, const vector3& forward,
                                     const vector3& up, CommandOrigin origin)
    : HyperSpaceCommand(squadron, destination, origin) {
    setArrivalOrientation(forward, up);
}

// The destination stays zero, which setExitPosition() reads as no exit chosen yet. The present
// orientation is stored so that the squadron comes back facing the way it left, unless another is
// set meanwhile.
HyperSpaceCommand::HyperSpaceCommand(Squadron& squadron, CommandOrigin origin, bool useEffects)
    : HyperSpaceBaseCommand(squadron, origin), m_offMap(true), m_State(State::Slowing), m_bUseEffects(useEffects) {
    if (const Formation* formation = squadron.getFirstFormation())
        setArrivalOrientation(formation->getOrientation().forward(), formation->getOrientation().up());
}

void HyperSpaceCommand::setArrivalOrientation(const vector3& forward, const vector3& up) {
    m_forward = forward;
    m_up = up;
    m_useForwardUp = true;
}

// Calls made before the squadron is in hyperspace are dropped, not remembered, and so are calls
// once a destination is set. The point must be stored before arriveNow(), because
// exitAtDestination() starts from it. From here on useEffects governs only the arrival.
void HyperSpaceCommand::setExitPosition(const vector3& point, bool useEffects) {
    if (!m_destination.isZero() || !m_pSquadron->isInHyperspace())
        return;
    m_destination = point;
    manager().arriveNow(*m_pSquadron);
    m_bUseEffects = useEffects;
}

float HyperSpaceCommand::getHyperspaceTime() const {
    return m_pSquadron->hasShips() ? m_pSquadron->getFirstShip()->getHyperspaceTime() : 0.0f;
}

bool HyperSpaceCommand::update(float dt) {
    // Runs down in every state but is read only in Recovering, after startRecovery() has set it
    // afresh.
    m_Time -= dt;
    switch (m_State) {
    case State::Paying:
        // Busy holds make the squadron wait, whereas a forbidden or unaffordable jump below ends
        // the command. canJump() is asked before pay(), so a jump that is not allowed costs
        // nothing.
        if (!areShipHoldsIdle())
            break;
        if (!manager().canJump(*m_pSquadron) || !pay())
            return false;
        openEntryWindow();
        m_pSquadron->stopFormations();
        raiseGameEvent(
            GameEvent_HyperspaceStatus{m_pSquadron->getPlayer(), GameEvent_HyperspaceStatus::Entering, m_pSquadron});
        break;
    // Nothing here brakes the ships; the state only waits until the first one is slow enough.
    case State::Slowing:
        if (m_pSquadron->getFirstShip()->getVelocity().length() <= ITweak::i()->hyperSpace.minSpeedForHyperspace)
            openEntryWindow();
        break;
    case State::Entering:
        if (advanceWindow(dt))
            vanish();
        break;
    case State::InHyperspace: break;
    case State::Arriving: arrive(); break;
    case State::Emerging:
        // Without effects there is no exit window to wait for. Recovery then starts with 0
        // seconds, and the command ends on the following step.
        if (!m_bUseEffects || advanceWindow(dt))
            startRecovery();
        break;
    case State::Recovering: return m_Time > 0.0f;
    }
    return true;
}

bool HyperSpaceCommand::pay() {
    Player* player = m_pSquadron->getPlayer();
    const vector3& from = m_pSquadron->getFirstShip()->getPosition();
    // The cost is scaled to fixed point before it becomes an integer, so a price of 12.5 keeps its
    // half unit.
    const FixedRU cost =
        toInt(manager().computeJumpCost(m_pSquadron->getShips(), from, m_destination) * static_cast<float>(kOneRU));
    if (!player || player->getResourceUnitsRaw() < cost) {
        raiseGameEvent(GameEvent_HyperspaceStatus{player, GameEvent_HyperspaceStatus::CannotPay, m_pSquadron});
        return false;
    }
    player->subtractResourceUnits(cost);
    return true;
}

void HyperSpaceCommand::openEntryWindow() {
    // findRoom() and placeSquadron() deal with the first formation only, so ships in a second one
    // would be left out on arrival.
    m_pSquadron->setNumFormations(1);
    m_State = State::Entering;
    if (m_bUseEffects)
        manager().startEffect(*m_pSquadron, true);
}

void HyperSpaceCommand::vanish() {
    // Set before the manager takes over, so that a state set by an exit function during the call
    // would not be overwritten.
    m_State = State::InHyperspace;
    if (m_offMap)
        manager().park(*m_pSquadron);
    else
        manager().startJump(*m_pSquadron);
}

// Only chooses the spot; arrive() moves the ships there on the next update(). The adjusted point
// replaces the ordered one, so getDestination() then reports where the squadron really comes out.
void HyperSpaceCommand::exitAtDestination() {
    m_State = State::Arriving;
    m_destination = findRoom(m_destination);
}

// Gives up the ordered destination for the place the formation has reached, then looks for room
// there like a normal arrival.
void HyperSpaceCommand::exitAtCurrentPosition() {
    if (const Formation* formation = m_pSquadron->getFirstFormation())
        m_destination = formation->getPosition();
    exitAtDestination();
}

void HyperSpaceCommand::arrive() {
    if (m_useForwardUp)
        placeSquadron(m_destination, m_forward, m_up);
    else
        placeSquadron(m_destination);
    if (m_bUseEffects)
        manager().startEffect(*m_pSquadron, false);
    m_State = State::Emerging;
}

void HyperSpaceCommand::startRecovery() {
    m_Time = m_bUseEffects ? getRecoveryTime() : 0.0f;
    m_State = State::Recovering;
}

// Each branch does what update() would do once the window had passed, so the state chain stays
// intact. In the other states only the effect is stopped.
void HyperSpaceCommand::completeEffect() {
    if (m_State == State::Entering) {
        finishWindow();
        vanish();
    } else if (m_State == State::Emerging) {
        finishWindow();
        startRecovery();
    }
    HyperSpaceBaseCommand::completeEffect();
}
