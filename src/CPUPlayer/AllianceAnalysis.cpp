#include "CPUPlayer/AllianceAnalysis.h"

#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/PlaneGrid.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr float kGatherFactor = 1.25f;
constexpr float kFriendlyMergeFactor = 1.25f;
constexpr float kEnemyMergeFactor = 2.0f;
constexpr float kEnemyAreaRadius = 5000.0f;
constexpr float kBlindRadius = 0.01f;

/// A search of the grid reaches this much further than the exact test, so that rounding never leaves out a point
/// that the test would take.
float searchReach(float reach) {
    constexpr float kSlackShare = 1e-3f;
    constexpr float kSlack = 1.0f;  // m
    return reach * (1.0f + kSlackShare) + kSlack;
}

/// Where an area is and how large, which is all that merging compares: walking these instead of the areas themselves
/// reads a few bytes of each.
struct Extent {
    vector3 centre;
    float radius = 0.0f;
};

/// Areas of one squadron each, before they merge.
struct Seeds {
    std::vector<Extent> extents;
    Squadrons squadrons;

    void reserve(std::size_t count) {
        extents.reserve(count);
        squadrons.reserve(count);
    }

    void add(const vector3& centre, float radius, Squadron* squadron) {
        extents.push_back({centre, radius});
        squadrons.push_back(squadron);
    }
};

/// An area absorbs a smaller one that would lie inside it if it were `factor` times as large, and appends the
/// absorbed one's squadrons to its own. Gives the areas that are left, in their order.
std::vector<AnalysisArea> merged(Seeds seeds, float factor) {
    std::vector<Extent>& extents = seeds.extents;
    const std::size_t count = extents.size();
    // Each seed heads a chain of the squadrons it holds, so that absorbing joins two chains rather than copying a list.
    constexpr std::uint32_t kEnd = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> next(count, kEnd);
    std::vector<std::uint32_t> last(count);
    std::vector<std::uint32_t> length(count, 1);  // of each chain, so that its area's list is made at its size
    for (std::uint32_t seed = 0; seed < count; ++seed)
        last[seed] = seed;
    // Absorbing moves no area and grows none, so the extents stay true once the absorbed are zeroed.
    const auto absorbAt = [&](std::size_t into, std::size_t absorbed) {
        next[last[into]] = static_cast<std::uint32_t>(absorbed);
        last[into] = last[absorbed];
        length[into] += length[absorbed];
        extents[absorbed].radius = 0.0f;
    };
    // No two areas merge beyond the reach of the largest over the smallest, so each looks only at those whose place
    // on the plane lies within that much, in the order of the list as before.
    if (extents.empty())
        return {};
    const auto [smallest, largest] = std::ranges::minmax(extents, {}, &Extent::radius);
    const bool allFinite =
        std::ranges::all_of(extents, [](const Extent& extent) { return std::isfinite(extent.radius); });
    // A radius that is not a number merges with everything, so then every area is near every other.
    const float most =
        allFinite ? searchReach(largest.radius * factor - smallest.radius) : std::numeric_limits<float>::infinity();
    std::vector<vector3> centres;
    centres.reserve(extents.size());
    for (const Extent& extent : extents)
        centres.push_back(extent.centre);
    const PlaneGrid grid(centres, most / 2.0f);
    std::vector<std::uint32_t> near;
    for (std::size_t first = 0; first < extents.size(); ++first) {
        if (extents[first].radius == 0.0f)
            continue;
        grid.findNear(extents[first].centre, most, near);
        for (auto second = std::ranges::upper_bound(near, first); second != near.end() && extents[first].radius != 0.0f;
             ++second) {
            const Extent& one = extents[first];
            const Extent& other = extents[*second];
            const float reach = std::max(one.radius, other.radius) * factor - std::min(one.radius, other.radius);
            if (other.radius == 0.0f || square(reach) <= distanceSq(one.centre, other.centre))
                continue;
            if (other.radius > one.radius)
                absorbAt(*second, first);
            else
                absorbAt(first, *second);
        }
    }

    std::vector<AnalysisArea> areas;
    areas.reserve(static_cast<std::size_t>(
        std::ranges::count_if(extents, [](const Extent& extent) { return extent.radius != 0.0f; })));
    for (std::uint32_t seed = 0; seed < count; ++seed) {
        if (extents[seed].radius == 0.0f)
            continue;
        AnalysisArea& area = areas.emplace_back();
        area.centre = extents[seed].centre;
        area.radius = extents[seed].radius;
        area.own.reserve(length[seed]);
        for (std::uint32_t member = seed; member != kEnd; member = next[member])
            area.own.push_back(seeds.squadrons[member]);
    }
    return areas;
}

