/*
 * Keeps a squadron trailing a group of ships and latches its first ship onto a damaged one until
 * that has stayed whole for a while. Each update() prunes the targets, ranks the rest and acts on
 * the state: trail or latch on, wait for contact, then watch the patient's health. The
 * registration with the patient's RepairManager has to stay in step with m_currentTarget;
 * latchOnto() sets both up, and reset() undoes both and starts over.
 */
#include "Command/Latch/RepairByLatchingCommand.h"

#include "Ship/Abilities/RepairManager.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/LatchPoint.h"
#include "Sob/MadStateID.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <tuple>

namespace {

constexpr float kHealthyShare = 0.999999f;

RepairManager* repairManagerOf(const Sob* sob) {
    const Ship* ship = sob ? sob->asShip() : nullptr;
    return ship ? ship->getRepairManager() : nullptr;
}

bool isDamaged(const Sob& sob) {
    return sob.getHealth() < sob.getMaxHealth();
}

/// Least first: damaged, unattended, worst off, nearest.
auto repairRank(const Sob& patient, const vector3& from) {
    const RepairManager* manager = repairManagerOf(&patient);
    const float health = patient.getHealth() / patient.getMaxHealth();
    // The tuple compares from left to right, so a later entry counts only on a tie. A patient at
    // 90 percent health with no helper comes before one at 50 percent with one helper, as 0 is
    // less than 1 in the second entry.
    return std::tuple{health >= kHealthyShare, manager ? manager->getInterestedShips().size() : 0, health,
                      distanceSq(patient.getPosition(), from)};
}

}  // namespace

const SaveTable RepairByLatchingCommand::s_fields{
    "RepairByLatchingCommand",
    TrailTargetCommand::s_fields,
    {
        saveField<&RepairByLatchingCommand::m_currentTarget>("m_currentTarget", Deterministic),
        saveField<&RepairByLatchingCommand::m_targets>("m_targets", Deterministic),
        saveField<&RepairByLatchingCommand::m_State, State::Repairing>("m_State", Deterministic),
        saveField<&RepairByLatchingCommand::m_timeSinceDamage>("m_timeSinceDamage", Deterministic),
    }};

RepairByLatchingCommand::RepairByLatchingCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin,
                                                 const vector3& offset)
    : TrailTargetCommand(squadron, origin, offset), m_targets(targets) {
    // Drops whatever has no RepairManager. Side and squadron are tested by isPatient(), at each
    // update.
    m_targets.keepIf(repairManagerOf);
}

Sob* RepairByLatchingCommand::pickTargetFor(const Squadron& squadron, const Selection& targets) {
    const vector3 from = squadron.hasShips() ? squadron.getFirstShip()->getPosition() : vector3{};
    return targets.findBest([&](const Sob* a, const Sob* b) { return repairRank(*a, from) < repairRank(*b, from); });
}

bool RepairByLatchingCommand::isPatient(const Sob* sob) const {
    // The manager test comes first because it also proves that sob is a ship, which the calls
    // after it rely on.
    return repairManagerOf(sob) && sob->asShip()->getSquadron() != m_pSquadron &&
           sob->asShip()->isAlliedWith(m_pSquadron->getPlayer());
}

Sob* RepairByLatchingCommand::getTrailTarget() const {
    // The interface asks too, so the list itself is only pruned by update().
    Selection patients(Selection::Untracked);
    m_targets.copyIf([&](const Sob* sob) { return isPatient(sob); }, patients);
    return pickTargetFor(*m_pSquadron, patients);
}

float RepairByLatchingCommand::getTrailDistance() const {
    const Sob* target = getTrailTarget();
    return target ? getClearanceFrom(*target) : 0.0f;
}

bool RepairByLatchingCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    const auto* other = dynamic_cast<const RepairByLatchingCommand*>(newCommand);
    // If the new order still includes the ship being mended, this command takes over its list and
    // carries on, so the latch is not broken.
    if (!other || !other->m_targets.contains(m_currentTarget.get()))
        return true;
    m_targets = other->m_targets;
    return false;
}

void RepairByLatchingCommand::release() {
    reset();
    Command::release();
}

