/*
 * Takes the squadron's first ship through approach, latch and tow, with update choosing the step
 * by state. The target's SalvageManager must register the tug before a latch point is asked for,
 * and the formation then flies the latch itself. Once the tug is fully latched the link is turned
 * round, so that the tug holds the target, and a dock order takes over. Resetting undoes grapples,
 * registration and tow together.
 */
#include "Command/Latch/SalvageCommand.h"

#include "Command/CommandSupport.h"
#include "Command/Dock/DockCommand.h"
#include "Command/FormationCommands/FormationLatchCommand.h"
#include "Ship/Abilities/SalvageManager.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Animation/MADState.h"
#include "Sob/LatchManager.h"
#include "Sob/LatchPoint.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

constexpr float kApproachShare = 0.7f;  // of the type's approach distance
constexpr float kArrivalDistance = 100.0f;

void openGrapples(Ship& tug) {
    if (MADState* states = tug.getMadState())
        states->setState(MadStateID::ResourceStart);
}

void closeGrapples(Ship& tug) {
    MADState* states = tug.getMadState();
    // This is also called when the grapples were never opened, so the closing state is set only if
    // the opening or working one is.
    if (states && (states->isStateSet(MadStateID::ResourceStart) || states->isStateSet(MadStateID::ResourceDo)))
        states->setState(MadStateID::ResourceEnd);
}

}  // namespace

const SaveTable SalvageCommand::s_fields{
    "SalvageCommand",
    Command::s_fields,
    {saveField<&SalvageCommand::m_State, State::Delivered>("m_State", Deterministic),
     saveField<&SalvageCommand::m_target>("m_target", Deterministic)}};

bool SalvageCommand::update(float) {
    Ship* tug = m_pSquadron->getFirstShip();
    Ship* target = m_target.getShip();
    if (!tug || !target || !target->getSalvageManager())
        return false;

    switch (m_State) {
    case State::Start: approach(*tug, *target); return true;
    case State::Approaching: tryToLatch(*tug, *target); return true;
    // When latching stops for whatever reason, takeInTow runs in the same step and checks for
    // itself whether the latch succeeded; its false ends the command.
    case State::Latching: return isStillLatching(*tug, *target) || takeInTow(*tug, *target);
    case State::Delivered: break;
    }
    // Reached when this command is updated again after the docking. The tug then parades at its
    // dock ship, if there is one, and the command ends.
    closeGrapples(*tug);
    if (const Ship* carrier = DockCommand::findDockTarget(*tug))
        m_pSquadron->parade(carrier->getSobID(), CommandOrigin::Game);
    return false;
}

void SalvageCommand::approach(Ship& tug, const Ship& target) {
    closeGrapples(tug);
    const float distance = SalvageCommandStaticInfo().approachDistance * kApproachShare;
    // The offset keeps the tug's present bearing from the target and changes only its length: 200
    // * 0.7 = 140 with the default record.
    FormationTargetInfo goal = followGoal(target, (tug.getPosition() - target.getPosition()).withLength(distance));
    goal.m_infinitelyClose = false;
    m_pSquadron->getFirstFormation()->setMoveCommand(goal);
    m_State = State::Approaching;
}

void SalvageCommand::tryToLatch(Ship& tug, const Ship& target) {
    Formation& formation = *m_pSquadron->getFirstFormation();
    SalvageManager& salvage = *target.getSalvageManager();
    // The distance is passed squared, 100 * 100 = 10000. Registration is tried only after arrival,
    // and a refusal leaves the state alone, so the next update tries again.
    if (!formation.isAtGoal(false, kArrivalDistance * kArrivalDistance) || !salvage.registerShip(tug))
        return;
    if (const LatchPoint* point = salvage.getLatchPoint(tug)) {
        openGrapples(tug);
        formation.setLatchCommand(m_target, point->position, point->orientation, true);
        m_State = State::Latching;
    }
}

bool SalvageCommand::isStillLatching(const Ship& tug, const Ship& target) const {
    const Formation& formation = *m_pSquadron->getFirstFormation();
    // The kind must be checked before the cast below. False means only that latching is over, not
    // that it worked.
    if (!formation.isDoing(FormationCommandKind::Latch))
        return false;
    const LatchManager* latches = target.getLatchManager();
    return !static_cast<const FormationLatchCommand*>(formation.getCommand())->isLatched() || !latches ||
           !latches->isFullyLatched(tug.getSobID());
}

bool SalvageCommand::takeInTow(Ship& tug, Ship& target) {
    // Fails if the formation gave up before the tug was latched, or if something else already
    // holds the target.
    if (tug.getLatchedObject() != &target || target.isLatched())
        return false;
    target.unlatch(tug);
    tug.latchInPlace(target, true);
    const Ship* carrier = DockCommand::findDockTarget(tug);
    if (!carrier) {
        tug.unlatch(target);
        return false;
    }
    // Set before the swap, so that this command does not latch again when it resumes. The swap
    // frees the active place for the dock order.
    m_State = State::Delivered;
    m_pSquadron->swapActiveAndInactiveCommands();
    m_pSquadron->dock(carrier->getSobID(), CommandOrigin::Game);
    return true;
}

bool SalvageCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    // Only a repeated order for the same target is refused, which keeps a salvage in progress from
    // starting over.
    return newType != CommandType::Salvage || !newCommand ||
           static_cast<const SalvageCommand*>(newCommand)->m_target != m_target;
}

void SalvageCommand::release() {
    reset();
    Command::release();
}

void SalvageCommand::reset() {
    m_State = State::Start;
    Ship* tug = m_pSquadron->getFirstShip();
    if (!tug)
        return;
    closeGrapples(*tug);
    Ship* target = m_target.getShip();
    if (target && target->getSalvageManager())
        target->getSalvageManager()->unregisterShip(*tug);
    // The target is let go only if this tug holds it; a tow by another ship is left alone.
    if (target && target->getLatchedObject() == tug)
        tug->unlatch(*target);
}

Sob* SalvageCommand::getCollisionExemptSob() const {
    // Relies on the order of the enumerators: Latching and Delivered are exempt, since tug and
    // target must touch from then on.
    return m_State >= State::Latching ? m_target.get() : nullptr;
}
