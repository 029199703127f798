/*
 * Brings a squadron into a carrier's hold or onto its hull, as a state machine: find a carrier,
 * approach, choose a path, queue for it, fly to its start, open it and send the ships along it
 * group by group. Each state returns the state to go to, or itself to wait, and update() runs them
 * until one waits. While canTurnBack() holds, trouble sends the command back to its search; later
 * it leads to a launch. The states use the hold and the path unchecked, because update() tests
 * them first.
 */
#include "Command/Dock/DockCommand.h"

#include "Command/CommandSupport.h"
#include "Command/Dock/DockPath.h"
#include "Command/FormationCommands/FormationDockCommand.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/MadStateID.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

// How near its goal at the queue a squadron counts as having arrived. It is squared where it is
// used, as areFormationsAtGoal() takes a squared distance.
constexpr float kQueueArrivalDistance = 100.0f;
/// From this near the start of its path, plus the length of the carrier, a squadron moves along with the carrier. A
/// slow ship would otherwise fall behind each time that it turned to round the hull.
constexpr float kRideAlongDistance = 200.0f;

}  // namespace

const SaveTable DockCommand::s_fields{
    "DockCommand",
    Command::s_fields,
    {
        saveField<&DockCommand::m_carrier>("m_dockWith", Deterministic),
        saveField<&DockCommand::m_dockState, DockState::Docked>("m_dockState", Deterministic),
        saveField<&DockCommand::m_pathID>("m_dockPathID", Deterministic),
        saveField<&DockCommand::m_mainFormationSent>("m_dockingMainFormation", Deterministic),
        saveField<&DockCommand::m_formationTime>("m_dockTime", Deterministic),
        saveField<&DockCommand::m_stateStarted>("m_movementState", Deterministic),
        saveField<&DockCommand::m_IReservedPath>("m_IReservedPath", Deterministic),
        saveField<&DockCommand::m_queuePosition>("m_queuePosition", Deterministic),
        saveField<&DockCommand::m_orderedToDockWithSpecificShip>("m_orderedToDockWithSpecificShip", Deterministic),
        saveField<&DockCommand::m_approachDistance>("m_approachDistance", Deterministic),
        saveField<&DockCommand::m_launchTime>("m_launchTime", Deterministic),
        saveField<&DockCommand::m_stayDocked>("m_stayDocked", Deterministic),
        saveField<&DockCommand::m_dockLatchOverride>("m_dockLatchOverride", Deterministic),
    }};

// An order from the game itself does not tie the squadron to the carrier it names: approach() may
// still switch to a better one. A player's or a script's order does, if its target exists.
DockCommand::DockCommand(Squadron& squadron, const SobID& target, bool stayDocked, CommandOrigin origin)
    : HoldCommand(squadron, target, origin),
      m_orderedToDockWithSpecificShip(target.get() && origin != CommandOrigin::Game), m_stayDocked(stayDocked) {
    setDockWith(target);
}

bool DockCommand::interruptToDock(Squadron& squadron, Ship& carrier, DockPreference preference) {
    if (!squadron.canDoCommand(OrderType::Dock))
        return false;
    // Puts the running command aside first, so that dock() does not replace it and it can be
    // resumed.
    squadron.swapActiveAndInactiveCommands();
    squadron.dock(carrier.getSobID(), CommandOrigin::Game);
    // The active command need not be a dock after the call, and only a dock has a preference to
    // set.
    if (auto* dock = dynamic_cast<DockCommand*>(squadron.getActiveCommand()))
        dock->setPreference(preference);
    return true;
}

// A target without a hold is stored all the same; chooseTarget() then looks for another carrier.
void DockCommand::setDockWith(const SobID& carrier) {
    m_carrier = carrier;
    if (ShipHold* hold = getHold())
        hold->addInterestedSquadron(*m_pSquadron);
}

// Goes straight from Start to Docked without any flight. A docking already under way is left as it
// is.
void DockCommand::enterDockedState() {
    if (m_dockState != DockState::Start)
        return;
    markShipsDocked();
    m_dockState = DockState::Docked;
}

void DockCommand::markShipsDocked() {
    for (Sob* sob : m_pSquadron->getShips())
        sob->asShip()->setAnimationState(MadStateID::Docked);
}

