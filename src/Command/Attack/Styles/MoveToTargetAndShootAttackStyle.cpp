/*
 * Keeps a formation still while its target is in range and moves it only for a lasting cause. At
 * each step fly() takes a fresh Situation from assess() and hands it to the code of the present
 * state. decide() picks a cause and requests its Start state; a Start state sets one goal and
 * passes on to a watching state, which asks for Decide again once the move is done, pointless or
 * out of time. The base class counts the delay between request and entry, while m_outOfRangeTime
 * links decide() with watchChase().
 */
#include "Command/Attack/Styles/MoveToTargetAndShootAttackStyle.h"

#include "Command/CommandSupport.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"

#include <algorithm>
#include <cmath>

namespace {

// A weapon range of 1000 and the default multiplier of 0.9 give 900, so the formation closes to a
// little less than its full reach.
float getRange(const MoveToTargetAndShootStatic& tuning, const Ship& lead) {
    return lead.getMaxWeaponRange() * tuning.inRangeMultiplier;
}

float heightGap(const Sob& a, const Sob& b) {
    return std::abs(a.getPosition().y - b.getPosition().y);
}

/// By how much the ship's top speed exceeds the target's present one.
float speedAdvantage(const Ship& lead, const Sob& target) {
    return lead.getScaledMaxSpeed() - target.getVelocity().length();
}

}  // namespace

const SaveTable MoveToTargetAndShootAttackStyle::s_fields{
    "MoveToTargetAndShootAttackStyle",
    StandOffAttackStyle::s_fields,
    {saveField<&MoveToTargetAndShootAttackStyle::m_outOfRangeTime>("m_outOfRangeTime", Deterministic)}};

void MoveToTargetAndShootStatic::load(Scriptory& lua) {
    using Style = MoveToTargetAndShootAttackStyle;
    lua.Get("inRangeMultiplier", inRangeMultiplier);
    lua.Get("happilySameHeight", happilySameHeight);
    lua.Get("tooLongOutOfRange", tooLongOutOfRange);
    // The delays go to the Start states because those are what decide() requests. The watching
    // states are entered through enterState(), which reads no delay.
    lua.Get("flyToTargetBecauseItsFarOutOfRangeDelay", stateDelays[Style::StartChase]);
    lua.Get("flyToSameHeightAsTargetDelay", stateDelays[Style::StartHeightMatch]);
    lua.Get("flyToAboveTheTargetDelay", stateDelays[Style::StartClimb]);
    lua.Get("maxTimeToSpendTryingToMatchHeight", maxTimeToSpendTryingToMatchHeight);
    StandOffStatic::load(lua);
}

// A target that is out of range from the start is chased at once.
void MoveToTargetAndShootAttackStyle::onStarted() {
    if (const auto* tuning = getStatic<MoveToTargetAndShootStatic>())
        m_outOfRangeTime = tuning->tooLongOutOfRange;
}

AttackStyle::Result MoveToTargetAndShootAttackStyle::fly(const Sob&, const Ship& lead, float dt) {
    const auto* tuning = getStatic<MoveToTargetAndShootStatic>();
    if (tuning)
        chooseAction();
    // The target is read again after chooseAction(), and the rest of the step uses it instead of
    // the parameter, so a target lost or replaced by then is not acted on.
    if (!tuning || !getCurrentTarget())
        return Result::ManeuverOver;

    const Situation now = assess(*tuning, *getCurrentTarget(), lead, dt);
    switch (m_State) {
    case Decide: decide(*tuning, now, dt); break;
    case StartChase:
        m_pAttackers->setGoal(followGoal(now.target));
        enterState(Chasing);
        break;
    case Chasing: watchChase(*tuning, now); break;
    case StartHeightMatch: startHeightMatch(*tuning, now); break;
    case MatchingHeight: watchHeightMatch(*tuning, now); break;
    case StartClimb: startClimb(*tuning, now); break;
    case Climbing: decideAgainIf(isClimbOver(now) || now.distance > getRange(*tuning, lead)); break;
    case MovingOnRequest:
        // Tested before arrival: a destination outside the fight becomes the squadron's own move,
        // and the attack ends.
        if (hasLeftTheFight(now)) {
            handOnMove();
            return Result::EndAttack;
        }
        decideAgainIf(m_pAttackers->isAtGoal(false));
        break;
    case StartRepositioning: {
        FormationTargetInfo goal = followGoal(now.target);
        goal.m_infinitelyClose = false;
        m_pAttackers->setGoal(goal);
        enterState(Repositioning);
        break;
    }
    case Repositioning: decideAgainIf(isRepositioningOver(now)); break;
    }
    return Result::GoOn;
}

