/*
 * Leads a squadron to a ship, latches it on and boards until the ship changes hands or the attempt
 * fails. The usual path is Start, Approaching, ChoosingPoint, Latching and Capturing, with a
 * detour through Searching when the target is lost from sight. Each update first checks that the
 * target still exists and may be captured, and only then acts on the state. Ways out that must let
 * go of the target pass through abortCapture(), which leaves the state at Aborted.
 */
#include "Command/Latch/CaptureCommand.h"

#include "Command/CommandSupport.h"
#include "Math/Intersect.h"
#include "Rules/Players/AllianceManager.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/MADState.h"
#include "Sob/LatchPoint.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

/// A manager in this state is boarded by friends too.
constexpr std::int32_t kOpenToAll = 2;
// In units of distance; isAtGoal() is given its square, 90000.
constexpr float kSearchArrivalDistance = 300.0f;
/// A squadron that waits for a free capture point follows again beyond this.
constexpr float kWaitingDistance = 800.0f;

void setMadState(const Selection& ships, MadStateID state) {
    for (Sob* ship : ships)
        if (MADState* states = ship->asShip()->getMadState())
            states->setState(state);
}

/// Only in a drawn game.
void showBoarding(const Selection& ships, bool on) {
    constexpr std::string_view animation = "Boarding";
    for (Sob* ship : ships) {
        if (on)
            raiseGameEvent(GameEvent_ModelAnimationStarted{nullptr, ship->getSobID(), animation, animation});
        else
            raiseGameEvent(GameEvent_ModelAnimationStopped{nullptr, ship->getSobID(), animation, animation});
    }
}

}  // namespace

const SaveTable CaptureCommand::s_fields{
    "CaptureCommand",
    Command::s_fields,
    {saveField<&CaptureCommand::m_Target>("m_Target", Deterministic),
     saveField<&CaptureCommand::m_State, State::Aborted>("m_State", Deterministic),
     saveField<&CaptureCommand::m_lastKnownPosition>("m_lastKnownPosition", Deterministic)}};

// A target that is already gone leaves the zero vector here, and the first update then fails.
CaptureCommand::CaptureCommand(Squadron& squadron, const SobID& target, CommandOrigin origin)
    : Command(squadron, origin), m_Target(target),
      m_lastKnownPosition(target.get() ? target.get()->getPosition() : vector3()) {}

bool CaptureCommand::update(float) {
    if (!m_pSquadron->hasShips())
        return false;
    Ship* target = m_Target.getLiving() ? m_Target.getShip() : nullptr;
    // The target may be null here, or alive but without anything to capture.
    if (!target || !target->getCaptureManager())
        return fail(target);
    // This is no failure, so no event is raised; the squadron just lets go.
    if (isOver(*target)) {
        if (isHoldingOn())
            abortCapture();
        return false;
    }

    switch (m_State) {
    case State::Start: follow(*target); break;
    case State::Approaching: approach(*target); break;
    case State::Searching:
        // Seeing the target again goes back to Start, so the next update follows the ship itself
        // once more. Reaching the last known place without seeing it is a failure.
        if (isSeen(*target))
            m_State = State::Start;
        else if (m_pSquadron->getFirstFormation()->isAtGoal(false, kSearchArrivalDistance * kSearchArrivalDistance))
            return fail(target);
        break;
    case State::ChoosingPoint: choosePoint(*target); break;
    case State::Latching:
        // The formation's latch command does the flying; this only waits for the first ship to
        // hold on.
        if (m_pSquadron->getFirstShip()->isLatched()) {
            m_State = State::Capturing;
            showBoarding(m_pSquadron->getShips(), true);
        }
        break;
    case State::Capturing: board(*target); break;
    case State::Aborted: return false;
    }
    return true;
}

// True once the target belongs to the player or an ally, or is disabled. A manager that is open to
// all is never over on these grounds, since friends may board it.
bool CaptureCommand::isOver(const Ship& target) const {
    const CaptureManager& capture = *target.getCaptureManager();
    return capture.getActivationState() != kOpenToAll &&
           (target.getOwner() == m_pSquadron->getPlayer() || capture.getDisabledTime() > 0.0f ||
            AllianceManager::areAllied(target.getOwnerIndex(), getPlayerIndex()));
}

bool CaptureCommand::isSeen(const Ship& target) const {
    return target.getVisibility().isSeenBy(getPlayerIndex());
}

void CaptureCommand::follow(const Ship& target) {
    FormationTargetInfo goal;
    // The goal is tied to the ship, not to a point, so it moves along with the target.
    goal.m_position.setSob(&target);
    m_pSquadron->getFirstFormation()->setMoveCommand(goal);
    m_State = State::Approaching;
}