bool DockCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    // A new order for the same carrier is folded into this command, which takes over its settings
    // and refuses it. The squadron so keeps its place in the queue and its progress along the
    // path.
    if (const auto* dock = dynamic_cast<const DockCommand*>(newCommand); dock && dock->m_carrier == m_carrier) {
        m_orderedToDockWithSpecificShip = dock->m_orderedToDockWithSpecificShip;
        m_stayDocked = dock->m_stayDocked;
        return false;
    }
    // A launch has to wait until the docking is done, while any other command gets in only as long
    // as the squadron can turn back.
    return newType == CommandType::Launch ? isDocked() : canTurnBack();
}

void DockCommand::release() {
    // Groups that went ahead are gathered again while this command still commands them. An
    // inactive command skips that but still gives up its path below.
    if (const Ship* lead = m_pSquadron->getLeadShip(); lead && isActive())
        m_pSquadron->regroupAt(*lead);
    leavePath();
    Command::release();
}

void DockCommand::reset() {
    if (!canTurnBack())
        return;
    // A command that has yet to pick its carrier has nothing to undo.
    if (m_dockState != DockState::Start)
        release();
    // release() has to come before this, as it gives up the path while the carrier and the path
    // number are still known.
    m_carrier.clear();
    m_pathID = kNoPath;
    m_dockState = DockState::Start;
    m_stateStarted = false;
}

Sob* DockCommand::getCollisionExemptSob() const {
    // Relies on the order of the DockState values: from DockFormations on, Docked included, the
    // ships pass through the carrier they fly into.
    return m_dockState >= DockState::DockFormations ? m_carrier.get() : nullptr;
}

Sob* DockCommand::getAvoidanceExemptSob() const {
    return canTurnBack() ? nullptr : m_carrier.get();
}

const Sob* DockCommand::getDestinationSob() const {
    return getCarrier();
}

bool DockCommand::isCarrierFriendly() const {
    // getHold() is asked first, since without a carrier there is no hold and getCarrier() would
    // give null.
    return getHold() && getCarrier()->isAlliedWith(m_pSquadron->getPlayer());
}

bool DockCommand::update(float dt) {
    m_launchTime = std::max(m_launchTime - dt, 0.0f);

    // Before a path has been chosen there is none to lose, and a docked squadron no longer depends
    // on one.
    const bool needsPath = m_dockState > DockState::ChoosePath && !isDocked();
    const bool valid = isCarrierFriendly() && (!needsPath || getDockPath());
    if (canTurnBack()) {
        // `!valid` has to stand first, because it covers the missing hold that the later terms
        // would otherwise read. A carrier that is lost, inactive, without paths or part of this
        // very squadron just restarts the search.
        if (!valid || !getHold()->isActive() || getHold()->getDockPathCount() == 0 ||
            getCarrier()->getSquadron() == m_pSquadron)
            reset();
    } else if (!valid) {
        m_pSquadron->launch(m_carrier, CommandOrigin::Game);
        // Without a launch, those already inside would stay out of the world for good.
        if (isActive())
            cancel();
        return false;
    }

    // Several states may pass in one step.
    for (DockState next = step(); next != m_dockState; next = step()) {
        // A squadron given a carrier nearby can pass Start, ChooseTarget, Approach, ChoosePath and
        // EnterQueue in one update. Clearing m_stateStarted at each change gives the new state its
        // own first turn, in which it sets its goal or starts its clock.
        m_dockState = next;
        m_stateStarted = false;
    }
    // Still choosing after the loop means that no carrier was found, which ends the command.
    return m_dockState != DockState::ChooseTarget;
}

DockState DockCommand::step() {
    switch (m_dockState) {
    case DockState::Start: m_pSquadron->setNumFormations(1); return DockState::ChooseTarget;
    case DockState::ChooseTarget: return chooseTarget();
    case DockState::Approach: return approach();
    case DockState::ChoosePath: return choosePath();
    case DockState::EnterQueue: return enterQueue();
    case DockState::FlyToQueue: return flyToQueue();
    case DockState::WaitInQueue: return waitInQueue();
    case DockState::ReservePath: getHold()->addDockingSquadron(*m_pSquadron); return DockState::FlyToPathStart;
    case DockState::FlyToPathStart: return flyToPathStart();
    case DockState::OpenPath: return openPath();
    case DockState::ShipsDocking: markShipsDocked(); return DockState::DockFormations;
    case DockState::DockFormations: return dockFormations();
    case DockState::Finish: return finish();
    case DockState::Docked: break;
    }
    return m_dockState;
}

