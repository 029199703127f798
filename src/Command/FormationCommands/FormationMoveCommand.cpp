/*
 * Flies a formation to a goal, either alone or in its squadron's place in a strike group; the
 * constructor chooses and m_flyingNormally records which. Each update first looks for targets when
 * a scan is due, then may leave the group to fight or fire in passing, and last goes to
 * keepStation() or flyAlone(). breakStation() turns the first kind of flight into the second.
 * Targets found while stepping beside other squadrons wait in m_foundAside until settleAside()
 * makes them the command's own.
 */
#include "Command/FormationCommands/FormationMoveCommand.h"

#include "Command/Command.h"
#include "Command/CommandSupport.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Sim/GameEvents.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

namespace {

/// Ships that fold up to fly begin to unfold this near the goal.
constexpr float kOpeningDistance = 10.0f;

bool isFirstFormationDoing(const Squadron& squadron, FormationCommandKind kind) {
    return squadron.getFirstFormation() && squadron.getFirstFormation()->isDoing(kind);
}

}  // namespace

const SaveTable FormationMoveCommand::s_fields{
    "FormationMoveCommand",
    FormationCommand::s_fields,
    {saveField<&FormationMoveCommand::m_Targets>("m_Targets", Deterministic),
     saveField<&FormationMoveCommand::m_destination>("m_destination", Deterministic),
     saveField<&FormationMoveCommand::m_flyingNormally>("m_flyingNormally", Deterministic),
     saveField<&FormationMoveCommand::m_useHeading>("m_useHeading", Deterministic)}};

FormationMoveCommand::FormationMoveCommand(Formation& formation, const FormationTargetInfo& goal)
    : FormationCommand(formation), m_destination(goal.m_position) {
    StrikeGroup* group = getSquadron()->getStrikeGroup();
    const auto place = group ? group->getSquadronFormationOffset(*getSquadron()) : std::nullopt;
    // Without a group, or without a place in it, the formation flies alone. Only this case takes
    // the heading from the goal.
    m_flyingNormally = !place;
    if (!place) {
        m_useHeading = goal.m_matchGoalHeading;
        formation.setGoal(goal);
    } else if (place->leader) {
        // A follower is sent to its offset from the leader, not to the goal it was given. That
        // goal stays in m_destination, where breakStation() finds it.
        FlyToSquadron station(*place->leader, place->offset);
        station.m_followStrikeGroup = true;
        formation.setGoal(station);
    } else {
        // A place without a leader to follow is the leader's own, so this squadron flies to the
        // real goal and tells the group where it is going.
        formation.setGoal(goal);
        group->setDestination(m_destination.getPosition());
    }
    ensureMadState(formation.getShips(), MadStateID::Closed);
}

vector3 FormationMoveCommand::getPosition() const {
    return DynamicPoint(m_destination).getPosition();  // the interface asks too
}

bool FormationMoveCommand::update(float dt) {
    const Ship* lead = m_pFormation->getLeadShip();
    if (!lead)
        return true;
    Squadron& squadron = *getSquadron();
    if (isScanDue(*lead, ITweak::i()->timingInfo.moveScanningForRetaliationTargetsTiming))
        scanForRetaliationTargets(squadron);
    if (!targets().empty()) {
        // This can be true only with a group and without m_flyingNormally, which is just when
        // canStepAside() says no. Giving the squadron another command is therefore left to its own
        // turn.
        if (shouldLeaveGroupToFight(*lead)) {
            squadron.idle(CommandOrigin::Game);
            return true;
        }
        fireInPassing(*lead);
    }
    StrikeGroup* group = squadron.getStrikeGroup();
    return group && !m_flyingNormally ? keepStation(*group) : flyAlone();
}

// Beside other squadrons, which entries of the targets stay is worked out here, on the pool, and only their tracking
// is left for the squadron's turn.
void FormationMoveCommand::scanForRetaliationTargets(const Squadron& squadron) {
    if (!SideBySideTurn::open()) {
        Selection found(Selection::Untracked);
        squadron.getRetaliationTargets(found);
        m_Targets.replaceWith(found);
        return;
    }
    m_foundAside = std::make_unique<FoundAside>();
    squadron.getRetaliationTargets(m_foundAside->targets);
    // The plan is made against m_Targets as it stands, so m_Targets must not change until
    // settleAside() applies the found targets and the plan together.
    m_foundAside->refill = m_Targets.planReplacement(m_foundAside->targets);
}

