#pragma once

#include "Command/Attack/AttackStyle.h"
#include "Math/Matrix.h"

/// When and which way a run is broken off.
class AttackRunStatic final : public AttackStyleStatic {
public:
    static constexpr std::uint32_t kClassBit = 1u << 6;
    AttackRunStatic() { addClass(kClassBit); }

    void load(Scriptory& lua) override;

    /// Whose up counts: that of the spot aimed at, of the target, or of the attacker.
    enum class Frame { TargetPoint = 0, Target = 1, Attacker = 2 };

    Frame coordSysToUse = Frame::Target;
    float maxBreakDistance = 0.7f;  ///< How far the formation flies out before it turns for the next run.
    float distanceFromTargetToBreak = 1000.0f;
    float safeDistanceFromTargetToDoActions = 1400.0f;

    // The direction of the break, against 1 straight ahead. With a flip, the part may also be negative.
    float horizontalMin = 0.3f;
    float horizontalMax = 0.8f;
    bool horizontalFlip = true;
    float verticalMin = 0.2f;
    float verticalMax = 0.6f;
    bool verticalFlip = true;
};

/// Flies at the target, breaks away at the last moment, turns and runs in again.
class AttackRunAttackStyle final : public AttackStyle {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    AttackStyleType getStyleType() const override { return AttackStyleType::AttackRun; }
    Sob* getTargetShip() const override;

private:
    enum class State : std::int32_t {
        Start = 0,
        Climbing = 1,
        StartRun = 2,
        RunningIn = 3,
        StartAttack = 4,
        Attacking = 5,
        StartBreak = 6,
        Breaking = 7,
        Action = 8,
        EndBreak = 9
    };  // saved by value

    Result fly(const Sob& target, const Ship& lead, float dt) override;
    void onTargetChanged() override { m_State = State::Start; }

    void start(const AttackRunStatic& tuning, const Sob& target, const Ship& lead);
    void runAt(const Sob& target, bool allTheWay);
    void attack(const AttackRunStatic& tuning);
    void startBreak(const AttackRunStatic& tuning, const Sob& target, const Ship& lead);
    vector3 getFrameUp(const AttackRunStatic& tuning, const Sob& target, const Ship& lead) const;
    /// The cosine of the lead ship's angle from that up, as seen from the spot aimed at.
    float getElevation(const AttackRunStatic& tuning, const Sob& target, const Ship& lead) const;
    vector3 getBreakPoint(const AttackRunStatic& tuning, const Sob& target, const Ship& lead) const;

    State m_State = State::Start;
};
