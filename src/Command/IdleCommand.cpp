/*
 * Brings a squadron to rest, lets a wait run out and then watches for attackers. update() moves
 * from Settling to Waiting to Watching, one state at most in each call, so even without a wait the
 * first scan comes on the third update. The time runs down in all the states, and reset() settles
 * the squadron again without renewing it.
 */
#include "Command/IdleCommand.h"

#include "Command/CommandSupport.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

const SaveTable IdleCommand::s_fields{"IdleCommand",
                                      Command::s_fields,
                                      {saveField<&IdleCommand::m_State, State::Watching>("m_State", Deterministic),
                                       saveField<&IdleCommand::m_Time>("m_Time", Deterministic)}};

IdleCommand::IdleCommand(Squadron& squadron, CommandOrigin origin)
    : Command(squadron, origin),
      m_Time(origin == CommandOrigin::Player ? ITweak::i()->timingInfo.inactiveIdleTime : 0.0f) {}

bool IdleCommand::update(float dt) {
    m_Time -= dt;
    switch (m_State) {
    case State::Settling: return settle();
    case State::Waiting:
        if (m_Time <= 0.0f)
            m_State = State::Watching;
        break;
    case State::Watching: watch(); break;
    }
    return true;
}

// For a follower in a strike group, any move becomes one to its place in the group.
bool IdleCommand::settle() {
    // A follower isn't simply stopped: its formations are sent to hold where its own lead ship is.
    // Without a lead ship there is no such place, and the command ends.
    const StrikeGroup* group = m_pSquadron->getStrikeGroup();
    if (group && group->getLeadSquadron() != m_pSquadron) {
        const Ship* lead = m_pSquadron->getLeadShip();
        if (!lead)
            return false;
        moveFormations(*m_pSquadron, flyToAndHold(lead->getPosition()));
    } else {
        for (const auto& formation : m_pSquadron->getFormations())
            formation->clearCommand();
    }
    ensureMadState(m_pSquadron->getShips(), MadStateID::Launched);
    m_State = State::Waiting;
    return true;
}

void IdleCommand::watch() {
    const Ship* ship = m_pSquadron->getFirstShip();
    // The scan is timed by the first ship, so the squadron searches at intervals and not on each
    // update.
    if (!ship || !isScanDue(*ship, ITweak::i()->timingInfo.idleScanningForRetaliationTargetsTiming))
        return;
    // A squadron that cannot attack only reports that it is under fire.
    if (m_pSquadron->canDoCommand(OrderType::Attack))
        retaliate(*m_pSquadron, m_pSquadron->getTactics(), false);
    else if (ship->isUnderAttack())
        raiseGameEvent(
            GameEvent_Combat{m_pSquadron->getPlayer(), m_pSquadron, ship->getAttackers(), GameEvent_Combat::UnderFire});
}
