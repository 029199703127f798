/*
 * Takes a squadron out of its carrier through a chain of states that update advances, several in
 * one step when nothing holds them up. The squadron picks a path, stands in that path's queue,
 * reserves it, opens the door, then leaves in small formations split off from one waiting
 * formation. Each formation is set on the path's first point and handed its own launch command,
 * which flies it from there. When the last has flown the path, the ships regroup and the command
 * ends, on parade if no other order waits. The path claim and the timers live in HoldCommand, and
 * release gives the claim back however the command ends.
 */
#include "Command/Dock/LaunchCommand.h"

#include "Command/Dock/DockPath.h"
#include "Command/FormationCommands/FormationCommand.h"
#include "Debug/Debug.h"
#include "Ship/Hold/DockPathStatic.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/ViewEvents.h"
#include "Sob/MadStateID.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

// The parent table is Command's, so the fields inherited from HoldCommand have to be listed here
// too.
const SaveTable LaunchCommand::s_fields{
    "LaunchCommand",
    Command::s_fields,
    {
        saveField<&LaunchCommand::m_carrier>("m_launchFrom", Deterministic),
        saveField<&LaunchCommand::m_launchState, LaunchState::Finish>("m_launchState", Deterministic),
        saveField<&LaunchCommand::m_pathID>("m_launchPathID", Deterministic),
        saveField<&LaunchCommand::m_stateStarted>("m_movementState", Deterministic),
        saveField<&LaunchCommand::m_formationTime>("m_launchTime", Deterministic),
        saveField<&LaunchCommand::m_mainFormationSent>("m_launchingMainFormation", Deterministic),
        saveField<&LaunchCommand::m_IReservedPath>("m_IReservedPath", Deterministic),
    }};

bool LaunchCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    // A second launch from the same carrier is refused, as this one already does its work. Other
    // orders get in while formations are leaving, if canBeInterrupted agrees, or at the end.
    if (const auto* launch = dynamic_cast<const LaunchCommand*>(newCommand); launch && launch->m_carrier == m_carrier)
        return false;
    return m_launchState == LaunchState::LaunchFormations ? canBeInterrupted() : m_launchState == LaunchState::Finish;
}

bool LaunchCommand::canBeInterrupted() const {
    if (!m_mainFormationSent || m_pSquadron->isSleeping() || m_pSquadron->getShips().any(std::mem_fn(&Sob::isSleeping)))
        return false;
    const DockPath* path = getDockPath();
    // The + 1 includes the interrupt point itself: with index 2, a formation still heading for
    // point 0, 1 or 2 blocks the interruption. Without a path there is nothing left to wait for.
    return !path || (std::ranges::none_of(m_pSquadron->getFormations(), &Formation::isSleeping) &&
                     !isAnyFormationBefore(path->getStatic().interruptPointIndex + 1));
}

void LaunchCommand::release() {
    // A launch broken off midway has not been through the Regroup state, so its ships would keep
    // their engine trails hidden.
    if (isActive())
        regroup();
    leavePath();
    Command::release();
}

void LaunchCommand::regroup() {
    // The second formation was the first to leave, and is the furthest out.
    const auto& formations = m_pSquadron->getFormations();
    if (const Ship* lead = formations.empty() ? nullptr : formations[formations.size() > 1 ? 1 : 0]->getLeadShip())
        m_pSquadron->regroupAt(*lead);
    for (Sob* sob : m_pSquadron->getShips()) {
        sob->asShip()->setAnimationState(MadStateID::Launched);
        sob->asShip()->showEngineTrails(true);
    }
}

bool LaunchCommand::update(float dt) {
    // The hold is tested first because getCarrier can return null and is dereferenced right after.
    // A missing path counts only past ChoosePath, since until then none has been chosen.
    if (!getHold() || getCarrier()->isDead() || (m_launchState > LaunchState::ChoosePath && !getDockPath())) {
        cancel();
        return false;
    }

    // Several states may pass in one step.
    for (LaunchState next = step(); next != m_launchState; next = step()) {
        m_launchState = next;
        // The flag belongs to one state. Left set, it would make launchFormations skip the set-up
        // of its timer.
        m_stateStarted = false;
    }
    if (m_launchState != LaunchState::Finish)
        return true;
    // A waiting or suspended order takes over once this command ends, so parade is given just to a
    // squadron with neither.
    if (!m_pSquadron->getInactiveCommand() && !m_pSquadron->getFrustratedCommand())
        m_pSquadron->parade(m_carrier, CommandOrigin::Game);
    return false;
}

LaunchState LaunchCommand::step() {
    switch (m_launchState) {
    case LaunchState::Start: return start();
    case LaunchState::ChoosePath: return choosePath();
    // Moving on at once means that the squadron is pushed a single time, however long it then
    // waits.
    case LaunchState::EnterQueue: getDockPath()->getQueue().push(*m_pSquadron); return LaunchState::WaitInQueue;
    case LaunchState::WaitInQueue: return reservePathInTurn() ? LaunchState::OpenPath : m_launchState;
    case LaunchState::OpenPath: return openPath();
    case LaunchState::LaunchFormations: return launchFormations();
    case LaunchState::Regroup: regroup(); break;
    case LaunchState::Finish: break;
    }
    return LaunchState::Finish;
}

