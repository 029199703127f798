#pragma once

#include "Command/Attack/Styles/StandOffAttackStyle.h"

/// When a formation that is content to be in range moves.
class MoveToTargetAndShootStatic final : public StandOffStatic {
public:
    static constexpr std::uint32_t kClassBit = 1u << 7;
    MoveToTargetAndShootStatic() { addClass(kClassBit); }

    void load(Scriptory& lua) override;

    float inRangeMultiplier = 0.9f;
    float happilySameHeight = 250.0f;
    float tooLongOutOfRange = 1.0f;  ///< Seconds after which even a faster target is chased.
    float maxTimeToSpendTryingToMatchHeight = 10.0f;
};

/// Holds still while the target is in range. It moves only to get into range, to the target's height or above it, or to
/// clear its line of fire.
class MoveToTargetAndShootAttackStyle final : public StandOffAttackStyle {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    AttackStyleType getStyleType() const override { return AttackStyleType::MoveToTargetAndShoot; }

    enum State : std::int32_t {
        Decide = 0,
        StartChase = 1,
        Chasing = 2,
        StartHeightMatch = 3,
        MatchingHeight = 4,
        StartClimb = 5,
        Climbing = 6,
        MovingOnRequest = 7,
        StartRepositioning = 8,
        Repositioning = 9
    };  // saved by value

private:
    Result fly(const Sob& target, const Ship& lead, float dt) override;
    void onStarted() override;
    void startRequestedMove(const Sob& target, const Ship& lead) override;
    bool isMovingOnRequest() const override { return m_State == MovingOnRequest; }

    void decide(const MoveToTargetAndShootStatic& tuning, const Situation& now, float dt);
    void watchChase(const MoveToTargetAndShootStatic& tuning, const Situation& now);
    void startHeightMatch(const MoveToTargetAndShootStatic& tuning, const Situation& now);
    void watchHeightMatch(const MoveToTargetAndShootStatic& tuning, const Situation& now);
    void startClimb(const MoveToTargetAndShootStatic& tuning, const Situation& now);

    float m_outOfRangeTime = 0.0f;  // spent holding still
};
