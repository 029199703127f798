#pragma once

#include "CPUPlayer/Fleet/CpuState.h"
#include "Rules/MilitaryValues.h"
#include "Sim/CommandType.h"
#include "Squadron/SquadronList.h"

#include <array>
#include <functional>
#include <memory>

class AttackState;

enum class GroupKind : std::int32_t { Military = 0, Scout = 1, Builder = 2, Gate = 3, Platform = 4 };  // saved by value

/// Squadrons of a computer player that act together, and what they are doing. The first one leads.
class FleetGroup {
public:
    FleetGroup(CpuCommon& common, GroupKind kind, bool active);
    FleetGroup(const FleetGroup&) = delete;
    ~FleetGroup();

    GroupKind getKind() const { return m_kind; }
    /// Whether it has ever been large enough to be sent anywhere.
    bool isActive() const { return m_active; }
    void activate() { m_active = true; }

    /// Starts the steps of that state afresh.
    void setState(CpuStateID id);
    const CpuState& getState() const { return *m_state; }
    CpuState& getState() { return *m_state; }
    CpuStateID getStateId() const { return m_state->stateId(); }
    /// Null in any other state.
    const AttackState* asAttacker() const;
    void update();

    const SquadronList& getSquadrons() const { return m_squadrons; }
    void addSquadron(Squadron& squadron);
    void removeSquadron(Squadron& squadron) { m_squadrons.remove(&squadron); }
    /// There must be one.
    Squadron& getLeader() const { return *m_squadrons[0]; }
    const vector3& getPosition() const;
    /// The leader's position when notePlace() was last called. Orders move nobody until they are carried out, so
    /// while a fleet gives them this stays true of a group that keeps its leader, and costs a walk to the leader less.
    const vector3& getNotedPlace() const { return m_notedPlace; }
    /// A group without squadrons keeps what it had.
    void notePlace();

    void updateValues();
    const MilitaryValues& getValues() const { return m_values; }
    const vector3& getCentre() const { return m_centre; }

    bool any(const std::function<bool(const Squadron&)>& test) const;
    /// It has squadrons, and none of them sleeps.
    bool isAwake() const;
    bool hasLivingShip() const;
    bool hasCommandOfType(CommandType type) const;
    bool hasEnemiesNear() const;
    /// The distance of the farthest member.
    float spreadAround(const vector3& point) const;
    /// The members that are neither near the point nor on their way there; one that has stopped to fight is not.
    SquadronList toGather(const vector3& point, float radius) const;
    /// The same, and also those that are fighting near it.
    SquadronList toRegroup(const vector3& point, float radius) const;

private:
    CpuCommon& m_common;
    GroupKind m_kind;
    bool m_active;
    SquadronList m_squadrons;
    std::array<std::unique_ptr<CpuState>, kCpuStateCount> m_states;  // by their ids
    CpuState* m_state = nullptr;

    // As of the last slow tick.
    MilitaryValues m_values;
    vector3 m_centre;
    vector3 m_notedPlace;
};
