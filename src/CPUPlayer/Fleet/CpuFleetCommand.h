#pragma once

#include "CPUPlayer/Fleet/FleetGroup.h"
#include "CPUPlayer/Fleet/FleetTargets.h"
#include "Sim/Save/Saveable.h"

#include <map>

class CpuTurn;
class LuaLibrary;
class MergeFinder;

/// The military side of a computer player. Every squadron that can fight or scout starts as a group of its own; groups
/// that meet merge; one that is large enough defends, until the script asks for an attack.
class CpuFleetCommand final : public Saveable {
public:
    using Groups = std::vector<std::unique_ptr<FleetGroup>>;

    CpuFleetCommand(CpuCommon& common, LuaLibrary& functions);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    // News of squadrons
    void addOwnSquadron(Squadron& squadron);
    void removeOwnSquadron(Squadron& squadron);
    void ownHyperspaceStatus(Squadron& squadron, bool entering);
    void addEnemySquadron(Squadron& squadron);
    void removeEnemySquadron(const Squadron& squadron) {
        m_targets.attack.removeSquadron(squadron);
        m_targets.forgetMissing();
    }

    /// Drops the groups and targets that are gone.
    void fastUpdate();
    /// Looks at the targets and weighs the players, as the turn finds them.
    void slowUpdate(CpuTurn& turn);
    /// Gives the groups their orders.
    void processMilitary();
    /// Switches cloaks and defense fields.
    void processPassiveAbilities();

    FleetTargetTracker& targets() { return m_targets; }
    const Groups& getGroups() const { return m_groups; }
    bool isUnderAttack() const { return m_underAttack; }
    /// A dead player keeps its last.
    MilitaryValues playerValues(int playerIndex) const;

    // What the states ask. Each gives null, or nothing, when there is none.

    /// Also remembers it, and its owner, as the chosen ones.
    FleetTarget* chooseAttackTarget(const FleetGroup& group);
    /// An attack target that no scout is on its way to.
    const FleetTarget* scoutTarget(const FleetGroup& group);
    /// A little way out from the nearest builder.
    std::optional<vector3> scoutPoint(const vector3& from) const;
    /// An open gate of the player's that saves enough time.
    const Squadron* findGate(const vector3& from, const vector3& to, float speed) const;
    MilitaryValues enemiesAlongPath(const vector3& from, const vector3& to) const;

    // Over the groups that attack a target; those that have none yet count too.
    MilitaryValues valuesOfAttackers(std::int32_t targetId) const;
    MilitaryValues valuesOfArrivedAttackers(std::int32_t targetId) const;
    float minArrivalOfOtherAttackers(const FleetTarget& target, const FleetGroup& group) const;

private:
    static constexpr int kNobody = -1;

    void registerDefendTarget(Squadron& squadron);
    void assign(Squadron& squadron, bool active);
    void removeGroupsIf(const std::function<bool(FleetGroup&)>& remove);
    void evaluateThreats();

    /// What merging compares of the group that looks for a partner, read once for its walk over all of them.
    struct Joiner {
        const FleetGroup& group;
        vector3 place;
        std::size_t size = 0;
        int count = 0;
        CpuStateID state = CpuStateID::Idle;
    };
    bool canMerge(const Joiner& joiner, const FleetGroup& partner) const;
    bool wouldHoldUp(const FleetGroup& group, const FleetGroup& partner) const;
    /// Lets each group that can give its squadrons to another do so, and drops it.
    void mergeGroups();
    /// Returns whether the group has given its squadrons to another, found by the finder if there is one.
    bool mergeAway(FleetGroup& group, MergeFinder* finder);
    void activateGroups();
    void sendAttackQuota();
    void splitOffStragglers(FleetGroup& group);

    std::vector<const FleetGroup*> attackersOf(std::int32_t targetId) const;
    std::optional<float> scoreAttackTarget(const FleetTarget& target, const FleetGroup& group) const;

    void saveStateMachines(SaveGameData& data) const;
    void loadStateMachines(SaveGameData& data);
    /// What the groups' states and the targets have seen and done, which nothing else would restore.
    void saveRecollection(SaveGameData& data) const;
    void loadRecollection(SaveGameData& data);

    CpuCommon& m_common;
    Groups m_groups;  // the last fills the place of one that goes
    FleetTargetTracker m_targets;
    std::map<int, MilitaryValues> m_playerValues;
    bool m_attackNowFlag = false;  // until a group has been sent

    // From the last look at the defend targets.
    bool m_underAttack = false;
    bool m_haveBeenAttacked = false;
    float m_lastTimeAttack = 0.0f;
    int m_underAttackValue = 0;
    int m_underAttackThreat = 0;
    int m_attacker = kNobody;
};
