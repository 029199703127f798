// Ship: steering, speeds, and the choice of what to steer round.
#include "Command/Command.h"
#include "Command/FormationCommands/FormationCommand.h"
#include "Rules/Players/FamilyList.h"
#include "Ship/Motion/MissileController.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/MadStateID.h"
#include "Sob/Physics/RigidBody.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// A ship further than this from its formation's position counts as strayed in judgeAvoidance().
constexpr float kFarFromFormation = 100.0f;
// Compared with a squared length, so it stands for a speed of about 0.32.
constexpr float kRestingSpeedSquared = 0.1f;
// Squared likewise: a spin of 0.1.
constexpr float kRestingSpinSquared = 0.01f;
/// Stands for a definition's acceleration or braking time of 0.
constexpr float kShortestRampTime = 0.001f;

/// The priority of the type's avoidance family, as its family entry holds it: 0 for a type that names none.
int avoidancePriority(const FamilyList::FamilyKind& families, const SobStatic& type) {
    const Family* family = families.get(type.getAvoidanceFamily());
    return family ? family->numParam : 0;
}

// Any other name gives null, and that includes the "Fighter" which ShipStatic starts with.
// createController() treats such a type as one that cannot steer.
std::unique_ptr<ShipController> makeController(std::string_view type) {
    if (type == "Ship")
        return std::make_unique<ShipController>();
    if (type == "Missile")
        return std::make_unique<MissileController>(MissileController::Flight{});
    if (type == "Mine")
        return std::make_unique<MineController>();
    return nullptr;
}

// Speed gained or lost per second: a top speed of 200 reached in 4 seconds gives 50, and with a
// speed factor of 1.5 it gives 75. The lower bound on the time keeps a time of 0 from dividing by
// zero.
float rampRate(const Ship& ship, float topSpeed, float seconds) {
    return topSpeed / std::max(seconds, kShortestRampTime) * ship.getMultiplier(MultiplierType::Speed);
}

// The Speed factor is in rampRate() as well, so it leaves the time needed to reach top speed
// unchanged. MaxSpeed raises only the top, so doubling it doubles that time.
float scaledTopSpeed(const Ship& ship, float topSpeed) {
    return ship.getMultiplier(MultiplierType::Speed) * topSpeed * ship.getMultiplier(MultiplierType::MaxSpeed);
}

// Both must be slow: an object that spins on the spot is not resting.
bool isResting(const Sob& sob) {
    return sob.getVelocity().lengthSq() < kRestingSpeedSquared &&
           sob.getAngularVelocity().lengthSq() < kRestingSpinSquared;
}

// A null command exempts nothing.
bool exempts(const Command* command, const Sob& sob) {
    return command && command->getAvoidanceExemptSob() == &sob;
}

/// The ship's formation command, when that is to dock, launch or latch.
const FormationCommand* findBerthingCommand(const Ship& ship) {
    const FormationCommand* command = ship.getFormation() ? ship.getFormation()->getCommand() : nullptr;
    if (!command)
        return nullptr;
    using enum FormationCommandKind;
    const FormationCommandKind kind = command->getKind();
    return kind == Dock || kind == Launch || kind == Latch ? command : nullptr;
}

// Both ships must be docking, launching or latching, and their commands must name the same object
// to be spared.
bool berthAtSameObject(const Ship& a, const Ship& b) {
    const FormationCommand* first = findBerthingCommand(a);
    const FormationCommand* second = findBerthingCommand(b);
    return first && second && first->getAvoidanceExemptSob() == second->getAvoidanceExemptSob();
}

}  // namespace

// The controller

void Ship::createController() {
    // Expects m_controllerLimitsSet to be still false. Otherwise updateControllerLimits() could
    // return early on unchanged factors and leave the new controller without limits.
    m_shipController = makeController(getShipStatic().controllerType);
    if (!m_shipController) {
        // What can be salvaged must be able to drift.
        if (!getShipStatic().salvageStatic)
            getRigidBody()->setSimulationEnabled(false);
        return;
    }
    // The body is given a reference only; m_shipController keeps the ownership.
    getRigidBody()->attachController(*m_shipController);
    const vector3& half = getModelOBB().halfExtents;
    // The larger of the two horizontal half extents serves for both, so half extents of 10, 4 and
    // 30 become 30, 4 and 30.
    const float radius = std::max(half.x, half.z);
    m_shipController->setAvoidExtent({radius, half.y, radius});
    updateControllerLimits();
}

