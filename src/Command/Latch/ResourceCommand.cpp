/*
 * Runs the harvesting cycle as a state machine: choose, approach, claim a slot, latch, harvest,
 * rise, dock and begin again. update() first replaces a missing or depleted target, so the step of
 * each state has a resource to work on. Harvesting ends from outside, when the resource calls
 * onHarvestEnded(), and the flight home belongs to a dock command that interrupts this one. A
 * collector leaves two marks on a resource, its interest and its slot; they are given up
 * separately, by releaseTarget() and by releaseShip().
 */
#include "Command/Latch/ResourceCommand.h"

#include "Command/CommandSupport.h"
#include "Command/Dock/DockCommand.h"
#include "Command/FormationCommands/FormationLatchCommand.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/LatchManager.h"
#include "Sob/LatchPoint.h"
#include "Sob/MadStateID.h"
#include "Sob/Resource/Resource.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

/// The approach aims this far into the range from which a collector asks for a slot.
constexpr float kApproachShare = 0.7f;
constexpr int kSlotRetrySteps = 10;
/// In seconds. Among close asteroids, a collector may never get to the point above its own.
constexpr float kLongestDeparture = 8.0f;

using News = GameEvent_ResourceCollection;

void report(Ship& collector, News::State state) {
    raiseGameEvent(News{collector.getOwner(), &collector, state});
}

// Points from the resource to the ship, so a goal set along it lies on the side from which the
// ship comes.
vector3 directionFrom(const Resource& resource, const Ship& ship) {
    return (ship.getPosition() - resource.getPosition()).normalized();
}

/// The numbers of the states leave a gap, which names none.
bool isKnown(ResourcingState state) {
    // There is no default case, so a number without an enumerator, such as 3, reaches the false at
    // the end.
    switch (state) {
    case ResourcingState::ChooseResource:
    case ResourcingState::Approach:
    case ResourcingState::LatchToSlot:
    case ResourcingState::WaitForSlot:
    case ResourcingState::Harvesting:
    case ResourcingState::LeaveResource:
    case ResourcingState::ReturnToDock:
    case ResourcingState::Docking: return true;
    }
    return false;
}

}  // namespace

const SaveTable ResourceCommand::s_fields{
    "ResourceCommand",
    Command::s_fields,
    {
        saveField<&ResourceCommand::m_resourceTarget>("m_resourceTarget", Deterministic),
        saveCustom<&ResourceCommand::saveState, &ResourceCommand::loadState>("m_resourcingState", Deterministic),
        saveField<&ResourceCommand::m_resourcingSalvage>("m_resourcingSalvage", Deterministic),
        saveField<&ResourceCommand::m_resourceTargetList>("m_resourceTargetList", Deterministic),
        saveField<&ResourceCommand::m_leaveTimer>("m_leaveTimer", Deterministic),
        saveField<&ResourceCommand::m_firstTime>("m_firstTime", Deterministic),
        saveField<&ResourceCommand::m_speechTimer>("m_speechTimer", Deterministic),
    }};

void ResourceCommand::saveState(SaveGameData& data) const {
    data.write(m_resourcingState);
}

// A state that names none would end the command at its next step, as if it had nothing left to do.
void ResourceCommand::loadState(SaveGameData& data) {
    const auto state = data.read<ResourcingState>();
    data.checkField(isKnown(state));
    m_resourcingState = state;
}

// The speech timer starts below zero to make the first complaint come later. With a speechWaitTime
// of 20 it runs from -20 to past 20, which takes 40 seconds of waiting instead of 20.
ResourceCommand::ResourceCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin)
    : Command(squadron, origin), m_resourceTargetList(targets), m_firstTime(true),
      m_speechTimer(-ITweak::i()->resource.speechWaitTime) {}

// The squadron must still have a ship. reset() can run without one and therefore asks first.
Ship& ResourceCommand::getCollector() const {
    return *m_pSquadron->getFirstShip();
}

Resource* ResourceCommand::getResource() const {
    return Resource::from(getTarget());
}

bool ResourceCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    const auto* other = dynamic_cast<const ResourceCommand*>(newCommand);
    // An order without targets, or one that lists the present target, does not interrupt the work.
    // This command takes over the list and the first-time flag, so the next choice in update()
    // starts from the new list.
    if (!other || (!other->m_resourceTargetList.empty() && !other->m_resourceTargetList.contains(getTarget())))
        return true;
    m_resourceTargetList = other->m_resourceTargetList;
    m_firstTime = other->m_firstTime;
    m_speechTimer = -ITweak::i()->resource.speechWaitTime;
    return false;
}

