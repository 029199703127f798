/*
 * Steers a ship by turning its goal, or the current point of a flight manoeuvre, into the wished
 * speeds that the base class then carries out. On the way to a goal, findDetour() first looks for
 * a way round the obstacles noted by avoid(); steerNear() or steerFar() then takes over, depending
 * on whether the ship is within its stopping distance. A manoeuvre bypasses goal, detour and angle
 * limits until its last point is done. The fetch methods only warm the cache for these steps and
 * depend on the order in which the members are declared.
 */
#include "Ship/Motion/ShipController.h"

#include "Math/Rotation.h"
#include "Memory/Prefetch.h"
#include "Ship/FlightManeuverManager.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/PathFinding/PathFinder.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/Sob.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr float kDegenerateLength = 1e-9f;
// The square of a distance of 0.01.
constexpr float kOnGoalDistanceSquared = 0.0001f;
constexpr float kTurnThreshold = 0.001f;
constexpr float kManeuverHeadingTolerance = 0.1f;
constexpr float kLongestManeuverPoint = 10.0f;  // seconds, after which the heading no longer matters

/// The horizontal vector to the right of a direction, as long as the direction's horizontal part.
vector3 levelRight(const vector3& direction) {
    return {direction.z, 0.0f, -direction.x};
}

// Stands in for a direction too short to normalize meaningfully, such as the level right of a
// vertical one.
vector3 unitOr(const vector3& v, const vector3& fallback) {
    return v.length() < kDegenerateLength ? fallback : v.normalized();
}

/// The world's up, made perpendicular to a unit direction.
vector3 levelUp(const vector3& direction) {
    // Both factors are unit length and perpendicular, so the result needs no normalizing. For a
    // direction straight up the fallback applies and the result is the negative z axis.
    return cross(direction, unitOr(levelRight(direction), vector3::unitX()));
}

// A sign of 0 counts as positive. The turning code relies on this to choose a side when the wished
// heading is directly behind.
float withSignOf(float magnitude, float sign) {
    return sign < 0.0f ? -magnitude : magnitude;
}

}  // namespace

const SaveTable ShipController::s_fields{
    "ShipController",
    AdvRigidBodyController::s_fields,
    {
        saveField<&ShipController::m_finalGoal>("m_finalGoal", Deterministic | PostLoad),
        saveField<&ShipController::m_pointToBehaviour>("m_pointToBehaviour", Deterministic),
        saveField<&ShipController::m_pointToTarget>("m_pointToTarget", Deterministic | PostLoad),
        saveField<&ShipController::m_positionEpsilonSqr>("m_positionEpsilonSqr", Deterministic),
        saveField<&ShipController::m_forwardEpsilon>("m_forwardEpsilon", Deterministic),
        saveField<&ShipController::m_upEpsilon>("m_upEpsilon", Deterministic),
        saveField<&ShipController::m_thrusterUsage>("m_thrusterUsage", Deterministic),
        saveField<&ShipController::m_angleToTarget>("m_angleToTarget", Deterministic),
        saveField<&ShipController::m_maxSpeed>("m_maxSpeed", Deterministic),
        saveField<&ShipController::m_stopAtGoal>("m_stopAtGoal", Deterministic),
        saveField<&ShipController::m_flyStraighToTarget>("m_flyStraighToTarget", Deterministic),
        saveField<&ShipController::m_useMaxSpeed>("m_useMaxSpeed", Deterministic),
        saveField<&ShipController::m_enforceMaximumAngles>("m_enforceMaximumAngles", Deterministic),
        saveField<&ShipController::m_movementState>("m_movementState", Deterministic),
        saveField<&ShipController::m_flightManeuverFinished>("m_flightManeuverFinished", Deterministic),
        saveField<&ShipController::m_flightManeuverID>("m_flightManeuverID", Deterministic),
        saveField<&ShipController::m_flightManeuverCurrentPoint>("m_flightManeuverCurrentPoint", Deterministic),
        saveField<&ShipController::m_flightManeuverTimeCurrentPoint>("m_flightManeuverTimeCurrentPoint", Deterministic),
        saveField<&ShipController::m_flightManeuverSpace>("m_flightManeuverSpace", Deterministic),
        saveField<&ShipController::m_flightManeuverPreDelay>("m_flightManeuverPreDelay", Deterministic),
        saveField<&ShipController::m_avoidExtent>("m_avoidExtent", Deterministic),
        saveField<&ShipController::m_avoidanceTurnsCount>("m_avoidanceTurnsCount", Deterministic),
        saveField<&ShipController::m_obstacles>("m_obstacles", Deterministic),
    }};

