#pragma once

#include "Command/Attack/Styles/StandOffAttackStyle.h"

class FormationTargetInfo;

/// The distance and the angle at which a formation faces its target.
class FaceTargetStatic final : public StandOffStatic {
public:
    static constexpr std::uint32_t kClassBit = 1u << 8;
    FaceTargetStatic() { addClass(kClassBit); }

    void load(Scriptory& lua) override;

    float inRangeFactor = 0.9f;
    float slideDistanceMultiplier = 2.0f;  ///< Up to this many times its range, it closes in without turning away.
    float tooSlowSpeed = 3.0f;             ///< A slower target is not followed,
    float tooFastMultiplier = 1.2f;        ///< nor one that is this much faster than the ship.
    float facingAngle = 0.0f;              ///< Radians off the bow; a quarter turn is a broadside.
    bool tryToMatchHeight = false;
};

/// Keeps at the range of its weapons with its bow, or a side, to the target, and follows when that draws away.
class FaceTargetAttackStyle final : public StandOffAttackStyle {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    AttackStyleType getStyleType() const override { return AttackStyleType::FaceTarget; }

    enum State : std::int32_t {
        Decide = 0,
        StartClosing = 1,
        Closing = 2,
        StartFollowing = 3,
        Following = 4,
        StartFacing = 5,
        Facing = 6,
        StartClimb = 7,
        Climbing = 8,
        MovingOnRequest = 9,
        Action = 10,
        StartRepositioning = 11,
        Repositioning = 12
    };  // saved by value

private:
    Result fly(const Sob& target, const Ship& lead, float dt) override;
    void startRequestedMove(const Sob& target, const Ship& lead) override;
    bool isMovingOnRequest() const override { return m_State == MovingOnRequest; }
    bool startTargetInterpolation() override;
    bool updateTargetInterpolation() override;

    static float getDesiredRange(const FaceTargetStatic& tuning, const Sob& target, const Ship& lead);
    void decide(const FaceTargetStatic& tuning, const Situation& now, float range);
    void startClosing(const Situation& now, float range);
    void startFollowing(const WeaponTargetInfo& aim, const Ship& lead);
    /// Goes on, or acts, unless there is cause to decide anew.
    void holdOrAct(bool cause);
    Result giveUpForMove();
    void setFacingGoal(FormationTargetInfo goal, const Ship& lead, State next);

    WeaponTargetInfo m_interpolationTarget;
};
