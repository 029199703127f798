/*
 * Steers one rigid body towards a goal by turning the goal's pose and limits into wished speeds
 * along and about the body's own axes. pursue() or setGoal() supplies the goal; then
 * computeWishes() picks between holding level, arriving and flying, and those write the wish
 * fields. Flying and arriving share turnTowards() for attitude and getCruiseSpeed() and
 * atLeastMinSpeed() for speed. Directions are worked out in world space and taken into the body's
 * frame through m_orientation just before they become wishes.
 */
#include "Squadron/FormationController.h"

#include "Math/Rotation.h"
#include "Memory/Prefetch.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Physics/RigidBody.h"

#include <algorithm>

namespace {

/// An axis that is off by less than this sine is left alone.
constexpr float kTurnDeadZone = 0.001f;
/// While holding, pitch waits until the roll is within this sine, and yaw until the pitch is.
constexpr float kNearlyLevel = 0.5f;
/// Straight up has no level wings, so it is flown a hair off.
constexpr vector3 kAlmostStraightUp{0.00015230871f, 1.0f, 0.0f};
constexpr float kNoDistance = 1e-9f;

vector3 flattened(const vector3& v) {
    return {v.x, 0.0f, v.z};
}

/// The world's up, made perpendicular to a unit direction.
vector3 levelUpFor(const vector3& direction) {
    // Takes away the part of world up that lies along the direction: for (0, 0.6, 0.8) this leaves
    // (0, 0.64, -0.48), normalized to (0, 0.8, -0.6). A vertical direction leaves nothing to
    // normalize, so a cross product with the x axis stands in.
    const vector3 up = vector3::unitY() - direction * direction.y;
    return (up.isZero() ? cross(direction, vector3::unitX()) : up).normalized();
}

float beyondDeadZone(float sine) {
    return std::abs(sine) > kTurnDeadZone ? sine : 0.0f;
}

// A sense of zero, of either sign, gives the positive rate, so a turn with no preferred side still
// starts.
float fullRate(float rate, float sense) {
    return sense < 0.0f ? -rate : rate;
}

}  // namespace

const SaveTable FormationController::s_fields{
    "FormationController",
    AdvRigidBodyController::s_fields,
    {saveField<&FormationController::m_positionEpsilonSqr>("m_positionEpsilonSqr", Deterministic),
     saveField<&FormationController::m_forwardEpsilonSqr>("m_forwardEpsilonSqr", Deterministic),
     saveField<&FormationController::m_upEpsilonSqr>("m_upEpsilonSqr", Deterministic),
     saveField<&FormationController::m_pointInDirectionFlying>("m_pointInDirectionFlying", Deterministic),
     saveField<&FormationController::m_newGoal>("m_newGoal", Deterministic),
     saveField<&FormationController::m_goal>("m_goal", Deterministic),
     saveField<&FormationController::m_target>("m_target", Deterministic),
     saveField<&FormationController::m_angleToTarget>("m_angleToTarget", Deterministic),
     saveField<&FormationController::m_slowDownAtGoal>("m_slowDownAtGoal", Deterministic),
     saveField<&FormationController::m_neverReturnFinished>("m_neverReturnFinished", Deterministic),
     saveField<&FormationController::m_matchGoalHeading>("m_matchGoalHeading", Deterministic),
     saveField<&FormationController::m_forceBehaviour>("m_forceBehaviour", Deterministic),
     saveField<&FormationController::m_useMaxSpeed>("m_useMaxSpeed", Deterministic),
     saveField<&FormationController::m_maxSpeed>("m_maxSpeed", Deterministic),
     saveField<&FormationController::m_useMinSpeed>("m_useMinSpeed", Deterministic),
     saveField<&FormationController::m_minSpeed>("m_minSpeed", Deterministic),
     saveField<&FormationController::m_thrusterUsage>("m_thrusterUsage", Deterministic),
     saveField<&FormationController::m_enforceMaximumAngles>("m_enforceMaximumAngles", Deterministic),
     saveField<&FormationController::m_cosAccelerationAngle>("m_cosAccelerationAngle", Deterministic)}};

