#pragma once

#include "Math/Shapes.h"
#include "Ship/Motion/AdvRigidBodyController.h"
#include "Ship/Motion/FlightManeuverID.h"
#include "Ship/Motion/PointToBehaviour.h"
#include "Sob/Physics/RigidBody.h"
#include "Squadron/DynamicPoint.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct FlightManeuverPoint;

/// Steers a ship to a goal and its orientation, round the obstacles it has been told of, or through a manoeuvre.
///
/// It starts a cache line, so that what a step reads of it, which lies first, fills as few lines as it can.
class alignas(kBodyLine) ShipController : public AdvRigidBodyController {
public:
    enum class MovementState : std::int32_t { ToGoal = 0, FlightManeuver = 1 };  // saved by value

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;
    /// Up to the members that only pointing at a target reads.
    std::size_t getStepBytes() const override;
    /// The obstacles noted for the detour, which lie in a list of their own.
    void fetchStepReadsEarly() const override;
    /// What its goal reads, and what it points at when it points at a target; nothing during a manoeuvre.
    bool listReads(std::vector<const PhysicsObject*>& read) const override;

    const DynamicPoint& getGoal() const { return m_finalGoal; }
    void setGoal(const DynamicPoint& goal) { m_finalGoal = goal; }
    /// As setGoal() with a fixed point of that orientation and velocity.
    void setFixedGoal(const vector3& position, const matrix3& orientation, const vector3& velocity) {
        m_finalGoal.setFixed(position, orientation, velocity);
    }
    /// Asks memory early for the lines that a ship's update reads first: those of the base class and of the state of
    /// the movement.
    void fetchStateEarly() const;
    /// Asks memory early for the lines that setFixedGoal() and setMaxSpeed() write, ahead of a walk that sets the goals
    /// of many ships.
    void fetchGoalEarly() const;
    /// Asks memory early for what avoid() reads of the steering. Changes nothing.
    void fetchObstaclesEarly() const;
    /// Asks memory early, to be written, for the room that avoid() next fills, once the lines that
    /// fetchObstaclesEarly() asks for have come. Changes nothing.
    void fetchObstacleRoomEarly() const;
    float getPositionEpsilonSqr() const { return m_positionEpsilonSqr; }
    void setArrivalDistance(float distance) { m_positionEpsilonSqr = distance * distance; }
    bool getStopAtGoal() const { return m_stopAtGoal; }
    void setStopAtGoal(bool stop) { m_stopAtGoal = stop; }

    float getMaxSpeed() const { return m_maxSpeed; }
    /// A limit below the engines' own; 0 for none.
    void setMaxSpeed(float speed) {
        m_maxSpeed = speed;
        m_useMaxSpeed = speed != 0.0f;
    }
    /// The share of the thrusters used to slide towards a far goal.
    float getThrusterUsage() const { return m_thrusterUsage; }
    void setThrusterUsage(float usage) { m_thrusterUsage = usage; }
    void setEnforceMaximumAngles(bool enforce) { m_enforceMaximumAngles = enforce; }

    void setPointToBehaviour(PointToBehaviour behaviour) { m_pointToBehaviour = behaviour; }
    /// `angle` turns the heading away from the line of sight.
    void setPointToTarget(const DynamicPoint& target, float angle) {
        m_pointToTarget = target;
        m_angleToTarget = angle;
    }

    /// `preDelay` is in seconds.
    void startFlightManeuver(FlightManeuverID maneuver, float preDelay);
    bool isFlyingManeuver() const { return m_movementState == MovementState::FlightManeuver; }
    /// True for the one step after a manoeuvre has ended.
    bool hasFinishedManeuver() const { return m_flightManeuverFinished; }

    /// Steers round the object in the next step.
    void avoid(const Sob& other);
    void setAvoidExtent(const vector3& halfExtents) { m_avoidExtent = halfExtents; }
    bool isAvoidingForALongTime() const;

protected:
    void computeWishes(float dt) override;
    void afterUpdate() override { m_obstacles.clear(); }
    /// What a controller that steers by its goal alone reads.
    bool listGoalReads(std::vector<const PhysicsObject*>& read) const {
        return !isEnabled() || m_finalGoal.listReads(read);
    }
    /// Sets the three linear wishes from a velocity in world space.
    void setWishedVelocity(const vector3& velocity);

private:
    /// Noted at the end of one step and steered round in the next, so a save holds it.
    struct Obstacle {
        OBB box;
        vector3 ownHalfSize;
        vector3 velocity;
    };

    std::optional<vector3> findDetour() const;
    void steerToGoal();
    /// Within braking distance the ship slides onto the goal, facing as it is asked to.
    void steerNear(const vector3& toGoal);
    /// Further off it turns to the goal and uses its main engine.
    void steerFar(const vector3& direction);
    /// turnTowards(), within the limits on pitch and bank.
    void orientTowards(vector3 forward, vector3 up);
    void turnTowards(const vector3& forward, const vector3& up, float boost);

    const FlightManeuverPoint* findManeuverPoint() const;
    void stepFlightManeuver(float dt);
    /// Returns whether the point is finished.
    bool flyManeuverPoint(const FlightManeuverPoint& point);

    // What every step reads lies first, beside the steering of the base class, and what the squadron stage reads and
    // sets as well before the rest, then what a manoeuvre reads, so that a ship's steering fills as few cache lines as
    // it can; what only pointing at a target reads comes last. The arrival distance, which the steering never reads
    // (only the debug view and saves do), lies after the goal, so that what a fixed goal reads ends a line sooner.
    PointToBehaviour m_pointToBehaviour = PointToBehaviour::GoalOrientation;
    MovementState m_movementState = MovementState::ToGoal;
    float m_thrusterUsage = 0.0f;
    float m_maxSpeed = 0.0f;
    bool m_useMaxSpeed = false;
    bool m_enforceMaximumAngles = true;
    bool m_flightManeuverFinished = false;
    DynamicPoint m_finalGoal;
    float m_positionEpsilonSqr = 25.0f;
    std::vector<Obstacle> m_obstacles;
    vector3 m_avoidExtent{};
    std::int32_t m_avoidanceTurnsCount = 0;  // steps in a row spent on a detour
    bool m_stopAtGoal = true;
    bool m_flyStraighToTarget = true;
    FlightManeuverID m_flightManeuverID = kNoFlightManeuver;
    std::int32_t m_flightManeuverCurrentPoint = 0;
    float m_flightManeuverTimeCurrentPoint = 0.0f;
    float m_flightManeuverPreDelay = 0.0f;
    matrix3 m_flightManeuverSpace{};  // the ship's orientation when the manoeuvre began

    DynamicPoint m_pointToTarget;
    float m_angleToTarget = 0.0f;
    float m_forwardEpsilon = 0.1f;
    float m_upEpsilon = 0.1f;
};
