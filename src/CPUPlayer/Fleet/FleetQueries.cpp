// What the states of the groups ask the fleet command.
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Economy/CpuBuildManager.h"
#include "CPUPlayer/Fleet/AttackState.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

// What the choice of an attack target leans towards.
constexpr float kCurrentTargetBonus = 75.0f;
constexpr float kPreviousTargetBonus = 25.0f;
constexpr float kAttackerBonus = 100.0f;
constexpr float kChosenEnemyBonus = 75.0f;
constexpr float kOverkillRatio = 2.5f;  // of attackers to defenders, from which more are discouraged
constexpr float kOverkillPenalty = 100.0f;

constexpr float kScoutDistancePerPriority = 10000.0f;
constexpr float kScoutPointDistance = 3000.0f;
constexpr float kScoutPointNearGoal = 3500.0f;
constexpr float kScoutPointNearShare = 0.2f;

// What a gate must save to be worth it.
constexpr float kGateSavedDistance = 5000.0f;
constexpr float kGateSavedSeconds = 80.0f;

constexpr float kPathHalfWidth = 5500.0f;

}  // namespace

std::optional<float> CpuFleetCommand::scoreAttackTarget(const FleetTarget& target, const FleetGroup& group) const {
    // No score at all, unlike a low one, rules the target out. The enemy count is also the divisor
    // of the odds below, so it must be positive.
    if (!target.getSquadron() || target.enemyCount() <= 0)
        return std::nullopt;
    const int owner = target.getSquadron()->getPlayerIndex();
    // While the player named by the tuning is alive and not neutral, only its targets can be
    // scored. If there is no such player, or it has died, all players but allies are open again.
    const Player* forced = Universe::instance().getPlayer(m_common.tuning.overrideChooseEnemy);
    if (m_common.isAlly(owner) || (forced && !forced->isNeutral() && forced->isAlive() && forced->getIndex() != owner))
        return std::nullopt;

    auto score = static_cast<float>(m_targets.attackTargetScore(target, group.getPosition()));
    // Nine attackers against three enemies give odds of 3, above 2.5, and cost the target 300
    // points; seven against three give 2.33 and cost nothing. A group already on this target gets
    // its bonus instead and skips the penalty, so its own numbers do not drive it away.
    const float odds =
        static_cast<float>(valuesOfAttackers(target.id).count()) / static_cast<float>(target.enemyCount());
    if (group.asAttacker() && group.asAttacker()->getTargetId() == target.id)
        score += kCurrentTargetBonus;
    else if (odds > kOverkillRatio)
        score = std::trunc(score - odds * kOverkillPenalty);

    if (target.id == m_targets.previous)
        score += kPreviousTargetBonus;
    // A player who is both the attacker and the chosen enemy earns only the first bonus, 100 and
    // not 175.
    if (owner == m_attacker)
        score += kAttackerBonus;
    else if (owner == m_targets.chosenEnemy)
        score += kChosenEnemyBonus;
    return score;
}

FleetTarget* CpuFleetCommand::chooseAttackTarget(const FleetGroup& group) {
    FleetTarget* best =
        m_targets.attack.findBest([&](const FleetTarget& target) { return scoreAttackTarget(target, group); });
    // Finding nothing clears the chosen target but leaves the chosen enemy, so later choices still
    // lean towards that player. A best target surely has a squadron, since those without one get
    // no score.
    m_targets.chosen = best ? best->id : 0;
    if (best)
        m_targets.chosenEnemy = best->getSquadron()->getPlayerIndex();
    return best;
}

const FleetTarget* CpuFleetCommand::scoutTarget(const FleetGroup& group) {
    const auto isScouted = [&](const FleetTarget& target) {
        // The asking group is among those looked at, so a target it is itself still scouting is
        // turned down as well.
        return std::ranges::any_of(m_groups, [&](const auto& other) {
            const auto* scout = dynamic_cast<const ScoutState*>(&other->getState());
            return scout && scout->getTargetId() == target.id;
        });
    };
    // This runs the full attack choice, so the chosen target and enemy are overwritten even if the
    // target is then passed over as already scouted.
    if (const FleetTarget* chosen = chooseAttackTarget(group); chosen && !isScouted(*chosen))
        return chosen;

    return m_targets.attack.findBest([&](const FleetTarget& target) -> std::optional<float> {
        const Ship* ship = target.getSquadron() ? target.getSquadron()->getFirstShip() : nullptr;
        if (!ship || ship->isFowVisible() || isScouted(target))
            return std::nullopt;
        // Each 10000 of distance costs one point of priority: priority 5 at 30000 scores 2 and
        // loses to priority 3 at 5000, which scores 2.5.
        return static_cast<float>(target.priority) -
               distance(group.getPosition(), target.getPosition()) / kScoutDistancePerPriority;
    });
}

