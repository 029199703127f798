/*
 * Takes a formation through repeated attack passes as a state machine. Each call of fly handles
 * one state, and a change of state takes effect on the next call. The states that begin a leg set
 * a goal and pass straight on to a state that waits for range, arrival or time. The usual loop is
 * run in, attack, break, aim afresh and run in again, while an action branches off from the attack
 * and returns to it. The frame's up decides both whether a climb comes first and which way a break
 * goes.
 */
#include "Command/Attack/Styles/AttackRunAttackStyle.h"

#include "Command/CommandSupport.h"
#include "Command/FormationCommands/FormationAttackCommand.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/RandomStream.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"

namespace {

/// The cosine of the angle from the frame's up at which a climb is high enough.
constexpr float kHighEnough = 0.5f;
constexpr float kBreakPointDistance = 100000.0f;

// A break lasts this many times as long as flying its distance takes; for a ship that cannot move, a fixed time.
constexpr float kLeastBreakTimeFactor = 1.2f;
constexpr float kBreakTimeSpread = 0.2f;
constexpr float kFixedBreakSeconds = 3.0f;

}  // namespace

const SaveTable AttackRunAttackStyle::s_fields{
    "AttackRunAttackStyle",
    AttackStyle::s_fields,
    {saveField<&AttackRunAttackStyle::m_State, State::EndBreak>("m_State", Deterministic)}};

void AttackRunStatic::load(Scriptory& lua) {
    coordSysToUse = static_cast<Frame>(lua.GetOr("coordSysToUse", static_cast<int>(coordSysToUse)));
    lua.Get("maxBreakDistance", maxBreakDistance);
    lua.Get("distanceFromTargetToBreak", distanceFromTargetToBreak);
    lua.Get("safeDistanceFromTargetToDoActions", safeDistanceFromTargetToDoActions);
    lua.Get("horizontalMin", horizontalMin);
    lua.Get("horizontalMax", horizontalMax);
    lua.Get("horizontalFlip", horizontalFlip);
    lua.Get("verticalMin", verticalMin);
    lua.Get("verticalMax", verticalMax);
    lua.Get("verticalFlip", verticalFlip);
    AttackStyleStatic::load(lua);
}

// Gives out the target in the four states from StartRun to Attacking, and null while climbing,
// breaking or carrying out an action. The test compares state numbers, so renumbering the states
// changes the answer.
Sob* AttackRunAttackStyle::getTargetShip() const {
    return m_State >= State::StartRun && m_State <= State::Attacking ? AttackStyle::getTargetShip() : nullptr;
}

AttackStyle::Result AttackRunAttackStyle::fly(const Sob& target, const Ship& lead, float) {
    const auto* tuning = getStatic<AttackRunStatic>();
    if (!tuning)
        return Result::ManeuverOver;
    switch (m_State) {
    case State::Start: start(*tuning, target, lead); break;
    case State::Climbing:
        // 0.5 is the cosine of 60 degrees, so the climb also ends, short of its goal, once the
        // lead ship is within 60 degrees of straight up from the spot.
        if (m_pAttackers->isAtGoal(false) || getElevation(*tuning, target, lead) > kHighEnough)
            m_State = State::StartRun;
        break;
    case State::StartRun: runAt(target, false); break;
    case State::RunningIn:
        if (m_rangeToCurrentTarget < lead.getMaxWeaponRange())
            m_State = State::StartAttack;
        else if (m_pAttackers->isAtGoal(false))
            m_State = State::StartRun;
        break;
    case State::StartAttack: runAt(target, true); break;
    case State::Attacking: attack(*tuning); break;
    case State::StartBreak: startBreak(*tuning, target, lead); break;
    case State::Breaking:
        if (m_pAttackers->isAtGoal(false) || m_Time < 0.0f || m_rangeToCurrentTarget > tuning->maxBreakDistance)
            m_State = State::EndBreak;
        break;
    case State::Action:
        if (ActionFinished())
            m_State = State::Attacking;
        break;
    case State::EndBreak:
        // The new aim has to come before the next run, since runAt builds its goal from the local
        // point of m_CurrentTarget.
        aimAfresh();
        m_State = State::StartRun;
        break;
    }
    return Result::GoOn;
}

