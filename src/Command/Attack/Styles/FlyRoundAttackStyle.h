#pragma once

#include "Command/Attack/AttackStyle.h"
#include "Math/Quaternion.h"

/// The circle that a formation flies round its target. Scripts give angles in degrees; here they are radians.
class FlyRoundStatic final : public AttackStyleStatic {
public:
    static constexpr std::uint32_t kClassBit = 1u << 5;
    FlyRoundStatic() { addClass(kClassBit); }

    void load(Scriptory& lua) override;

    float axisRotation = degToRad(4.0f);  ///< The most that the axis tilts with each segment.
    float circleSegmentAngle = degToRad(30.0f);
    float maxAxisRotationCosine = Math::cos(degToRad(30.0f));  ///< Of the axis's greatest angle from the vertical.
    float distanceFromTarget = 50.0f;                          ///< Between the two bounding spheres.
    float percentChanceOfCutting = 15.0f;
    float distanceVariation = 0.5f;
    float angleVariation = degToRad(0.2f);  ///< A factor, but scripts rely on its being scaled like an angle.
    int minSegmentsToCut = 2;
    int maxSegmentsToCut = 4;
    float circleHeight = 0.0f;
};

/// Flies chords of a circle round the target, which tilts at random, and now and then cuts across it.
class FlyRoundAttackStyle final : public AttackStyle {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    AttackStyleType getStyleType() const override { return AttackStyleType::FlyRound; }
    Sob* getTargetShip() const override { return nullptr; }

private:
    enum class State : std::int32_t { Plan = 0, Flying = 1, Action = 2 };  // saved by value

    Result fly(const Sob& target, const Ship& lead, float dt) override;
    void onTargetChanged() override { m_State = State::Plan; }
    void onStarted() override { m_bClockWise = randomBit(); }

    void flyNextSegment(const FlyRoundStatic& tuning, const Sob& target, const Ship& lead);
    void planCircle(const FlyRoundStatic& tuning, const Sob& target, const Ship& lead);

    State m_State = State::Plan;
    float m_circlestrafeRadius = 0.0f;
    quaternion m_circleStrafeAdder;    // the turn of one segment
    quaternion m_circleStrafeCurrent;  // carries the Z axis to the present point of the circle
    SobID m_circleStrafeTarget;
    vector3 m_Axis = vector3::unitY();
    bool m_bClockWise = false;
};
