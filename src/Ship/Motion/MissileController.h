#pragma once

#include "Ship/Motion/ShipController.h"

/// Flies a missile at its goal on a spiral, slowing down while the goal is off its nose.
class MissileController final : public ShipController {
public:
    struct Flight {
        float tanTargetAngle = 0.0f;    ///< Tangent of the spiral's half angle; 0 flies straight.
        float lowestSpiralRate = 0.0f;  ///< Radians per second.
        float highestSpiralRate = 0.0f;
        float slowdownFactor = 0.0f;  ///< The share of its speed that the missile keeps in a hard turn.
        float cosAccelerationAngle = 0.0f;
    };

    /// Draws the spiral's phase, rate and sense from the missiles' random stream.
    explicit MissileController(const Flight& flight);
    /// An empty controller for a saved game to fill.
    MissileController() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool listReads(std::vector<const PhysicsObject*>& read) const override { return listGoalReads(read); }

private:
    void computeWishes(float dt) override;
    vector3 getSpiralOffset(const vector3& toGoal) const;

    float m_tanTargetAngle = 0.0f;
    float m_angle = 0.0f;       // the phase on the spiral
    float m_addedAngle = 0.0f;  // radians per second
    float m_slowdownFactor = 0.5f;
    float m_cosAccelerationAngle = 0.0f;
};

/// Pushes a mine towards its goal without turning it.
class MineController final : public ShipController {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool listReads(std::vector<const PhysicsObject*>& read) const override { return listGoalReads(read); }

private:
    void computeWishes(float dt) override;
};
