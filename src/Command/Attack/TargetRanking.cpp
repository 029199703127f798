#include "Command/Attack/TargetRanking.h"

#include "Command/Attack/AttackCommandStaticInfo.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Ship.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Static/SobStatic.h"

#include <optional>
#include <tuple>

namespace {

constexpr float kFacingBands = 10.0f;
/// How many targets ahead the ranking asks for where a target is, and twice that for the target itself.
constexpr std::size_t kFetchAhead = 4;

/// What the ranking needs to know of one target. Lower is better throughout.
struct Rank {
    Sob* target = nullptr;
    bool beingCaptured = false;
    int priorityBand = 0;
    bool notPreferred = true;
    int distanceBand = 0;
    std::optional<int> attackerBand;  // of ships only
    float distance = 0.0f;
    vector3 toTarget;
    std::optional<int> facingBand;  // worked out only when all before it tie

    int facing(const Ship& attacker) {
        if (!facingBand)
            facingBand = -floorToInt(dot(attacker.getHeading(), toTarget.normalized()) * kFacingBands);
        return *facingBand;
    }
};

bool isBeingCapturedByFriend(const Sob& target, const Ship& attacker) {
    const Ship* ship = target.asSubSystem() ? target.asSubSystem()->getParentShip() : target.asShip();
    const CaptureManager* capture = ship ? ship->getCaptureManager() : nullptr;
    return capture && capture->getRegisteredShips().any([&](const Sob* boarder) {
        return AllianceManager::areAllied(boarder->getOwnerIndex(), attacker.getOwnerIndex());
    });
}

int bandOf(float distance, float bandSize) {
    return bandSize > 0.0f ? toInt(distance / bandSize) : 0;
}

/// The attacker's priority for each kind of target, asked of its table once for each run of targets of one type:
/// a target list mostly holds many of each.
class Priorities {
public:
    explicit Priorities(const AttackCommandStaticInfo& info) : m_info(info) {}

    float of(const Sob& target) {
        if (const SobStatic* type = &target.getSobStatic(); type != m_type) {
            m_type = type;
            m_priority = m_info.getPriority(attackFamilyOf(target));
        }
        return m_priority;
    }

private:
    const AttackCommandStaticInfo& m_info;
    const SobStatic* m_type = nullptr;
    float m_priority = 0.0f;
};

/// The parts of the rank that weigh most, which are all that most targets need to be turned down. Null where the
/// priority alone turns the target down: against a living best that is not being captured, a worse band loses
/// whether or not the target is being captured, and finding that out reads the target's capture manager.
std::optional<Rank> leadingRankOf(Sob& target, const Ship& attacker, const vector3& from, Priorities& priorities,
                                  const ITweak::CombatInfo& tuning, const Rank& best) {
    const vector3 toTarget = target.getPosition() - from;
    const float distance = toTarget.length();
    const int priorityBand =
        toInt(static_cast<float>(bandOf(distance, tuning.priorityDistanceBandSize)) + priorities.of(target));
    if (best.target && !best.beingCaptured && priorityBand > best.priorityBand && best.target->getHealth() > 0.0f)
        return std::nullopt;
    return Rank{.target = &target,
                .beingCaptured = isBeingCapturedByFriend(target, attacker),
                .priorityBand = priorityBand,
                .distance = distance,
                .toTarget = toTarget};
}

void completeRank(Rank& rank, const Sob* preferred, const ITweak::CombatInfo& tuning) {
    rank.notPreferred = rank.target != preferred;
    rank.distanceBand = bandOf(rank.distance, tuning.distanceBandSize);
    if (const Ship* ship = rank.target->asShip())
        rank.attackerBand =
            -((static_cast<int>(ship->getAttackers().size()) + tuning.attackerBandSize - 1) / tuning.attackerBandSize);
}

/// False where isBetter() is bound to be: for a dead target against any, and for a living one that already loses to a
/// living best on its leading parts.
bool mayBeat(const Sob& target, const Rank& best) {
    return !best.target || target.getHealth() > 0.0f;
}

bool mayBeat(const Rank& leading, const Rank& best) {
    return !best.target || best.target->getHealth() <= 0.0f ||
           std::tuple(leading.beingCaptured, leading.priorityBand) <= std::tuple(best.beingCaptured, best.priorityBand);
}

// Not transitive, as only ships have attackers: the order of the scan matters.
bool isBetter(Rank& a, Rank& b, const Ship& attacker) {
    if (a.target->getHealth() <= 0.0f || b.target->getHealth() <= 0.0f)
        return a.target->getHealth() > 0.0f;
    const bool bothShips = a.attackerBand && b.attackerBand;
    const auto key = [bothShips](const Rank& rank) {
        return std::tuple(rank.beingCaptured, rank.priorityBand, rank.notPreferred, rank.distanceBand,
                          bothShips ? *rank.attackerBand : 0);
    };
    if (key(a) != key(b))
        return key(a) < key(b);
    return std::tuple(a.facing(attacker), a.distance) < std::tuple(b.facing(attacker), b.distance);
}

}  // namespace

Sob* findBestTarget(const Ship& attacker, const Selection& targets, const Sob* preferred) {
    Priorities priorities(AttackCommandStaticInfo::of(attacker));
    const ITweak::CombatInfo& tuning = ITweak::i()->combatInfo;
    const vector3 from = attacker.getPosition();
    Rank best;
    for (std::size_t place = 0, count = targets.size(); place < count; ++place) {
        // The targets lie all over memory: ask for them, and then for where they are, a few turns ahead.
        if (place + 2 * kFetchAhead < count)
            __builtin_prefetch(targets[place + 2 * kFetchAhead]);
        if (place + kFetchAhead < count)
            __builtin_prefetch(&targets[place + kFetchAhead]->getPosition());
        Sob& target = *targets[place];
        if (!mayBeat(target, best))
            continue;
        std::optional<Rank> leading = leadingRankOf(target, attacker, from, priorities, tuning, best);
        if (!leading || !mayBeat(*leading, best))
            continue;
        Rank& rank = *leading;
        completeRank(rank, preferred, tuning);
        if (!best.target || isBetter(rank, best, attacker))
            best = rank;
    }
    return best.target;
}

std::int32_t attackFamilyOf(const Sob& sob) {
    return sob.getSobStatic().AttackFamily;
}
