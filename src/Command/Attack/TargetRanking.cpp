#include "Command/Attack/TargetRanking.h"

#include "Command/Attack/AttackCommandStaticInfo.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Ship.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Static/SobStatic.h"

#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace {

constexpr float kFacingBands = 10.0f;
/// How many targets ahead the ranking asks for where a target is and, for a ship, how many attack it, and twice that
/// for the target itself.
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

/// The best target so far, with what the search asks of it at every target. Nothing that the search reads changes
/// while it runs, so what it knows of the best holds until another takes its place.
struct Best {
    Rank rank;
    bool dead = false;   ///< its health is at most nothing
    bool holds = false;  ///< its health is above nothing and no friend captures it: worse leading parts lose to it

    void take(const Rank& better) {
        rank = better;
        const float health = rank.target->getHealth();
        dead = health <= 0.0f;
        holds = health > 0.0f && !rank.beingCaptured;  // neither, for a health that is not a number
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

/// What one search has learnt of each attack family: the attacker's priority for it, asked of its table once, and the
/// nearest that a target of the family lost to the best on the priority band alone. For one family the band never
/// falls as the distance grows, as every step from the squared distance to the band keeps the order, so a target of
/// the family at least that far loses too while the best's band is what it was, and its band need not be worked out.
class FamilyNotes {
public:
    struct Note {
        float priority = 0.0f;
        int lostTo = 0;                                            ///< the best's band that the note holds against
        float lostAtSq = std::numeric_limits<float>::quiet_NaN();  ///< m^2; none while not a number

        bool loses(int bestBand, float distanceSq) const { return bestBand == lostTo && distanceSq >= lostAtSq; }

        void noteLoss(int bestBand, float distanceSq) {
            if (bestBand != lostTo || !(distanceSq >= lostAtSq)) {
                lostTo = bestBand;
                lostAtSq = distanceSq;
            }
        }
    };

    explicit FamilyNotes(const AttackCommandStaticInfo& info) : m_info(info) {}

    Note& of(const Sob& target) {
        const std::int32_t family = attackFamilyOf(target);
        if (family < 0 || family >= kNoted) {
            m_other = Note{.priority = m_info.getPriority(family)};  // holds for this target alone
            return m_other;
        }
        const auto index = static_cast<std::size_t>(family);
        if (!m_known[index]) {
            m_known[index] = true;
            m_notes[index] = Note{.priority = m_info.getPriority(family)};
        }
        return m_notes[index];
    }

private:
    static constexpr std::int32_t kNoted = 16;  // the game has fewer families; any others are asked each time

    const AttackCommandStaticInfo& m_info;
    std::bitset<kNoted> m_known;
    std::array<Note, kNoted> m_notes;
    Note m_other;
};

/// The parts of the rank that weigh most, which are all that most targets need to be turned down. Null where they turn
/// the target down before its capture manager and its attackers are read: against a living best that is not being
/// captured, a worse priority band loses whether or not the target is being captured, and so does the same band with a
/// worse standing on preference and distance band.
std::optional<Rank> leadingRankOf(Sob& target, const Ship& attacker, const vector3& from, const Sob* preferred,
                                  FamilyNotes& notes, const ITweak::CombatInfo& tuning, const Best& best) {
    const vector3 toTarget = target.getPosition() - from;
    const float distanceSq = toTarget.lengthSq();
    FamilyNotes::Note& family = notes.of(target);
    const bool bestHolds = best.holds;
    if (bestHolds && family.loses(best.rank.priorityBand, distanceSq))
        return std::nullopt;
    const float distance = std::sqrt(distanceSq);
    const int priorityBand =
        toInt(static_cast<float>(bandOf(distance, tuning.priorityDistanceBandSize)) + family.priority);
    if (bestHolds && priorityBand > best.rank.priorityBand) {
        family.noteLoss(best.rank.priorityBand, distanceSq);
        return std::nullopt;
    }
    const bool notPreferred = &target != preferred;
    const int distanceBand = bandOf(distance, tuning.distanceBandSize);
    if (bestHolds && priorityBand == best.rank.priorityBand &&
        std::tuple(notPreferred, distanceBand) > std::tuple(best.rank.notPreferred, best.rank.distanceBand))
        return std::nullopt;
    return Rank{.target = &target,
                .beingCaptured = isBeingCapturedByFriend(target, attacker),
                .priorityBand = priorityBand,
                .notPreferred = notPreferred,
                .distanceBand = distanceBand,
                .distance = distance,
                .toTarget = toTarget};
}

/// The attackers of a ship: all that is left of the rank but the facing, which only a tie asks for.
void completeRank(Rank& rank, const ITweak::CombatInfo& tuning) {
    if (const Ship* ship = rank.target->asShip())
        rank.attackerBand =
            -((static_cast<int>(ship->getAttackers().size()) + tuning.attackerBandSize - 1) / tuning.attackerBandSize);
}

/// False where isBetter() is bound to be: for a dead target against any, and for a living one that already loses to a
/// living best on its leading parts.
bool mayBeat(const Sob& target, const Best& best) {
    return !best.rank.target || target.getHealth() > 0.0f;
}

bool mayBeat(const Rank& leading, const Best& best) {
    return !best.rank.target || best.dead ||
           std::tuple(leading.beingCaptured, leading.priorityBand) <=
               std::tuple(best.rank.beingCaptured, best.rank.priorityBand);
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
    FamilyNotes notes(AttackCommandStaticInfo::of(attacker));
    const ITweak::CombatInfo& tuning = ITweak::i()->combatInfo;
    const vector3 from = attacker.getPosition();
    Best best;
    for (std::size_t place = 0, count = targets.size(); place < count; ++place) {
        // The targets lie all over memory: ask for them, and then for where they are and their attackers, a few turns
        // ahead.
        if (place + 2 * kFetchAhead < count)
            __builtin_prefetch(targets[place + 2 * kFetchAhead]);
        if (place + kFetchAhead < count) {
            const Sob& later = *targets[place + kFetchAhead];
            __builtin_prefetch(&later.getPosition());
            if (const Ship* ship = later.asShip())
                __builtin_prefetch(&ship->getAttackers());
        }
        Sob& target = *targets[place];
        if (!mayBeat(target, best))
            continue;
        std::optional<Rank> leading = leadingRankOf(target, attacker, from, preferred, notes, tuning, best);
        if (!leading || !mayBeat(*leading, best))
            continue;
        Rank& rank = *leading;
        completeRank(rank, tuning);
        if (!best.rank.target || isBetter(rank, best.rank, attacker))
            best.take(rank);
    }
    return best.rank.target;
}

std::int32_t attackFamilyOf(const Sob& sob) {
    return sob.getSobStatic().AttackFamily;
}