/// The leaders' places and sizes in a grid's cell order, a list for each, so that whether an area reaches them is
/// asked of four side by side, with the operations of AnalysisArea::reaches() in its order in each lane. Each list
/// has room for three more, which are read but never kept.
class LeaderLanes {
public:
    LeaderLanes(std::span<const SquadronLeader> leaders, std::span<const std::uint32_t> order) {
        for (std::vector<float>* lane : {&m_x, &m_y, &m_z, &m_size})
            lane->resize(order.size() + kLanes - 1);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const SquadronLeader& leader = leaders[order[i]];
            m_x[i] = leader.position.x;
            m_y[i] = leader.position.y;
            m_z[i] = leader.position.z;
            m_size[i] = leader.boundingRadius;
        }
    }

    /// Calls keepAt(i) for each i from `first` up to `end` whose leader the area reaches.
    template <class KeepAt>
    void keepReached(const AnalysisArea& area, std::uint32_t first, std::uint32_t end, KeepAt&& keepAt) const {
        const Lanes radius = area.radius;
        const Lanes widest = kGatherFactor * area.radius;
        const Lanes x = area.centre.x;
        const Lanes y = area.centre.y;
        const Lanes z = area.centre.z;
        for (std::uint32_t i = first; i < end; i += kLanes) {
            // std::min(radius + size, widest): the widest where it is the less, the sum otherwise, also for a NaN.
            const Lanes sum = radius + load(m_size, i);
            const LaneMask widestIsLess = widest < sum;
            const Lanes reach = __builtin_bit_cast(Lanes, (widestIsLess & __builtin_bit_cast(LaneMask, widest)) |
                                                              (~widestIsLess & __builtin_bit_cast(LaneMask, sum)));
            const Lanes dx = load(m_x, i) - x;
            const Lanes dy = load(m_y, i) - y;
            const Lanes dz = load(m_z, i) - z;
            const Lanes distanceSq = dx * dx + dy * dy + dz * dz;
            const LaneMask reached = ~(distanceSq >= reach * reach);
            unsigned bits =
                static_cast<unsigned>((reached[0] & 1) | (reached[1] & 2) | (reached[2] & 4) | (reached[3] & 8));
            if (end - i < kLanes)
                bits &= (1u << (end - i)) - 1;
            for (; bits != 0; bits &= bits - 1)
                keepAt(i + static_cast<std::uint32_t>(std::countr_zero(bits)));
        }
    }

private:
    using Lanes = float __attribute__((ext_vector_type(4)));
    using LaneMask = std::int32_t __attribute__((ext_vector_type(4)));
    static constexpr std::uint32_t kLanes = 4;

    static Lanes load(const std::vector<float>& lane, std::uint32_t i) {
        Lanes four;
        std::memcpy(&four, lane.data() + i, sizeof(four));
        return four;
    }

    std::vector<float> m_x, m_y, m_z, m_size;
};

void addNew(Squadrons& list, const Squadrons& more) {
    for (Squadron* squadron : more) {
        if (std::ranges::find(list, squadron) == list.end())
            list.push_back(squadron);
    }
}

}  // namespace

void AnalysisArea::gather(const CpuCommon& common, bool includeOwnAndAllies) {
    std::vector<Ship*> ships;
    Universe::instance().findShipsNear(centre, radius, ships);
    gatherAmong(common, includeOwnAndAllies, leadersAmong(ships));
}

void AnalysisArea::gatherAmong(const CpuCommon& common, bool includeOwnAndAllies,
                               std::span<const SquadronLeader> leaders) {
    for (const SquadronLeader& leader : leaders)
        gatherOne(common, includeOwnAndAllies, leader);
}

bool AnalysisArea::reaches(const SquadronLeader& leader) const {
    const float reach = std::min(radius + leader.boundingRadius, kGatherFactor * radius);
    return !(distanceSq(leader.position, centre) >= square(reach));
}

void AnalysisArea::gatherOne(const CpuCommon& common, bool includeOwnAndAllies, const SquadronLeader& leader) {
    if (!reaches(leader))
        return;

    if (!common.isAlly(leader.owner))
        enemies.push_back(leader.squadron);
    else if (includeOwnAndAllies)
        own.push_back(leader.squadron);
}

std::vector<SquadronLeader> AnalysisArea::leadersAmong(std::span<Ship* const> ships) {
    std::vector<SquadronLeader> leaders;
    leaders.reserve(ships.size());
    for (Ship* ship : ships) {
        Squadron* squadron = ship->getSquadron();
        if (!squadron || squadron->getFirstShip() != ship || ship->isInHyperspace() ||
            ship->getOwnerIndex() == Player::kNeutralIndex)
            continue;
        leaders.push_back({ship->getPosition(), ship->getBoundingRadius(), ship->getOwnerIndex(), squadron});
    }
    return leaders;
}

