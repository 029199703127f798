/*
 * Holds a formation at a range worked out from its weapons and hulls, turned to the target at a
 * set angle. Each call of fly assesses the situation first and then handles one state. Decide
 * picks a manoeuvre, its starting state sets the goal, and the state after that watches until
 * there is cause to decide again. Facing and following may branch into an action, during which the
 * aim can be swept across the target. A requested move has its own state and either returns to
 * Decide or ends the attack.
 */
#include "Command/Attack/Styles/FaceTargetAttackStyle.h"

#include "Command/Attack/AttackCommand.h"
#include "Command/CommandSupport.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

/// Where the hulls force a greater range than the weapons have, it is this much greater again.
constexpr float kForcedRangeMargin = 1.1f;
// Squared where it is used, so the arrival test is given 2500.
constexpr float kMoveArrivalDistance = 50.0f;
/// How widely the spot of a sweep may lie over the target.
constexpr float kSweepSpread = 2.0f;

// Only the target's own velocity counts, not the speed at which the gap grows. A ship with a top
// speed of 200 follows, by default, a target doing between 3 and 240, and only if part of that
// motion points away from the lead ship; motion straight across gives a dot product of 0 and does
// not count.
bool isMovingAway(const FaceTargetStatic& tuning, const Sob& target, const Ship& lead) {
    const float speed = target.getVelocity().length();
    return speed >= tuning.tooSlowSpeed && speed <= tuning.tooFastMultiplier * lead.getScaledMaxSpeed() &&
           dot(target.getVelocity(), target.getPosition() - lead.getPosition()) > 0.0f;
}

}  // namespace

const SaveTable FaceTargetAttackStyle::s_fields{
    "FaceTargetAttackStyle",
    StandOffAttackStyle::s_fields,
    {saveField<&FaceTargetAttackStyle::m_interpolationTarget>("m_interpolationTarget", Deterministic)}};

void FaceTargetStatic::load(Scriptory& lua) {
    using Style = FaceTargetAttackStyle;
    lua.Get("inRangeFactor", inRangeFactor);
    lua.Get("slideDistanceMultiplier", slideDistanceMultiplier);
    lua.Get("tooSlowSpeed", tooSlowSpeed);
    lua.Get("tooFastMultiplier", tooFastMultiplier);
    facingAngle = degToRad(lua.GetOr("facingAngle", 0.0f));
    lua.Get("tryToMatchHeight", tryToMatchHeight);
    // The delays are stored under the state they belong to. These four states are the ones that
    // decide asks for through requestState, apart from repositioning.
    lua.Get("flyToTargetBecauseItsFarOutOfRangeDelay", stateDelays[Style::StartClosing]);
    lua.Get("flyToTargetBecauseItsMovingAwayDelay", stateDelays[Style::StartFollowing]);
    lua.Get("stopAndFaceTheTargetDelay", stateDelays[Style::StartFacing]);
    lua.Get("flyToAboveTheTargetDelay", stateDelays[Style::StartClimb]);
    StandOffStatic::load(lua);
}

float FaceTargetAttackStyle::getDesiredRange(const FaceTargetStatic& tuning, const Sob& target, const Ship& lead) {
    const float clearance = getOwnClearance(lead);
    const Ship::WeaponRanges ranges = lead.getWeaponRanges();
    // The shortest weapon range sets the least distance, but the hulls bound it: no less than the
    // own clearance, and no more than that plus the target's capsule radius.
    const float least = std::clamp(ranges.shortest * tuning.inRangeFactor * tuning.inRangeFactor, clearance,
                                   clearance + target.getAvoidanceCapsule().radius);
    const float weaponRange = ranges.longest;
    const float range = (least > weaponRange ? kForcedRangeMargin * least : weaponRange) * tuning.inRangeFactor;
    // The in-range factor can undo the margin given above, so the result is tested again. With a
    // clearance of 500, a small target and weapon ranges of 400, least is 500; 1.1 * 500 * 0.9
    // gives 495, which is still too near, so 550 is returned.
    return least > range ? kForcedRangeMargin * least : range;
}