void ResourceCommand::release() {
    // The slot goes first, because reset() finds the resource through the target that
    // releaseTarget() clears.
    reset();
    releaseTarget();
    Command::release();
    // The calls above deal with the first ship and the present target only. This sweep removes the
    // marks that other ships of the squadron, or earlier targets, may still have.
    for (SobType type : {SobType::Asteroid, SobType::Salvage}) {
        for (Sob* resource : Universe::instance().getAwakeTypeList(type)) {
            for (Sob* ship : m_pSquadron->getShips()) {
                Resource::from(resource)->removeInterestedShip(ship->asShip());
                Resource::from(resource)->releaseShip(*ship->asShip());
            }
        }
    }
}

// Gives up the slot but keeps the target and the interest in it, so the command can set out for
// the same resource again.
void ResourceCommand::reset() {
    if (m_pSquadron->hasShips()) {
        endHarvestAnimation();
        if (Resource* resource = getResource())
            resource->releaseShip(getCollector());
    }
    setState(ResourcingState::ChooseResource);
}

Sob* ResourceCommand::getCollisionExemptSob() const {
    using enum ResourcingState;
    // Towed salvage comes along to the dock, so its exemption lasts through Docking. For an
    // asteroid it ends with the climb.
    const bool touching = m_resourcingState == Harvesting || m_resourcingState == LeaveResource ||
                          (m_resourcingState == Docking && m_resourcingSalvage);
    return touching ? getTarget() : nullptr;
}

// Changes of state go through here, apart from loading, so that the engine trails come back
// however harvesting ends.
void ResourceCommand::setState(ResourcingState state) {
    for (Sob* ship : m_pSquadron->getShips())
        ship->asShip()->showEngineTrails(state != ResourcingState::Harvesting);
    m_resourcingState = state;
}

// Does nothing unless a harvest animation is running, so it can be called from states in which
// harvesting never began.
void ResourceCommand::endHarvestAnimation() {
    Ship& ship = getCollector();
    if (ship.isInAnimationState(MadStateID::ResourceDo) || ship.isInAnimationState(MadStateID::ResourceStart))
        ship.setAnimationState(MadStateID::ResourceEnd);
}

void ResourceCommand::releaseTarget() {
    // The interest counts as crowding when other collectors choose, so it has to go before the id
    // that leads to the resource is cleared.
    if (Resource* resource = getResource())
        resource->removeInterestedShip(m_pSquadron->getFirstShip());
    m_resourceTarget.clear();
}

void ResourceCommand::chooseNewTarget(bool firstTime) {
    // Released before the search, so that the collector's own interest does not make its old
    // resource look more crowded. If nothing is found, the target stays empty and the caller has
    // to deal with that.
    releaseTarget();
    if (Resource* resource = findResource(firstTime)) {
        resource->addInterestedShip(&getCollector());
        m_resourceTarget = resource->getSobID();
        m_resourcingSalvage = resource->isTowed();
    }
}

bool ResourceCommand::update(float dt) {
    if (!getResource() || getResource()->isDepleted()) {
        chooseNewTarget(m_firstTime);
        m_firstTime = false;
        // The formation is still flying its latch command to the old resource, which has to be
        // called off.
        if (m_resourcingState == ResourcingState::LatchToSlot)
            m_pSquadron->getFirstFormation()->clearCommand();
        setState(ResourcingState::ChooseResource);
    }
    Resource* resource = getResource();
    if (!resource) {
        giveUp();
        return false;
    }

    switch (m_resourcingState) {
    case ResourcingState::ChooseResource: return setOut(*resource);
    case ResourcingState::Approach: claimSlot(*resource); return true;
    case ResourcingState::LatchToSlot: return landOn(*resource);
    case ResourcingState::WaitForSlot: waitForSlot(*resource); return true;
    // Only keeps the animation going. The state is left through onHarvestEnded().
    case ResourcingState::Harvesting: ensureMadState(m_pSquadron->getShips(), MadStateID::ResourceDo); return true;
    case ResourcingState::LeaveResource:
        m_leaveTimer += Universe::instance().getTimeStep();
        if (m_leaveTimer > kLongestDeparture || m_pSquadron->getFirstFormation()->isAtGoal(
                                                    false, ITweak::i()->resource.flyingUpFromResourceGoalToleranceSqr))
            setState(ResourcingState::ReturnToDock);
        return true;
    case ResourcingState::ReturnToDock: return startReturnToDock();
    // Reached when the dock command is done and this one resumes. The slot is held until then, and
    // the next step sets out again.
    case ResourcingState::Docking:
        resource->releaseShip(getCollector());
        setState(ResourcingState::ChooseResource);
        return true;
    }
    return false;
}

