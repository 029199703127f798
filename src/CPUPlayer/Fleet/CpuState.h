// What a computer player's group can be doing. A state takes one step at every slow tick, and acts through orders
// alone.
#pragma once

#include "Math/Vector.h"

#include <cstdint>

class CpuCommon;
class FleetGroup;
class SaveGameData;
class Squadron;
struct AnalysisArea;

enum class CpuStateID : std::int32_t { Idle = 0, Attack = 1, Defend = 2, Scout = 3, OneShot = 4 };  // saved by value
constexpr std::size_t kCpuStateCount = 5;

/// The base of the states. Its group has squadrons, all of them awake, whenever it is updated.
class CpuState {
public:
    CpuState(CpuCommon& common, FleetGroup& group) : m_common(common), m_group(group) {}
    virtual ~CpuState() = default;

    /// The group keeps one of each state, so a state that it comes back to remembers what it had found out; this
    /// starts only its steps afresh.
    virtual void enter() = 0;
    /// False sends the group back to being idle, as it was left.
    virtual bool update() = 0;
    virtual CpuStateID stateId() const = 0;
    /// Sends a newcomer after the group.
    virtual void onSquadronJoined(Squadron& squadron) {}
    virtual bool isInGate() const { return false; }

    /// What a saved game keeps of the state besides its id, so that a loaded game goes on as the saved one would.
    virtual void saveMembers(SaveGameData& data) const {}
    virtual void loadMembers(SaveGameData& data) {}

protected:
    static constexpr float kSecondsBetweenAttackOrders = 5.0f;
    static constexpr float kGatheredRadius = 2500.0f;
    static constexpr float kHomeRadius = 6000.0f;  ///< Defend targets as close as this count as one place.

    CpuCommon& m_common;
    FleetGroup& m_group;
};

/// A group that is still too small waits at home, and meets only the threats that come near.
class IdleState final : public CpuState {
public:
    using CpuState::CpuState;

    void enter() override { m_phase = Phase::None; }
    bool update() override;
    CpuStateID stateId() const override { return CpuStateID::Idle; }
    void saveMembers(SaveGameData& data) const override;
    void loadMembers(SaveGameData& data) override;

private:
    enum class Phase { None, Gathering, Engaging, Regrouping };

    bool meetThreat();
    void gatherAt(const vector3& point);

    Phase m_phase = Phase::None;
    float m_engageTime = 0.0f;
};

/// Protects the defend target that needs it most.
class DefendState final : public CpuState {
public:
    using CpuState::CpuState;

    void enter() override {
        m_phase = Phase::None;
        m_targetId = 0;
    }
    bool update() override;
    CpuStateID stateId() const override { return CpuStateID::Defend; }
    void onSquadronJoined(Squadron& squadron) override;
    bool isInGate() const override { return m_phase == Phase::InGate; }
    void saveMembers(SaveGameData& data) const override;
    void loadMembers(SaveGameData& data) override;

private:
    enum class Phase { None, Moving, Engaging, InGate };

    bool travelFar(const vector3& destination);
    void standGuard(const vector3& place);

    Phase m_phase = Phase::None;
    std::int32_t m_targetId = 0;
    float m_engageTime = 0.0f;
};

/// Flies past the enemy's assets, and keeps out of fights.
class ScoutState final : public CpuState {
public:
    using CpuState::CpuState;

    void enter() override {
        m_phase = Phase::Choosing;
        m_targetId = 0;
    }
    bool update() override;
    CpuStateID stateId() const override { return CpuStateID::Scout; }
    std::int32_t getTargetId() const { return m_targetId; }
    void saveMembers(SaveGameData& data) const override;
    void loadMembers(SaveGameData& data) override;

private:
    enum class Phase { Choosing, Travelling, Holding, Evading };

    void chooseDestination();
    bool travel(const AnalysisArea& area);
    bool evade(const AnalysisArea& area);
    void setOut();
    void finishTrip();

    Phase m_phase = Phase::Choosing;
    std::int32_t m_targetId = 0;
    vector3 m_destination;
    vector3 m_evasionPoint;
};

/// Moves a platform, which can do so only once, to a useful place.
class OneShotState final : public CpuState {
public:
    using CpuState::CpuState;

    void enter() override { m_done = false; }
    bool update() override;
    CpuStateID stateId() const override { return CpuStateID::OneShot; }
    void saveMembers(SaveGameData& data) const override;
    void loadMembers(SaveGameData& data) override;

private:
    bool m_done = false;
};
