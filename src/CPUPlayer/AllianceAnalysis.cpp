#include "CPUPlayer/AllianceAnalysis.h"

#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/PlaneGrid.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Util/Room.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

/// Military values side by side, so that summing them is one addition or two.
using Counts = std::int32_t __attribute__((ext_vector_type(8)));
static_assert(sizeof(MilitaryValues) == 7 * sizeof(std::int32_t) && sizeof(MilitaryValues) < sizeof(Counts));

/// Through a reference, as passing a vector this wide by value is done one way or another by different builds.
void setCounts(Counts& counts, const MilitaryValues& values) {
    counts = Counts{};
    std::memcpy(&counts, &values, sizeof(values));
}

MilitaryValues valuesOf(const Counts& counts) {
    MilitaryValues values;
    std::memcpy(&values, &counts, sizeof(values));
    return values;
}

/// What the squadron adds to the values of an area that counts it.
void setWorth(Counts& counts, const Squadron& squadron) {
    MilitaryValues values;
    values.add(squadron);
    setCounts(counts, values);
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
    /// What each squadron adds to the values of the area that holds it, read while the squadron is at hand.
    std::vector<Counts> worth;

    void reserve(std::size_t count) {
        reserveGrowing(extents, count);
        reserveGrowing(squadrons, count);
        reserveGrowing(worth, count);
    }

    void clear() {
        extents.clear();
        squadrons.clear();
        worth.clear();
    }

    void add(const vector3& centre, float radius, Squadron* squadron, const MilitaryValues& values) {
        extents.push_back({centre, radius});
        squadrons.push_back(squadron);
        setCounts(worth.emplace_back(), values);
    }
};

/// What merging works in, kept from one look at the map to the next.
struct MergeRoom {
    std::vector<std::uint32_t> next;
    std::vector<std::uint32_t> last;
    std::vector<std::uint32_t> length;
    std::vector<vector3> centres;
    std::vector<std::uint32_t> near;
    PlaneGrid grid;
};

/// Makes the area as a fresh one would be, keeping the room of its lists.
void empty(AnalysisArea& area) {
    area.centre = {};
    area.radius = 0.0f;
    area.own.clear();
    area.enemies.clear();
    area.ownValues = {};
    area.enemyValues = {};
}

/// An area absorbs a smaller one that would lie inside it if it were `factor` times as large, and appends the
/// absorbed one's squadrons to its own. Replaces `areas` with the areas that are left, in their order, reusing the
/// lists of those that were there, each with the values of its own squadrons. The seeds' radii are spent.
void merge(Seeds& seeds, float factor, MergeRoom& room, std::vector<AnalysisArea>& areas) {
    std::vector<Extent>& extents = seeds.extents;
    const std::size_t count = extents.size();
    // Each seed heads a chain of the squadrons it holds, so that absorbing joins two chains rather than copying a list.
    constexpr std::uint32_t kEnd = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t>& next = room.next;
    std::vector<std::uint32_t>& last = room.last;
    std::vector<std::uint32_t>& length = room.length;  // of each chain, so that its area's list is made at its size
    next.assign(count, kEnd);
    last.resize(count);
    length.assign(count, 1);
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
    if (extents.empty()) {
        areas.clear();
        return;
    }
    const auto [smallest, largest] = std::ranges::minmax(extents, {}, &Extent::radius);
    const bool allFinite =
        std::ranges::all_of(extents, [](const Extent& extent) { return std::isfinite(extent.radius); });
    // A radius that is not a number merges with everything, so then every area is near every other.
    const float most =
        allFinite ? searchReach(largest.radius * factor - smallest.radius) : std::numeric_limits<float>::infinity();
    std::vector<vector3>& centres = room.centres;
    centres.clear();
    for (const Extent& extent : extents)
        centres.push_back(extent.centre);
    PlaneGrid& grid = room.grid;
    grid.assign(centres, most / 2.0f);
    // Whether an area merges with a later one. Absorbing zeroes the absorbed one alone, so until the first is absorbed
    // itself, the answers for its later ones are the same asked all at once as one after another.
    const auto merge = [&](std::size_t first, std::uint32_t second) {
        const Extent& one = extents[first];
        const Extent& other = extents[second];
        const float reach = std::max(one.radius, other.radius) * factor - std::min(one.radius, other.radius);
        return !(other.radius == 0.0f || square(reach) <= distanceSq(one.centre, other.centre));
    };
    std::vector<std::uint32_t>& near = room.near;
    for (std::size_t first = 0; first < extents.size(); ++first) {
        if (extents[first].radius == 0.0f)
            continue;
        grid.findNearWhere(
            extents[first].centre, most, [&](std::uint32_t second) { return second > first && merge(first, second); },
            near);
        for (const std::uint32_t second : near) {
            if (extents[second].radius > extents[first].radius) {
                absorbAt(second, first);
                break;
            }
            absorbAt(first, second);
        }
    }

    areas.resize(static_cast<std::size_t>(
        std::ranges::count_if(extents, [](const Extent& extent) { return extent.radius != 0.0f; })));
    std::size_t made = 0;
    for (std::uint32_t seed = 0; seed < count; ++seed) {
        if (extents[seed].radius == 0.0f)
            continue;
        AnalysisArea& area = areas[made++];
        empty(area);
        area.centre = extents[seed].centre;
        area.radius = extents[seed].radius;
        area.own.resize(length[seed]);
        std::size_t filled = 0;
        Counts values{};
        for (std::uint32_t member = seed; member != kEnd; member = next[member]) {
            area.own[filled++] = seeds.squadrons[member];
            values += seeds.worth[member];
        }
        area.ownValues = valuesOf(values);
    }
}

