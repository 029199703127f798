#pragma once

#include "Command/Attack/AttackStyle.h"

/// The size of a strafing circle.
class CircleStrafeStatic final : public AttackStyleStatic {
public:
    static constexpr std::uint32_t kClassBit = 1u << 4;
    CircleStrafeStatic() { addClass(kClassBit); }

    void load(Scriptory& lua) override;

    float inRangeMultiplier = 0.9f;         ///< The greatest radius, in weapon ranges.
    float optimumRangeMultiplier = 15.0f;   ///< The preferred gap, in the ship's own radii.
    float rangeMultiplierForHeight = 0.1f;  ///< How far above or below the target, in radii of the circle.
};

/// Closes in, then circles the target on the level and fires while it does.
class CircleStrafeAttackStyle final : public AttackStyle {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    AttackStyleType getStyleType() const override { return AttackStyleType::CircleStrafe; }

private:
    enum class State : std::int32_t { Approach = 0, Closing = 1, StartCircle = 2, Circling = 3 };  // saved by value

    Result fly(const Sob& target, const Ship& lead, float dt) override;
    void onTargetChanged() override { m_State = State::Approach; }
    bool firesWeapons() const override { return m_State == State::Circling; }
    void startCircle(const Sob& target, const Ship& lead);

    State m_State = State::Closing;
};