bool FormationMoveCommand::shouldLeaveGroupToFight(const Ship& leadShip) const {
    const StrikeGroup* group = getSquadron()->getStrikeGroup();
    const Squadron* leader = group && !m_flyingNormally ? group->getLeadSquadron() : nullptr;
    if (!leader)
        return false;
    // A leader that is already attacking is reason enough, however far the goal is.
    if (isFirstFormationDoing(*leader, FormationCommandKind::Attack))
        return true;
    // The leader measures to its own destination, a follower to that of the leader's command. With
    // a retaliation distance of 2000, a lead ship 1500 from the goal leaves to fight, while one at
    // 2500 flies on and fires in passing.
    const vector3 goal = leader == getSquadron() ? m_destination.getPosition() : leader->getCommandDestination();
    return distance(leadShip.getPosition(), goal) < leadShip.getShipStatic().retaliationDistanceFromGoal;
}

void FormationMoveCommand::fireInPassing(const Ship& leadShip) {
    if (movesOnlyOnce(leadShip))
        return;
    Squadron& squadron = *getSquadron();
    if (!squadron.getCommandOfType(CommandType::Attack) &&
        isScanDue(leadShip, ITweak::i()->timingInfo.idleScanningForRetaliationTargetsTiming))
        // A copy of a selection would be tracked: the targets as they stand are shared with the work instead.
        SideBySideTurn::runInOrder(
            [&squadron, shown = std::make_shared<const Selection>(Selection::Untracked, targets())] {
                raiseGameEvent(GameEvent_Combat{squadron.getPlayer(), &squadron, *shown, GameEvent_Combat::UnderFire});
            });
    // Unlike the event above, this is done in every update that has targets, not only when a scan
    // is due.
    m_pFormation->checkShipTargets(WeaponTargetInfo(), targets());
}

// Keeping station reads the leader's formations and may change the group's flight, which reaches
// beyond this squadron; flying alone does not.
bool FormationMoveCommand::canStepAside() const {
    return m_flyingNormally || !getSquadron()->getStrikeGroup();
}

void FormationMoveCommand::settleAside() {
    // Moving the pointer out empties the member, so one scan's result is applied once, and a step
    // without a scan changes nothing.
    if (const std::unique_ptr<FoundAside> found = std::move(m_foundAside))
        m_Targets.replaceWith(found->targets, found->refill);
}

bool FormationMoveCommand::keepStation(StrikeGroup& group) {
    const Squadron* leader = group.getLeadSquadron();
    // The leader's place is vacant until the group reassigns its places: fly on alone meanwhile.
    if (!leader) {
        breakStation();
        return false;
    }
    // The leader flies to the goal itself, so arriving there finishes it. Until then its speed is
    // set again in every step from what the group allows.
    if (leader == getSquadron()) {
        if (m_pFormation->isAtGoal(false))
            return true;
        m_pFormation->setMaxSpeedFactor(group.getSquadronSpeed(*leader));
        return false;
    }
    // While the leader fights, a follower neither finishes nor gets a new goal, unless the
    // leader's first ship is under attack; then it breaks away and flies to the destination by
    // itself.
    if (isFirstFormationDoing(*leader, FormationCommandKind::Attack)) {
        if (const Ship* ship = leader->getFirstFormation()->getFirstShip(); ship && ship->isUnderAttack())
            breakStation();
        return false;
    }
    // Being on station is not enough while the leader still moves, as the station moves too. The
    // follower finishes once the leader has stopped moving and it is in place.
    return !isFirstFormationDoing(*leader, FormationCommandKind::Move) && m_pFormation->isAtGoal(false);
}

void FormationMoveCommand::breakStation() {
    // A destination tied to an object that still exists is followed with its offset, so it moves
    // along with the object. Otherwise the formation flies to the position as it is now.
    const Sob* followed = m_destination.getType() == DynamicPoint::Type::Sob ? m_destination.getSobID().get() : nullptr;
    if (followed) {
        FlyToSpaceObject goal(followed, m_destination.getOffset());
        goal.m_infinitelyClose = true;
        m_pFormation->setGoal(goal);
    } else {
        m_pFormation->setGoal(FlyToPoint(m_destination.getPosition()));
    }
    // Nothing here sets this back, so from the next update on the command goes to flyAlone() and
    // may step aside.
    m_flyingNormally = true;
}

bool FormationMoveCommand::flyAlone() {
    if (m_pFormation->isAtGoal(m_useHeading))
        return true;
    // The tolerance is squared, so 10 becomes 100. Unfolding begins near the goal before
    // isAtGoal() ends the command, and where a heading is wanted it waits until the ships have
    // turned.
    if ((!m_useHeading || m_pFormation->isOrientedAsGoal()) && m_pFormation->isAtFinalGoal(square(kOpeningDistance)))
        openShips();
    return false;
}

void FormationMoveCommand::openShips() {
    ensureMadState(m_pFormation->getShips(), MadStateID::Open);
}
