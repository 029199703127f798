// Where a formation is going: its queue of goals, circle strafing and the manoeuvres with which it turns.
#include "Squadron/Formation.h"

#include "Math/Rotation.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Squadron/FormationController.h"
#include "Squadron/FormationPath.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kCircleStrafeStep = degToRad(15.0f);
/// Seconds between two ships' starting a manoeuvre.
constexpr float kManeuverStagger = 0.11f;
/// The cosine of a turning angle that a ship type has left at 0.
constexpr float kNeverTurn = 1.0f;

const Sob* findFollowed(const DynamicPoint& point) {
    if (point.getType() == DynamicPoint::Type::Sob)
        return point.getSobID().get();
    const Squadron* squadron = Universe::instance().findSquadronByID(point.getSquadronID());
    return squadron ? squadron->getLeadShip() : nullptr;
}

/// What relocate() reads of what the point follows.
FollowedPose poseFollowedBy(const DynamicPoint& point) {
    FollowedPose pose;
    if (point.getType() != DynamicPoint::Type::Point && point.getType() != DynamicPoint::Type::Intercept) {
        if (const Sob* followed = findFollowed(point))
            pose = {true, followed->getPosition(), followed->getOrientation()};
    }
    return pose;
}

/// Moves the point without changing what it follows, which stands so.
void relocate(DynamicPoint& point, const vector3& position, const FollowedPose& followed) {
    if (point.getType() == DynamicPoint::Type::Point) {
        point.setPoint(position);
    } else if (point.getType() != DynamicPoint::Type::Intercept && followed.found) {
        const vector3 offset = position - followed.position;
        point.setOffset(point.isOffsetInBodySpace() ? followed.orientation.toLocal(offset) : offset);
    }
}

}  // namespace

void Formation::setGoal(const FormationTargetInfo& goal) {
    settlePlan();
    if (&goal != &m_originalGoal)
        m_originalGoal = goal;
    dropGoals();
    if (!m_originalGoal.m_doPathFinding)
        queueGoal(m_originalGoal);
    else if (getLeadShip())
        queuePathToGoal();
    else
        return;
    m_pathRecalculateTime = 0.0f;
    m_newGoal = true;
}

FormationTargetInfo& Formation::queueGoal(const FormationTargetInfo& goal) {
    return m_formationGoals.push_back(goal);
}

void Formation::dropGoals() {
    m_formationGoals.clear();
}

// Within a side-by-side turn too: what a plan reads beyond its formation, the ships, the rocks and the commands of the
// squadrons, stands still through the pass, and what it keeps from plan to plan, the lists and obstacles made, is its
// thread's own or the ship index's, which answers several threads then.
void Formation::queuePathToGoal() {
    const ITweak::Avoidance& tuning = ITweak::i()->avoidance;
    const auto widen = [&](float extent) {
        return extent * tuning.formationPathfindRadiusMultiplier + tuning.formationPathfindRadiusAddition;
    };
    const vector3 extents = getBoundingExtents();
    const vector3 end = m_originalGoal.m_position.getPosition();
    const float halfWidth = widen(std::max(extents.x, extents.z));
    const float halfHeight = widen(extents.y);
    const std::int32_t minimalFamily = getLeadShip()->getShipStatic().MinimalFamilyToFindPathAround;
    if (PathPlanBatch* batch = PathPlanBatch::open()) {
        m_waitingPlan = batch->add(*this, halfWidth, halfHeight, minimalFamily, getPosition(), end,
                                   poseFollowedBy(m_originalGoal.m_position));
        return;
    }
    // The plan takes long enough for the room that its goals will take, cold since the last plan, to arrive.
    m_formationGoals.fetchRoomEarly();
    // Hundreds of plans in a step of move orders: the points' room is kept for the next.
    thread_local std::vector<vector3> path;
    planFormationPath(*this, halfWidth, halfHeight, minimalFamily, getPosition(), end, path);
    queuePath(path, end, nullptr);
}

void Formation::takeWaitingPath() {
    const std::uint32_t plan = std::exchange(m_waitingPlan, kNoWaitingPlan);
    const PathPlanBatch::Settled settled = PathPlanBatch::open()->settle(plan);
    queuePath(settled.path, settled.end, &settled.followed);
}

