/*
 * Steers missiles and mines by replacing the ship's computeWishes(), so neither the detours nor
 * the manoeuvres of ShipController act here. A missile turns its nose at a point circling its goal
 * and sets its throttle by how well it is lined up, while a mine only wishes for a velocity.
 */
#include "Ship/Motion/MissileController.h"

#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/RigidBody.h"

const SaveTable MissileController::s_fields{
    "MissileController",
    ShipController::s_fields,
    {
        saveField<&MissileController::m_angle>("m_angle", Deterministic),
        saveField<&MissileController::m_addedAngle>("m_addedAngle", Deterministic),
        saveField<&MissileController::m_tanTargetAngle>("m_tanTargetAngle", Deterministic),
        saveField<&MissileController::m_slowdownFactor>("m_slowdownFactor", Deterministic),
        saveField<&MissileController::m_cosAccelerationAngle>("m_cosAccelerationAngle", Deterministic),
    }};

const SaveTable MineController::s_fields{"MineController", ShipController::s_fields, {}};

MissileController::MissileController(const Flight& flight)
    : m_tanTargetAngle(flight.tanTargetAngle), m_slowdownFactor(flight.slowdownFactor),
      m_cosAccelerationAngle(flight.cosAccelerationAngle) {
    // The order and number of draws matter: changing either shifts what later users of this stream
    // receive.
    RandomStream& random = gameRandom().m_randyMissile;
    m_angle = random.randFloat() * kTwoPi;
    m_addedAngle = random.getFloat(flight.lowestSpiralRate, flight.highestSpiralRate);
    if (random.next() % 2 == 0)
        m_addedAngle = -m_addedAngle;
}

vector3 MissileController::getSpiralOffset(const vector3& toGoal) const {
    // A goal straight above or below has no horizontal side, so fixed axes stand in for it. The
    // radius shrinks with the distance: a tangent of 0.1 gives 20 at 200 away and 5 at 50.
    const vector3 across{toGoal.z, 0.0f, -toGoal.x};
    const vector3 first = across.isZero() ? vector3::unitX() : across.normalized();
    const vector3 second = cross(first, across.isZero() ? vector3::unitY() : toGoal).normalized();
    const float radius = m_tanTargetAngle * toGoal.length();
    return first * (radius * Math::cos(m_angle)) + second * (radius * Math::sin(m_angle));
}

void MissileController::computeWishes(float dt) {
    vector3 toAim = getGoal().getPosition() - getRigidBody()->getPosition();
    if (m_tanTargetAngle != 0.0f) {
        m_angle += m_addedAngle * dt;
        toAim += getSpiralOffset(toAim);
    }

    const vector3 aim = m_orientation.toLocal(toAim.normalized());
    m_wishRotationXSpeed = -m_rotationMaxSpeed * aim.y;
    m_wishRotationYSpeed = m_rotationMaxSpeed * aim.x;

    float throttle = 0.0f;
    // Outside the cone the turn is at full rate, because the sideways parts of the aim fade to 0
    // as the goal moves directly behind.
    if (aim.z < m_cosAccelerationAngle) {
        for (float* wish : {&m_wishRotationXSpeed, &m_wishRotationYSpeed})
            *wish = *wish < 0.0f ? -m_rotationMaxSpeed : m_rotationMaxSpeed;
    } else {
        const float cone = 1.0f - m_cosAccelerationAngle;
        throttle = cone > 0.0f ? (aim.z - m_cosAccelerationAngle) / cone : 1.0f;
    }
    // With a cone cosine of 0.5, an aim.z of 0.75 gives a throttle of 0.5; a slowdown factor of
    // 0.4 then yields 0.7 of top speed.
    m_wishForwardBackwardSpeed = (m_slowdownFactor + (1.0f - m_slowdownFactor) * throttle) * m_mainEngineMaxSpeed;
}

void MineController::computeWishes(float dt) {
    const vector3 toGoal = getGoal().getPosition() - getRigidBody()->getPosition();
    // When stopping, the wished speed equals the distance left, so the mine slows as it closes in.
    setWishedVelocity(getStopAtGoal() ? toGoal : toGoal.withLength(getMaxSpeed()));
}