std::optional<vector3> CpuFleetCommand::scoutPoint(const vector3& from) const {
    const std::vector<Ship*> builders = m_common.buildManager->builders();
    if (builders.empty())
        return std::nullopt;
    const vector3 home = (*std::ranges::min_element(builders, {}, [&](const Ship* builder) {
                             return distanceSq(builder->getPosition(), from);
                         }))->getPosition();

    const FleetTarget* chosen = m_targets.attack.find(m_targets.chosen);
    // With no chosen target the way leads towards the origin of the map.
    const vector3 way = (chosen ? chosen->getPosition() : vector3{}) - home;
    // A goal more than 3500 away puts the point exactly 3000 from the builder; a nearer one puts
    // it a fifth of the way, so 600 out for a goal at 3000. The second case also avoids dividing
    // by zero when the goal is the builder's own place.
    return home +
           way * (way.length() > kScoutPointNearGoal ? kScoutPointDistance / way.length() : kScoutPointNearShare);
}

const Squadron* CpuFleetCommand::findGate(const vector3& from, const vector3& to, float speed) const {
    Squadrons gates;
    for (const auto& group : m_groups) {
        if (group->getKind() == GroupKind::Gate && !group->getSquadrons().empty())
            gates.push_back(&group->getLeader());
    }
    // A passage needs an entrance and an exit, so a single gate cannot help.
    if (gates.size() < 2)
        return nullptr;

    const float direct = distance(from, to);
    float best = direct;
    const Squadron* found = nullptr;
    for (const Squadron* gate : gates) {
        const auto* command =
            dynamic_cast<const FormHyperspaceGateCommand*>(gate->getCommandOfType(CommandType::FormHyperspaceGate));
        const Squadron* exit = command ? command->getPartnerSquadron() : nullptr;
        if (!exit)
            continue;
        const float flown = distance(from, gate->getPosition()) + distance(exit->getPosition(), to);
        // Take a direct way of 60000 at speed 400, which lasts 150 seconds. A gate that leaves
        // 20000 to fly takes 50 seconds, so it saves more than both 5000 and 80 seconds and is
        // taken. The margin is stored in the best value too, so a later gate only has to beat
        // 20000, not 15000.
        if (flown + kGateSavedDistance < best && direct / speed > flown / speed + kGateSavedSeconds) {
            found = gate;
            best = flown + kGateSavedDistance;
        }
    }
    return found;
}

// The line goes on beyond both ends.
MilitaryValues CpuFleetCommand::enemiesAlongPath(const vector3& from, const vector3& to) const {
    MilitaryValues sum;
    // Equal ends give no direction to normalise, so the sum stays empty.
    if (from == to)
        return sum;
    const vector3 direction = (to - from).normalized();
    for (const AnalysisArea& area : m_common.allianceAnalysis->getEnemyAreas()) {
        // The direction has length 1, so the length of the cross product is the distance of the
        // area's centre from the line.
        if (cross(direction, area.centre - from).length() < kPathHalfWidth)
            sum += area.ownValues;
    }
    return sum;
}

std::vector<const FleetGroup*> CpuFleetCommand::attackersOf(std::int32_t targetId) const {
    std::vector<const FleetGroup*> attackers;
    for (const auto& group : m_groups) {
        const AttackState* attack = group->asAttacker();
        // A target id of 0 means that the group has not chosen yet, so it counts towards each
        // target asked about. Groups that are only responding to a threat do not count.
        if (attack && attack->getPhase() != AttackState::Phase::Responding &&
            (attack->getTargetId() == targetId || attack->getTargetId() == 0))
            attackers.push_back(group.get());
    }
    return attackers;
}

MilitaryValues CpuFleetCommand::valuesOfAttackers(std::int32_t targetId) const {
    MilitaryValues sum;
    for (const FleetGroup* group : attackersOf(targetId))
        sum += group->getValues();
    return sum;
}

MilitaryValues CpuFleetCommand::valuesOfArrivedAttackers(std::int32_t targetId) const {
    MilitaryValues sum;
    for (const FleetGroup* group : attackersOf(targetId)) {
        const AttackState::Phase phase = group->asAttacker()->getPhase();
        if (phase == AttackState::Phase::InRange || phase == AttackState::Phase::Attacking)
            sum += group->getValues();
    }
    return sum;
}

float CpuFleetCommand::minArrivalOfOtherAttackers(const FleetTarget& target, const FleetGroup& group) const {
    // If no other group attacks the target, the largest float comes back, which any real arrival
    // time undercuts.
    float soonest = kFloatMax;
    for (const FleetGroup* other : attackersOf(target.id)) {
        if (other != &group)
            soonest = std::min(soonest, arrivalTime(other->getSquadrons(), target.getPosition()));
    }
    return soonest;
}