// Passes the type's limits, scaled by the ship's factors, to the controller. Two tests keep this
// cheap: first whether any factor was written at all, then whether the two that matter here have
// new values.
void Ship::updateControllerLimits() {
    const ShipStatic& type = getShipStatic();
    // Without a controller there are no limits to set. A body whose simulation createController()
    // switched off has its previous state brought up to date here instead.
    if (!m_shipController) {
        if (RigidBody* body = getRigidBody(); body && !body->isSimulationEnabled() && !type.salvageStatic)
            body->syncPreviousState();
        return;
    }
    // Nothing else sets the limits, so while no factor has been written they are what they would be set to; the top
    // speed factor lies in a line of its own, which this spares.
    if (m_controllerLimitsSet && !m_multiplierContainer.changedSinceSeen(MultiplierContainer::Reader::ControllerLimits))
        return;
    // Marked before the values are compared, so that a write which changes neither factor is not
    // looked at again on the next call.
    m_multiplierContainer.markSeen(MultiplierContainer::Reader::ControllerLimits);
    // Comparing bits makes the test exact, and even a NaN equals itself, which it would not as a
    // float.
    const auto speedBits = std::bit_cast<std::uint32_t>(getMultiplier(MultiplierType::Speed));
    const auto topSpeedBits = std::bit_cast<std::uint32_t>(getMultiplier(MultiplierType::MaxSpeed));
    if (m_controllerLimitsSet && speedBits == m_limitsSpeedFactorBits && topSpeedBits == m_limitsTopSpeedFactorBits)
        return;
    m_controllerLimitsSet = true;
    m_limitsSpeedFactorBits = speedBits;
    m_limitsTopSpeedFactorBits = topSpeedBits;
    // These three calls depend on the two factors, through the getters below. The four after them
    // pass plain values of the type.
    m_shipController->setThrusterLimits(getThrusterAccel(), getThrusterBrake(), getThrusterMaxSpeed());
    m_shipController->setMainEngineLimits(getMainEngineAccel(), getMainEngineBrake(), getMaxSpeed());
    m_shipController->setRotationLimits(getRotationAccel(), getRotationBrake(), getRotationMaxSpeed());
    m_shipController->setDescendPitch(type.descendPitch);
    m_shipController->setMaxBankingAmount(type.maxBankingAmount);
    m_shipController->setArrivalDistance(type.goalReachEpsilon);
    m_shipController->setThrusterUsage(type.thrusterUsage);
}

// Carries the state of a manoeuvre from the controller to the animation and, for the lead ship, to
// the formation.
void Ship::updateControllerState() {
    if (!m_shipController)
        return;
    // Overwrites whatever setControllerFlag() set before, as the steering ability has the last
    // word.
    m_shipController->setEnabled(canDoAbility(AB_Steering));

    const bool flying = m_shipController->isFlyingManeuver();
    // Goes on only while a manoeuvre is being flown or when one has finished. A finished one takes
    // the path with `flying` false, which brings back the normal state.
    if (!flying && !m_shipController->hasFinishedManeuver())
        return;
    // Sets the state only when it differs, so that an animation under way is not set anew by each
    // call.
    if (flying != isInAnimationState(MadStateID::DoingFlightManeuver))
        setAnimationState(flying ? MadStateID::DoingFlightManeuver : MadStateID::Normal);
    // The formation goes where its leader's manoeuvre goes.
    if (m_pFormation && m_pFormation->getLeadShip() == this) {
        m_pFormation->snapToLeadShip(!flying);
        if (!flying)
            m_pFormation->setFlightManeuverInProgress(false);
    }
}

// The other overloads all end here. A ship without a controller ignores the goal.
void Ship::setGoal(const DynamicPoint& goal, float maxSpeed) {
    if (!m_shipController)
        return;
    m_shipController->setMaxSpeed(maxSpeed);
    m_shipController->setGoal(goal);
}

// The heading runs from the ship's position at the time of the call to the point, and is not
// worked out again as the ship moves.
void Ship::setGoal(const vector3& point, float maxSpeed) {
    DynamicPoint goal(point);
    goal.setOrientation(orientationFromHeading((point - getPosition()).normalized()));
    setGoal(goal, maxSpeed);
}

void Ship::setGoal(const Sob& sob, float maxSpeed) {
    setGoal(sob, {}, maxSpeed);
}

void Ship::setGoal(const Sob& sob, const vector3& offset, float maxSpeed) {
    setGoal(sob, offset, vector3::unitZ(), vector3::unitY(), maxSpeed);
}

// Hands over the object's address instead of its present position, unlike the overload for a
// point.
void Ship::setGoal(const Sob& sob, const vector3& offset, const vector3& forward, const vector3& up, float maxSpeed) {
    DynamicPoint goal;
    goal.setSob(&sob);
    goal.setOffset(offset);
    goal.setOrientation(orientationFromHeadingAndUp(forward, up));
    setGoal(goal, maxSpeed);
}