/// The leaders' places and sizes in a grid's cell order, a list for each, so that whether an area reaches them is
/// asked of four side by side, with the operations of AnalysisArea::reaches() in its order in each lane. Each list
/// has room for three more, which are read but never kept.
class LeaderLanes {
public:
    /// Lays out the leaders in `order`; the room past them holds zeros.
    void assign(std::span<const SquadronLeader> leaders, std::span<const std::uint32_t> order) {
        for (std::vector<float>* lane : {&m_x, &m_y, &m_z, &m_size})
            lane->assign(order.size() + kLanes - 1, 0.0f);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const SquadronLeader& leader = leaders[order[i]];
            m_x[i] = leader.position.x;
            m_y[i] = leader.position.y;
            m_z[i] = leader.position.z;
            m_size[i] = leader.boundingRadius;
        }
    }

    /// Calls keepAt(i) for each i from `first` up to `end` whose leader the area reaches, ascending.
    template <class KeepAt>
    void keepReached(const AnalysisArea& area, std::uint32_t first, std::uint32_t end, KeepAt&& keepAt) const {
        const Lanes radius = area.radius;
        const Lanes widest = kGatherFactor * area.radius;
        const Lanes x = area.centre.x;
        const Lanes y = area.centre.y;
        const Lanes z = area.centre.z;
        const auto reachedAt = [&](std::uint32_t i) {
            // std::min(radius + size, widest): the widest where it is the less, the sum otherwise, also for a NaN.
            const Lanes sum = radius + load(m_size, i);
            const LaneMask widestIsLess = widest < sum;
            const Lanes reach = __builtin_bit_cast(Lanes, (widestIsLess & __builtin_bit_cast(LaneMask, widest)) |
                                                              (~widestIsLess & __builtin_bit_cast(LaneMask, sum)));
            const Lanes dx = load(m_x, i) - x;
            const Lanes dy = load(m_y, i) - y;
            const Lanes dz = load(m_z, i) - z;
            const Lanes distanceSq = dx * dx + dy * dy + dz * dz;
            return bitsOf(~(distanceSq >= reach * reach));
        };
        const auto keepBits = [&](std::uint32_t i, unsigned bits) {
            for (; bits != 0; bits &= bits - 1)
                keepAt(i + static_cast<std::uint32_t>(std::countr_zero(bits)));
        };
        std::uint32_t i = first;
        for (; end - i >= kLanes; i += kLanes)
            keepBits(i, reachedAt(i));
        if (i < end)
            keepBits(i, reachedAt(i) & ((1u << (end - i)) - 1));
    }