AttackStyle::Result FaceTargetAttackStyle::fly(const Sob& target, const Ship& lead, float dt) {
    const auto* tuning = getStatic<FaceTargetStatic>();
    if (!tuning)
        return Result::ManeuverOver;
    const Situation now = assess(*tuning, target, lead, dt);
    // Only the states that weigh the range read the lead ship's weapons for it, and only those that decide, follow or
    // face ask whether the target is moving away.
    const auto range = [&] { return getDesiredRange(*tuning, target, lead); };
    const auto far = [&] { return now.distance > tuning->slideDistanceMultiplier * range(); };
    const auto movingAway = [&] { return isMovingAway(*tuning, target, lead); };

    switch (m_State) {
    case Decide: decide(*tuning, now, range()); break;
    case StartClosing: startClosing(now, range()); break;
    case Closing: decideAgainIf(now.isHindered() || now.distance <= range() || m_pAttackers->isAtGoal(false)); break;
    case StartFollowing: startFollowing(m_CurrentTarget, lead); break;
    case Following:
        // Once the target no longer draws away, following goes on only while the ship is within
        // the close distance, which lets a follow begun for being too near finish opening the gap.
        holdOrAct(now.isHindered() || far() || (!movingAway() && now.distance > now.closeDistance) || now.needsClimb());
        break;
    case StartFacing: setFacingGoal(flyToAndHold(lead.getPosition()), lead, Facing); break;
    case Facing:
        holdOrAct(now.isHindered() || now.distance > range() || now.distance < now.closeDistance || movingAway() ||
                  now.needsClimb());
        break;
    case StartClimb: {
        // The offset is in the target's own axes, so the climb leads to a place along its up even
        // when it is rolled or pitched.
        FormationTargetInfo goal = followGoal(target, {0.0f, range(), 0.0f});
        goal.m_position.setOffsetInBodySpace(true);
        setFacingGoal(goal, lead, Climbing);
        m_timeToSucceed = tuning->maxTimeToSpendFlyingToAbove;
        break;
    }
    case Climbing: decideAgainIf(isClimbOver(now) || far()); break;
    case MovingOnRequest:
        if (hasLeftTheFight(now))
            return giveUpForMove();
        if (m_pAttackers->isAtGoal(false, kMoveArrivalDistance * kMoveArrivalDistance))
            enterState(Decide);
        break;
    case Action:
        if (ActionFinished()) {
            // A sweep during the action moves the spot in m_CurrentTarget, so the aim is chosen
            // again before the next decision.
            aimAfresh();
            enterState(Decide);
        }
        break;
    case StartRepositioning: setFacingGoal(followGoal(target), lead, Repositioning); break;
    case Repositioning: decideAgainIf(isRepositioningOver(now)); break;
    }
    return Result::GoOn;
}

// The first cause that fits wins, so the order is the priority. With a range of 1000 and the
// default multiplier of 2, a target at 2500 is closed on, one at 1500 is followed while facing it,
// and one at 900 is faced, provided it is not too close, moving away, blocked or in need of a
// climb.
void FaceTargetAttackStyle::decide(const FaceTargetStatic& tuning, const Situation& now, float range) {
    if (now.latchedOnUs)
        holdStill();
    else if (now.distance > tuning.slideDistanceMultiplier * range)
        requestState(StartClosing);
    else if (now.needsClimb())
        requestState(StartClimb);
    else if (now.blocked && now.distance > now.closeDistance)
        requestState(StartRepositioning);
    else if (now.distance > range || now.distance < now.closeDistance || isMovingAway(tuning, now.target, now.lead))
        requestState(StartFollowing);
    else
        requestState(StartFacing);
}

void FaceTargetAttackStyle::startClosing(const Situation& now, float range) {
    const vector3 spot = m_CurrentTarget.getTargetPosition();
    const vector3 apart = now.lead.getPosition() - spot;
    // The goal lies at the spot's height, one range away from it on the side where the lead ship
    // already is. followGoal takes an offset from the target's position, so the way from there to
    // the spot is added.
    m_pAttackers->setGoal(
        followGoal(now.target, spot - now.target.getPosition() + vector3(apart.x, 0.0f, apart.z).withLength(range)));
    enterState(Closing);
}