void CaptureCommand::approach(const Ship& target) {
    // Noted on each update of the approach, so that Searching has the latest place to fly to.
    m_lastKnownPosition = target.getPosition();
    const float distance = (m_lastKnownPosition - m_pSquadron->getFirstShip()->getPosition()).length();
    // With a start distance of 500 and a target radius of 200, the squadron stops at less than 700
    // from the centre. This comes before the test of sight, so a target that near is latched onto
    // even if unseen. Scripted squadrons never lose sight of theirs.
    if (distance < ITweak::i()->capture.startLatchCommandDistance + target.getBoundingRadius()) {
        m_pSquadron->getFirstFormation()->stopAtCurrentPosition();
        m_State = State::ChoosingPoint;
    } else if (m_commandOrigin != CommandOrigin::Script && !isSeen(target)) {
        m_pSquadron->getFirstFormation()->setMoveCommand(FlyToPoint(m_lastKnownPosition));
        m_State = State::Searching;
    }
}

void CaptureCommand::choosePoint(Ship& target) {
    Ship& boarder = *m_pSquadron->getFirstShip();
    CaptureManager& capture = *target.getCaptureManager();
    // Registering comes first, as the latch point is asked for on behalf of the registered
    // boarder. If no point is to be had, the state stays and the next update asks again, unless
    // the target has drifted more than 800 away.
    if (const LatchPoint* point = capture.registerShip(boarder) ? capture.getLatchPoint(boarder) : nullptr) {
        const auto* info = static_cast<const CaptureCommandStaticInfo*>(getStaticInfo());
        // The offset lifts the place along the point's own up axis; an offset of 10 puts the
        // boarder 10 units off it.
        const vector3 place = point->position + point->orientation.up() * (info ? info->latchPointOffset : 0.0f);
        m_State = State::Latching;
        m_pSquadron->getFirstFormation()->setLatchCommand(m_Target, place, point->orientation, false);
        target.onAttackedBy(boarder);
    } else if ((target.getPosition() - boarder.getPosition()).length() > kWaitingDistance) {
        follow(target);
    }
}

void CaptureCommand::board(const Ship& target) {
    const Ship& boarder = *m_pSquadron->getFirstShip();
    if (!boarder.isLatched())
        return;
    // On the first update the state is only requested, further down. Aiming begins once the
    // animation reports it active.
    if (const MADState* states = boarder.getMadState(); states && states->isStateSet(MadStateID::CaptureActive)) {
        // The line starts at the boarder and is cut by the boarder's own box, so the range is
        // taken to its hull on the side of the target, or to the target's centre if nothing is
        // crossed.
        const SurfaceCrossings hull = segmentIntersectionsOBB(
            lineSegment::between(boarder.getPosition(), target.getPosition()), boarder.getWorldOBB());
        WeaponTargetInfo aim(&target);
        aim.setRangeTarget(hull ? hull.points[0] : target.getPosition());
        m_pSquadron->getFirstFormation()->checkShipTargets(aim, Selection());
    }
    ensureMadState(m_pSquadron->getShips(), MadStateID::CaptureActive);
}

// Copes with a target that is gone, and releases only ships that are latched to this one.
void CaptureCommand::abortCapture() {
    Ship* target = m_Target.getShip();
    showBoarding(m_pSquadron->getShips(), false);
    for (Sob* sob : m_pSquadron->getShips())
        if (target && sob->asShip()->getLatchedObject() == target)
            target->unlatch(*sob->asShip());
    if (Formation* formation = m_pSquadron->getFirstFormation())
        formation->stopAtCurrentPosition();
    setMadState(m_pSquadron->getShips(), MadStateID::CaptureInActive);
    m_State = State::Aborted;
}

// Returns false in all cases, so that update() can end the command with its result.
bool CaptureCommand::fail(Ship* target) {
    if (isHoldingOn())
        abortCapture();
    raiseGameEvent(GameEvent_ShipCaptureFailed{m_pSquadron->getPlayer(), m_pSquadron->getFirstShip(), target});
    return false;
}

// Refuses a second order to capture the same target, which would otherwise start the boarding
// over.
bool CaptureCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    return newType != CommandType::Capture || !newCommand ||
           static_cast<const CaptureCommand*>(newCommand)->m_Target != m_Target;
}

void CaptureCommand::release() {
    // Set before abortCapture(), which puts CaptureInActive in its place if the ships were holding
    // on.
    setMadState(m_pSquadron->getShips(), MadStateID::CodeGreen);
    if (isHoldingOn())
        abortCapture();
    Command::release();
}

void CaptureCommand::reset() {
    release();
    // Must follow release(), which may have left the state at Aborted and would end the command on
    // the next update.
    m_State = State::Start;
}

// While boarding, the ships sit against the target's hull, so only then is it exempt.
Sob* CaptureCommand::getCollisionExemptSob() const {
    return m_State == State::Capturing ? m_Target.get() : nullptr;
}

vector3 CaptureCommand::getDestination() const {
    // The target is out of sight, so the goal is where it was last seen and not where it is now.
    if (m_State == State::Searching)
        return m_lastKnownPosition;
    return Command::getDestination();
}

ShownGoal CaptureCommand::getShownDestination() const {
    if (m_State == State::Searching)
        return {nullptr, m_lastKnownPosition};
    return Command::getShownDestination();
}