private:
    using Lanes = float __attribute__((ext_vector_type(4)));
    using LaneMask = std::int32_t __attribute__((ext_vector_type(4)));
    static constexpr std::uint32_t kLanes = 4;

    /// Bit n for lane n.
    static unsigned bitsOf(LaneMask mask) {
#if defined(__SSE__)
        return static_cast<unsigned>(_mm_movemask_ps(__builtin_bit_cast(__m128, mask)));
#else
        return static_cast<unsigned>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
    }

    static Lanes load(const std::vector<float>& lane, std::uint32_t i) {
        Lanes four;
        std::memcpy(&four, lane.data() + i, sizeof(four));
        return four;
    }

    std::vector<float> m_x, m_y, m_z, m_size;
};

/// How far round it a squadron of the side sees, by its lead ship.
float sightOf(const Ship& lead) {
    return std::max(std::min(lead.getVisualRange(), lead.getPrimarySensorRange()), kBlindRadius);
}

/// Of every player: the most squadrons that a turn can find led.
std::size_t countSquadrons() {
    std::size_t squadrons = 0;
    for (const auto& player : Universe::instance().getPlayers())
        squadrons += player->getOwnedSquadrons().size();
    return squadrons;
}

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

bool AnalysisArea::leads(const Ship& ship) {
    const Squadron* squadron = ship.getSquadron();
    return squadron && squadron->isFirstShip(ship) && !ship.isInHyperspace() &&
           ship.getOwnerIndex() != Player::kNeutralIndex;
}

SquadronLeader AnalysisArea::leaderOf(Ship& ship) {
    return {ship.getPosition(), ship.getBoundingRadius(), ship.getOwnerIndex(), ship.getSquadron()};
}

std::vector<SquadronLeader> AnalysisArea::leadersAmong(std::span<Ship* const> ships) {
    std::vector<SquadronLeader> leaders;
    leaders.reserve(ships.size());
    for (Ship* ship : ships) {
        if (leads(*ship))
            leaders.push_back(leaderOf(*ship));
    }
    return leaders;
}

void AnalysisArea::summarise() {
    ownValues = MilitaryValues::of(own);
    enemyValues = MilitaryValues::of(enemies);
}

/// Every area would search the ships round it and keep the squadrons' leaders alone; walking the leaders of the whole
/// game once, in the same order, finds the same for a fraction of the reading. A friendly area counts only the other
/// sides' leaders, so the side's own and its allies' are left out at once.
struct AllianceAnalysis::Sighted {
    /// What each leader's squadron adds to the values of an area that reaches it, as it is at the look at the map:
    /// read once rather than by every area.
    void weigh() {
        worth.clear();
        for (const SquadronLeader& leader : leaders)
            setWorth(worth.emplace_back(), *leader.squadron);
    }

    /// Lays out the leaders as weigh() found them for a search by place, and their worth as the lanes are, for areas
    /// that reach no further than `widest`. Everything is kept from one look at the map to the next, and only refilled.
    void layOut(float widest) {
        places.clear();
        for (const SquadronLeader& leader : leaders) {
            // A size that is not a number passes the test at any distance: such a leader is placed nowhere, near all.
            places.push_back(std::isfinite(leader.boundingRadius)
                                 ? leader.position
                                 : vector3::all(std::numeric_limits<float>::infinity()));
        }
        grid.assign(places, searchReach(widest) / 2.0f);
        lanes.assign(leaders, grid.cellOrder());
        worthInCellOrder.clear();
        for (const std::uint32_t place : grid.cellOrder())
            worthInCellOrder.push_back(worth[place]);
    }

    std::vector<SquadronLeader> leaders;
    PlaneGrid grid;
    LeaderLanes lanes;
    std::vector<Counts> worth;             // by place
    std::vector<Counts> worthInCellOrder;  // as the grid's cellOrder() has them

    // Only while update() runs.
    Seeds friendly;
    Seeds enemy;
    MergeRoom room;
    std::vector<bool> allied;
    std::vector<vector3> places;  // only while layOut() runs
};

AllianceAnalysis::AllianceAnalysis(CpuCommon& common) : m_common(common), m_sighted(std::make_unique<Sighted>()) {}

AllianceAnalysis::~AllianceAnalysis() = default;

