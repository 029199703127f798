/*
 * Steers a squadron through an attack as a state machine that update() steps once per call. Each
 * step first settles on a target, keeping the current one while it is valid, and then acts on
 * m_State: approach as one formation, break up at once or peel off bit by bit, and keep the
 * formations attacking. Without a target search() takes over and either ends the command or flies
 * to m_lastKnownEnemyPos. The formations fight from the shared target list, so a merged order has
 * to be handed to them too.
 */
#include "Command/Attack/AttackCommand.h"

#include "Command/Attack/AttackStyle.h"
#include "Command/Attack/TargetRanking.h"
#include "Command/CommandSupport.h"
#include "Command/FormationCommands/FormationAttackCommand.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

/// An enemy that was last seen nearer than this is not searched for.
constexpr float kLeastSearchDistance = 200.0f;
/// The search ends this close to the place, as a share of the visual range.
constexpr float kSearchSightShare = 0.5f;
/// How many targets ahead a check of the whole list asks for a target's state, and half that for the rest it reads.
constexpr std::ptrdiff_t kJudgedAhead = 8;
/// The approach aims this far from the target at most, as a share of the attack range.
constexpr float kApproachRangeShare = 0.9f;

/// Null for a formation that is doing something else.
FormationAttackCommand* attackOf(const Formation& formation) {
    return formation.isDoing(FormationCommandKind::Attack)
               ? static_cast<FormationAttackCommand*>(formation.getCommand())
               : nullptr;
}

// Asks for at least one ship even if the configured number is 0. Callers repeat this until it
// returns null and then give the first formation, which holds what is left, its own order.
Formation* peelOffMicroFormation(Squadron& squadron, int ships) {
    return squadron.peelOff(*squadron.getFirstFormation(), static_cast<unsigned>(std::max(ships, 1)),
                            PeelOffType::FromBack);
}

// Points up and away from the target at the given distance. With the ship at (1000, 0, 0) from the
// target, distance 900 and no group offset, the sum is (900, 900, 0), which is scaled back to
// length 900: about (636, 636, 0), 45 degrees above the line of approach.
vector3 climbingOffset(const vector3& fromTarget, const vector3& groupOffset, float distance) {
    return (fromTarget.withLength(distance) + vector3(0.0f, distance, 0.0f) + groupOffset).withLength(distance);
}

// Whether an attack on them is forced. A long list comes mostly in runs of one owner's ships: within a run of an owner
// known not to be a friend, nothing is asked again.
bool anyOwnedByFriendOrNobody(const Selection& targets, int player) {
    const Player* enemy = nullptr;
    for (const Sob* target : targets) {
        const Player* owner = target->getOwner();
        if (!owner)
            return true;
        if (owner == enemy)
            continue;
        if (AllianceManager::areAllied(owner->getIndex(), player))
            return true;
        enemy = owner;
    }
    return false;
}

}  // namespace

// Every member is listed but m_refusesReplacement, which holds only until the next update().
const SaveTable AttackCommand::s_fields{
    "AttackCommand",
    Command::s_fields,
    {saveField<&AttackCommand::m_targetList>("m_targetList", Deterministic),
     saveField<&AttackCommand::m_lastKnownEnemyPos>("m_lastKnownEnemyPos", Deterministic),
     saveField<&AttackCommand::m_CurrentTarget>("m_CurrentTarget", Deterministic),
     saveField<&AttackCommand::m_Time>("m_Time", Deterministic),
     saveField<&AttackCommand::m_BreakDistanceSqr>("m_BreakDistanceSqr", Deterministic),
     saveField<&AttackCommand::m_State, State::Searching>("m_State", Deterministic),
     saveField<&AttackCommand::m_nNumberOfShipsInMicroFormations>("m_nNumberOfShipsInMicroFormations", Deterministic),
     saveField<&AttackCommand::m_lastValidTargetsAttackFamilyID>("m_lastValidTargetsAttackFamilyID", Deterministic),
     saveField<&AttackCommand::m_retaliating>("m_retaliating", Deterministic),
     saveField<&AttackCommand::m_specialAttack>("m_specialAttack", Deterministic),
     saveField<&AttackCommand::m_forceAttack>("m_forceAttack", Deterministic),
     saveField<&AttackCommand::m_kamiAttack>("m_kamiAttack", Deterministic),
     saveField<&AttackCommand::m_groupOffset>("m_groupOffset", Deterministic),
     saveField<&AttackCommand::m_NDspawnedBattleEvent>("m_NDspawnedBattleEvent")}};

