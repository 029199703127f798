/*
 * Keeps the places a computer player defends and the squadrons it may attack, samples the forces
 * around them, and picks targets and meeting places from the results. sampleAll() refreshes the
 * areas and values that the scores rely on, so a choice weighs forces as of the last sampling but
 * measures distances to where squadrons are now. Choices go through findBest(), where a candidate
 * without a score is left out. The tracker remembers targets by id, and forgetMissing() sets an id
 * back to 0 once its target has left the list.
 */
#include "CPUPlayer/Fleet/FleetTargets.h"

#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Sim/Save/SaveValue.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kPointRadius = 4000.0f;
constexpr float kSquadronRadius = 6000.0f;
constexpr float kDefendHoldTime = 10.0f;
constexpr int kPointsPerPriority = 10;

// A target with more than a few collectors and drop-offs is worth more.
constexpr int kDropOffWeight = 3;
constexpr int kOrdinaryEconomy = 6;
constexpr int kPointsPerEconomy = 15;

/// How a score falls with the distance.
struct Falloff {
    float freeDistance;
    float distancePerPoint;

    float operator()(float away) const { return std::max((away - freeDistance) / distancePerPoint, 0.0f); }
};
// At a distance of 10000 these take off 20, 10 and 50 points. Within the free distance nothing is
// lost, and nothing is gained by being closer still.
constexpr Falloff kFalloff{5000.0f, 250.0f};
constexpr Falloff kDefendFalloff{7500.0f, 250.0f};
constexpr Falloff kResponseFalloff{5000.0f, 100.0f};

constexpr float kLongestResponseTime = 130.0f;
constexpr float kAlwaysRespondDistance = 6000.0f;
constexpr float kGatherOffset = 3000.0f;
constexpr float kRefugeOffset = 2000.0f;

// The nudges keep a place at the very middle from having no direction.
constexpr float kGatherNudgeX = 0.005f;
constexpr float kRefugeNudgeZ = 0.0005f;

/// The enemy is taken to come from the middle of the map.
vector3 towardsMiddle(const vector3& point, const vector3& direction, float offset) {
    // The inverse square root scales the direction to length 1, so the step is as long as the
    // offset. A zero direction has no inverse length, so callers must nudge it first.
    return point - direction * (offset * fastInvSqrt(direction.lengthSq()));
}

}  // namespace

vector3 FleetTarget::getPosition() const {
    // A target that has lost its squadron stays at the centre of its last area, as a fixed point
    // does.
    return getSquadron() ? getSquadron()->getPosition() : area.centre;
}

void FleetTarget::sample(const CpuCommon& common, float holdTime) {
    // The area is built anew, so nothing gathered before is counted twice; only the radius carries
    // over. The centre follows the squadron.
    area = {.centre = getPosition(), .radius = area.radius};
    area.gather(common, true);
    area.summarise();

    if (area.enemyValues.count() > 0) {
        lastSeen = CpuCommon::now();
        enemyValues = area.enemyValues;
        threat = strengthMargin(enemyValues, area.ownValues);
    } else if (CpuCommon::now() - lastSeen >= holdTime) {
        enemyValues = {};
        threat = kNoThreat;
    }
}

// The lists

FleetTarget* FleetTargetList::find(std::int32_t id) const {
    const auto found = std::ranges::find(m_targets, id, &FleetTarget::id);
    return found != end() ? found->get() : nullptr;
}

FleetTarget* FleetTargetList::findSquadron(const Squadron& squadron) const {
    const auto found = std::ranges::find(m_targets, &squadron, &FleetTarget::getSquadron);
    return found != end() ? found->get() : nullptr;
}

FleetTarget& FleetTargetList::add(const vector3& position, float radius, std::int32_t priority, TargetKind kind) {
    // Each target is allocated on its own, so references to it survive the growth and reordering
    // of the list, until it is removed.
    FleetTarget& target = *m_targets.emplace_back(std::make_unique<FleetTarget>());
    target.id = m_nextId++;
    target.priority = priority;
    target.kind = kind;
    target.area = {.centre = position, .radius = radius};
    return target;
}

std::int32_t FleetTargetList::addSquadron(Squadron& squadron, std::int32_t priority, TargetKind kind) {
    // Adding a squadron again makes no second target: it renews the priority and radius and
    // returns the same id, while the kind stays as first given.
    FleetTarget* target = findSquadron(squadron);
    if (!target) {
        target = &add(squadron.getPosition(), kSquadronRadius, priority, kind);
        target->squadron.add(&squadron);
    }
    target->priority = priority;
    target->area.radius = kSquadronRadius;
    return target->id;
}