// Without `followed`, what the goal follows is read as it stands now.
void Formation::queuePath(const std::vector<vector3>& path, const vector3& end, const FollowedPose* followed) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        FormationTargetInfo& goal = queueGoal(m_originalGoal);
        if (i + 1 < path.size()) {
            goal.m_matchGoalHeading = false;
            goal.m_position.setFixed(path[i], matrix3{}, vector3{});
        } else if (path[i] != end) {
            relocate(goal.m_position, path[i], followed ? *followed : poseFollowedBy(goal.m_position));
            // A point inside an obstacle: the move is over where the path stops beside it.
            if (goal.m_position.getType() == DynamicPoint::Type::Point)
                m_originalGoal.m_position = goal.m_position;
        }
    }
}

// The last goal stays with the controller after it has left the queue.
void Formation::processGoals(float dt) {
    settlePlan();
    const ITweak::Formation& tuning = ITweak::i()->formation;
    if (m_commandAsideStep != Universe::instance().getFrameCount())
        stepPathRecalculation(dt);
    if (std::exchange(m_newGoal, false) && !m_formationGoals.empty()) {
        const FormationTargetInfo& goal = m_formationGoals.front();
        if (!goal.m_disableFlightManeuvers)
            maneuverTowards(goal.m_position.getPosition());
        m_formationController->pursue(goal);
        m_pointShips = goal.m_pointToTargetState != PointToState::None;
    }
    if (!m_formationGoals.empty() && m_formationController->isAtGoal(false, tuning.pathFollowRadiusSqr)) {
        m_formationGoals.pop_front();
        m_newGoal = true;
    }
}

void Formation::stepPathRecalculation(float dt) {
    if (!m_originalGoal.m_doPathFinding)
        return;
    m_pathRecalculateTime += dt;
    if (m_pathRecalculateTime > ITweak::i()->formation.recalcPathTime)
        setGoal(m_originalGoal);
}

void Formation::stopAtCurrentPosition() {
    settlePlan();
    m_circleStrafing = false;
    m_formationController->holdHere();
    m_pointShips = false;
    m_originalGoal.m_doPathFinding = false;
    m_originalGoal.m_position.setPoint(getPosition());
    m_originalGoal.m_matchGoalHeading = false;
    m_originalGoal.m_followStrikeGroup = false;
    dropGoals();
    m_newGoal = false;
}

void Formation::setMaxSpeedFactor(float factor) {
    if (const Ship* lead = getLeadShip()) {
        m_formationController->m_useMaxSpeed = factor != 0.0f;
        m_formationController->m_maxSpeed = lead->getMaxSpeed() * ITweak::i()->formation.velocityMultiplier * factor;
    }
}

// Arrival

bool Formation::isNearOriginalGoal(bool checkOrientation, float distanceSquared) const {
    settlePlan();
    return m_formationController->isAt(m_originalGoal.m_position, checkOrientation, distanceSquared);
}

bool Formation::isOrientedAsGoal() const {
    settlePlan();
    return m_formationController->isOrientedAs(m_originalGoal.m_position.getOrientation());
}

bool Formation::isAtGoal(bool checkOrientation, float distanceSquared, bool useLeadShip) const {
    if (m_newGoal || !isNearOriginalGoal(checkOrientation, distanceSquared))
        return false;
    return !useLeadShip || distanceSq(getLeadShipPosition(), m_formationController->getGoal().getPosition()) <
                               m_formationController->getToleranceSqr(distanceSquared);
}

bool Formation::isAtFinalGoal(float distanceSquared) const {
    settlePlan();
    if (!m_originalGoal.m_doPathFinding)
        return isNearOriginalGoal(false, distanceSquared);
    // Until the controller has been given the last goal, it would answer for the one before.
    return m_formationGoals.empty() ||
           (m_formationGoals.size() == 1 && !m_newGoal && m_formationController->isAtGoal(false, distanceSquared));
}

// Being moved from outside

void Formation::holdPose(const std::optional<vector3>& position, const std::optional<matrix3>& orientation,
                         bool replaceOriginalGoal) {
    settlePlan();
    if (!m_formationController)
        return;
    DynamicPoint point = m_formationController->getGoal();
    if (position)
        point.setPoint(*position);
    if (orientation)
        point.setOrientation(*orientation);
    if (replaceOriginalGoal)
        m_originalGoal.m_position = point;
    m_formationController->setGoal(point);
}

void Formation::setPosition(const vector3& position) {
    holdPose(position, std::nullopt, true);
    SobRigidBody::setPosition(position);
}

void Formation::setOrientation(const matrix3& orientation) {
    holdPose(std::nullopt, orientation, false);
    SobRigidBody::setOrientation(orientation);
}