void FormationController::setGoal(const DynamicPoint& goal) {
    m_goal = goal;
    // Unless the body is holding, computeWishes() overwrites this with whether the goal is still
    // to be reached.
    m_newGoal = true;
}

void FormationController::pursue(const FormationTargetInfo& goal) {
    setGoal(goal.m_position);
    m_slowDownAtGoal = goal.m_slowDownAtGoal;
    m_maxSpeed = goal.m_maxVelocity;
    // A limit of 0 in the goal means no limit, so each flag follows from its value.
    m_useMaxSpeed = m_maxSpeed != 0.0f;
    m_minSpeed = goal.m_minVelocity;
    m_useMinSpeed = m_minSpeed != 0.0f;
    m_neverReturnFinished = goal.m_infinitelyClose;
    m_enforceMaximumAngles = goal.m_enforceMaximumAngles;
    m_matchGoalHeading = goal.m_matchGoalHeading;
    m_forceBehaviour = goal.m_forceBehaviour;
    // While this is true the target is not read, so the old m_target and m_angleToTarget may stay
    // behind.
    m_pointInDirectionFlying = goal.m_pointToTargetState != PointToState::ShipsAndFormation;
    if (!m_pointInDirectionFlying) {
        m_target = goal.m_pointToTarget;
        m_angleToTarget = goal.m_angleToTarget;
    }
}

// Nothing of the last goal may stay: its velocity, least speed or heading would keep the body moving.
void FormationController::holdHere() {
    // Written directly, not through setGoal(), so m_newGoal keeps its value. The maximum speed
    // also stays, as it only caps the speed and cannot cause motion.
    m_goal = DynamicPoint(getRigidBody()->getPosition());
    m_goal.setOrientation(getRigidBody()->getRotation().toMatrix3());
    m_pointInDirectionFlying = true;
    m_matchGoalHeading = true;
    m_neverReturnFinished = false;
    m_enforceMaximumAngles = true;
    m_forceBehaviour = ApproachBehaviour::ByDistance;
    m_slowDownAtGoal = true;
    m_useMinSpeed = false;
}

void FormationController::fetchEarly() const {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    // The two spans leave out what lies from m_target up to m_angleToTarget, as m_target is needed
    // only while the body faces it.
    constexpr std::size_t Target = offsetof(FormationController, m_target);
    constexpr std::size_t Rest = offsetof(FormationController, m_angleToTarget);
#pragma clang diagnostic pop
    const auto* start = reinterpret_cast<const char*>(this);
    prefetchSpan<Target>(start);
    prefetchSpan<sizeof(FormationController) - Rest>(start + Rest);
}

bool FormationController::isAt(const DynamicPoint& point, bool checkOrientation, float distanceSquared) const {
    return distanceSq(getRigidBody()->getPosition(), point.getPosition()) <= getToleranceSqr(distanceSquared) &&
           (!checkOrientation || isOrientedAs(point.getOrientation()));
}

bool FormationController::isOrientedAs(const matrix3& orientation) const {
    const matrix3 own = getRigidBody()->getRotation().toMatrix3();
    // For unit vectors the squared distance is 2 - 2cos of the angle between them, so 60 degrees
    // apart gives 1. Forward and up together fix the whole orientation, so the right axis needs no
    // test.
    return distanceSq(own.forward(), orientation.forward()) <= m_forwardEpsilonSqr &&
           distanceSq(own.up(), orientation.up()) <= m_upEpsilonSqr;
}

bool FormationController::listReads(std::vector<const PhysicsObject*>& read) const {
    // Nothing is listed here because neither state steers by the goal or the target. Keep this in
    // step with computeWishes(): another object read there has to be listed here too.
    if (!isEnabled() || isHolding())
        return true;
    return m_goal.listReads(read) && (m_pointInDirectionFlying || m_target.listReads(read));
}