void FleetTargetList::remove(std::int32_t id) {
    if (const auto found = std::ranges::find(m_targets, id, &FleetTarget::id); found != m_targets.end()) {
        // The last target fills the gap, so removal changes the order of the list, and with it
        // which of two equal scores wins in findBest().
        std::swap(*found, m_targets.back());
        m_targets.pop_back();
    }
}

void FleetTargetList::removeSquadron(const Squadron& squadron) {
    if (const FleetTarget* target = findSquadron(squadron))
        remove(target->id);
}

void FleetTargetList::prune() {
    // After a removal the index stays put, because another target has moved into that place and
    // must be looked at too.
    for (std::size_t i = 0; i < m_targets.size();) {
        if (m_targets[i]->fixed || m_targets[i]->getSquadron())
            ++i;
        else
            remove(m_targets[i]->id);
    }
}

void FleetTargetList::setPriority(TargetKind kind, std::int32_t priority) {
    for (const auto& target : m_targets) {
        if (target->kind == kind)
            target->priority = priority;
    }
}

FleetTarget* FleetTargetList::findBest(const std::function<std::optional<float>(const FleetTarget&)>& score) const {
    FleetTarget* best = nullptr;
    std::optional<float> bestScore;
    for (const auto& target : m_targets) {
        // An empty optional is less than any value, so the first real score wins however low it
        // is, and a target without one never does. Equal scores keep the earlier target.
        if (const std::optional<float> points = score(*target); points > bestScore) {
            best = target.get();
            bestScore = points;
        }
    }
    return best;
}

namespace {

struct SavedTarget {
    std::int32_t id = 0;
    std::int32_t priority = 0;
    float radius = 0.0f;
    bool fixed = false;
    vector3 point;
    std::int32_t squadronId = 0;

    auto savedMembers() { return std::tie(id, priority, radius, fixed, point, squadronId); }
};

}  // namespace

void FleetTargetList::saveValue(SaveGameData& data) const {
    std::vector<SavedTarget> records;
    for (const auto& target : m_targets) {
        // One whose squadron is gone stays until the next pruning, which would otherwise find the others in another
        // order.
        const Squadron* squadron = target->getSquadron();
        records.push_back({target->id, target->priority, target->area.radius, target->fixed, target->area.centre,
                           squadron ? squadron->getID() : 0});
    }
    data.write(records);
    data.write(m_nextId);
}

void FleetTargetList::loadValue(SaveGameData& data) {
    m_targets.clear();
    for (const SavedTarget& record : data.read<std::vector<SavedTarget>>()) {
        // The fresh id that add() gives is replaced by the saved one at once. The counter is read
        // after the loop, since each add() has advanced it.
        FleetTarget& target = add(record.point, record.radius, record.priority, TargetKind::MotherShip);
        target.id = record.id;
        target.fixed = record.fixed;
        // If the squadron cannot be found, the target is left without one and goes at the next
        // prune().
        if (Squadron* squadron = record.fixed ? nullptr : Universe::instance().findSquadronByID(record.squadronId))
            target.squadron.add(squadron);
    }
    data.read(m_nextId);
}

// Choices

std::int32_t FleetTargetTracker::addDefendPoint(const vector3& point, std::int32_t priority, TargetKind kind) {
    FleetTarget& target = defend.add(point, kPointRadius, priority, kind);
    // Without this mark prune() would drop the point, as it has no squadron.
    target.fixed = true;
    return target.id;
}

void FleetTargetTracker::forgetMissing() {
    if (!attack.find(chosen))
        chosen = 0;
    if (!attack.find(previous))
        previous = 0;
    // This id is looked up among the defend targets, unlike the other two.
    if (!defend.find(capture))
        capture = 0;
}

void FleetTargetTracker::sampleAll() {
    for (const auto& target : defend)
        target->sample(m_common, kDefendHoldTime);
    for (const auto& target : attack)
        target->sample(m_common, 0.0f);
}

int FleetTargetTracker::economyBonus(const Squadrons& squadrons) const {
    int economy = 0;
    for (const Squadron* squadron : squadrons) {
        economy += m_common.classifier->is(*squadron, CpuClass::Collector) ? 1 : 0;
        economy += m_common.classifier->is(*squadron, CpuClass::DropOff) ? kDropOffWeight : 0;
    }
    // Six collectors and one drop-off weigh 9, which is 3 above the ordinary and gives 45 points;
    // a weight of 6 or less gives none.
    return std::max(economy - kOrdinaryEconomy, 0) * kPointsPerEconomy;
}