// The squadron must have a ship, since getInfo() and the ability test read the first one. A
// special attack is granted only if that ship can do it.
AttackCommand::AttackCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin,
                             const AttackOptions& options)
    : Command(squadron, origin), m_targetList(targets), m_lastKnownEnemyPos(squadron.getPosition()),
      m_nNumberOfShipsInMicroFormations(getInfo().numberOfShipsInMicroFormations),
      m_lastValidTargetsAttackFamilyID(kNoFamily), m_retaliating(options.retaliating),
      m_specialAttack(options.specialAttack && squadron.getFirstShip()->canDoAbility(AB_SpecialAttack)),
      m_groupOffset(options.groupOffset) {
    m_forceAttack = anyOwnedByFriendOrNobody(targets, getPlayerIndex());
}

Sob* AttackCommand::chooseBestTarget(const Squadron& squadron, const Selection& targets) {
    return squadron.hasShips() ? findBestTarget(*squadron.getFirstShip(), targets) : nullptr;
}

void AttackCommand::attackInMicroFormations(Squadron& squadron, int shipsEach, const SharedSelection& targets) {
    while (Formation* formation = peelOffMicroFormation(squadron, shipsEach))
        formation->setAttackCommand(targets);
    squadron.getFirstFormation()->setAttackCommand(targets);
}

const AttackCommandStaticInfo& AttackCommand::getInfo() const {
    return AttackCommandStaticInfo::of(*m_pSquadron->getFirstShip());
}

BreakStyle AttackCommand::getBreakStyle(const Sob& target) const {
    const AttackStyleStatic* tuning = getInfo().getStyleStatic(attackFamilyOf(target));
    return tuning ? tuning->howToBreakFormation : BreakStyle::StraightAndScatter;
}

bool AttackCommand::isWithinBreakDistance(const Sob& target) const {
    // m_BreakDistanceSqr is 0 until the first approach has been chosen, so up to then nothing
    // counts as within it.
    return distanceSq(target.getPosition(), m_pSquadron->getFirstShip()->getPosition()) < m_BreakDistanceSqr;
}

// Targets

Sob* AttackCommand::chooseTarget() {
    // The current target is kept while it is valid, without ranking the rest again; only its loss
    // causes the list to be cleaned and, if need be, refilled.
    if (Sob* current = m_CurrentTarget.getLiving(); current && isValidTarget(*current))
        return current;
    dropInvalidTargets();
    if (m_targetList.empty())
        refillTargets();

    Sob* best = chooseBestTarget(*m_pSquadron, m_targetList.get());
    m_CurrentTarget = SobID::of(best);
    if (best)
        m_lastValidTargetsAttackFamilyID = attackFamilyOf(*best);
    else if (m_State != State::Searching)
        m_lastKnownEnemyPos = m_pSquadron->getFirstShip()->getPosition();
    return best;
}

// As keepIf() would. The targets lie all over memory: each is asked for some turns before it is judged.
void AttackCommand::dropInvalidTargets() {
    m_targetList.change([&](Selection& targets) {
        TargetJudge isValid(getTargetTest());
        for (auto position = targets.begin(); position != targets.end();) {
            // The bound keeps the index inside the list: with 9 targets left, position[8] is the
            // last one; with 8 left, nothing is fetched that far ahead.
            if (targets.end() - position > kJudgedAhead)
                position[kJudgedAhead]->prefetchTargetState();
            if (targets.end() - position > kJudgedAhead / 2)
                isValid.fetchEarly(*position[kJudgedAhead / 2]);
            position = isValid(**position) ? position + 1 : targets.erase(position);
        }
    });
}

// More of the same kind if there are any, and else whatever the squadron's tactics would have it attack.
void AttackCommand::refillTargets() {
    m_targetList.change([&](Selection& targets) {
        if (!m_retaliating) {
            m_pSquadron->getRetaliationTargets(targets, TacticsType::Aggressive);
            targets.keepIf(
                [&](const Sob* target) { return attackFamilyOf(*target) == m_lastValidTargetsAttackFamilyID; });
        }
        if (targets.empty()) {
            m_pSquadron->getRetaliationTargets(targets);
            // Set even if nothing turned up. From then on an attack that is not a retaliation
            // replaces this one instead of being merged, and search() ends the attack unless a
            // search is already under way.
            m_retaliating = true;
        }
    });
}