void FormationController::computeWishes(float dt) {
    if (isHolding())
        return hold();
    // With m_neverReturnFinished the flag stays set even within tolerance, so the body goes on
    // correcting its place.
    m_newGoal = m_neverReturnFinished || !isAtGoal(false, 0.0f);

    const vector3 toGoal = m_goal.getPosition() - getRigidBody()->getPosition();
    switch (m_forceBehaviour) {
    case ApproachBehaviour::ByDistance: return toGoal.length() >= m_maxStopDistance ? fly(toGoal) : arrive(toGoal);
    case ApproachBehaviour::Arrive: return arrive(toGoal);
    case ApproachBehaviour::Fly: return fly(toGoal);
    }
}

void FormationController::arrive(const vector3& toGoal) {
    if (!m_pointInDirectionFlying)
        faceTarget();
    else if (m_matchGoalHeading)
        turnTowards(m_goal.getOrientation().forward(), m_goal.getOrientation().up().normalized());

    const float range = toGoal.length();
    // At the goal itself there is no direction, and dividing by the range would fail; a zero
    // vector leaves only the drift below.
    vector3 direction = range < kNoDistance ? vector3() : toGoal / range;
    if (m_slowDownAtGoal)
        direction *= getApproachShare(range);
    // Adds a share of the goal's own velocity so that the body keeps pace with a moving goal. At
    // range 0, a goal moving at 10 with an influence of 0.5 still asks for 5.
    const vector3 drift = m_goal.getVelocity() * ITweak::i()->shipController.goalInfluence;
    const vector3 velocity = m_orientation.toLocal(direction * getCruiseSpeed() + drift);
    m_wishForwardBackwardSpeed = atLeastMinSpeed(velocity.z);
    m_wishLeftRightSpeed = velocity.x * m_thrusterUsage;
    m_wishUpDownSpeed = velocity.y * m_thrusterUsage;
}

void FormationController::fly(const vector3& toGoal) {
    vector3 direction = toGoal.normalized();
    if (direction == vector3::unitY())
        direction = kAlmostStraightUp;

    if (m_pointInDirectionFlying) {
        const vector3 nose = m_orientation.forward();
        // On the level this is the signed sine between nose and way, so the lean fades as the nose
        // comes round. A nose along z and a way along x give -1, the full bank to one side.
        const float bank = m_maxBankingAmount * (nose.x * direction.z - nose.z * direction.x);
        turnTowards(direction, rotatedAbout(levelUpFor(direction), direction, bank));
    } else {
        faceTarget();
    }

    // The flattened length of a unit direction is the cosine of its slope: (0, 0.6, 0.8) gives
    // 0.8, about 37 degrees. Climbs and descents count alike, and a m_descendPitch of 0 means no
    // limit.
    if (m_descendPitch == 0.0f || safeAcos(flattened(direction).length()) < m_descendPitch)
        flyAlong(direction);
    else
        climbAlong(direction);
}

void FormationController::flyAlong(const vector3& direction) {
    const vector3 local = m_orientation.toLocal(direction);
    // When the nose follows the way, speed waits for it to come round. When it faces a target
    // instead, local.z is used as it is and may be negative, so the body can fly backwards.
    const float throttle = m_pointInDirectionFlying ? throttleFor(local.z) : local.z;
    const float slide = m_thrusterUsage * m_thrusterMaxSpeed * (m_pointInDirectionFlying ? throttle : 1.0f);
    m_wishForwardBackwardSpeed = atLeastMinSpeed(getCruiseSpeed() * throttle);
    m_wishLeftRightSpeed = local.x * slide;
    m_wishUpDownSpeed = local.y * slide;
}

// The way is steeper than the nose may point, so the thrusters do the lifting.
void FormationController::climbAlong(const vector3& direction) {
    // The least speed applies to the whole velocity before it is split, while flyAlong() applies
    // it to the forward part alone.
    const vector3 velocity = m_orientation.toLocal(direction * atLeastMinSpeed(getCruiseSpeed()));
    // Compares headings only, as the nose is not expected to match the slope. The vertical wish
    // below is not throttled, so height changes even while the nose is still turning.
    const float alignment = dot(flattened(direction).normalized(), flattened(m_orientation.forward()).normalized());
    const float throttle = m_pointInDirectionFlying ? throttleFor(alignment) : 1.0f;
    m_wishForwardBackwardSpeed = velocity.z * throttle;
    m_wishLeftRightSpeed = velocity.x * throttle;
    m_wishUpDownSpeed = velocity.y;
}