std::span<const SquadronLeader> CpuTurn::awakeLeaders() {
    if (std::exchange(m_foundLeaders, true))
        return m_leaders;
    // As a span, since the list itself would be read again after each leader is kept, as far as the compiler knows.
    const Selection& ships = Universe::instance().getAwakeTypeList(SobType::Ship);
    const std::span<Sob* const> awake(ships.begin(), ships.end());
    // Each leads a squadron of a player: room for them all at once, rather than the list copied as it grows.
    m_leaders.reserve(countSquadrons());
    // The ships lie apart in memory, and whether one leads is read through its squadron: each ship's link to its
    // squadron is asked for some ships ahead, then the squadron's list of ships, then the first entry of that list.
    constexpr std::size_t LinkAhead = 8;
    constexpr std::size_t ListAhead = 4;
    constexpr std::size_t FirstAhead = 2;
    const auto shipAt = [&awake](std::size_t place) { return static_cast<const Ship*>(awake[place]); };
    for (std::size_t place = 0; place < awake.size(); ++place) {
        if (place + LinkAhead < awake.size())
            shipAt(place + LinkAhead)->prefetchSquadronLink();
        if (place + ListAhead < awake.size()) {
            shipAt(place + ListAhead)->fetchFlagsEarly();
            if (const Squadron* squadron = shipAt(place + ListAhead)->getSquadron())
                __builtin_prefetch(&squadron->getShips());
        }
        if (place + FirstAhead < awake.size())
            if (const Squadron* squadron = shipAt(place + FirstAhead)->getSquadron(); squadron && squadron->hasShips())
                __builtin_prefetch(std::to_address(squadron->getShips().begin()));
        Ship& ship = *static_cast<Ship*>(awake[place]);
        if (AnalysisArea::leads(ship))
            m_leaders.push_back(AnalysisArea::leaderOf(ship));
    }
    return m_leaders;
}

std::span<const CpuTurn::LedSquadron> CpuTurn::ledSquadrons() {
    findSquadrons();
    return m_squadrons;
}

std::span<const MilitaryValues> CpuTurn::playerValues() {
    findSquadrons();
    return m_playerValues;
}

void CpuTurn::findSquadrons() {
    if (std::exchange(m_foundSquadrons, true))
        return;
    m_squadrons.reserve(countSquadrons());
    for (const auto& player : Universe::instance().getPlayers()) {
        MilitaryValues& values = m_playerValues.emplace_back();
        const SquadronList& owned = player->getOwnedSquadrons();
        const std::span<Squadron* const> squadrons(owned.begin(), owned.end());
        for (std::size_t place = 0; place < squadrons.size(); ++place) {
            Squadron::fetchLeadsEarly(squadrons, place);
            Squadron* const squadron = squadrons[place];
            MilitaryValues worth;
            worth.add(*squadron);
            values += worth;
            const Ship* lead = squadron->isSleeping() ? nullptr : squadron->getLeadShip();
            if (!lead)
                continue;
            LedSquadron& each = m_squadrons.emplace_back();
            each.squadron = squadron;
            each.lead = lead;
            each.position = lead->getPosition();
            each.worth = worth;
            each.player = player->getIndex();
        }
    }
}