// Getting to the carrier

DockState DockCommand::chooseTarget() {
    // A carrier named by the order is kept as long as it has a hold; the search is for commands
    // without one.
    if (!getHold()) {
        const Ship* carrier = findDockTarget(*m_pSquadron->getFirstShip());
        if (!carrier)
            return m_dockState;
        setDockWith(carrier->getSobID());
    }
    m_approachDistance = computeApproachDistance();

    Selection targets;
    targets.add(getCarrier());
    raiseGameEvent(GameEvent_CommandGiven{m_pSquadron->getPlayer(), CommandType::Dock, m_pSquadron, targets});
    return DockState::Approach;
}

std::int32_t DockCommand::getDockingFamily() const {
    const Selection& load = m_pSquadron->getFirstShip()->getLatchedSelection();
    const std::int32_t own = m_pSquadron->getDockFamily();
    // A ship carried along has to fit too: with an own family of 2 and a load of family 5, paths
    // are asked for 5.
    return load.empty() ? own : std::max(own, load.front()->getSobStatic().getDockFamily());
}

float DockCommand::computeApproachDistance() const {
    float farthestQueue = 0.0f;
    for (const auto& path : getHold()->getShipHoldStatic().dockPaths)
        if (path->acceptsFamily(DockPathUse::Dock, getDockingFamily()))
            farthestQueue = std::max(farthestQueue, (path->queueOrigin + path->points.front().position).length());
    // Measured between centres, so it never falls below the two radii together. With a multiplier
    // of 1.5 and the farthest suitable queue 400 away it is 600; with no suitable path only the
    // radii count.
    return std::max(ITweak::i()->docking.approachDistanceMultiplier * farthestQueue,
                    m_pSquadron->getFirstShip()->getBoundingRadius() + getCarrier()->getBoundingRadius());
}

DockState DockCommand::approach() {
    const Ship& ship = *m_pSquadron->getFirstShip();
    if (distance(ship.getPosition(), getCarrier()->getPosition()) < m_approachDistance)
        return DockState::ChoosePath;

    // The goal is set in the first turn alone. reconsiderCarrier() clears m_stateStarted when it
    // changes the carrier, which has the goal set anew.
    if (!std::exchange(m_stateStarted, true)) {
        FlyToSpaceObject goal(getCarrier());
        goal.m_matchGoalHeading = true;
        m_pSquadron->getFirstFormation()->setGoal(goal);
    } else if (!m_orderedToDockWithSpecificShip && isScanDue(ship, ITweak::i()->docking.reChooseDockShipTiming)) {
        reconsiderCarrier();
    }
    return m_dockState;
}

void DockCommand::reconsiderCarrier() {
    const DockMode mode = m_dockLatchOverride == DockPreference::Inside  ? DockMode::Inside
                          : m_dockLatchOverride == DockPreference::Latch ? DockMode::Latch
                                                                         : DockMode::Any;
    const Ship* best = findDockTarget(*m_pSquadron->getFirstShip(), mode);
    // When the search finds nothing, the squadron keeps to its present carrier.
    if (!best || best == getCarrier())
        return;
    setDockWith(best->getSobID());
    m_approachDistance = computeApproachDistance();
    m_stateStarted = false;
}

// Waiting for a path

bool DockCommand::prefersPath(const DockPathStatic& path) const {
    // Without a stated preference, a hold that accepts the squadron's family makes the paths
    // inside first choice, and one that does not makes the latch paths so.
    if (m_dockLatchOverride == DockPreference::AsTheHoldSays)
        return path.isLatchPath != getHold()->getShipHoldStatic().acceptsDockFamily(m_pSquadron->getDockFamily());
    return path.isLatchPath == (m_dockLatchOverride == DockPreference::Latch);
}

