#pragma once

#include "Sim/Save/Saveable.h"
#include "Squadron/DynamicPoint.h"

#include <cstdint>

/// How a formation closes on its goal. Saved by value.
enum class ApproachBehaviour : std::int32_t { ByDistance = 0, Arrive = 1, Fly = 2 };

/// Who faces a goal's point-to target instead of the direction of flight. Saved by value.
enum class PointToState : std::int32_t { None = 0, Ships = 1, ShipsAndFormation = 2 };

/// One goal for a formation: where to go, how to get there and what to face. A plain value: commands build one with
/// a constructor below, adjust it and hand it over.
class FormationTargetInfo : public Saveable {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Where to go. Its orientation is the heading to match.
    DynamicPoint m_position;
    float m_minVelocity = 0.0f;  ///< 0 for no limit.
    float m_maxVelocity = 0.0f;  ///< 0 for no limit.
    bool m_slowDownAtGoal = true;
    bool m_infinitelyClose = false;      ///< The goal never counts as finished.
    bool m_enforceMaximumAngles = true;  ///< Pitch and bank are limited.
    ApproachBehaviour m_forceBehaviour = ApproachBehaviour::ByDistance;
    PointToState m_pointToTargetState = PointToState::None;
    DynamicPoint m_pointToTarget;
    float m_angleToTarget = 0.0f;  ///< Radians to turn away from m_pointToTarget.
    bool m_matchGoalHeading = false;
    bool m_doPathFinding = true;
    bool m_followStrikeGroup = false;
    bool m_disableFlightManeuvers = false;
};

/// To a fixed point.
class FlyToPoint : public FormationTargetInfo {
public:
    explicit FlyToPoint(const vector3& point);
};

/// To an object, or to a place in its frame.
class FlyToSpaceObject : public FormationTargetInfo {
public:
    explicit FlyToSpaceObject(const Sob* sob);
    FlyToSpaceObject(const Sob* sob, const vector3& offset);
    /// Arrives with that heading, given in the object's frame.
    FlyToSpaceObject(const Sob* sob, const vector3& offset, const vector3& forward, const vector3& up);
};

/// Alongside a squadron, for good.
class FlyToSquadron : public FormationTargetInfo {
public:
    FlyToSquadron(const Squadron& squadron, const vector3& offset);
};

/// At a place in an object's frame, without slowing down.
class FlyAtSpaceObject : public FormationTargetInfo {
public:
    FlyAtSpaceObject(const Sob* sob, const vector3& offset);
};

/// To where two objects will meet, without slowing down.
class IntersectTarget : public FormationTargetInfo {
public:
    IntersectTarget(const Sob* sob, const Sob* tracker);
};
