/*
 * Gives a squadron a place in a parade and holds it there until the parade's ship is lost or
 * leaves. takePlace() reserves a slot and stores its offset and heading, the next update sends the
 * formation there, and release() gives the slot back. m_initial marks the time between the first
 * two, when m_paradePoint is not yet set. Beside a ship the course is corrected again and again,
 * while a place at a rally point is worked out once. Both kinds share the slot handling and differ
 * in which of the ship's parade formations they use.
 */
#include "Command/ParadeCommand.h"

#include "Command/CommandSupport.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <utility>

namespace {

/// Steps between two corrections of the course.
constexpr int kCoursePeriod = 8;
/// A place that moves faster than this is flown nose first.
constexpr float kUnderWaySpeed = 50.0f;

vector3 flattened(const vector3& v) {
    return {v.x, 0.0f, v.z};
}

matrix3 facing(const vector3& heading) {
    return orientationFromHeadingAndUp(heading, vector3::unitY());
}

SobID findNearestParade(const Ship& from) {
    const Sob* nearest = nullptr;
    float nearestDistanceSq = kFloatMax;
    const Player* owner = from.getOwner();
    // Few ships hold a parade, so that is asked first: it reads one field of each, where the owner is asked through
    // the table of functions.
    for (const Sob* sob : Universe::instance().getAwakeTypeList(SobType::Ship)) {
        if (!static_cast<const Ship*>(sob)->getParadeFormation() || sob == &from || sob->isDead() ||
            sob->getOwner() != owner)
            continue;
        // The range is taken to the interception point, not to where the other ship is now, so its
        // movement counts in the choice.
        const float rangeSq = distanceSq(from.getPosition(), from.getInterceptPoint(*sob));
        if (rangeSq < nearestDistanceSq) {
            nearest = sob;
            nearestDistanceSq = rangeSq;
        }
    }
    return SobID::of(nearest);
}

/// The ship is going where a parade cannot follow.
bool isDeparting(const Ship& ship) {
    const Command* command = ship.getActiveCommand();
    // A ship without a command is treated as idle, and so as staying.
    switch (command ? command->getType() : CommandType::Idle) {
    case CommandType::Retire:
    // Retiring and docking share this answer: the ship counts as leaving unless its squadron
    // allows passive actions even when turned off.
    case CommandType::Dock: return !ship.getSquadron()->allowsPassiveActionsEvenIfTurnedOff();
    case CommandType::HyperSpace: return static_cast<const HyperSpaceCommand*>(command)->isLeaving();
    case CommandType::HyperSpaceViaGate: return static_cast<const HyperSpaceViaGateCommand*>(command)->isLeaving();
    default: return false;
    }
}

}  // namespace

// Both parades

void ParadeCommandBase::release() {
    const Ship* ship = getParadeShip();
    if (ParadeFormation* parade = ship ? getParadeOf(*ship) : nullptr)
        parade->releaseSlot(m_slotID);
    // Clearing the id means that a second release, such as the one from the destructor, no longer
    // names a slot that another squadron may hold by then.
    m_slotID = {};
}

// The interface asks too, and so the point is read from a copy.
vector3 ParadeCommandBase::getDestination() const {
    // Before the formation has been sent, the parade ship's own position is the best answer there
    // is.
    if (m_paradeState == State::Parading && !m_initial)
        return DynamicPoint(m_paradePoint).getPosition();
    return getParadeShip() ? getParadeShip()->getPosition() : Command::getDestination();
}

ShownGoal ParadeCommandBase::getShownDestination() const {
    if (m_paradeState == State::Parading && !m_initial)
        return {nullptr, getDestination()};
    return getParadeShip() ? ShownGoal{getParadeShip()} : Command::getShownDestination();
}

bool ParadeCommandBase::takePlace() {
    const Ship* ship = getParadeShip();
    ParadeFormation* parade = ship ? getParadeOf(*ship) : nullptr;
    // A squadron cannot parade round one of its own ships. A refusal changes no member, so the
    // call can be repeated later.
    if (!parade || !m_pSquadron->hasShips() || ship->getSquadron() == m_pSquadron)
        return false;
    const ParadeFormation::Place place = parade->allocateSlot(m_pSquadron->getFirstShip()->getSobName());
    m_slotID = place.id;
    m_offset = place.offset;
    m_heading = place.heading;
    m_paradeState = State::Parading;
    // Every newly taken place has to be flown to, even when the ships were set down in it by
    // placeInstantly().
    m_initial = true;
    return true;
}

void ParadeCommandBase::flyTo(const DynamicPoint& point) {
    FormationTargetInfo goal;
    goal.m_position = point;
    goal.m_infinitelyClose = true;
    goal.m_matchGoalHeading = true;
    m_pSquadron->getFirstFormation()->setGoal(goal);
}