DockState DockCommand::choosePath() {
    const Ship& carrier = *getCarrier();
    const ShipStatic& type = carrier.getShipStatic();
    const vector3& position = m_pSquadron->getFirstShip()->getPosition();

    std::optional<std::pair<bool, float>> best;  // whether it is second choice, and its cost
    for (int index = 0; const DockPath* path = getHold()->getDockPath(index); ++index) {
        const DockPathStatic& data = path->getStatic();
        if (!data.acceptsFamily(DockPathUse::Dock, getDockingFamily()))
            continue;
        // Costs are in units of distance: two squadrons queueing at a multiplier of 500, 300 to
        // fly and 250 for a busy path make 1550, so a farther but empty path can win.
        const float cost = static_cast<float>(path->getQueue().size()) * type.dockQueueSelectionQueueMultiplier +
                           distance(position, carrier.localToWorld(data.points.front().position)) +
                           (path->isBusy() ? type.dockQueueSelectionOccupiedMultiplier : 0.0f);
        // Pairs compare their first members first, and false sorts before true: a preferred path
        // at cost 900 beats a second choice at 100. Between equals the lower index stays.
        if (const std::pair rank{!prefersPath(data), cost}; !best || rank < *best) {
            best = rank;
            m_pathID = index;
        }
    }
    if (best)
        return DockState::EnterQueue;
    // No path takes this family, so the squadron halts and looks again in the next step.
    m_pSquadron->getFirstFormation()->stopAtCurrentPosition();
    return m_dockState;
}

DockState DockCommand::enterQueue() {
    // The queue is joined even when the path is free; if the turn comes at once, the flight to the
    // queue is skipped.
    getDockPath()->getQueue().push(*m_pSquadron);
    return reservePathInTurn() ? DockState::ReservePath : DockState::FlyToQueue;
}

FormationTargetInfo DockCommand::makeQueueGoal(float distanceBehind) const {
    const DockPathStatic& path = getDockPath()->getStatic();
    const matrix3 queueAxes = orientationFromHeadingAndUp(path.queueForward, path.queueUp);
    // A place is given in the queue's own axes, so it is turned into the carrier's before the
    // origin, itself counted from the path's first point, is added. `distanceBehind` then runs
    // along the carrier's z axis: 300 moves a place at z -500 to -800.
    const vector3 place = queueAxes * m_queuePosition + path.queueOrigin + path.points.front().position;
    return FlyToSpaceObject(getCarrier(), place - vector3::unitZ() * distanceBehind, path.queueForward, path.queueUp);
}

DockState DockCommand::flyToQueue() {
    Formation& formation = *m_pSquadron->getFirstFormation();
    const vector3 place = getDockPath()->getQueue().getPosition(*m_pSquadron);
    // The place changes as the queue moves on, and the goal has to follow it.
    if (!std::exchange(m_stateStarted, true) || place != m_queuePosition) {
        m_queuePosition = place;
        FormationTargetInfo goal = makeQueueGoal(ITweak::i()->docking.flyBehindQueueDistance);
        goal.m_matchGoalHeading = true;
        formation.setGoal(goal);
    }
    if (!m_pSquadron->areFormationsAtGoal(false, square(kQueueArrivalDistance)))
        return m_dockState;
    formation.setPattern(m_pSquadron->getShipStatic()->queueFormation, true);
    return DockState::WaitInQueue;
}

DockState DockCommand::waitInQueue() {
    if (reservePathInTurn())
        return DockState::ReservePath;
    // The last place carries over from flyToQueue(), so a new goal is given only once the queue
    // has moved.
    if (const vector3 place = getDockPath()->getQueue().getPosition(*m_pSquadron); place != m_queuePosition) {
        m_queuePosition = place;
        FormationTargetInfo goal = makeQueueGoal(0.0f);
        goal.m_infinitelyClose = true;
        m_pSquadron->getFirstFormation()->setGoal(goal);
    }
    return m_dockState;
}

// Flying the path

void DockCommand::setPathStartTarget(Formation& formation) const {
    const DockPathPointStatic& start = getDockPath()->getStatic().points.front();
    FlyToSpaceObject goal = start.useOrientation ? FlyToSpaceObject(getCarrier(), start.position,
                                                                    start.orientation.forward(), start.orientation.up())
                                                 : FlyToSpaceObject(getCarrier(), start.position);
    if (start.useOrientation)
        goal.m_infinitelyClose = false;
    goal.m_matchGoalHeading = true;
    goal.m_disableFlightManeuvers = true;
    formation.setGoal(goal);
}