/// High for an important target whose other defenders are outmatched.
int FleetTargetTracker::needOf(const FleetTarget& target, const SquadronList& group) const {
    MilitaryValues others;
    for (const Squadron* squadron : target.area.own) {
        // The asking group's own squadrons are left out, so its presence does not make the target
        // look well defended and send it away.
        if (!group.contains(squadron))
            others.add(*squadron);
    }
    const auto priority = static_cast<double>(target.priority);
    // With priority 4, an enemy strength of 30 against the others and 50 the other way round, the
    // need is 40 + 60 - 50 = 50.
    return toInt(priority * kPointsPerPriority +
                 std::trunc(strengthAgainst(target.enemyValues, others) * priority / 2.0) -
                 strengthAgainst(others, target.enemyValues));
}

FleetTarget* FleetTargetTracker::bestDefendTarget(const SquadronList& group) const {
    return defend.findBest([&](const FleetTarget& target) {
        return static_cast<float>(needOf(target, group)) -
               std::trunc(kDefendFalloff(distance(group[0]->getPosition(), target.getPosition())));
    });
}

FleetTarget* FleetTargetTracker::bestResponseTarget(const SquadronList& group) const {
    // This is as far as the slowest member flies in 130 seconds: 13000 at a speed of 100. The
    // group must not be empty, since its first squadron gives the position.
    const float range = kLongestResponseTime * slowestSpeed(group);
    return defend.findBest([&](const FleetTarget& target) -> std::optional<float> {
        const float away = distance(group[0]->getPosition(), target.getPosition());
        if (target.enemyCount() <= 0 || away > range)
            return std::nullopt;
        const float score = static_cast<float>(needOf(target, group)) - std::trunc(kResponseFalloff(away));
        // A negative score still counts within 6000, so a group does not ignore an attack beside
        // it for being a poor choice.
        return score >= 0.0f || away <= kAlwaysRespondDistance ? std::optional(score) : std::nullopt;
    });
}

FleetTarget* FleetTargetTracker::findThreatNear(const vector3& point, float radius) const {
    return defend.findBest([&](const FleetTarget& target) -> std::optional<float> {
        if (!target.isAttacked() || distance(point, target.getPosition()) >= radius)
            return std::nullopt;
        // Adding one keeps the priority in play even at a count of 0.
        return static_cast<float>(target.enemyCount() + 1) * static_cast<float>(target.priority);
    });
}

std::optional<vector3> FleetTargetTracker::gatherPoint(const vector3& from, float radius) const {
    const FleetTarget* nearest =
        defend.findBest([&](const FleetTarget& target) { return -distance(from, target.getPosition()); });
    if (!nearest)
        return std::nullopt;

    vector3 sum;
    float count = 0.0f;
    for (const auto& target : defend) {
        // The nearest target is let in by identity, so the count is at least 1 and the division
        // below is sound even for a radius of 0.
        if (target.get() == nearest || distance(target->getPosition(), nearest->getPosition()) < radius) {
            sum += target->getPosition();
            ++count;
        }
    }
    vector3 middle = sum / count;
    middle.x += kGatherNudgeX;
    // A middle 10000 from the origin gives a point about 7000 from it, on the side from which the
    // enemy is expected.
    return towardsMiddle(middle, middle, kGatherOffset);
}

std::optional<vector3> FleetTargetTracker::refugePoint(const vector3& from) const {
    const FleetTarget* safest = defend.findBest([&](const FleetTarget& target) {
        // Safety is the defenders' margin over the remembered enemy, so a place attacked a moment
        // ago still looks dangerous during its hold time.
        return static_cast<float>(strengthMargin(target.area.ownValues, target.enemyValues)) -
               kFalloff(distance(from, target.getPosition()));
    });
    if (!safest)
        return std::nullopt;
    const vector3 place = safest->getPosition();
    return towardsMiddle(place, place + vector3{0.0f, 0.0f, kRefugeNudgeZ}, kRefugeOffset);
}

int FleetTargetTracker::attackTargetScore(const FleetTarget& target, const vector3& from) const {
    const AnalysisArea& area = target.area;
    // With priority 5, no economy bonus, a margin of -40 and a distance of 10000, the score is 50
    // - 20 - 20 = 10.
    return toInt(static_cast<double>(target.priority) * kPointsPerPriority + economyBonus(area.enemies) +
                 strengthMargin(area.ownValues, area.enemyValues) / 2 -
                 std::trunc(kFalloff(distance(from, target.getPosition()))));
}
