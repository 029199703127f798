/*
 * Takes a squadron out of the world and brings it back on request, as a state machine driven by
 * update(). The squadron is parked once its ship holds are idle and then waits in Away. spawnAt()
 * stores where and how it is to return, and the exit functions set Reappearing, upon which the
 * next step places it, with or without a hyperspace effect.
 */
#include "Command/DeSpawnCommand.h"

#include "Command/Hyperspace/HyperspaceManager.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

const SaveTable DeSpawnCommand::s_fields{
    "DeSpawnCommand",
    HyperSpaceBaseCommand::s_fields,
    {
        saveField<&DeSpawnCommand::m_State, State::Done>("m_State", Deterministic),
        saveField<&DeSpawnCommand::m_destination>("m_destination", Deterministic),
        saveField<&DeSpawnCommand::m_useHyperspaceEffects>("m_useHyperspaceEffects", Deterministic),
        saveField<&DeSpawnCommand::m_forward>("m_forward", Deterministic),
        saveField<&DeSpawnCommand::m_up>("m_up", Deterministic),
        saveField<&DeSpawnCommand::m_repositionForCollision>("m_repositionForCollision", Deterministic),
    }};

DeSpawnCommand::DeSpawnCommand(Squadron& squadron, CommandOrigin origin) : HyperSpaceBaseCommand(squadron, origin) {
    if (const Formation* formation = squadron.getFirstFormation())
        setArrivalOrientation(formation->getOrientation().forward(), formation->getOrientation().up());
}

void DeSpawnCommand::setArrivalOrientation(const vector3& forward, const vector3& up) {
    m_forward = forward;
    m_up = up;
}

void DeSpawnCommand::spawnAt(const vector3& point, bool useEffects, bool reposition) {
    m_repositionForCollision = reposition;
    // The fields below may be set after this call, since reappear() reads them later, from
    // update().
    manager().arriveNow(*m_pSquadron);
    m_destination = point;
    m_useHyperspaceEffects = useEffects;
}

bool DeSpawnCommand::update(float dt) {
    switch (m_State) {
    case State::Leaving:
        // A hold that is still busy keeps the whole squadron in the world, and the question is
        // asked again each step.
        if (areShipHoldsIdle()) {
            m_pSquadron->setNumFormations(1);
            manager().park(*m_pSquadron);
            m_State = State::Away;
        }
        return true;
    case State::Away: return true;
    // Without effects reappear() goes straight to Done and the command completes in this same
    // step; with them it goes on until advanceWindow() reports the end.
    case State::Reappearing: reappear(); return m_State != State::Done;
    case State::Emerging: return !advanceWindow(dt);
    default: return false;
    }
}

void DeSpawnCommand::reappear() {
    if (m_repositionForCollision)
        m_destination = findRoom(m_destination);
    placeSquadron(m_destination, m_forward, m_up);
    if (m_useHyperspaceEffects)
        manager().startEffect(*m_pSquadron, false);
    m_State = m_useHyperspaceEffects ? State::Emerging : State::Done;
}

void DeSpawnCommand::completeEffect() {
    // In other states there is no arrival window to cut short, and the base class's part is all
    // that runs.
    if (m_State == State::Emerging) {
        finishWindow();
        m_State = State::Done;
    }
    HyperSpaceBaseCommand::completeEffect();
}