bool ParadeCommandBase::canKeepStation() const {
    // The first ship speaks for the whole squadron, which must not be empty here.
    const Ship& ship = *m_pSquadron->getFirstShip();
    return ship.getCommandStaticInfo(CommandType::Move) && !movesOnlyOnce(ship);
}

void ParadeCommandBase::retaliateWhenDue() {
    if (isScanDue(*m_pSquadron->getFirstShip(), ITweak::i()->timingInfo.idleScanningForRetaliationTargetsTiming) &&
        m_pSquadron->canDoCommand(OrderType::Attack))
        retaliate(*m_pSquadron, m_pSquadron->getTactics(), false);
}

// Round a ship

const SaveTable ParadeCommand::s_fields{
    "ParadeCommand",
    Command::s_fields,
    {saveField<&ParadeCommand::m_paradeAround>("m_paradeAround", Deterministic),
     saveField<&ParadeCommand::m_paradeState, State::Parading>("m_paradeState", Deterministic),
     saveField<&ParadeCommand::m_initial>("m_initial", Deterministic),
     saveField<&ParadeCommand::m_slotID>("m_slotID", Deterministic),
     saveField<&ParadeCommand::m_offset>("m_offset", Deterministic),
     saveField<&ParadeCommand::m_heading>("m_heading", Deterministic),
     saveField<&ParadeCommand::m_paradePoint>("m_paradePoint", Deterministic),
     saveField<&ParadeCommand::m_paradeMode, ParadeMode::Appear>("m_paradeMode", Deterministic)}};

ParadeCommand::ParadeCommand(Squadron& squadron, const SobID& around, ParadeMode mode, CommandOrigin origin)
    : ParadeCommandBase(squadron, around, origin), m_paradeMode(mode) {
    if (around.isEmpty() && squadron.hasShips())
        m_paradeAround = findNearestParade(*squadron.getFirstShip());
    // Modes other than flying put the ships in place before the first update. If no place is to be
    // had, the state stays at Starting and update() tries once more before it gives up.
    if (mode != ParadeMode::Fly && takePlace())
        placeInstantly();
}

// One that is refused is never released, but may have taken a place.
ParadeCommand::~ParadeCommand() {
    // This must stay in the derived class: release() calls getParadeOf(), which is pure virtual by
    // the time the base destructor runs.
    release();
}

ParadeFormation* ParadeCommand::getParadeOf(const Ship& ship) const {
    return ship.getParadeFormation();
}

bool ParadeCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    const auto* parade = dynamic_cast<const ParadeCommand*>(newCommand);
    // Only a repeat of the same parade is refused, meaning the same ship and mode. The command
    // type would not do as a test, because a rally parade has the same one; the cast yields null
    // for it, and so it is accepted.
    return !parade || parade->m_paradeAround != m_paradeAround || parade->m_paradeMode != m_paradeMode;
}

void ParadeCommand::placeInstantly() {
    Universe& universe = Universe::instance();
    // takePlace() must have succeeded just before, which is what guarantees that there is a parade
    // ship.
    const Ship& ship = *getParadeShip();
    m_pSquadron->setNumFormations(1);
    Formation& formation = *m_pSquadron->getFirstFormation();

    vector3 position = ship.localToWorld(m_offset);
    // Ships that come out of hyperspace need free room, so the place may shift. A formation with
    // an extent of 600 asks for a radius of 300.
    if (m_paradeMode == ParadeMode::Hyperspace)
        position = universe.findClearPosition(position, 0.5f * formation.getExtent());
    formation.setPositionAndOrientation(position, ship.getOrientation() * orientationFromHeading(m_heading));
    // The formation has to be moved first, as the ships are put into slots that lie relative to
    // it.
    formation.placeShipsInSlots();
    if (m_paradeMode == ParadeMode::Hyperspace)
        universe.getHyperspaceManager().startEffect(*m_pSquadron, false);
}

bool ParadeCommand::update(float dt) {
    const Ship* ship = getParadeShip();
    if (!ship || ship->isDead() || isDeparting(*ship) || !m_pSquadron->hasShips())
        return false;
    // While the mode is Hyperspace, passive actions are off. Changing it to Fly at full progress
    // turns them on again and leaves an ordinary parade.
    if (m_paradeMode == ParadeMode::Hyperspace) {
        m_pSquadron->advanceHyperspaceProgress(dt);
        if (m_pSquadron->getHyperspaceProgress() >= 1.0f)
            m_paradeMode = ParadeMode::Fly;
    }
    if (m_paradeState != State::Parading && !takePlace())
        return false;

    // The first step after taking a place gives the full order; corrections start with a later
    // step.
    if (std::exchange(m_initial, false))
        flyToPlace(*ship);
    else if (canKeepStation() &&
             (std::int64_t{Universe::instance().getFrameCount()} + m_pSquadron->getID()) % kCoursePeriod == 0)
        followCourse(*ship);
    if (!canKeepStation())
        return m_paradeMode == ParadeMode::Hyperspace;  // done as soon as it has come out
    retaliateWhenDue();
    return true;
}