void ShipController::postLoad() {
    AdvRigidBodyController::postLoad();
    // The number is looked up in each step of a manoeuvre, so it has to be valid only while one is
    // being flown.
    if (isFlyingManeuver())
        saveCheck(FlightManeuverManager::instance().isValidManeuverId(m_flightManeuverID), "flight manoeuvre");
}

std::size_t ShipController::getStepBytes() const {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    // Counts everything declared before m_pointToTarget, so moving a member across that point
    // changes the result.
    return offsetof(ShipController, m_pointToTarget);
#pragma clang diagnostic pop
}

void ShipController::fetchStepReadsEarly() const {
    // A ship in a crowd notes a few obstacles; past that many, the first lines are enough to start on.
    constexpr std::size_t kMostFetched = 4;
    prefetchLines(m_obstacles.data(), std::min(m_obstacles.size(), kMostFetched) * sizeof(Obstacle));
}

bool ShipController::listReads(std::vector<const PhysicsObject*>& read) const {
    // Neither the goal nor the target is consulted in these states, so nothing is added to the
    // list. The conditions have to match what computeWishes() really reads; the target, for one,
    // matters only to a ship that faces it.
    if (!isEnabled() || m_movementState == MovementState::FlightManeuver)
        return true;
    return m_finalGoal.listReads(read) &&
           (m_pointToBehaviour != PointToBehaviour::Target || m_pointToTarget.listReads(read));
}

void ShipController::fetchStateEarly() const {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    // Reaches from the start of the object to the end of m_flightManeuverFinished.
    constexpr std::size_t Bytes = offsetof(ShipController, m_flightManeuverFinished) + sizeof(m_flightManeuverFinished);
#pragma clang diagnostic pop
    prefetchSpan<Bytes>(this);
}

void ShipController::fetchGoalEarly() const {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t First = offsetof(ShipController, m_maxSpeed);
    // Needs m_maxSpeed to be declared before m_finalGoal, as the unsigned subtraction would
    // otherwise wrap round to a huge size.
    constexpr std::size_t Bytes = offsetof(ShipController, m_finalGoal) + DynamicPoint::fixedBytes() - First;
#pragma clang diagnostic pop
    prefetchSpan<Bytes>(reinterpret_cast<const char*>(this) + First);
}

void ShipController::fetchObstaclesEarly() const {
    __builtin_prefetch(this);
    // The span starts at m_obstacles and takes in m_avoidExtent only as long as that is declared
    // right behind it.
    prefetchLines(&m_obstacles, sizeof(m_obstacles) + sizeof(m_avoidExtent));
}