// Levels the wings first and the nose after them.
void FormationController::hold() {
    const vector3 right = m_orientation.right();
    // The y of the right axis is the sine of the roll, so the rate falls off as the wings come
    // level.
    m_wishRotationZSpeed = -m_rotationMaxSpeed * right.y;
    if (std::abs(right.y) >= kNearlyLevel)
        return;
    const vector3 levelNose = flattened(m_orientation.forward());
    // With level wings and the nose 30 degrees up this is 0.5 * 0.87, about 0.43; a positive wish
    // about x brings the nose down.
    const float pitch = -dot(levelNose, m_orientation.up());
    m_wishRotationXSpeed = m_rotationMaxSpeed * pitch;
    if (pitch < kNearlyLevel)
        m_wishRotationYSpeed = m_rotationMaxSpeed * dot(levelNose.normalized(), right);
}

void FormationController::faceTarget() {
    const vector3 direction = (m_target.getPosition() - getRigidBody()->getPosition()).normalized();
    const vector3 up = levelUpFor(direction);
    // Turning about the same up leaves it perpendicular to the new forward. An angle of a quarter
    // turn keeps the target abeam.
    turnTowards(rotatedAbout(direction, up, m_angleToTarget), up);
}

void FormationController::turnTowards(vector3 forward, vector3 up) {
    // The limits have to act on the world directions, before these are taken into the body's
    // frame.
    if (m_descendPitch != 0.0f && m_enforceMaximumAngles)
        limitAngles(forward, up);
    const vector3 nose = m_orientation.toLocal(forward);
    const vector3 top = m_orientation.toLocal(up);

    m_wishRotationXSpeed = -m_rotationMaxSpeed * beyondDeadZone(nose.y);
    m_wishRotationYSpeed = m_rotationMaxSpeed * beyondDeadZone(nose.x);
    if (m_enforceMaximumAngles && nose.z < 0.0f) {  // turn round on the level, not over the top
        m_wishRotationXSpeed = 0.0f;
        // Behind the body the sine shrinks again, to about 0.17 at 170 degrees, and would turn it
        // ever more slowly; the full rate carries it round, even from dead astern.
        m_wishRotationYSpeed = fullRate(m_rotationMaxSpeed, m_wishRotationYSpeed);
    }
    m_wishRotationZSpeed = -m_rotationMaxSpeed * beyondDeadZone(top.x);
    // Upside down, the roll's sine is misleading in the same way, so the roll also runs at full
    // rate.
    if (top.y < 0.0f)
        m_wishRotationZSpeed = fullRate(m_rotationMaxSpeed, m_wishRotationZSpeed);
}

float FormationController::getCruiseSpeed() const {
    return m_useMaxSpeed ? std::min(m_maxSpeed, m_mainEngineMaxSpeed) : m_mainEngineMaxSpeed;
}

float FormationController::atLeastMinSpeed(float speed) const {
    // This lifts negative speeds too: with a minimum of 20, a wish of -50 becomes 20, so no
    // backing remains.
    return m_useMinSpeed ? std::max(speed, m_minSpeed) : speed;
}

float FormationController::throttleFor(float alignment) const {
    if (alignment < m_cosAccelerationAngle)
        return 0.0f;
    // Also keeps the division below from having a zero divisor.
    if (m_cosAccelerationAngle >= 1.0f)
        return 1.0f;
    // Rescales the range from the cosine limit to 1 onto 0 to 1: with a limit of 0.5, an alignment
    // of 0.75 gives 0.5, which the tuned power then shapes.
    const float share = (alignment - m_cosAccelerationAngle) / (1.0f - m_cosAccelerationAngle);
    return Math::pow(share, ITweak::i()->shipController.accelerationPow);
}
