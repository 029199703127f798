/*
 * Holds what the stand-off styles share: measuring the situation, delaying changes of state, and
 * carrying out moves requested during an attack. A derived style calls assess() once per step,
 * then requests states by number; requestState() enters one only after it has been asked for long
 * enough, while enterState() switches at once. A requested move is stored, started by the derived
 * style, and passed to the squadron by handOnMove() if it leads out of the fight.
 */
#include "Command/Attack/Styles/StandOffAttackStyle.h"

#include "Command/Attack/AttackCommand.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

/// The room that a ship leaves round its own hull, as a factor on its capsule's radius.
constexpr float kHullMargin = 1.2f;
// The last index into stateDelays, 12. State numbers of derived styles must not exceed it, since
// requestState() uses them as indices.
constexpr auto kLastState = static_cast<std::int32_t>(StandOffStatic::kStateCount - 1);

}  // namespace

const SaveTable StandOffAttackStyle::s_fields{
    "StandOffAttackStyle",
    AttackStyle::s_fields,
    {saveField<&StandOffAttackStyle::m_State, kLastState>("m_State", Deterministic),
     saveField<&StandOffAttackStyle::m_moveDestination>("m_moveDestination", Deterministic),
     saveField<&StandOffAttackStyle::m_stateTransitionTime>("m_stateTransitionTime", Deterministic),
     saveField<&StandOffAttackStyle::m_desiredState, kLastState>("m_desiredState", Deterministic),
     saveField<&StandOffAttackStyle::m_timeToSucceed>("m_timeToSucceed", Deterministic),
     saveField<&StandOffAttackStyle::m_canHandleMoveRequests>("m_canHandleMoveRequests", Deterministic)}};

void StandOffStatic::load(Scriptory& lua) {
    lua.Get("tryToGetAboveTarget", tryToGetAboveTarget);
    // The script's angle replaces the default only if it was read. A larger angle gives a smaller
    // cosine and so a wider cone: 60 degrees gives 0.5.
    if (float degrees = 0.0f; lua.Get("angleFromUp", degrees))
        angleFromUpCosine = Math::cos(degToRad(degrees));
    lua.Get("maxTimeToSpendFlyingToAbove", maxTimeToSpendFlyingToAbove);
    AttackStyleStatic::load(lua);
}

float StandOffAttackStyle::getOwnClearance(const Ship& lead) {
    return kHullMargin * lead.getAvoidanceCapsule().radius;
}

StandOffAttackStyle::Situation StandOffAttackStyle::assess(const StandOffStatic& tuning, const Sob& target,
                                                           const Ship& lead, float dt) {
    // The limit stops falling once it is below zero, which is how the states tell that time is up.
    // A second call in the same step would count the time twice.
    if (m_timeToSucceed >= 0.0f)
        m_timeToSucceed -= dt;
    const Sob* host = target.asSobRigidBody() ? target.asSobRigidBody()->getLatchedObject() : nullptr;
    return {.target = target,
            .lead = lead,
            .distance = (lead.getPosition() - m_CurrentTarget.getTargetPosition()).length(),
            .closeDistance = getOwnClearance(lead) + target.getAvoidanceCapsule().radius,
            .blocked = lead.hasTooManyBlockedShots(),
            .latchedOnUs = host && m_pAttackers->getShips().contains(host),
            .shouldBeAbove = tuning.tryToGetAboveTarget || isLatchedShip(target),
            .isAbove = dot((lead.getPosition() - target.getPosition()).normalized(), target.getUp()) >
                       tuning.angleFromUpCosine};
}

// States

void StandOffAttackStyle::requestState(std::int32_t state) {
    // Asking for a different state starts the count again. With a delay of 1 second and a kStep of
    // 0.25, the fourth request in a row enters the state; with no delay, the first does.
    if (std::exchange(m_desiredState, state) != state)
        m_stateTransitionTime = 0.0f;
    m_stateTransitionTime += kStep;
    const auto* tuning = getStatic<StandOffStatic>();
    if (!tuning || m_stateTransitionTime >= tuning->stateDelays[static_cast<std::size_t>(state)])
        enterState(state);
}

void StandOffAttackStyle::decideAgainIf(bool cause) {
    if (cause)
        requestState(kDecide);
}

void StandOffAttackStyle::enterState(std::int32_t state) {
    m_State = m_desiredState = state;
    // The first repeated request for the state just entered brings the count to exactly zero.
    m_stateTransitionTime = -kStep;
}

void StandOffAttackStyle::holdStill() {
    requestState(kDecide);
    m_pAttackers->stopAtCurrentPosition();
}

// A requested move is asked for again with the same destination, so that it goes on under the new
// target instead of falling back to deciding.
void StandOffAttackStyle::onTargetChanged() {
    if (isMovingOnRequest())
        handleMoveRequest(m_moveDestination);
    else
        enterState(kDecide);
}

bool StandOffAttackStyle::isClimbOver(const Situation& now) const {
    return now.isHindered() || !now.needsClimb() || m_timeToSucceed < 0.0f;
}

bool StandOffAttackStyle::isRepositioningOver(const Situation& now) const {
    return !now.blocked || now.latchedOnUs || now.distance <= now.closeDistance || m_pAttackers->isAtGoal(false);
}

// Moving on request

bool StandOffAttackStyle::canHandleMoveRequest() const {
    const auto* tuning = getStatic();
    // With a weapon range of 1000 and a multiplier of 1.5, requests are taken up to 1500 from the
    // target, the same limit at which hasLeftTheFight() ends the move.
    return m_canHandleMoveRequests && tuning && getCurrentTarget() &&
           m_rangeToCurrentTarget <=
               tuning->moveAttackMaxDistanceMultiplier * m_pAttackers->getLeadShip()->getMaxWeaponRange();
}

bool StandOffAttackStyle::handleMoveRequest(const vector3& point) {
    if (!canHandleMoveRequest())
        return false;
    m_moveDestination = point;
    startRequestedMove(*getCurrentTarget(), *m_pAttackers->getLeadShip());
    return true;
}

// The tuning must exist here, so callers check for it first.
bool StandOffAttackStyle::hasLeftTheFight(const Situation& now) const {
    return now.distance > now.lead.getMaxWeaponRange() * getStatic()->moveAttackMaxDistanceMultiplier;
}

// The squadron's commands are its own to change in its turn, when the styles step beside other squadrons'.
void StandOffAttackStyle::handOnMove(bool attackWaits) {
    // Cleared before the move is given, so that this style refuses it if asked to handle it.
    m_canHandleMoveRequests = false;
    // The squadron and the destination are captured by value, so the deferred work does not read
    // this style's fields. The active command is looked up only when that work runs.
    SideBySideTurn::runInOrder([squadron = m_pAttackers->getSquadron(), destination = m_moveDestination, attackWaits] {
        auto* attack = attackWaits ? dynamic_cast<AttackCommand*>(squadron->getActiveCommand()) : nullptr;
        // The refusal lasts just for the call to move(). If the active command is not an attack,
        // the cast gives null and the move is given without it.
        if (attack)
            attack->setRefusesReplacement(true);
        squadron->move(destination, false, CommandOrigin::Game);
        if (attack)
            attack->setRefusesReplacement(false);
    });
}