void ShipController::fetchObstacleRoomEarly() const {
    // A full list moves to new memory when it grows, so the place behind its last element is not
    // where the next obstacle will be written.
    if (m_obstacles.size() == m_obstacles.capacity())
        return;
    constexpr std::uintptr_t CacheLine = 64;
    const auto room = reinterpret_cast<std::uintptr_t>(m_obstacles.data() + m_obstacles.size());
    // Starts from the line that holds the first byte, since an obstacle need not begin on a line's
    // edge. One of 100 bytes at address 100 would need the lines at 64, 128 and 192. The argument
    // of 1 announces a write.
    for (std::uintptr_t line = room & ~(CacheLine - 1); line < room + sizeof(Obstacle); line += CacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
}

void ShipController::computeWishes(float dt) {
    // Cleared first, so the flag stays up only from the step that ends a manoeuvre until the next
    // enabled one. In a state other than the two below, the wishes remain 0 and the ship brakes to
    // a halt.
    m_flightManeuverFinished = false;
    if (m_movementState == MovementState::ToGoal)
        steerToGoal();
    else if (m_movementState == MovementState::FlightManeuver)
        stepFlightManeuver(dt);
}

// Obstacles

void ShipController::avoid(const Sob& other) {
    const RigidBody* body = getRigidBody();
    // Only a step clears the list, and a body that is being carried takes none.
    if (!body || !body->isSimulationEnabled())
        return;
    // The matrix comes back through memory, in stores that its reads span and so must wait to reach the cache; worked
    // out before the list is written, it does not wait for the list's line as well. The obstacle is then written
    // member by member into its place, from registers: copying a whole one would read back narrower stores.
    const vector3 ownHalfSize = body->getRotation().toMatrix3() * m_avoidExtent;
    Obstacle& obstacle = m_obstacles.emplace_back();
    obstacle.box = other.getWorldOBB();
    obstacle.ownHalfSize = ownHalfSize;
    obstacle.velocity = other.getVelocity();
}

// The count is of consecutive steps with a detour, as steerToGoal() sets it back to 0 in the first
// step without one.
bool ShipController::isAvoidingForALongTime() const {
    return m_avoidanceTurnsCount > ITweak::i()->avoidance.avoidingForALongTimeTurns;
}

std::optional<vector3> ShipController::findDetour() const {
    if (m_obstacles.empty())
        return std::nullopt;
    const ITweak::Avoidance& tuning = ITweak::i()->avoidance;
    // Every avoiding ship asks for a detour every step, on the thread that steps it: one finder a thread, emptied for
    // each detour, saves making and dropping one each time. Joining obstacles changes only its list, which this
    // empties, and its margin stays the one it was made with. Nothing in a search steers another ship on its thread.
    thread_local PathFinder finder;
    finder.clearObstacles();
    for (const Obstacle& obstacle : m_obstacles)
        finder.addObstacle(obstacle.box, obstacle.ownHalfSize, obstacle.velocity, tuning.extraShipAvoidanceDistance);

    const vector3 goal = m_finalGoal.getPosition();
    // The search aims at where the goal will be: one moving at 50 with a look-ahead time of 2 is
    // sought 100 further on.
    const vector3 goalSoon = goal + m_finalGoal.getVelocity() * tuning.shipPathfindLookAheadTime;
    if (isAvoidingForALongTime())
        finder.joinObstaclesInTheWay(getRigidBody()->getPosition(), goalSoon);
    std::optional<vector3> detour = finder.nextPoint(getRigidBody()->getPosition(), goalSoon);
    if (detour) {
        // A ship must not overtake its own place.
        const vector3 heading = m_finalGoal.getOrientation().forward();
        *detour -= heading * std::max(dot(*detour - goal, heading), 0.0f);
    }
    return detour;
}

// Flying to the goal

void ShipController::steerToGoal() {
    // The detour keeps the goal's orientation and velocity, so that a ship dodges without dropping out of formation.
    const std::optional<vector3> detour = findDetour();
    m_avoidanceTurnsCount = detour ? m_avoidanceTurnsCount + 1 : 0;
    const vector3 toGoal = (detour ? *detour : m_finalGoal.getPosition()) - getRigidBody()->getPosition();

    // Compares squares to save a root. During a detour the distance is the one to the detour, so a
    // ship may steer as if near while its goal is still far off.
    if (square(m_maxStopDistance) > toGoal.lengthSq())
        steerNear(toGoal);
    else
        steerFar(toGoal.normalized());

    // This cap comes on top of the engine limits, which clampWishes() applies afterwards.
    if (m_useMaxSpeed)
        for (float* wish : {&m_wishForwardBackwardSpeed, &m_wishLeftRightSpeed, &m_wishUpDownSpeed})
            *wish = clampRef(*wish, -m_maxSpeed, m_maxSpeed);
}

void ShipController::steerNear(const vector3& toGoal) {
    if (m_pointToBehaviour == PointToBehaviour::Target) {
        const vector3 direction = (m_pointToTarget.getPosition() - getRigidBody()->getPosition()).normalized();
        const vector3 up = levelUp(direction);
        // The nose is held at an angle from the target, about the level up. At a quarter turn the
        // ship shows the target its right side.
        orientTowards(rotatedAbout(direction, up, -m_angleToTarget), up);
    } else {
        const matrix3& goalAxes = m_finalGoal.getOrientation();
        orientTowards(goalAxes.forward(), goalAxes.up());
    }

    // The distance left serves as a speed, so the ship slows as it arrives, and the goal's own
    // motion is added so that it keeps pace. With 20 to go, a goal moving away at 50 and an
    // influence of 1, the wish is 70.
    const vector3 error = toGoal + m_finalGoal.getVelocity() * ITweak::i()->shipController.goalInfluence;
    // Closer than this the wishes stay at 0, which keeps the ship from chasing tiny errors.
    if (error.lengthSq() > kOnGoalDistanceSquared)
        setWishedVelocity(error);
}

void ShipController::steerFar(const vector3& direction) {
    const vector3 forward = m_orientation.forward();
    const vector3 right = levelRight(forward);
    const float ahead = dot(forward, direction);
    const float aside = dot(right, direction);
    const float slideSpeed = m_thrusterUsage * m_thrusterMaxSpeed;

    // The engine's share is the cosine of the angle to the goal: 0.8 gives 80 percent of top
    // speed, and a goal behind the ship gives a negative wish.
    m_wishForwardBackwardSpeed = m_mainEngineMaxSpeed * ahead;
    m_wishLeftRightSpeed = slideSpeed * aside;
    m_wishUpDownSpeed = slideSpeed * dot(cross(forward, right), direction);

    // The bank grows with the turn still to be made: a cosine of 0.6 asks for 40 percent of the
    // greatest bank, and a quarter turn or more for all of it. Its sign leans the ship towards the
    // side it turns to.
    const float bank = withSignOf(std::min(1.0f - ahead, 1.0f) * m_maxBankingAmount, aside);
    orientTowards(direction, rotatedAbout(levelUp(direction), direction, -bank).normalized());
}

// Takes a velocity in world axes. Its size is not limited here but by the later clamps, axis by
// axis.
void ShipController::setWishedVelocity(const vector3& velocity) {
    const vector3 local = m_orientation.toLocal(velocity);
    m_wishLeftRightSpeed = local.x;
    m_wishUpDownSpeed = local.y;
    m_wishForwardBackwardSpeed = local.z;
}

void ShipController::orientTowards(vector3 forward, vector3 up) {
    // The arguments are copies because the limits change them in place. Manoeuvres call
    // turnTowards() directly and so may loop and roll beyond these limits.
    if (m_descendPitch != 0.0f && m_enforceMaximumAngles)
        limitAngles(forward, up);
    turnTowards(forward, up, 1.0f);
}

void ShipController::turnTowards(const vector3& forward, const vector3& up, float boost) {
    // The error is the sine of an angle, and the wished rate falls with it so that the turn
    // settles: an error of 0.25 with a top rate of 2 wishes for 0.5. Errors up to the threshold
    // are ignored. A boost above 1 can exceed the top rate, which works only because manoeuvres
    // skip the clamp.
    const auto proportional = [&](float error) {
        return std::abs(error) > kTurnThreshold ? m_rotationMaxSpeed * error * boost : 0.0f;
    };
    const vector3 heading = m_orientation.toLocal(forward);
    m_wishRotationXSpeed = proportional(-heading.y);
    m_wishRotationYSpeed = proportional(heading.x);
    // Beyond a quarter turn the sines shrink again although the error grows, so the ship yaws at
    // full rate. Pitch is dropped to bring it round sideways instead of over its back.
    if (heading.z < 0.0f) {
        m_wishRotationXSpeed = 0.0f;
        m_wishRotationYSpeed = withSignOf(m_rotationMaxSpeed, m_wishRotationYSpeed);
    }

    m_wishRotationZSpeed = proportional(-dot(up, m_orientation.right()));
    // The same holds for roll: when upside down relative to the wished up, the ship rolls at full
    // rate.
    if (dot(up, m_orientation.up()) < 0.0f)
        m_wishRotationZSpeed = withSignOf(m_rotationMaxSpeed, m_wishRotationZSpeed);
}

// Manoeuvres

void ShipController::startFlightManeuver(FlightManeuverID maneuver, float preDelay) {
    // An invalid number changes nothing, so a manoeuvre already under way goes on.
    if (!FlightManeuverManager::instance().isValidManeuverId(maneuver))
        return;
    m_flightManeuverID = maneuver;
    m_flightManeuverCurrentPoint = 0;
    m_flightManeuverTimeCurrentPoint = 0.0f;
    m_flightManeuverPreDelay = preDelay;
    // The points' directions are relative to the attitude at the start, which is frozen here so
    // that they do not turn along with the ship.
    m_flightManeuverSpace = m_orientation;
    m_movementState = MovementState::FlightManeuver;
}

const FlightManeuverPoint* ShipController::findManeuverPoint() const {
    const FlightManeuver* maneuver = FlightManeuverManager::instance().getManeuverById(m_flightManeuverID);
    // Null also marks the end: stepFlightManeuver() takes it to mean that no point is left.
    return maneuver ? maneuver->getPoint(m_flightManeuverCurrentPoint) : nullptr;
}

void ShipController::stepFlightManeuver(float dt) {
    m_skipSpeedClamp = true;
    m_flightManeuverPreDelay = std::max(m_flightManeuverPreDelay - dt, 0.0f);
    // While the delay lasts the wishes stay at 0, so the ship brakes. With a delay of 0.25 and
    // steps of 0.1, the third step already flies the first point.
    if (m_flightManeuverPreDelay > 0.0f)
        return;

    m_flightManeuverTimeCurrentPoint += dt;
    // A missing point falls through, so that the manoeuvre ends and does not hang.
    if (const FlightManeuverPoint* point = findManeuverPoint(); point && !flyManeuverPoint(*point))
        return;

    m_flightManeuverTimeCurrentPoint = 0.0f;
    ++m_flightManeuverCurrentPoint;
    // The wishes of the point just completed still apply in this step; the next point, or the
    // goal, takes over in the following one.
    if (!findManeuverPoint()) {
        m_flightManeuverID = kNoFlightManeuver;
        m_flightManeuverCurrentPoint = 0;
        m_movementState = MovementState::ToGoal;
        m_flightManeuverFinished = true;
    }
}

bool ShipController::flyManeuverPoint(const FlightManeuverPoint& point) {
    const vector3 forward = m_flightManeuverSpace * point.forward;
    const vector3 up = m_flightManeuverSpace * point.up;

    // These hold for the current step only, since the base class sets them back to 1, so they have
    // to be given again each time.
    m_mainEngineAccelMultiplier = m_thrusterAccelMultiplier = point.accelerationMultiplier;
    m_rotationAccelMultiplier = point.rotationAccelerationMultiplier;
    // A given rotation replaces steering by attitude altogether. Rotations and speeds are shares
    // of the ship's own limits, so one manoeuvre suits ships of different agility.
    if (point.wishRotation.isZero()) {
        turnTowards(forward, up, ITweak::i()->shipController.flightManeuverRotationBoost);
    } else {
        m_wishRotationXSpeed = m_rotationMaxSpeed * point.wishRotation.x;
        m_wishRotationYSpeed = m_rotationMaxSpeed * point.wishRotation.y;
        m_wishRotationZSpeed = m_rotationMaxSpeed * point.wishRotation.z;
    }
    m_wishForwardBackwardSpeed = m_mainEngineMaxSpeed * point.wishForwardBackwardSpeed;
    m_wishLeftRightSpeed = m_thrusterMaxSpeed * point.wishLeftRightSpeed;
    m_wishUpDownSpeed = m_thrusterMaxSpeed * point.wishUpDownSpeed;

    // Each dot product is 1 when its axis matches, so the error runs from 0 to 4. A pure yaw error
    // passes below about 26 degrees, where the cosine is 0.9.
    const float headingError = 2.0f - dot(forward, m_orientation.forward()) - dot(up, m_orientation.up());
    // The point's time is a minimum in every case, even when its orientation is ignored or the
    // longest time has passed.
    return m_flightManeuverTimeCurrentPoint > point.timeDelay &&
           (point.ignoreOrientation || headingError < kManeuverHeadingTolerance ||
            m_flightManeuverTimeCurrentPoint > kLongestManeuverPoint);
}