// On the way out

bool ResourceCommand::setOut(const Resource& resource) {
    endHarvestAnimation();
    // A full ship has nothing to fetch. If it has nowhere to dock either, the false ends the
    // command.
    if (getCollector().getResourceUnits() >= getCollector().getResourceCapacity())
        return startReturnToDock();
    if (!tryEarlyDocking(resource))
        approach(resource);
    return true;
}

void ResourceCommand::giveUp() {
    Ship& ship = getCollector();
    endHarvestAnimation();
    if (const Ship* carrier = DockCommand::findDockTarget(ship)) {
        // An empty ship only gathers at the carrier; one with cargo still unloads it.
        if (ship.getResourceUnits() < 1)
            m_pSquadron->parade(carrier->getSobID(), CommandOrigin::Game);
        else
            startReturnToDock();
    }
    report(ship, News::NothingLeft);
}

void ResourceCommand::approach(const Resource& resource) {
    // With a distance of 1000 the goal lies 700 from the centre of the resource. claimSlot()
    // accepts 1000 plus the bounding radius, so the ship asks for a slot before it gets to the
    // goal.
    const float standOff = kApproachShare * ITweak::i()->resource.startGettingInPositionDistanceFromResource;
    FormationTargetInfo goal;
    goal.m_position.setSob(&resource);
    goal.m_position.setOffset(directionFrom(resource, getCollector()) * standOff);
    goal.m_position.setOffsetInBodySpace(false);
    goal.m_matchGoalHeading = true;
    m_pSquadron->getFirstFormation()->setGoal(goal);
    setState(ResourcingState::Approach);
}

void ResourceCommand::claimSlot(Resource& resource) {
    Formation& formation = *m_pSquadron->getFirstFormation();
    const float range = resource.getBoundingRadius() + ITweak::i()->resource.startGettingInPositionDistanceFromResource;
    if (!formation.isAtGoal(false, square(range)))
        return;
    Ship& ship = getCollector();
    if (!resource.assignSlot(ship)) {
        formation.stopAtCurrentPosition();
        setState(ResourcingState::WaitForSlot);
        return;
    }

    // The slot point can be dereferenced because assignSlot() has just succeeded.
    const LatchPoint& slot = *resource.getSlotPoint(ship);
    formation.setLatchCommand(m_resourceTarget, slot.position, slot.orientation, resource.isTowed());
    setState(ResourcingState::LatchToSlot);
    ship.setAnimationState(MadStateID::ResourceStart);
    m_speechTimer = 0.0f;
}

void ResourceCommand::waitForSlot(const Resource& resource) {
    m_speechTimer += Universe::instance().getTimeStep();
    if (!isScanDue(getCollector(), kSlotRetrySteps))
        return;

    // The first search only tests whether something better exists. chooseNewTarget() then searches
    // again without the ship's own interest, so its result can differ from best or be the old
    // resource, and is looked at afresh below.
    if (const Resource* best = findResource(false); best && best != &resource)
        chooseNewTarget(false);
    if (!getResource()) {
        setState(ResourcingState::ChooseResource);
        m_speechTimer = 0.0f;
        return;
    }
    if (getResource() != &resource)
        approach(*getResource());
    // Back in Approach, claimSlot() asks for a slot at the next step. The speech timer runs on
    // through these rounds, as a failed claim does not clear it.
    setState(ResourcingState::Approach);
    if (m_speechTimer > ITweak::i()->resource.speechWaitTime) {
        report(getCollector(), News::WaitingForSlot);
        m_speechTimer = 0.0f;
    }
}