void AttackRunAttackStyle::start(const AttackRunStatic& tuning, const Sob& target, const Ship& lead) {
    // A climb comes first only when the vertical flip is off and the lead ship is below the spot,
    // on the far side from the frame's up.
    if (tuning.verticalFlip || getElevation(tuning, target, lead) >= 0.0f) {
        m_State = lead.hasFiredRecently() && m_pParent->isFirstTime() ? State::StartBreak : State::StartRun;
        return;
    }
    FormationTargetInfo goal = followGoal(target, getFrameUp(tuning, target, lead) * tuning.maxBreakDistance);
    goal.m_slowDownAtGoal = goal.m_infinitelyClose = false;
    m_pAttackers->setGoal(goal);
    m_State = State::Climbing;
}

void AttackRunAttackStyle::runAt(const Sob& target, bool allTheWay) {
    FlyAtSpaceObject goal(&target, m_CurrentTarget.getLocalPoint());
    goal.m_doPathFinding = true;
    goal.m_slowDownAtGoal = goal.m_matchGoalHeading = false;
    // Both legs steer for the same point without slowing down. Only the second, begun within
    // weapon range, is told to go infinitely close.
    goal.m_infinitelyClose = allTheWay;
    m_pAttackers->setGoal(goal);
    m_State = allTheWay ? State::Attacking : State::RunningIn;
}

void AttackRunAttackStyle::attack(const AttackRunStatic& tuning) {
    // The order matters: breaking off comes before a renewed run, and an action is chosen only
    // when neither applies. With the default distances, a range of 900 breaks off, 1200 just flies
    // on, and 1500 lets chooseAction have its turn.
    if (m_rangeToCurrentTarget < tuning.distanceFromTargetToBreak)
        m_State = State::StartBreak;
    else if (m_pAttackers->isAtGoal(false))
        m_State = State::StartRun;
    else if (m_rangeToCurrentTarget > tuning.safeDistanceFromTargetToDoActions && chooseAction())
        m_State = State::Action;
}

void AttackRunAttackStyle::startBreak(const AttackRunStatic& tuning, const Sob& target, const Ship& lead) {
    FlyToPoint goal(getBreakPoint(tuning, target, lead));
    goal.m_doPathFinding = true;
    const float speed = lead.getScaledMaxSpeed();
    // Breaking gives up once m_Time falls below zero, even if neither the goal nor the distance is
    // reached. For a distance of 2000 at a speed of 200, a random number of 0.5 gives 10 * 1.3 =
    // 13 seconds. The test of the speed also prevents a division by zero.
    m_Time = speed > 0.0f
                 ? tuning.maxBreakDistance / speed * (kLeastBreakTimeFactor + kBreakTimeSpread * random().randFloat())
                 : kFixedBreakSeconds;
    m_pAttackers->setGoal(goal);
    m_State = State::Breaking;
}

vector3 AttackRunAttackStyle::getFrameUp(const AttackRunStatic& tuning, const Sob& target, const Ship& lead) const {
    if (isLatchedShip(target) || tuning.coordSysToUse == AttackRunStatic::Frame::Target)
        return target.getUp();
    return tuning.coordSysToUse == AttackRunStatic::Frame::TargetPoint ? m_CurrentTarget.getTargetNormal()
                                                                       : lead.getUp();
}

float AttackRunAttackStyle::getElevation(const AttackRunStatic& tuning, const Sob& target, const Ship& lead) const {
    return dot((lead.getPosition() - m_CurrentTarget.getTargetPosition()).normalized(),
               getFrameUp(tuning, target, lead));
}

// So far off that only its direction counts.
vector3 AttackRunAttackStyle::getBreakPoint(const AttackRunStatic& tuning, const Sob& target, const Ship& lead) const {
    const vector3 up = getFrameUp(tuning, target, lead);
    // The two cross products leave forward as the heading with its part along up removed, so the
    // break is measured from the plane across up, however steeply the ship is flying.
    const vector3 right = cross(up, lead.getHeading());
    const vector3 forward = cross(right, up).normalized();

    float sideways = random().getFloat(tuning.horizontalMin, tuning.horizontalMax);
    if (tuning.horizontalFlip && randomBit())
        sideways = -sideways;
    float upward = random().getFloat(tuning.verticalMin, tuning.verticalMax);
    // A latched target's up is used whatever the tuning says, and the upward part is not flipped
    // for it. The random bit is drawn only if both tests before it pass, so reordering them shifts
    // the later draws from the stream.
    if (tuning.verticalFlip && !isLatchedShip(target) && randomBit())
        upward = -upward;
    return (right * sideways + up * upward + forward) * kBreakPointDistance;
}
