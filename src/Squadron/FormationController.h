#pragma once

#include "Memory/FixedSizeObjAllocator.h"
#include "Ship/Motion/AdvRigidBodyController.h"
#include "Squadron/DynamicPoint.h"
#include "Squadron/FormationTargetInfo.h"

/// Steers a formation's body to a goal: from afar it flies, nose first and banking; within its stop distance it slides
/// into place. Without a goal it stops and levels out.
///
/// The formation writes the public settings, from its goal and from its ships' type. Each formation has one, made and
/// dropped with it, so they come from a pool of their own.
class FormationController final : public AdvRigidBodyController, public Pooled<FormationController, 64> {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    /// What its goal reads, and what it faces when it faces a target; nothing while it holds still.
    bool listReads(std::vector<const PhysicsObject*>& read) const override;

    const DynamicPoint& getGoal() const { return m_goal; }
    void setGoal(const DynamicPoint& goal);
    /// Takes a goal's point and all its settings.
    void pursue(const FormationTargetInfo& goal);
    /// Makes the body's position the goal, with the plain settings.
    void holdHere();
    /// A goal is being flown to.
    bool hasNewGoal() const { return m_newGoal; }

    // A `distanceSquared` of 0 stands for m_positionEpsilonSqr.
    bool isAtGoal(bool checkOrientation, float distanceSquared) const {
        return isAt(m_goal, checkOrientation, distanceSquared);
    }
    bool isAt(const DynamicPoint& point, bool checkOrientation, float distanceSquared) const;
    float getToleranceSqr(float distanceSquared) const {
        return distanceSquared != 0.0f ? distanceSquared : m_positionEpsilonSqr;
    }
    bool isOrientedAs(const matrix3& orientation) const;
    /// Asks memory early for what a formation's step reads of the controller: all of it but the point that it faces,
    /// which only its own step in the physics reads. Changes nothing.
    void fetchEarly() const;
    /// 1 outside the stop distance, and falling to 0 at the goal.
    float getApproachShare(float range) const { return range < m_maxStopDistance ? range / m_maxStopDistance : 1.0f; }

    float m_positionEpsilonSqr = 625.0f;
    bool m_useMaxSpeed = false;
    float m_maxSpeed = 0.0f;
    float m_thrusterUsage = 0.0f;  ///< The weight of sideways and vertical thrust.
    bool m_enforceMaximumAngles = true;
    float m_cosAccelerationAngle = 0.0f;  ///< No thrust while the goal is further off the nose.

private:
    void computeWishes(float dt) override;
    /// With no goal left to fly to and nothing to face, it only levels out.
    bool isHolding() const { return !m_newGoal && m_pointInDirectionFlying; }

    void arrive(const vector3& toGoal);
    void fly(const vector3& toGoal);
    void flyAlong(const vector3& direction);
    void climbAlong(const vector3& direction);
    void hold();

    void faceTarget();
    void turnTowards(vector3 forward, vector3 up);
    float getCruiseSpeed() const;
    float atLeastMinSpeed(float speed) const;
    /// The share of the thrust to use, given the cosine between the nose and the way to go.
    float throttleFor(float alignment) const;

    float m_forwardEpsilonSqr = 0.01f;
    float m_upEpsilonSqr = 0.01f;
    bool m_pointInDirectionFlying = true;  // rather than at m_target
    bool m_newGoal = false;
    DynamicPoint m_goal;
    DynamicPoint m_target;
    float m_angleToTarget = 0.0f;
    bool m_slowDownAtGoal = true;
    bool m_neverReturnFinished = false;
    bool m_matchGoalHeading = true;
    ApproachBehaviour m_forceBehaviour = ApproachBehaviour::ByDistance;
    bool m_useMinSpeed = false;
    float m_minSpeed = 0.0f;
};