bool ResourceCommand::landOn(Resource& resource) {
    Ship& ship = getCollector();
    const auto* latch = dynamic_cast<const FormationLatchCommand*>(m_pSquadron->getFirstFormation()->getCommand());
    // Keeps waiting while the latch command runs and the ship is not fully latched. If the
    // formation no longer has a latch command, harvesting starts at once.
    if (latch && !(latch->isLatched() && resource.getLatchManager()->isFullyLatched(ship.getSobID())))
        return true;
    resource.unlatch(ship);
    setState(ResourcingState::Harvesting);
    // If the collector cannot be attached, the false ends the command.
    return resource.attachCollector(ship);
}

// On the way home

void ResourceCommand::onHarvestEnded() {
    // While another command has interrupted this one, the ship's animation and formation are not
    // touched.
    if (!isActive())
        return;
    Ship& ship = getCollector();
    endHarvestAnimation();
    m_pSquadron->getFirstFormation()->clearCommand();

    Resource* resource = getResource();
    // Something is left in the resource, so it is the ship that is full. It frees the slot for
    // others and rises before it docks.
    if (resource && !resource->isDepleted()) {
        resource->releaseShip(ship);
        leaveResource(*resource);
        report(ship, News::Full);
    } else if (startReturnToDock()) {
        // The next target is chosen before the trip home, so the interest in it already counts for
        // other collectors meanwhile.
        chooseNewTarget(false);
        report(ship, getTarget() ? News::ExhaustedMovingOn : News::ExhaustedNoOther);
        // This frees the command, so it comes last.
        if (!getTarget())
            m_pSquadron->deleteInactiveCommand();
    } else if (resource) {
        // The resource is empty and docking could not be started. The ship still rises, and
        // ReturnToDock tries again after the climb.
        leaveResource(*resource);
    } else {
        setState(ResourcingState::ReturnToDock);
    }
}

void ResourceCommand::leaveResource(const Resource& resource) {
    const Ship& ship = getCollector();
    // Measured from the centre of the resource: radii of 200 and 30 and a clearance of 100 put the
    // goal 330 away. It is a fixed point, unlike the goal of approach(), which is tied to the
    // resource.
    const float height =
        resource.getBoundingRadius() + ship.getBoundingRadius() + ITweak::i()->resource.pointAboveResourceDistance;
    FormationTargetInfo goal;
    goal.m_position.setPoint(resource.getPosition() + directionFrom(resource, ship) * height);
    goal.m_position.setOrientation(ship.getOrientation());
    goal.m_enforceMaximumAngles = false;
    goal.m_matchGoalHeading = true;
    goal.m_infinitelyClose = true;
    goal.m_forceBehaviour = ApproachBehaviour::Arrive;
    goal.m_slowDownAtGoal = false;
    m_pSquadron->getFirstFormation()->setGoal(goal);
    m_leaveTimer = 0.0f;
    setState(ResourcingState::LeaveResource);
}

// False also when a carrier exists but the squadron could not be interrupted to dock.
bool ResourceCommand::startReturnToDock() {
    Ship* carrier = DockCommand::findDockTarget(getCollector());
    return carrier && dockAt(*carrier);
}

// Unloads a partly filled ship first if the carrier is much nearer than the resource. With a
// minimum load of 0.5, a minimum distance of 1000 and a factor of 0.5, a ship holding 200 of 300
// units, 4000 from the resource and 1500 from the carrier, docks: 200 is over 150, and 0.5 * 4000
// = 2000 is over 1500.
bool ResourceCommand::tryEarlyDocking(const Resource& resource) {
    const ITweak::Resource& tuning = ITweak::i()->resource;
    const Ship& ship = getCollector();
    const float wayOut = distance(ship.getPosition(), resource.getPosition());
    if (static_cast<float>(ship.getResourceUnits()) <
            tuning.earlyDockingMinCapacity * static_cast<float>(ship.getResourceCapacity()) ||
        wayOut <= tuning.earlyDockingMinDistance)
        return false;
    Ship* carrier = DockCommand::findDockTarget(ship);
    return carrier && tuning.earlyDockingFactor * wayOut > distance(ship.getPosition(), carrier->getPosition()) &&
           dockAt(*carrier);
}

bool ResourceCommand::dockAt(Ship& carrier) {
    if (!DockCommand::interruptToDock(*m_pSquadron, carrier, DockPreference::Latch))
        return false;
    // Set only once the dock command has taken over, as Docking is the state from which update()
    // goes on when this command resumes. After a refusal the old state stands.
    setState(ResourcingState::Docking);
    return true;
}