DockState DockCommand::flyToPathStart() {
    Formation& formation = *m_pSquadron->getFirstFormation();
    if (!std::exchange(m_stateStarted, true)) {
        setPathStartTarget(formation);
        formation.setPattern(m_pSquadron->getShipStatic()->queueFormation, true);
        // Arrival is first tested in the next step, since the goal has only just been set.
        return m_dockState;
    }

    const DockPathPointStatic& start = getDockPath()->getStatic().points.front();
    const float gapSquared = distanceSq(m_pSquadron->getPosition(), getCarrier()->localToWorld(start.position));
    // Twice the radius stands for the carrier's length: with a radius of 400, matching begins
    // within 1000 of the path's start.
    if (gapSquared < square(kRideAlongDistance + 2.0f * getCarrier()->getBoundingRadius()))
        formation.matchVelocityOf(*getCarrier());
    // Either sign will do: the formations report their goal reached, or the squadron is within the
    // point's own tolerance, widened because it may be riding along.
    const bool arrived = m_pSquadron->areFormationsAtGoal(false, 0.0f) ||
                         gapSquared <= toleranceWhileRiding(start.toleranceSquared, *getCarrier());
    return arrived ? DockState::OpenPath : m_dockState;
}

DockState DockCommand::openPath() {
    DockPath& path = *getDockPath();
    // A path that is already open is used at once. Otherwise the door is asked to open a single
    // time, and the squadron waits for it from step to step.
    if (path.isOpen())
        return DockState::ShipsDocking;
    if (!std::exchange(m_stateStarted, true))
        path.openDoor();
    return m_dockState;
}

DockState DockCommand::dockFormations() {
    const ShipStatic& type = *m_pSquadron->getShipStatic();
    if (!std::exchange(m_stateStarted, true)) {
        m_mainFormationSent = false;
        // Sets the clock so that the first group waits only dockTimeBeforeStart: with 5 between
        // groups and 2 before the start it begins at 3, and the first is due 2 later.
        m_formationTime = type.dockTimeBetweenTwoFormations - type.dockTimeBeforeStart;
        return m_dockState;
    }

    Formation& waiting = *m_pSquadron->getFirstFormation();
    // When those still waiting have been shot, the first formation is one that has gone ahead.
    if (dynamic_cast<const FormationDockCommand*>(waiting.getCommand()) || waiting.isSleeping() ||
        waiting.getFirstShip()->isLatched())
        m_mainFormationSent = true;
    // Whoever still waits is sent to the path's start anew in each turn and keeps pace with the
    // carrier, which may be moving.
    if (!m_mainFormationSent) {
        setPathStartTarget(waiting);
        waiting.matchVelocityOf(*getCarrier());
    }
    if (isNextFormationDue(type.dockTimeBetweenTwoFormations))
        sendNextFormation(waiting);
    // Neither giving up the path nor finishing is considered before the last group is on its way.
    if (!m_mainFormationSent)
        return m_dockState;

    const DockPathStatic& path = getDockPath()->getStatic();
    // Frees the path for the next squadron once the last group has passed the release point. A
    // latch path stays taken, and one with an animated door is kept until finish(). This can run
    // in several turns and again in finish(), so releasePath() must bear repeated calls.
    if (!path.isLatchPath && !path.animatesDoor && !isAnyFormationBefore(path.releasePointIndex))
        releasePath();
    // The pointer from getCommand() serves as the answer: a formation that still has a command is
    // still flying, and the docking ends when none has.
    const bool flying = std::ranges::any_of(m_pSquadron->getFormations(), &Formation::getCommand);
    return flying ? m_dockState : DockState::Finish;
}

void DockCommand::sendNextFormation(Formation& waiting) {
    const ShipStatic& type = *m_pSquadron->getShipStatic();
    // With groups of 3 and 7 ships waiting, two groups of 3 are split off; for the last ship
    // peelOff() gives null, and the waiting formation itself goes in. A group size of 0 counts as
    // 1.
    Formation* next =
        m_pSquadron->peelOff(waiting, std::max(type.dockNrOfShipsInDockFormation, 1), PeelOffType::FromFront);
    if (!next) {
        m_mainFormationSent = true;
        waiting.snapToLeadShip(true);
        next = &waiting;
    }
    if (!type.dockFormation.empty())
        next->setPattern(type.dockFormation, true);
    // Gives the formation its own dock command, by which dockFormations() later recognizes it as
    // one that has gone ahead.
    next->setDockCommand(m_carrier, m_pathID);
}

DockState DockCommand::finish() {
    // A squadron on the hull keeps its path, since it sits at the end of it.
    if (!getDockPath()->getStatic().isLatchPath) {
        releasePath();
        // Only a squadron inside is put to sleep; one latched to the hull stays awake.
        m_pSquadron->markSleeping();
    }
    getHold()->completeDocking(*m_pSquadron, DockArrival::FlewIn);
    return DockState::Docked;
}