void RepairByLatchingCommand::reset() {
    // Looked up before m_currentTarget is cleared below; afterwards the patient could not be told
    // to forget these ships.
    RepairManager* manager = repairManagerOf(m_currentTarget.get());
    for (Sob* sob : m_pSquadron->getShips()) {
        Ship& ship = *sob->asShip();
        if (ship.isInAnimationState(MadStateID::RepairDo) || ship.isInAnimationState(MadStateID::RepairStart))
            ship.setAnimationState(MadStateID::RepairEnd);
        if (manager) {
            manager->unregisterShip(ship);
            manager->removeInterestedShip(ship);
        }
    }
    m_currentTarget.clear();
    m_State = State::Start;
    m_timeSinceDamage = 0.0f;
    // An inactive command leaves the formation alone, which may by then be following another
    // command.
    if (Formation* formation = m_pSquadron->getFirstFormation(); formation && isActive())
        formation->clearCommand();
}

bool RepairByLatchingCommand::update(float dt) {
    m_targets.keepIf([&](const Sob* sob) { return isPatient(sob); });
    Sob* best = pickTargetFor(*m_pSquadron, m_targets);
    if (!best)
        return false;
    // Relies on the order of the enumerators: from Latching on, a patient is held. Leaving here
    // when it is gone or no longer allied lets waitForLatch() and repair() use m_currentTarget
    // without a null test.
    if (m_State >= State::Latching && !isPatient(m_currentTarget.get())) {
        reset();
        return true;
    }

    Ship& repairer = *m_pSquadron->getFirstShip();
    switch (m_State) {
    case State::Start:
        m_pSquadron->setNumFormations(1);
        m_State = State::Choosing;
        break;
    case State::Choosing:
        // Damaged ships rank first, so an undamaged best means that there is nobody to mend. The
        // squadron then trails, as it does when the patient has no repair point to give.
        if (!isDamaged(*best) || !latchOnto(*best->asShip(), repairer))
            trail();
        break;
    case State::Latching: waitForLatch(repairer); break;
    case State::Repairing: repair(repairer, dt); break;
    }
    return true;
}

bool RepairByLatchingCommand::latchOnto(Ship& patient, Ship& repairer) {
    RepairManager& manager = *patient.getRepairManager();
    if (!manager.registerShip(repairer))
        return false;
    manager.addInterestedShip(repairer);
    m_currentTarget = patient.getSobID();

    const LatchPoint& point = *manager.getLatchPoint(repairer);
    m_pSquadron->getFirstFormation()->setLatchCommand(m_currentTarget, point.position, point.orientation, false);
    repairer.setAnimationState(MadStateID::RepairStart);
    m_State = State::Latching;
    return true;
}

void RepairByLatchingCommand::waitForLatch(Ship& repairer) {
    Ship& patient = *m_currentTarget.getShip();
    // The ship that held the point may have been shot, and the rest of its squadron must then ask again.
    if (!patient.getRepairManager()->getLatchPoint(repairer)) {
        reset();
    } else if (repairer.isLatched()) {
        raiseGameEvent(GameEvent_ShipRepairs{repairer.getOwner(), &repairer, &patient, GameEvent_ShipRepairs::Started});
        repairer.setAnimationState(MadStateID::RepairDo);
        m_State = State::Repairing;
    }
}

void RepairByLatchingCommand::repair(Ship& repairer, float dt) {
    Ship& patient = *m_currentTarget.getShip();
    if (!repairer.isLatched() || !patient.getRepairManager()->getLatchPoint(repairer)) {
        reset();
    } else if (isDamaged(patient)) {
        // New damage starts the wait afresh. With a wait of 2 seconds and steps of 0.5, the timer
        // stands at 2.5 after five undamaged steps, and the sixth lets go.
        m_timeSinceDamage = 0.0f;
    } else if (m_timeSinceDamage > ITweak::i()->repairInfo.timeToWaitAfterLastDamageBeforeUnlatching) {
        reset();
        // The patient reference was taken before reset() cleared m_currentTarget, so the event can
        // still name the ship.
        raiseGameEvent(
            GameEvent_ShipRepairs{repairer.getOwner(), &repairer, &patient, GameEvent_ShipRepairs::Finished});
    } else {
        m_timeSinceDamage += dt;
    }
}