void FaceTargetAttackStyle::startFollowing(const WeaponTargetInfo& aim, const Ship& lead) {
    const FaceTargetStatic& tuning = *getStatic<FaceTargetStatic>();
    const Sob& target = *aim.getSob();
    vector3 apart = lead.getPosition() - aim.getTargetPosition();
    if (tuning.tryToMatchHeight)
        apart.y = 0.0f;
    // The gap is only ever shortened. With a range of 1000, a ship at 1500 is drawn in to 1000,
    // while one at 600 keeps its 600.
    apart.clampMaxLength(getDesiredRange(tuning, target, lead));
    setFacingGoal(followGoal(target, aim.getTargetPosition() + apart - target.getPosition()), lead, Following);
}

void FaceTargetAttackStyle::holdOrAct(bool cause) {
    if (cause)
        requestState(Decide);
    else if (chooseAction())
        enterState(Action);
}

void FaceTargetAttackStyle::setFacingGoal(FormationTargetInfo goal, const Ship& lead, State next) {
    const Sob& target = *getCurrentTarget();
    const auto* tuning = getStatic<FaceTargetStatic>();
    const float angle = tuning ? tuning->facingAngle : 0.0f;
    goal.m_pointToTargetState = PointToState::ShipsAndFormation;
    goal.m_pointToTarget.setSob(&target);
    goal.m_pointToTarget.setOffset(m_CurrentTarget.getLocalPoint());
    goal.m_enforceMaximumAngles = false;
    goal.m_doPathFinding = true;
    // The sign depends on which side of the bow the target lies, judged on the level. For a
    // heading along +z, a target towards +x gives a positive y and so -angle; one towards -x gives
    // +angle. Dead ahead gives 0 and takes -angle.
    goal.m_angleToTarget =
        cross(lead.getHeading(), target.getPosition() - lead.getPosition()).y < 0.0f ? angle : -angle;
    m_pAttackers->setGoal(goal);
    enterState(next);
}

// Moving on request

void FaceTargetAttackStyle::startRequestedMove(const Sob&, const Ship& lead) {
    FlyToPoint goal(m_moveDestination);
    goal.m_forceBehaviour = ApproachBehaviour::Arrive;
    setFacingGoal(goal, lead, MovingOnRequest);
}

// The move waits as the squadron's frustrated command, and takes over in the next step.
AttackStyle::Result FaceTargetAttackStyle::giveUpForMove() {
    // The move is handed on only while an attack command is the squadron's active one. Otherwise
    // just the manoeuvre ends.
    if (!dynamic_cast<AttackCommand*>(m_pAttackers->getSquadron()->getActiveCommand()))
        return Result::ManeuverOver;
    handOnMove(true);
    return Result::EndAttack;
}

// Sweeping the fire over the target

bool FaceTargetAttackStyle::startTargetInterpolation() {
    const Ship& lead = *m_pAttackers->getLeadShip();
    if (!AttackCommandStaticInfo::of(lead).allowTargetInterpolation || !getCurrentTarget())
        return false;
    m_interpolationTarget = WeaponTargetInfo(getCurrentTarget());
    m_interpolationTarget.chooseSpot(m_pAttackers->getPosition(), kSweepSpread);
    startFollowing(m_interpolationTarget, lead);
    // startFollowing leaves the state at Following, so Action has to be entered after it;
    // updateTargetInterpolation refuses to work in another state.
    enterState(Action);
    return true;
}

bool FaceTargetAttackStyle::updateTargetInterpolation() {
    const Sob* target = getCurrentTarget();
    // A sweep belongs to the target it was started on and stops when the current target is a
    // different one.
    if (m_State != Action || !target || target != m_interpolationTarget.getSob())
        return false;
    const Ship& ship = *m_pAttackers->getFirstShip();
    // The new spot is where the first ship's bow points at the target's distance: for a target 800
    // away, 800 straight ahead. As the ship turns, the spot wanders with it.
    const vector3 ahead =
        ship.getPosition() + ship.getHeading() * (target->getPosition() - ship.getPosition()).length();
    const matrix3& frame = target->getOrientation();
    // The spot is kept in the target's own frame, so the point ahead is converted first.
    m_CurrentTarget.set(target, frame.toLocal(ahead - target->getPosition()), m_CurrentTarget.getLocalNormal(),
                        m_CurrentTarget.getRangeTarget());
    m_pAttackers->resetShipWeapons();
    return true;
}