void AllianceAnalysis::update(CpuTurn& turn) {
    Sighted& sighted = *m_sighted;
    Seeds& friendly = sighted.friendly;
    Seeds& enemy = sighted.enemy;
    friendly.clear();
    enemy.clear();
    const std::span<const CpuTurn::LedSquadron> led = turn.ledSquadrons();
    friendly.reserve(led.size());
    enemy.reserve(led.size());
    std::optional<int> player;
    bool ours = false;
    // The lead ships lie apart in memory: what their sight reads is asked for some squadrons ahead.
    constexpr std::size_t SightAhead = 8;
    for (std::size_t place = 0; place < led.size(); ++place) {
        if (place + SightAhead < led.size())
            led[place + SightAhead].lead->fetchSightEarly();
        const CpuTurn::LedSquadron& each = led[place];
        if (each.player != player) {
            player = each.player;
            ours = m_common.isAlly(each.player);
        }
        // An enemy's area has a size of its own, so only the side's ships are asked how far they see.
        (ours ? friendly : enemy)
            .add(each.position, ours ? sightOf(*each.lead) : kEnemyAreaRadius, each.squadron, each.worth);
    }

    merge(friendly, kFriendlyMergeFactor, sighted.room, m_friendlyAreas);
    m_listed.assign(m_friendlyAreas.size(), false);
    // The leaders of the game less the side's own and its allies'. Whether a player is an ally is asked once for each.
    std::vector<bool>& allied = sighted.allied;
    allied.assign(Universe::instance().getPlayers().size(), false);
    for (std::size_t player = 0; player < allied.size(); ++player)
        allied[player] = m_common.isAlly(static_cast<int>(player));
    std::vector<SquadronLeader>& leaders = sighted.leaders;
    leaders.clear();
    for (const SquadronLeader& leader : turn.awakeLeaders()) {
        const int owner = leader.owner;
        const bool ally = owner >= 0 && static_cast<std::size_t>(owner) < allied.size()
                              ? allied[static_cast<std::size_t>(owner)]
                              : m_common.isAlly(owner);
        if (!ally)
            leaders.push_back(leader);
    }
    sighted.weigh();
    m_counted = false;

    // Merging has counted each enemy area's own values; it lists no enemies, so it has none to count.
    merge(enemy, kEnemyMergeFactor, sighted.room, m_enemyAreas);
}

// Every leader that update() kept is an enemy, so each one in reach adds to the area's enemies' values. Which they are
// is listed only when asked for, as few areas ever are.
void AllianceAnalysis::countEnemies() {
    if (std::exchange(m_counted, true))
        return;
    float widest = 0.0f;
    for (const AnalysisArea& area : m_friendlyAreas)
        widest = std::max(widest, kGatherFactor * area.radius);
    m_sighted->layOut(widest);
    const Sighted& sighted = *m_sighted;
    for (AnalysisArea& area : m_friendlyAreas) {
        Counts values{};
        sighted.grid.visitEachNear(
            area.centre, searchReach(kGatherFactor * area.radius),
            [&](std::uint32_t first, std::uint32_t end) {
                sighted.lanes.keepReached(area, first, end,
                                          [&](std::uint32_t i) { values += sighted.worthInCellOrder[i]; });
            },
            [&](std::uint32_t place) {
                if (area.reaches(sighted.leaders[place]))
                    values += sighted.worth[place];
            });
        area.enemyValues = valuesOf(values);
    }
}

const std::vector<AnalysisArea>& AllianceAnalysis::getFriendlyAreas() {
    countEnemies();
    return m_friendlyAreas;
}

void AllianceAnalysis::listEnemies(std::size_t index) {
    if (m_listed[index])
        return;
    m_listed[index] = true;
    AnalysisArea& area = m_friendlyAreas[index];
    const Sighted& sighted = *m_sighted;  // laid out by countEnemies(), which areaOf() calls first
    std::vector<std::uint32_t> reached;
    sighted.grid.findNearWhereInRuns(
        area.centre, searchReach(kGatherFactor * area.radius),
        [&](std::uint32_t first, std::uint32_t end, auto&& keepAt) {
            sighted.lanes.keepReached(area, first, end, keepAt);
        },
        [&](std::uint32_t place) { return area.reaches(sighted.leaders[place]); }, reached);
    area.enemies.resize(reached.size());
    for (std::size_t i = 0; i < reached.size(); ++i)
        area.enemies[i] = sighted.leaders[reached[i]].squadron;
}

const AnalysisArea* AllianceAnalysis::areaOf(const Squadron& squadron) {
    countEnemies();
    const auto found = std::ranges::find_if(
        m_friendlyAreas, [&](const AnalysisArea& area) { return std::ranges::count(area.own, &squadron) > 0; });
    if (found == m_friendlyAreas.end())
        return nullptr;
    listEnemies(static_cast<std::size_t>(found - m_friendlyAreas.begin()));
    return &*found;
}

AnalysisArea AllianceAnalysis::enemiesNear(const SquadronList& squadrons) {
    AnalysisArea all;
    for (const Squadron* squadron : squadrons) {
        if (const AnalysisArea* area = areaOf(*squadron)) {
            addNew(all.own, area->own);
            addNew(all.enemies, area->enemies);
        }
    }
    return all;
}
