/*
 * Keeps a squadron trailing the front object of its guard list, sends it to attack what its scans
 * find, and calls it back when the fight is over or has strayed too far. Each update first makes
 * sure that the front object is still the one being trailed, then acts by state. Trailing tries to
 * attack before it steers; attacking tests for the return before it refreshes targets. Both take
 * their targets from the same scan, which is empty between turns.
 */
#include "Command/Move/GuardCommand.h"

#include "Command/Attack/AttackCommand.h"
#include "Command/CommandSupport.h"
#include "Command/FormationCommands/FormationAttackCommand.h"
#include "Ship/Ship.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

void addAttackersOf(const Selection& sobs, Selection& targets) {
    for (const Sob* sob : sobs)
        if (const Ship* ship = sob->asShip())
            targets.addSelection(ship->getAttackers());
}

void addTargetsOf(const Selection& sobs, Selection& targets) {
    // Objects that are not ships, and ships without an attack command, add nothing.
    for (const Sob* sob : sobs)
        if (const Command* attack = sob->asShip() ? sob->asShip()->getCommandOfType(CommandType::Attack) : nullptr)
            targets.addSelection(static_cast<const AttackCommand*>(attack)->getTargets());
}

}  // namespace

const SaveTable GuardCommand::s_fields{"GuardCommand",
                                       TrailTargetCommand::s_fields,
                                       {saveField<&GuardCommand::m_sobsToGuard>("m_sobsToGuard", Deterministic),
                                        saveField<&GuardCommand::m_GuardTarget>("m_GuardTarget", Deterministic),
                                        saveField<&GuardCommand::m_State, State::Attacking>("m_State", Deterministic)}};

GuardCommand::GuardCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin, const vector3& offset)
    : TrailTargetCommand(squadron, origin, offset) {
    // Draws without replacement from a copy: three targets take an index modulo 3, then 2, then 1.
    // Removing the drawn object is what ends the loop, and the first one drawn becomes the object
    // to trail.
    for (Selection left(Selection::Untracked, targets); !left.empty();) {
        Sob* drawn = left[gameRandom().m_randyCommands.next() % left.size()];
        m_sobsToGuard.append(drawn);
        left.remove(drawn);
    }
    if (!m_sobsToGuard.empty())
        m_GuardTarget = m_sobsToGuard.front()->getSobID();
}

const GuardCommandStaticInfo& GuardCommand::getInfo() const {
    static const GuardCommandStaticInfo defaults;
    const BaseCommandStaticInfo* info = getStaticInfo();
    // A ship type without a guard record shares one default record, with radius 3000 and padding
    // 50.
    return info ? static_cast<const GuardCommandStaticInfo&>(*info) : defaults;
}

float GuardCommand::getTrailDistance() const {
    const Sob* guarded = getTrailTarget();
    return guarded ? getClearanceFrom(*guarded) + getInfo().trailPadding : 0.0f;
}

bool GuardCommand::update(float) {
    if (m_sobsToGuard.empty() || !m_pSquadron->hasShips())
        return false;
    const Sob& guarded = *m_sobsToGuard.front();
    // Stores the new front while comparing it with the old one. They differ when the old one no
    // longer lives or a merged order has replaced the list, and an attack begun for the old one is
    // then broken off.
    if (std::exchange(m_GuardTarget, guarded.getSobID()).getLiving() != &guarded)
        returnToTrailing();

    if (m_State == State::Trailing) {
        if (!tryToAttack())
            trail();
    } else if (shouldReturn(guarded)) {
        returnToTrailing();
    } else {
        updateAttackTargets();
    }
    return true;
}

// Trailing steers one formation only.
void GuardCommand::returnToTrailing() {
    // The exchange yields the previous state, so formations are merged only on leaving an attack.
    // While trailing, the call changes nothing.
    if (std::exchange(m_State, State::Trailing) == State::Attacking && m_pSquadron->getFormations().size() > 1)
        m_pSquadron->setNumFormations(1);
}

bool GuardCommand::tryToAttack() {
    if (!m_pSquadron->canDoCommand(OrderType::Attack))
        return false;
    const Selection targets = scanForTargets();
    if (targets.empty())
        return false;
    const int shipsEach = AttackCommandStaticInfo::of(*m_pSquadron->getFirstShip()).numberOfShipsInMicroFormations;
    AttackCommand::attackInMicroFormations(*m_pSquadron, shipsEach, SharedSelection(targets));
    m_State = State::Attacking;
    return true;
}

bool GuardCommand::shouldReturn(const Sob& guarded) const {
    // No formation has a command left, so the attack has run out.
    if (std::ranges::none_of(m_pSquadron->getFormations(), &Formation::getCommand))
        return true;
    // With the default radius, a squadron 3500 away turns back, unless it is under attack itself;
    // then it fights on at any distance.
    return (guarded.getPosition() - m_pSquadron->getPosition()).length() > getInfo().guardRadius &&
           !m_pSquadron->isUnderAttack();
}

void GuardCommand::updateAttackTargets() {
    const SharedSelection targets(scanForTargets());
    // An empty result may only mean that no scan was due, so the present targets are kept.
    if (targets.empty())
        return;
    // Only formations still attacking get the new targets. Idle ones stay idle, which lets
    // shouldReturn see the end of the fight. Where setTargets returns false, a fresh attack
    // command is given instead.
    for (const auto& formation : m_pSquadron->getFormations())
        if (formation->isDoing(FormationCommandKind::Attack) &&
            !static_cast<FormationAttackCommand*>(formation->getCommand())->setTargets(targets))
            formation->setAttackCommand(targets);
}

Selection GuardCommand::scanForTargets() const {
    Selection targets(Selection::Untracked);
    const Sob* guarded = getTrailTarget();
    if (!guarded ||
        !isScanDue(*m_pSquadron->getFirstShip(), ITweak::i()->timingInfo.guardScanningForRetaliationTargetsTiming))
        return targets;

    Selection friends(Selection::Untracked);
    m_pSquadron->collectNearby(friends, Relation::Friendly);
    addAttackersOf(friends, targets);
    const float radius = getInfo().guardRadius;
    // The filter must run before the additions below. Attackers of nearby friends count only
    // within the guard radius of the trailed object, whereas attackers of this squadron or of the
    // guarded objects, and the targets those objects attack, count at any distance.
    targets.keepIf(
        [&](const Sob* sob) { return distanceSq(sob->getPosition(), guarded->getPosition()) < radius * radius; });

    addAttackersOf(m_pSquadron->getShips(), targets);
    addAttackersOf(m_sobsToGuard, targets);
    addTargetsOf(m_sobsToGuard, targets);
    return targets;
}

bool GuardCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    const auto* guard = newType == CommandType::Guard ? static_cast<const GuardCommand*>(newCommand) : nullptr;
    if (!guard || !getTrailTarget() || !guard->m_sobsToGuard.contains(getTrailTarget()))
        return true;
    // Only the list is taken over and the new command is refused. The next update trails the front
    // of that list, which may be a different object from before.
    m_sobsToGuard = guard->m_sobsToGuard;
    return false;
}

void GuardCommand::reset() {
    m_pSquadron->stopFormations();
    // Merges the formations if an attack was under way, so the next update begins from trailing.
    returnToTrailing();
}