void Formation::setRotation(const quaternion& rotation) {
    holdPose(std::nullopt, rotation.toMatrix3(), true);
    SobRigidBody::setRotation(rotation);
}

void Formation::setPositionAndOrientation(const vector3& position, const matrix3& orientation) {
    holdPose(position, orientation, true);
    SobRigidBody::setPositionAndOrientation(position, orientation);
}

// Circle strafing

void Formation::startCircleStrafe(const DynamicPoint& target, float radius, float height, const vector3& axis,
                                  bool clockwise, float angle) {
    m_circleStrafeTarget = target;
    m_circlestrafeRadius = radius;
    m_circlestrafeHeight = height;
    m_circleStrafeAngle = angle;

    const vector3 up = axis.normalized();
    vector3 right = cross(up, (getPosition() - target.getPosition()).normalized());
    if (vector3 unused; right.isZero())  // on the axis, where any start is as good as another
        makePerpendicularAxes(up, right, unused);
    right.normalize();
    m_circleStrafeCurrent = quaternion::fromMatrix3(matrix3::fromColumns(right, up, cross(right, up)));
    m_circleStrafeAdder = rotationAbout(up, clockwise ? -kCircleStrafeStep : kCircleStrafeStep);
    m_circleStrafing = true;
    stepCircleStrafe();
}

void Formation::stepCircleStrafe() {
    m_circleStrafeCurrent = combineRotations(m_circleStrafeAdder, m_circleStrafeCurrent);
    const vector3 arm = m_circleStrafeCurrent.toMatrix3() * vector3(0.0f, m_circlestrafeHeight, m_circlestrafeRadius);
    FlyToPoint goal(m_circleStrafeTarget.getPosition() + arm);
    goal.m_position.setVelocity(m_circleStrafeTarget.getVelocity());
    goal.m_pointToTarget = m_circleStrafeTarget;
    goal.m_pointToTargetState = PointToState::Ships;
    goal.m_angleToTarget = m_circleStrafeAngle;
    goal.m_slowDownAtGoal = false;
    goal.m_infinitelyClose = true;
    goal.m_doPathFinding = false;
    setGoal(goal);
}

// Flight manoeuvres

void Formation::maneuverTowards(const vector3& point) {
    const vector3 toGoal = point - getPosition();
    if (toGoal.length() <= m_formationController->getMaxStopDistance())
        return;
    const ShipStatic& type = getFirstShip()->getShipStatic();
    const vector3 local = getOrientation().toLocal(toGoal.normalized());
    const auto isBehind = [&](float cosine) { return cosine != kNeverTurn && local.z < -cosine; };

    if (isBehind(type.mirrorAngle))
        turnAround(local.y);
    else if (!isBehind(type.secondaryTurnAngle))
        return;
    else if (std::abs(local.x) > std::abs(local.y))
        pickFlightManeuver(local.x < 0.0f ? type.specialTurnRightManeuver : type.specialTurnLeftManeuver);
    else
        pickFlightManeuver(local.y < 0.0f ? type.specialTurnDownManeuver : type.specialTurnUpManeuver);
}

// The base's setter leaves the goal alone, which is what the formation turns for.
void Formation::turnAround(float side) {
    if (m_Ships.empty())
        return;
    const ShipStatic& type = getFirstShip()->getShipStatic();
    pickFlightManeuver(side >= 0.0f ? type.mirrorAboveManeuver : type.mirrorBelowManeuver);
    m_inverted = !m_inverted;
    constexpr quaternion halfTurnAboutUp{0.0f, 0.0f, 1.0f, 0.0f};
    SobRigidBody::setRotation(combineRotations(getRotation(), halfTurnAboutUp));
}

void Formation::pickFlightManeuver(const ManeuverList& choices) {
    if (choices.empty())
        return;
    const FlightManeuverID maneuver =
        choices[SideBySideTurn::drawFrom(gameRandom().m_randyGame).next() % choices.size()];
    if (maneuver != kNoFlightManeuver)
        startFlightManeuver(maneuver);
}

void Formation::startFlightManeuver(FlightManeuverID maneuver) {
    m_flightManeuverInProgress = true;
    float turn = 0.0f;
    for (const Ship* ship : m_shipsFormationPosition) {
        if (!ship)
            continue;
        if (ShipController* controller = ship->getController(); controller && !controller->isFlyingManeuver())
            controller->startFlightManeuver(maneuver, kManeuverStagger * turn);
        ++turn;
    }
}