void AnalysisArea::summarise() {
    ownValues = MilitaryValues::of(own);
    enemyValues = MilitaryValues::of(enemies);
}

void AllianceAnalysis::update() {
    Seeds friendly;
    Seeds enemy;
    std::size_t squadrons = 0;
    for (const auto& player : Universe::instance().getPlayers())
        squadrons += player->getOwnedSquadrons().size();
    friendly.reserve(squadrons);
    enemy.reserve(squadrons);
    for (const auto& player : Universe::instance().getPlayers()) {
        const bool ours = m_common.isAlly(player->getIndex());
        for (Squadron* squadron : player->getOwnedSquadrons()) {
            const Ship* lead = squadron->isSleeping() ? nullptr : squadron->getLeadShip();
            if (!lead)
                continue;
            const float sight = std::max(std::min(lead->getVisualRange(), lead->getPrimarySensorRange()), kBlindRadius);
            (ours ? friendly : enemy).add(lead->getPosition(), ours ? sight : kEnemyAreaRadius, squadron);
        }
    }

    m_friendlyAreas = merged(std::move(friendly), kFriendlyMergeFactor);
    // Every area would search the ships round it and keep the squadrons' leaders alone; walking the leaders of the
    // whole game once, in the same order, finds the same for a fraction of the reading.
    const Selection& awake = Universe::instance().getAwakeTypeList(SobType::Ship);
    std::vector<Ship*> ships;
    ships.reserve(awake.size());
    for (Sob* sob : awake)
        ships.push_back(static_cast<Ship*>(sob));
    std::vector<SquadronLeader> leaders = AnalysisArea::leadersAmong(ships);
    // A friendly area counts only the other sides' leaders, so the side's own and its allies' are left out at once.
    std::erase_if(leaders, [&](const SquadronLeader& leader) { return m_common.isAlly(leader.owner); });
    std::vector<vector3> places;
    places.reserve(leaders.size());
    // What each leader's squadron adds to the values of an area that reaches it, read once rather than by every area.
    std::vector<MilitaryValues> worth(leaders.size());
    for (std::size_t place = 0; place < leaders.size(); ++place) {
        const SquadronLeader& leader = leaders[place];
        // A size that is not a number passes the test at any distance: such a leader is placed nowhere, near all.
        places.push_back(std::isfinite(leader.boundingRadius) ? leader.position
                                                              : vector3::all(std::numeric_limits<float>::infinity()));
        worth[place].add(*leader.squadron);
    }
    float widest = 0.0f;
    for (const AnalysisArea& area : m_friendlyAreas)
        widest = std::max(widest, kGatherFactor * area.radius);
    const PlaneGrid grid(places, searchReach(widest) / 2.0f);
    const LeaderLanes lanes(leaders, grid.cellOrder());
    std::vector<std::uint32_t> reached;
    // Every leader left is an enemy, so each one in reach is one of the area's enemies.
    for (AnalysisArea& area : m_friendlyAreas) {
        grid.findNearWhereInRuns(
            area.centre, searchReach(kGatherFactor * area.radius),
            [&](std::uint32_t first, std::uint32_t end, auto&& keepAt) { lanes.keepReached(area, first, end, keepAt); },
            [&](std::uint32_t place) { return area.reaches(leaders[place]); }, reached);
        area.enemies.resize(reached.size());
        for (std::size_t i = 0; i < reached.size(); ++i) {
            area.enemies[i] = leaders[reached[i]].squadron;
            area.enemyValues += worth[reached[i]];
        }
        area.ownValues = MilitaryValues::of(area.own);
    }

    m_enemyAreas = merged(std::move(enemy), kEnemyMergeFactor);
    for (AnalysisArea& area : m_enemyAreas)
        area.summarise();
}

const AnalysisArea* AllianceAnalysis::areaOf(const Squadron& squadron) const {
    const auto found = std::ranges::find_if(
        m_friendlyAreas, [&](const AnalysisArea& area) { return std::ranges::count(area.own, &squadron) > 0; });
    return found != m_friendlyAreas.end() ? &*found : nullptr;
}

AnalysisArea AllianceAnalysis::enemiesNear(const SquadronList& squadrons) const {
    AnalysisArea all;
    for (const Squadron* squadron : squadrons) {
        if (const AnalysisArea* area = areaOf(*squadron)) {
            addNew(all.own, area->own);
            addNew(all.enemies, area->enemies);
        }
    }
    return all;
}