// Holds only until updateControllerState() next runs, which sets the flag from the steering
// ability.
void Ship::setControllerFlag(bool enabled) {
    if (m_shipController)
        m_shipController->setEnabled(enabled);
}

void Ship::setEnforceMaximumAngles(bool enforce) {
    if (m_shipController)
        m_shipController->setEnforceMaximumAngles(enforce);
}

// Replaces the extent that createController() took from the model's box.
void Ship::setAvoidExtent(const vector3& halfExtents) {
    if (m_shipController)
        m_shipController->setAvoidExtent(halfExtents);
}

void Ship::setPointMode(PointToBehaviour behaviour) {
    if (m_shipController)
        m_shipController->setPointToBehaviour(behaviour);
}

void Ship::setPointTarget(const DynamicPoint& target, float angle) {
    if (m_shipController)
        m_shipController->setPointToTarget(target, angle);
}

bool Ship::isFlyingManeuver() const {
    return m_shipController && m_shipController->isFlyingManeuver();
}

// Motion

bool Ship::isMoving() const {
    // A latched or dead ship counts as moving even when its own velocity is zero; isRotating()
    // does the same for spin.
    return isLatched() || isDead() || SobWithMesh::isMoving();
}

bool Ship::isRotating() const {
    return isLatched() || isDead() || SobWithMesh::isRotating();
}

// The base class goes first, so that the universe is told of a move already made. The test allows
// for ships that change while no universe exists.
void Ship::onTransformChanged() {
    SobWithMesh::onTransformChanged();
    if (Universe::exists())
        Universe::instance().onShipMoved(*this);
}

void Ship::setVelocity(const vector3& velocity) {
    SobWithMesh::setVelocity(velocity);
    if (Universe::exists())
        Universe::instance().onShipSpeedChanged(*this);
}

void Ship::addAngularVelocity(const vector3& angularVelocity) {
    setAngularVelocity(getAngularVelocity() + angularVelocity);
}

// The box is aligned with the world's axes and does not turn with the ship.
bool Ship::isPointInBox(const vector3& point, float halfSize) const {
    return AABB::fromSphere(getPosition(), halfSize).contains(point);
}

float Ship::getMaxSpeed() const {
    return scaledTopSpeed(*this, getShipStatic().mainEngineMaxSpeed);
}

// Adds the formation's tuning factor, which the limit given to the controller in
// updateControllerLimits() leaves out.
float Ship::getScaledMaxSpeed() const {
    return getMaxSpeed() * ITweak::i()->formation.velocityMultiplier;
}

float Ship::getMainEngineAccel() const {
    return rampRate(*this, getShipStatic().mainEngineMaxSpeed, getShipStatic().mainEngineAccelTime);
}

float Ship::getMainEngineBrake() const {
    return rampRate(*this, getShipStatic().mainEngineMaxSpeed, getShipStatic().mainEngineBrakeTime);
}

float Ship::getThrusterMaxSpeed() const {
    return scaledTopSpeed(*this, getShipStatic().thrusterMaxSpeed);
}

float Ship::getThrusterAccel() const {
    return rampRate(*this, getShipStatic().thrusterMaxSpeed, getShipStatic().thrusterAccelTime);
}

float Ship::getThrusterBrake() const {
    return rampRate(*this, getShipStatic().thrusterMaxSpeed, getShipStatic().thrusterBrakeTime);
}

// Uses the same two factors as the engines, so a ship made faster also turns faster.
float Ship::getRotationMaxSpeed() const {
    return scaledTopSpeed(*this, getShipStatic().rotationMaxSpeed);
}

float Ship::getRotationAccel() const {
    return rampRate(*this, getShipStatic().rotationMaxSpeed, getShipStatic().rotationAccelTime);
}

float Ship::getRotationBrake() const {
    return rampRate(*this, getShipStatic().rotationMaxSpeed, getShipStatic().rotationBrakeTime);
}

// Avoidance

void Ship::avoid(const Sob& other) {
    if (m_shipController)
        m_shipController->avoid(other);
}

