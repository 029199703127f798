/*
 * Flies a squadron to a world-space offset from an object, past a sub-destination first if one is
 * set. The opening order comes from start; on the last leg matchCourse renews it at intervals with
 * the target's velocity and course. Ships that move only once get a point fixed at the start
 * instead. The command ends when the target or the ships are gone, when the formation is no longer
 * moving, or when isTargetWorkingWith holds.
 */
#include "Command/Move/MoveToSobCommand.h"

#include "Command/FormationCommands/FormationCommand.h"
#include "Command/Move/TrailTargetCommand.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

constexpr float kSubDestinationTolerance = 100.0f;
constexpr int kStepsBetweenAims = 8;
/// From this horizontal speed on, the squadron faces the way that the target is going.
constexpr float kTravellingSpeed = 20.0f;

FormationTargetInfo makeGoal(const DynamicPoint& point, bool matchHeading) {
    FormationTargetInfo goal;
    goal.m_position = point;
    goal.m_infinitelyClose = true;
    goal.m_matchGoalHeading = matchHeading;
    return goal;
}

}  // namespace

const SaveTable MoveToSobCommand::s_fields{
    "MoveToSobCommand",
    Command::s_fields,
    {
        saveField<&MoveToSobCommand::m_State, State::Moving>("m_State", Deterministic),
        saveField<&MoveToSobCommand::m_target>("m_target", Deterministic),
        saveField<&MoveToSobCommand::m_offsetInWorldSpace>("m_offsetInWorldSpace", Deterministic),
        saveField<&MoveToSobCommand::m_subDestination>("m_subDestination", Deterministic),
        saveField<&MoveToSobCommand::m_useSubDestination>("m_useSubDestination", Deterministic),
        saveField<&MoveToSobCommand::m_fixedDestination>("m_fixedDestination", Deterministic),
    }};

bool MoveToSobCommand::movesOnlyOnce() const {
    const auto* info = static_cast<const MoveToSobCommandStaticInfo*>(getStaticInfo());
    return info && info->moveDeactivatesAbilities;
}

void MoveToSobCommand::setSubDestination(const vector3& point) {
    // Without a static record the point is ignored as well.
    if (!getStaticInfo() || movesOnlyOnce())
        return;
    m_subDestination = point;
    m_useSubDestination = true;
}

void MoveToSobCommand::reset() {
    m_pSquadron->stopFormations();
    m_State = State::Start;
}

vector3 MoveToSobCommand::getDestination() const {
    // The fixed point is filled in by start, so until then the target's present position is used.
    // Afterwards the answer no longer depends on the target being alive.
    if (movesOnlyOnce() && m_State != State::Start)
        return m_fixedDestination;
    const Sob* target = m_target.getLiving();
    return target ? target->getPosition() + m_offsetInWorldSpace : Command::getDestination();
}

ShownGoal MoveToSobCommand::getShownDestination() const {
    if (movesOnlyOnce() && m_State != State::Start)
        return {nullptr, m_fixedDestination};
    const Sob* target = m_target.getLiving();
    return target ? ShownGoal{target, m_offsetInWorldSpace} : Command::getShownDestination();
}

bool MoveToSobCommand::update(float dt) {
    const Sob* target = m_target.getLiving();
    if (!target || !m_pSquadron->hasShips())
        return false;
    if (m_State == State::Start) {
        start(*target);
        return true;
    }

    Formation& formation = *m_pSquadron->getFirstFormation();
    // Returning early on this leg keeps matchCourse from replacing the goal before the
    // sub-destination is passed. Coming within 100 of it leads back to Start, and the next update
    // aims at the target.
    if (m_useSubDestination) {
        if (formation.isAtFinalGoal(square(kSubDestinationTolerance))) {
            m_useSubDestination = false;
            m_State = State::Start;
        }
        return true;
    }
    // Adding the squadron's ID spreads the work over the steps: squadron 3 aims again in frames 5,
    // 13 and 21, squadron 4 in frames 4, 12 and 20.
    if (!movesOnlyOnce() && (Universe::instance().getFrameCount() + m_pSquadron->getID()) % kStepsBetweenAims == 0)
        matchCourse(*target);

    const bool moving = formation.getCommand() && formation.getCommand()->getKind() == FormationCommandKind::Move;
    if (moving && !isTargetWorkingWith(*target, *m_pSquadron))
        return true;
    // Reached when the move order is finished or replaced, or when the target is already working
    // with the squadron. The formation is halted where it is, not at the goal.
    formation.stopAtCurrentPosition();
    return false;
}

DynamicPoint MoveToSobCommand::besideTarget(const Sob& target) const {
    DynamicPoint point;
    point.setSob(&target);
    point.setOffset(m_offsetInWorldSpace);
    // With the offset kept in world space, a turning target does not swing the place around
    // itself.
    point.setOffsetInBodySpace(false);
    return point;
}

void MoveToSobCommand::start(const Sob& target) {
    m_pSquadron->setNumFormations(1);
    DynamicPoint point = m_useSubDestination ? DynamicPoint(m_subDestination) : besideTarget(target);
    if (movesOnlyOnce()) {
        m_pSquadron->deactivateShipAbilities();
        // Taken once from the target's position at this moment. The goal is then a plain point, so
        // later movement of the target is not followed.
        m_fixedDestination = target.getPosition() + m_offsetInWorldSpace;
        point = DynamicPoint(m_fixedDestination);
    }
    m_pSquadron->getFirstFormation()->setMoveCommand(makeGoal(point, false));
    m_State = State::Moving;
}

void MoveToSobCommand::matchCourse(const Sob& target) {
    DynamicPoint point = besideTarget(target);
    point.setVelocity(target.getVelocity());
    const vector3 course{target.getVelocity().x, 0.0f, target.getVelocity().z};
    // Climbing and sinking do not count. A velocity of (15, 50, 20) gives 225 + 400 = 625, above
    // the limit of 20 * 20 = 400, so the course is matched; (0, 50, 10) gives 100 and is not.
    if (course.lengthSq() > square(kTravellingSpeed))
        point.setOrientation(orientationFromHeading(course.normalized()) * target.getOrientation().transposed());
    m_pSquadron->getFirstFormation()->setMoveCommand(makeGoal(point, true));
}