DynamicPoint ParadeCommand::placeBeside(const Ship& ship, const matrix3& turn) const {
    DynamicPoint point = FlyToSpaceObject(&ship, m_offset).m_position;
    point.setOrientation(turn);
    return point;
}

void ParadeCommand::flyToPlace(const Ship& ship) {
    ensureMadState(m_pSquadron->getShips(), MadStateID::Launched);
    // A squadron that can keep station gets a point tied to the ship. One that cannot will have no
    // corrections, so its point and heading are fixed in world space from where the ship is now.
    if (canKeepStation()) {
        m_paradePoint = placeBeside(ship, facing(m_heading));
    } else {
        m_paradePoint = DynamicPoint(ship.localToWorld(m_offset));
        m_paradePoint.setOrientation(facing(ship.getOrientation() * m_heading));
    }
    flyTo(m_paradePoint);
}

void ParadeCommand::followCourse(const Ship& ship) {
    // The velocity is that of the place, not of the ship's centre, so a turning ship moves it too.
    // Climbing and diving are left out: (30, 40, 0) counts as a speed of 30, which is not under
    // way.
    const vector3 course = flattened(ship.getPointVelocity(m_offset));
    const bool underWay = course.lengthSq() > square(kUnderWaySpeed);
    // The course is normalized only above the speed limit, so it is never a zero vector. The
    // transpose of a rotation is its inverse, which makes the product the turn from the ship's
    // orientation to the course.
    flyTo(placeBeside(ship, underWay ? facing(course.normalized()) * ship.getOrientation().transposed() : matrix3()));
}

// At a rally point

const SaveTable RallyParadeCommand::s_fields{
    "RallyParadeCommand",
    Command::s_fields,
    {saveField<&RallyParadeCommand::m_paradeAround>("m_paradeAround", Deterministic),
     saveField<&RallyParadeCommand::m_paradeState, State::Parading>("m_paradeState", Deterministic),
     saveField<&RallyParadeCommand::m_initial>("m_initial", Deterministic),
     saveField<&RallyParadeCommand::m_slotID>("m_slotID", Deterministic),
     saveField<&RallyParadeCommand::m_offset>("m_offset", Deterministic),
     saveField<&RallyParadeCommand::m_heading>("m_heading", Deterministic),
     saveField<&RallyParadeCommand::m_paradePoint>("m_paradePoint", Deterministic)}};

ParadeFormation* RallyParadeCommand::getParadeOf(const Ship& ship) const {
    // A ship can have this formation as well as the one used by ParadeCommand, and slots of the
    // two must not be mixed.
    return ship.getRallyPointParadeFormation();
}

bool RallyParadeCommand::acceptReplacement(CommandType newType, Command* newCommand) {
    const auto* parade = dynamic_cast<const RallyParadeCommand*>(newCommand);
    return !parade || parade->m_paradeAround != m_paradeAround;
}

bool RallyParadeCommand::update(float dt) {
    const Ship* carrier = getParadeShip();
    if (!carrier || carrier->isDead() || carrier->isRetired() || !m_pSquadron->hasShips())
        return false;
    if (m_paradeState != State::Parading && !takePlace())
        return false;
    // The place is worked out this one time, so a rally point that is moved later does not draw
    // along the squadrons already sent.
    if (std::exchange(m_initial, false)) {
        flyToPlace(*carrier);
        if (!canKeepStation())
            return true;
    }
    retaliateWhenDue();
    return true;
}

void RallyParadeCommand::flyToPlace(const Ship& carrier) {
    const ShipHold* hold = carrier.getShipHold();
    const vector3 base = hold ? hold->getRallyPoint() : vector3();
    const matrix3 frame = hold ? facing(hold->getRallyPointHeading().normalized()) : matrix3();
    ensureMadState(m_pSquadron->getShips(), MadStateID::Launched);
    // The offset is turned into the rally point's frame before it is added. With a frame that
    // turns nothing, a base of (1000, 0, 500) and an offset of (0, 0, 200) give (1000, 0, 700).
    m_paradePoint = DynamicPoint(base + frame * m_offset);
    // Flattening keeps the formation level, whatever tilt the heading has.
    m_paradePoint.setOrientation(facing(flattened(frame * m_heading).normalized()));
    flyTo(m_paradePoint);
}
