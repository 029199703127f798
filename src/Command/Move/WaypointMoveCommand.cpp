/*
 * Flies a squadron along a list of waypoints, one leg at a time, with m_current as the index of
 * the leg's goal. The first update orders the leg; later ones look for a fight, test for arrival
 * and move the index on. When an open path ends, or the path is empty, the kept final command
 * takes over and the update returns false. That command can be taken only before the first update,
 * which closes the door.
 */
#include "Command/Move/WaypointMoveCommand.h"

#include "Command/CommandSupport.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kWaypointRadius = 100.0f;

}  // namespace

const SaveTable WaypointMoveCommand::s_fields{
    "WaypointMoveCommand",
    Command::s_fields,
    {saveField<&WaypointMoveCommand::m_moveState, State::Flying>("m_moveState", Deterministic),
     saveField<&WaypointMoveCommand::m_acceptingFinalCommand>("m_acceptingFinalCommand", Deterministic),
     saveField<&WaypointMoveCommand::m_finalCommand>("m_finalCommand", Deterministic),
     saveField<&WaypointMoveCommand::m_path>("m_path", Deterministic),
     saveField<&WaypointMoveCommand::m_current>("m_current", Deterministic),
     saveField<&WaypointMoveCommand::m_forward>("m_forward", Deterministic),
     saveField<&WaypointMoveCommand::m_looped>("m_looped", Deterministic),
     saveField<&WaypointMoveCommand::m_finalTargetID>("m_finalTargetID", Deterministic),
     saveField<&WaypointMoveCommand::m_attackMove>("m_attackMove", Deterministic)}};

// The start index is clamped into the path: with 5 waypoints, 9 becomes 4. An empty path gives 0,
// not -1.
WaypointMoveCommand::WaypointMoveCommand(Squadron& squadron, const WaypointRoute& route, const SobID& finalTarget,
                                         CommandOrigin origin)
    : Command(squadron, origin), m_path(route.path),
      m_current(std::max(0, std::min(route.startIndex, static_cast<int>(route.path.size()) - 1))),
      m_forward(route.forward), m_looped(route.looped), m_finalTargetID(finalTarget),
      m_attackMove(route.attackMove && squadron.canDoCommand(OrderType::Attack)) {}

void WaypointMoveCommand::postLoad() {
    // The index is later used without a check. A negative one turns into a huge unsigned number
    // here and fails as well.
    saveCheck(m_path.empty() || static_cast<std::size_t>(m_current) < m_path.size(), "the waypoint of a move");
}

void WaypointMoveCommand::setFinalCommand(std::unique_ptr<Command> command) {
    m_finalCommand = std::move(command);
    m_acceptingFinalCommand = false;
}

void WaypointMoveCommand::reset() {
    m_pSquadron->stopFormations();
    // The index stays as it is, so the next update orders the same leg again.
    m_moveState = State::StartLeg;
}

vector3 WaypointMoveCommand::getDestination() const {
    return m_path.empty() ? Command::getDestination() : m_path[m_current];
}

ShownGoal WaypointMoveCommand::getShownDestination() const {
    return m_path.empty() ? Command::getShownDestination() : ShownGoal{nullptr, m_path[m_current]};
}

bool WaypointMoveCommand::update(float dt) {
    m_acceptingFinalCommand = false;
    if (!m_pSquadron->hasShips())
        return false;
    if (!m_path.empty()) {
        if (m_moveState == State::StartLeg) {
            start();
            return true;
        }
        // The order matters: advance() changes the index, so it may run only when no fight has
        // begun and the formation is within 100 of its goal.
        if (breakOffToFight() || !m_pSquadron->getFirstFormation()->isAtGoal(false, square(kWaypointRadius)) ||
            advance())
            return true;
    }
    handOverToFinalCommand();
    return false;
}

void WaypointMoveCommand::start() {
    if (!m_finalCommand)
        m_finalTargetID.clear();
    m_pSquadron->setNumFormations(1);
    flyLeg(false);
    m_moveState = State::Flying;
}

bool WaypointMoveCommand::breakOffToFight() {
    const int period = ITweak::i()->timingInfo.moveScanningForRetaliationTargetsTiming;
    if (!m_attackMove || !isScanDue(*m_pSquadron->getFirstShip(), period) ||
        !retaliate(*m_pSquadron, TacticsType::Aggressive, true))
        return false;
    // After the fight the leg has to be ordered afresh, because the formation has been given other
    // goals.
    m_moveState = State::StartLeg;
    return true;
}

bool WaypointMoveCommand::advance() {
    const int last = static_cast<int>(m_path.size()) - 1;
    const int end = m_forward ? last : 0;
    if (m_current != end)
        m_current += m_forward ? 1 : -1;
    else if (m_looped)
        m_current = last - end;
    else
        return false;
    flyLeg(m_current == end && !m_looped);
    return true;
}

void WaypointMoveCommand::flyLeg(bool stopAtEnd) {
    FormationTargetInfo goal = flyToAndHold(m_path[m_current]);
    goal.m_slowDownAtGoal = stopAtEnd;
    moveFormations(*m_pSquadron, goal);
}

void WaypointMoveCommand::handOverToFinalCommand() {
    if (!m_finalCommand)
        return;
    release();
    // This command is the one being interrupted and may be gone after the next call, so its
    // members must not be used from there on.
    m_pSquadron->interruptActiveCommand(std::move(m_finalCommand));
    m_pSquadron->deleteInactiveCommand();
}