void AttackCommand::dropShipsOwnedBy(const Player& player) {
    m_targetList.change([&](Selection& targets) {
        targets.removeIf([&](const Sob* target) { return target->asShip() && target->getOwner() == &player; });
    });
    if (const Ship* current = m_CurrentTarget.getShip(); current && current->getOwner() == &player)
        m_CurrentTarget.clear();
}

// True lets the new command take over. False keeps this one, either because replacement is refused
// for now or because the new attack has been merged into it.
bool AttackCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    if (m_refusesReplacement)
        return false;
    if (!newCommand || newType != CommandType::Attack)
        return true;
    const auto& attack = static_cast<const AttackCommand&>(*newCommand);
    // The order of the tests matters: handOverTargets() already changes the formations, so it must
    // not run when a retaliating attack is to give way to an ordered one.
    if ((m_retaliating && !attack.m_retaliating) || !handOverTargets(attack.m_targetList))
        return true;
    m_targetList = attack.m_targetList;
    m_retaliating = false;
    m_specialAttack = attack.m_specialAttack;
    m_forceAttack = attack.m_forceAttack;
    return false;
}

bool AttackCommand::handOverTargets(const SharedSelection& targets) {
    bool anyAttacking = false;
    for (const auto& formation : m_pSquadron->getFormations()) {
        if (FormationAttackCommand* attack = attackOf(*formation)) {
            anyAttacking = true;
            // One refusal is enough: the caller then lets the new command replace this one,
            // whatever formations had already taken the list.
            if (!attack->setTargets(targets))
                return false;
        }
    }
    // With no formation attacking yet, the merge is allowed only if the new list holds the target
    // being approached.
    return anyAttacking || (m_CurrentTarget.get() && targets.get().contains(m_CurrentTarget.get()));
}

// The fight

bool AttackCommand::update(float dt) {
    if (!m_pSquadron->hasShips())
        return false;
    m_Time -= dt;
    m_refusesReplacement = false;
    const Sob* previous = m_CurrentTarget.get();
    const Sob* target = chooseTarget();
    if (target)
        m_lastKnownEnemyPos = target->getPosition();
    // A valid current target can outlast the list, but the formations are given the list to fight,
    // so an empty one also counts as having no target.
    if (!target || m_targetList.empty())
        return search();

    switch (m_State) {
    case State::ChooseApproach: m_State = chooseApproach(*target); break;
    case State::Approaching: m_State = approach(*target, target != previous); break;
    case State::PeelingOff: m_State = peelOff(); break;
    case State::Attacking: keepAttacking(); break;
    case State::Searching: m_State = State::ChooseApproach; break;
    }
    return true;
}

AttackCommand::State AttackCommand::chooseApproach(const Sob& target) {
    m_pSquadron->setNumFormations(1);
    const BreakStyle style = getBreakStyle(target);
    // The break distance tested here is the one left by an earlier approach. On the first pass it
    // is 0, so ClimbAndPeelOff flies an approach; after a change to a target already near, it
    // breaks up at once.
    if (style == BreakStyle::BreakImmediately ||
        (style == BreakStyle::ClimbAndPeelOff && isWithinBreakDistance(target)))
        return breakUp();

    const Ship& ship = *m_pSquadron->getFirstShip();
    const float range = ship.getMaxWeaponRange() * getInfo().attackRangeMultiplier;
    // With a weapon range of 2000 and a multiplier of 1, the goal lies at most 1800 from the
    // target while the break distance is 2000, so that line is crossed on the way to the goal.
    const float standOff = kApproachRangeShare * range;
    if (style == BreakStyle::StraightAndScatter)
        m_groupOffset.clampMaxLength(standOff);
    FormationTargetInfo goal =
        followGoal(target, style == BreakStyle::StraightAndScatter
                               ? m_groupOffset
                               : climbingOffset(ship.getPosition() - target.getPosition(), m_groupOffset, standOff));
    goal.m_slowDownAtGoal = false;
    m_pSquadron->getFirstFormation()->setMoveCommand(goal);
    m_BreakDistanceSqr = range * range;
    return State::Approaching;
}

AttackCommand::State AttackCommand::approach(const Sob& target, bool targetChanged) {
    // The move order follows the old target, so the approach has to be chosen afresh.
    if (targetChanged)
        return State::ChooseApproach;
    if (!m_pSquadron->allFormationsAttacking() && !isWithinBreakDistance(target))
        return State::Approaching;
    if (getBreakStyle(target) != BreakStyle::ClimbAndPeelOff)
        return breakUp();
    // Lets the first micro formation leave in the next update, without waiting an interval.
    m_Time = 0.0f;
    return State::PeelingOff;
}