// The order sets the weight of the causes: range first, then climb, height and a blocked line of
// fire. holdStill() requests Decide, which drops a half-counted request for another state, so a
// cause must last without a break until its delay is over.
void MoveToTargetAndShootAttackStyle::decide(const MoveToTargetAndShootStatic& tuning, const Situation& now, float dt) {
    if (now.latchedOnUs)
        return holdStill();
    const bool faster = speedAdvantage(now.lead, now.target) > 0.0f;
    if (now.distance > getRange(tuning, now.lead)) {
        if (faster || m_outOfRangeTime >= tuning.tooLongOutOfRange)
            return requestState(StartChase);
        // Reached only when the ship is no faster than the target. With the default limit of 1
        // second it holds still for about a second of such steps, then chases anyway.
        m_outOfRangeTime += dt;
    } else if (now.needsClimb()) {
        return requestState(StartClimb);
    } else if (faster && heightGap(now.lead, now.target) > tuning.happilySameHeight) {
        return requestState(StartHeightMatch);
    } else if (now.blocked && now.distance > now.closeDistance) {
        return requestState(StartRepositioning);
    }
    holdStill();
}

void MoveToTargetAndShootAttackStyle::watchChase(const MoveToTargetAndShootStatic& tuning, const Situation& now) {
    // A slower ship gives up only if the waiting time had not run out. Once it has, the chase goes
    // on in spite of the speed, as the time keeps its value until the chase ends.
    const bool outrun = speedAdvantage(now.lead, now.target) < 0.0f && m_outOfRangeTime < tuning.tooLongOutOfRange;
    if (now.isHindered() || now.distance < getRange(tuning, now.lead) || outrun || now.needsClimb()) {
        requestState(Decide);
        m_outOfRangeTime = 0.0f;
    }
}

void MoveToTargetAndShootAttackStyle::startHeightMatch(const MoveToTargetAndShootStatic& tuning, const Situation& now) {
    const vector3 apart = now.lead.getPosition() - now.target.getPosition();
    const float distance = std::min(getRange(tuning, now.lead), apart.length());
    // The offset is level, on the ship's own side of the target. With the ship at (300, 400, 0)
    // from the target and a range of 900, its length is 500 and the goal lies at (500, 0, 0) from
    // the target.
    m_pAttackers->setGoal(followGoal(now.target, vector3(apart.x, 0.0f, apart.z).withLength(distance)));
    enterState(MatchingHeight);
    m_timeToSucceed = tuning.maxTimeToSpendTryingToMatchHeight;
}

void MoveToTargetAndShootAttackStyle::watchHeightMatch(const MoveToTargetAndShootStatic& tuning, const Situation& now) {
    const bool matched =
        now.distance < getRange(tuning, now.lead) && heightGap(now.lead, now.target) < tuning.happilySameHeight;
    decideAgainIf(now.isHindered() || speedAdvantage(now.lead, now.target) < 0.0f || matched || now.needsClimb() ||
                  m_timeToSucceed < 0.0f);
}

void MoveToTargetAndShootAttackStyle::startClimb(const MoveToTargetAndShootStatic& tuning, const Situation& now) {
    FormationTargetInfo goal = followGoal(now.target, {0.0f, getRange(tuning, now.lead), 0.0f});
    // In the target's own frame the offset points along its up, the same direction that isAbove is
    // measured against, so the goal also suits a tilted target.
    goal.m_position.setOffsetInBodySpace(true);
    m_pAttackers->setGoal(goal);
    enterState(Climbing);
    m_timeToSucceed = tuning.maxTimeToSpendFlyingToAbove;
}

void MoveToTargetAndShootAttackStyle::startRequestedMove(const Sob&, const Ship&) {
    FlyToPoint goal(m_moveDestination);
    goal.m_doPathFinding = true;
    m_pAttackers->setGoal(goal);
    enterState(MovingOnRequest);
}
