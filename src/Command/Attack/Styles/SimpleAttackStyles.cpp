/*
 * Flies three styles, each as a small loop of states that sets a movement goal and calls
 * chooseAction(). JustShoot swaps its two states at each step, while DogFight and Kamikaze keep
 * their goal until an action is chosen, wait for ActionFinished() and then aim afresh. A change of
 * target puts each back in its first state, so the next step sets a goal for the new one.
 */
#include "Command/Attack/Styles/SimpleAttackStyles.h"

#include "Command/CommandSupport.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"

// JustShoot

const SaveTable JustShootAttackStyle::s_fields{
    "JustShootAttackStyle",
    AttackStyle::s_fields,
    {saveField<&JustShootAttackStyle::m_State, State::Hold>("m_State", Deterministic)}};

void JustShootStatic::load(Scriptory& lua) {
    lua.Get("faceTargetHorizontal", faceTargetHorizontal);
    lua.Get("faceTargetVertical", faceTargetVertical);
    AttackStyleStatic::load(lua);
}

AttackStyle::Result JustShootAttackStyle::fly(const Sob& target, const Ship&, float) {
    if (m_State == State::Turn)
        turnTo(target);
    // The turn is renewed at every second step, so a moving target is still followed.
    m_State = m_State == State::Turn ? State::Hold : State::Turn;
    chooseAction();
    return Result::GoOn;
}

void JustShootAttackStyle::turnTo(const Sob& target) {
    const auto* tuning = getStatic<JustShootStatic>();
    if (!tuning || !(tuning->faceTargetHorizontal || tuning->faceTargetVertical))
        return;
    vector3 faced = target.getPosition();
    // Taking the formation's own height keeps the turn level: from height 100, a target at (500,
    // 400, 0) is faced as (500, 100, 0).
    if (!tuning->faceTargetVertical)
        faced.y = m_pAttackers->getPosition().y;
    FormationTargetInfo goal = flyToAndHold(m_pAttackers->getPosition());
    goal.m_pointToTargetState = PointToState::ShipsAndFormation;
    goal.m_pointToTarget.setPoint(faced);
    goal.m_enforceMaximumAngles = false;
    m_pAttackers->setGoal(goal);
}

// DogFight

const SaveTable DogFightAttackStyle::s_fields{
    "DogFightAttackStyle",
    AttackStyle::s_fields,
    {saveField<&DogFightAttackStyle::m_State, State::Action>("m_State", Deterministic)}};

void DogFightStatic::load(Scriptory& lua) {
    lua.Get("minSpeedFraction", minSpeedFraction);
    AttackStyleStatic::load(lua);
}

AttackStyle::Result DogFightAttackStyle::fly(const Sob& target, const Ship& lead, float) {
    const auto* tuning = getStatic<DogFightStatic>();
    if (!tuning)
        return Result::ManeuverOver;
    if (m_State == State::Start) {
        FlyAtSpaceObject goal(&target, m_CurrentTarget.getLocalPoint());
        // A top speed of 200 and the default fraction of 0.8 give at least 160. The speed is read
        // once per pass, when the goal is set.
        goal.m_minVelocity = tuning->minSpeedFraction * lead.getScaledMaxSpeed();
        goal.m_doPathFinding = true;
        m_pAttackers->setGoal(goal);
        m_State = State::Closing;
    } else if (m_State == State::Closing) {
        if (chooseAction())
            m_State = State::Action;
    } else if (ActionFinished()) {
        m_State = State::Start;
    }
    return Result::GoOn;
}

// Kamikaze

const SaveTable KamikazeAttackStyle::s_fields{
    "KamikazeAttackStyle",
    AttackStyle::s_fields,
    {saveField<&KamikazeAttackStyle::m_State, State::Action>("m_State", Deterministic)}};

AttackStyle::Result KamikazeAttackStyle::fly(const Sob& target, const Ship&, float) {
    if (m_State == State::Start) {
        FormationTargetInfo goal = followGoal(target);
        // The goal is the target itself, so the formation must not brake on arrival.
        goal.m_slowDownAtGoal = false;
        goal.m_forceBehaviour = ApproachBehaviour::Fly;
        goal.m_doPathFinding = false;
        m_pAttackers->setGoal(goal);
        m_State = State::Diving;
    } else if (m_State == State::Diving) {
        if (chooseAction())
            m_State = State::Action;
    } else if (ActionFinished()) {
        // If the formation outlives its action, the next step sets the goal again for another
        // dive.
        m_State = State::Start;
    }
    return Result::GoOn;
}
