// The places that a computer player defends and attacks, and how it chooses among them.
#pragma once

#include "CPUPlayer/AllianceAnalysis.h"
#include "Squadron/SquadronList.h"

#include <memory>
#include <optional>

/// What scripts set priorities by. They know the first three as TT_MotherShip, TT_Builder and TT_Refinery.
enum class TargetKind : std::int32_t { MotherShip = 0, Builder = 1, Refinery = 2, Other = 3 };

/// A squadron or a fixed point, and the forces round it.
struct FleetTarget {
    static constexpr int kNoThreat = -9999;
    static constexpr int kNegligibleEnemies = 2;  ///< Of enemy count, which calls for no answer.

    /// Null for a fixed point, and once the squadron is gone.
    Squadron* getSquadron() const { return squadron.get(0); }
    vector3 getPosition() const;
    int enemyCount() const { return enemyValues.count(); }
    /// More than a stray ship or two.
    bool isAttacked() const { return enemyCount() > kNegligibleEnemies; }
    /// Looks who is there now. Enemies who have left are remembered for that many seconds.
    void sample(const CpuCommon& common, float holdTime);

    std::int32_t id = 0;
    std::int32_t priority = 0;
    TargetKind kind = TargetKind::MotherShip;
    bool fixed = false;
    SquadronList squadron;
    AnalysisArea area;

    MilitaryValues enemyValues;
    int threat = kNoThreat;  ///< Above 0 when the enemies there are the stronger.
    float lastSeen = 0.0f;
};

/// Targets by their ids, which start at 1 and are not used again. An id that names none is ignored.
class FleetTargetList {
public:
    using Targets = std::vector<std::unique_ptr<FleetTarget>>;

    Targets::const_iterator begin() const { return m_targets.begin(); }
    Targets::const_iterator end() const { return m_targets.end(); }
    FleetTarget* find(std::int32_t id) const;

    FleetTarget& add(const vector3& position, float radius, std::int32_t priority, TargetKind kind);
    /// A squadron that is a target already only gets the new priority. Returns the id.
    std::int32_t addSquadron(Squadron& squadron, std::int32_t priority, TargetKind kind);
    void remove(std::int32_t id);
    void removeSquadron(const Squadron& squadron);
    /// Drops the targets whose squadrons have left the game.
    void prune();
    void setPriority(TargetKind kind, std::int32_t priority);

    /// The first with the highest score among those that `score` gives one; null when it gives none.
    FleetTarget* findBest(const std::function<std::optional<float>(const FleetTarget&)>& score) const;

    void saveValue(SaveGameData& data) const;
    void loadValue(SaveGameData& data);

private:
    FleetTarget* findSquadron(const Squadron& squadron) const;

    Targets m_targets;
    std::int32_t m_nextId = 1;
};

/// Both lists, and the places and choices that follow from them alone.
class FleetTargetTracker {
public:
    explicit FleetTargetTracker(const CpuCommon& common) : m_common(common) {}

    std::int32_t addDefendPoint(const vector3& point, std::int32_t priority, TargetKind kind);
    /// Lets go of the chosen, previous and capture targets that have left their lists.
    void forgetMissing();
    void sampleAll();

    // Each gives null, or nothing, when no target qualifies.

    /// Where a group that stays at home is needed most.
    FleetTarget* bestDefendTarget(const SquadronList& group) const;
    /// What is worth calling an attacking group back for.
    FleetTarget* bestResponseTarget(const SquadronList& group) const;
    FleetTarget* findThreatNear(const vector3& point, float radius) const;
    /// In front of the defend targets that lie within `radius` of the nearest one.
    std::optional<vector3> gatherPoint(const vector3& from, float radius) const;
    /// In front of the safest defend target.
    std::optional<vector3> refugePoint(const vector3& from) const;

    int attackTargetScore(const FleetTarget& target, const vector3& from) const;

    FleetTargetList defend;
    FleetTargetList attack;

    // Ids, or 0.
    std::int32_t chosen = 0;    ///< The attack target that was chosen last.
    std::int32_t previous = 0;  ///< The one that was, when a group fell back.
    std::int32_t capture = 0;   ///< The defend target at which enemies who can capture are shot first.

    std::int32_t chosenEnemy = -1;  ///< The owner of the chosen target.

private:
    int economyBonus(const Squadrons& squadrons) const;
    int needOf(const FleetTarget& target, const SquadronList& group) const;

    const CpuCommon& m_common;
};