// Only hints to the processor's cache; no result depends on them. The Members stage asks for the
// ship's own fields, and the other stages follow the pointers held there, so they gain most when
// Members has been called some time before.
void Ship::fetchAvoidanceEarly(AvoidanceFetch stage) const {
    if (stage == AvoidanceFetch::Members) {
        fetchAsObstacleEarly();
        fetchLatchedEarly();
        __builtin_prefetch(&m_frozen);
        __builtin_prefetch(&m_pSquadron);
        __builtin_prefetch(&m_shipController);
        return;
    }
    if (stage == AvoidanceFetch::FormationPlace) {
        if (m_pFormation)
            __builtin_prefetch(&m_pFormation->getPosition());
        if (m_shipController)
            m_shipController->fetchObstacleRoomEarly();
        return;
    }
    if (const RigidBody* body = getRigidBody())
        body->fetchMotionEarly();
    if (m_pSquadron)
        m_pSquadron->fetchAvoidanceEarly();
    if (m_pFormation)
        m_pFormation->fetchAvoidanceEarly();
    if (m_shipController)
        m_shipController->fetchObstaclesEarly();
}

// Split in two so that the formation is asked whether it is at its goal only when the rest of the
// judgement leaves that open.
bool Ship::shouldAvoid(const Sob& other) const {
    return isAvoidanceDue(judgeAvoidance(other));
}

// Inlined, so that shouldAvoid() stays one function, as small as before it was split.
[[gnu::always_inline]] AvoidanceVerdict Ship::judgeAvoidance(const Sob& other) const {
    using enum AvoidanceVerdict;
    // Null when the other object is not a ship; the tests on frozen state and squadron then do not
    // apply to it.
    const Ship* otherShip = other.asShip();
    if (m_frozen)
        return No;
    // Comes after the ship's own test, so of two frozen ships neither avoids the other. It comes
    // before the squadron and exemption tests, so a frozen ship is avoided even by its squadron
    // mates.
    if (otherShip && otherShip->m_frozen)
        return Yes;
    // From here on squadron and formation are not null, which isExemptFromAvoidance() and
    // isAvoidanceDue() rely on.
    if (!m_pSquadron || !m_pFormation || (otherShip && otherShip->m_pSquadron == m_pSquadron))
        return No;

    const bool strayed = distanceSq(getPosition(), m_pFormation->getPosition()) > square(kFarFromFormation);
    // Two resting objects leave each other alone, unless this ship has strayed and still has to
    // get back to its formation.
    if ((!strayed && isResting(*this) && isResting(other)) || isExemptFromAvoidance(other))
        return No;

    // The family list is looked up once for the three families that decide.
    const FamilyList::FamilyKind& families = FamilyList::instance().avoidance;
    const int otherPriority = avoidancePriority(families, other.getSobStatic());
    // Equal priorities still avoid each other: a ship of priority 3 ignores an object of 2 but
    // goes on to judge one of 3 or 4.
    if (otherPriority < avoidancePriority(families, getSobStatic()))
        return No;
    // What is big enough is left to the formation's path, while the ship keeps to a formation that is following one.
    const Family* pathFindFamily = families.get(getShipStatic().MinimalFamilyToFindPathAround);
    // With a path-finding family of priority 3, an object of 2 is avoided at once, while one of 4
    // is avoided only when the ship has strayed or its formation is at its goal. If no family is
    // found, every object is treated like the one of 4.
    return (strayed || (pathFindFamily && otherPriority < pathFindFamily->numParam)) ? Yes : WhileFormationAtGoal;
}

// Uses m_pFormation without a test, as judgeAvoidance() gives WhileFormationAtGoal only to a ship
// that has a formation.
bool Ship::isAvoidanceDue(AvoidanceVerdict verdict) const {
    return verdict == AvoidanceVerdict::Yes ||
           (verdict == AvoidanceVerdict::WhileFormationAtGoal && m_pFormation->isAtGoal(false));
}

// Needs both a formation and a squadron; judgeAvoidance() checks for them before it calls this.
bool Ship::isExemptFromAvoidance(const Sob& other) const {
    const Command* active = getActiveCommand();
    // These reasons hold for any kind of object. The squadron's inactive command is asked too, so
    // its object is spared as well as that of the active one.
    if (isLatched() || m_pFormation->getAvoidanceExemptSob() == &other || (active && !active->allowsAvoidance()) ||
        exempts(active, other) || exempts(m_pSquadron->getInactiveCommand(), other))
        return true;

    const Ship* otherShip = other.asShip();
    if (!otherShip)
        return false;
    // Tested for null below, or a ship without a squadron would match when no squadron is spared.
    const Squadron* spared = m_pSquadron->getSquadronNotToAvoid();
    // The exemption also works the other way round: this ship does not avoid one whose own active
    // command spares it.
    return (spared && otherShip->m_pSquadron == spared) || exempts(otherShip->getActiveCommand(), *this) ||
           berthAtSameObject(*this, *otherShip);
}