LaunchState LaunchCommand::start() {
    // With everything in one formation, launchFormations can split groups off the first until none
    // is left to split.
    m_pSquadron->setNumFormations(1);
    for (Sob* sob : m_pSquadron->getShips())
        sob->asShip()->showEngineTrails(false);
    return LaunchState::ChoosePath;
}

LaunchState LaunchCommand::choosePath() {
    // A ship on the hull leaves by the nearest latch path, and one inside by the first other path.
    const Ship& ship = *m_pSquadron->getFirstShip();
    float nearest = kFloatMax;
    m_pathID = kNoPath;
    for (int index = 0; const DockPath* path = getHold()->getDockPath(index); ++index) {
        const DockPathStatic& data = path->getStatic();
        if (!data.acceptsFamily(DockPathUse::Launch, m_pSquadron->getDockFamily()) ||
            data.isLatchPath != ship.isLatched())
            continue;
        const vector3 start = getCarrier()->localToWorld(data.points.front().position);
        // For a ship inside, the gap is 0 for each path: the first sets nearest to 0, and 0 < 0
        // then fails for the rest.
        if (const float gap = ship.isLatched() ? distance(ship.getPosition(), start) : 0.0f; gap < nearest) {
            nearest = gap;
            m_pathID = index;
        }
    }
    if (m_pathID != kNoPath)
        return LaunchState::EnterQueue;

    // The squadron stays in this state and searches again at the next update. The flag keeps the
    // trace to one, as it is cleared on a change of state.
    if (!std::exchange(m_stateStarted, true))
        dbTracef("Can't find a launch path!\r\n%s trying to launch from %s\r\n(Are the ship types correct in Maya?)",
                 ship.getSobName().c_str(), getCarrier()->getSobName().c_str());
    return m_launchState;
}

LaunchState LaunchCommand::openPath() {
    getDockPath()->openDoor();
    for (Sob* ship : m_pSquadron->getShips())
        raiseGameEvent(GameEvent_SobPoseTaken{*ship});
    if (!getDockPath()->getStatic().isLatchPath)
        m_pSquadron->markAwake();
    return LaunchState::LaunchFormations;
}

LaunchState LaunchCommand::launchFormations() {
    const ShipStatic& type = *m_pSquadron->getShipStatic();
    if (!std::exchange(m_stateStarted, true)) {
        m_mainFormationSent = false;
        // The timer starts partly filled, so that the first formation waits launchTimeBeforeStart.
        // With 5 seconds between formations and 2 before the start, it begins at 3 and is due 2
        // seconds later.
        m_formationTime = type.launchTimeBetweenTwoFormations - type.launchTimeBeforeStart;
        return m_launchState;
    }

    Formation& first = *m_pSquadron->getFirstFormation();
    if (isNextFormationDue(type.launchTimeBetweenTwoFormations))
        sendNextFormation(first);
    if (!m_mainFormationSent)
        return m_launchState;

    const DockPath& path = *getDockPath();
    // Giving the path up early lets the next squadron in the queue start while these ships are
    // still flying out. A path that animates its door is kept until the command lets go of it.
    if (!path.getStatic().animatesDoor && !isAnyFormationBefore(path.getStatic().releasePointIndex))
        releasePath();
    const bool flying = first.getCommand() && first.getCommand()->getKind() == FormationCommandKind::Launch;
    return flying || !path.isOpen() ? m_launchState : LaunchState::Regroup;
}

void LaunchCommand::sendNextFormation(Formation& waiting) {
    const ShipStatic& type = *m_pSquadron->getShipStatic();
    // A configured size of 0 is raised to 1. When nothing more can be split off, the waiting
    // formation itself is the last to go.
    Formation* next =
        m_pSquadron->peelOff(waiting, std::max(type.launchNrOfShipsInDockFormation, 1), PeelOffType::FromBack);
    if (!next) {
        m_mainFormationSent = true;
        next = &waiting;
    }
    if (!type.launchFormation.empty())
        next->setPattern(type.launchFormation, true);
    launchFormation(*next);
}

void LaunchCommand::launchFormation(Formation& formation) {
    Ship& carrier = *getCarrier();
    const DockPathStatic& path = getDockPath()->getStatic();
    const DockPathPointStatic& start = path.points.front();
    const matrix3 orientation = carrier.getOrientation() * (start.useOrientation ? start.orientation : matrix3{});

    formation.setPositionAndOrientation(carrier.localToWorld(start.position), orientation);
    // Ships on the hull start from rest, while those from inside come out at the speed of the
    // first point.
    formation.setVelocity(path.isLatchPath ? vector3{} : orientation.forward() * start.speed);
    if (path.isLatchPath)
        formation.setAngularVelocity({});
    formation.placeShipsInSlots();

    for (Sob* sob : formation.getShips()) {
        raiseGameEvent(GameEvent_ShipLaunched{sob->getOwner(), sob->getSobID(), m_carrier});
        if (path.isLatchPath)
            carrier.unlatch(*sob->asShip());
    }
    if (!path.isLatchPath)
        m_pSquadron->wakeFormation(formation);
    // The squadron leaves the hold as a whole with its first formation, though this runs for each
    // one.
    getHold()->removeSquadron(*m_pSquadron);
    formation.setLaunchCommand(m_carrier, m_pathID);
}