AttackCommand::State AttackCommand::peelOff() {
    // update() counts m_Time down. With an interval of 0.5 and steps of 0.1, one group leaves
    // about every fifth step while the rest flies on.
    if (m_Time > 0.0f)
        return State::PeelingOff;
    if (Formation* formation = peelOffMicroFormation(*m_pSquadron, m_nNumberOfShipsInMicroFormations)) {
        formation->setAttackCommand(m_targetList);
        m_Time = getInfo().peelOffInterval;
        return State::PeelingOff;
    }
    m_pSquadron->getFirstFormation()->setAttackCommand(m_targetList);
    return State::Attacking;
}

AttackCommand::State AttackCommand::breakUp() {
    attackInMicroFormations(*m_pSquadron, m_nNumberOfShipsInMicroFormations, m_targetList);
    return State::Attacking;
}

void AttackCommand::keepAttacking() {
    for (const auto& formation : m_pSquadron->getFormations())
        if (!formation->getCommand())
            formation->setAttackCommand(m_targetList);
}

bool AttackCommand::search() {
    const float distance = (m_lastKnownEnemyPos - m_pSquadron->getPosition()).length();
    // A search under way ends on coming near enough to the place: with a visual range of 4000,
    // within 2000. Otherwise the question is whether to begin one, which a place under 200 away or
    // a retaliating attack rules out.
    const bool over = m_State == State::Searching
                          ? distance < kSearchSightShare * m_pSquadron->getFirstShip()->getVisualRange()
                          : distance < kLeastSearchDistance || m_retaliating;
    if (over) {
        raiseGameEvent(
            GameEvent_Combat{m_pSquadron->getPlayer(), m_pSquadron, Selection(), GameEvent_Combat::NoTargetsLeft});
        release();
        return false;
    }
    // The move is ordered only on entering the state; later calls let the squadron fly on.
    if (std::exchange(m_State, State::Searching) != State::Searching) {
        m_pSquadron->setNumFormations(1);
        m_pSquadron->getFirstFormation()->setMoveCommand(FlyToPoint(m_lastKnownEnemyPos));
    }
    return true;
}

void AttackCommand::kamikaze() {
    if (m_kamiAttack || !m_pSquadron->hasShips() || !getInfo().canKamikaze)
        return;
    m_kamiAttack = true;
    m_pSquadron->setNumFormations(static_cast<unsigned>(m_pSquadron->getShipCount()));
    for (const auto& formation : m_pSquadron->getFormations())
        formation->setAttackCommand(m_targetList);
}

// Formations that the squadron is about to replace drop their commands as usual, but need not stop first: nothing
// reads where a discarded formation was bound.
void AttackCommand::release() {
    // The quick way further down is only for formations that will really be replaced; if they
    // stay, they need the full release.
    if (!m_pSquadron->hasShips() || !m_pSquadron->wouldRegroupInto(1)) {
        Command::release();
        if (m_pSquadron->hasShips())
            m_pSquadron->setNumFormations(1);
        return;
    }
    if (isActive())
        for (const auto& formation : m_pSquadron->getFormations())
            formation->dropCommand();
    m_pSquadron->setNumFormations(1);
}

void AttackCommand::reset() {
    m_pSquadron->stopFormations();
    // The targets are kept, so the next update() with a valid one starts a new approach.
    m_State = State::ChooseApproach;
}

WeaponActivation AttackCommand::getWeaponUseMask() const {
    return m_specialAttack ? WeaponActivation::SpecialAttack : WeaponActivation::Normal;
}

const Sob* AttackCommand::getShownTarget() const {
    const Formation* formation = m_pSquadron->getFirstFormation();
    const FormationAttackCommand* attack = formation ? attackOf(*formation) : nullptr;
    // The style's choice wins even if it is null; m_CurrentTarget is used only when the first
    // formation has no attack style.
    return attack && attack->getAttackStyle() ? attack->getAttackStyle()->getCurrentTarget() : m_CurrentTarget.get();
}

vector3 AttackCommand::getDestination() const {
    if (const Sob* target = getShownTarget())
        return target->getPosition();
    return m_State == State::Searching ? m_lastKnownEnemyPos : Command::getDestination();
}

ShownGoal AttackCommand::getShownDestination() const {
    if (const Sob* target = getShownTarget())
        return {target};
    return m_State == State::Searching ? ShownGoal{nullptr, m_lastKnownEnemyPos} : Command::getShownDestination();
}
