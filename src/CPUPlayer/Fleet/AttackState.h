#pragma once

#include "CPUPlayer/Fleet/CpuState.h"

#include <optional>

struct FleetTarget;
struct MilitaryValues;

/// Takes a group to an enemy asset in legs, fighting what it meets. The group answers attacks on its home, and falls
/// back when it is outmatched, but never leaves this state.
class AttackState final : public CpuState {
public:
    enum class Phase { Planning, Advancing, InRange, Attacking, Responding, FallingBack, InGate };

    using CpuState::CpuState;

    /// It keeps its target, so that a group sent again goes on where it was.
    void enter() override { m_phase = Phase::Planning; }
    bool update() override;
    CpuStateID stateId() const override { return CpuStateID::Attack; }
    void onSquadronJoined(Squadron& squadron) override;
    bool isInGate() const override { return m_phase == Phase::InGate; }
    void saveMembers(SaveGameData& data) const override;
    void loadMembers(SaveGameData& data) override;

    Phase getPhase() const { return m_phase; }
    /// 0 while it has none.
    std::int32_t getTargetId() const { return m_targetId; }

private:
    FleetTarget* target() const;
    /// Such a group attacks whatever the odds.
    bool isBig() const;
    /// The factors scale the two sides' strength.
    bool isOutmatched(const MilitaryValues& own, const MilitaryValues& enemy, float enemyFactor = 1.0f,
                      float ownFactor = 1.0f) const;
    void replan();

    // Each of these three returns whether it has acted.
    bool answerDefence();
    bool fallBackWhenOutmatched();
    bool engageNearby();
    /// Returns whether the group goes on.
    bool planAdvance();
    void startLeg(const vector3& goal);
    void advance();
    void urgeStragglers();
    void engageTarget();
    void fallBack(const std::optional<vector3>& point);

    Phase m_phase = Phase::Planning;
    std::int32_t m_targetId = 0;
    std::int32_t m_responseId = 0;  // the defend target that it is answering
    vector3 m_destination;          // of the present leg
    vector3 m_fallbackPoint;
    bool m_engaged = false;
    float m_time = 0.0f;  // of the last attack order
    std::optional<float> m_waitStart;
    int m_reorderCount = 0;
};
