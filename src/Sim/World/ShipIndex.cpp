#include "Sim/World/ShipIndex.h"

#include "Debug/Debug.h"
#include "Rules/Players/FamilyList.h"
#include "Ship/Ship.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <type_traits>
#include <utility>

namespace {

constexpr std::uint32_t kBitsPerWord = 64;
/// Covers the rounding of the callers' own distance tests.
constexpr float kSlack = 1.0f;
/// The ships lie apart in memory: a walk over them asks for a ship some places ahead, and for its body, which the
/// ship points to, a little later, once the ship has come.
constexpr std::size_t kShipsAhead = 8;
constexpr std::size_t kBodiesAhead = 4;
constexpr std::size_t kShipsPerPiece = 512;
/// A list of ships to go round this long is walked whole at its first asks in a physics step, and keeps what the test
/// reads of each ship for the asks after those: reading that and keeping it right as the ships move costs about as much
/// as a walk or two over the list, and walking it far less, but most steps ask a list once or not at all. It gets its
/// tree once it has been asked this often since it was made: a tree costs about as much to make as several walks over
/// the list, and a list lasts only until a ship comes or goes, which in a battle is often.
constexpr std::size_t kFewestToSearch = 64;
constexpr std::uint32_t kWalksInAStep = 4;
constexpr std::uint32_t kAsksBeforeSearch = 16;
/// A search that would cover more of the space where a list's ships lie walks the list instead: the tree costs
/// about as much for each ship found as the walk for each ship.
constexpr float kLargestShareToSearch = 0.5f;
/// Covers the rounding of a plan's reach test and of the search box's corners, far beyond what it needs.
constexpr float kReachSlackShare = 1.0f / 1024.0f;

AABB boundsOf(const Sob& ship) {
    const float radius = ship.getBoundingRadius() + kSlack;
    AABB box = AABB::fromSphere(ship.getPosition(), radius);
    box.unite(AABB::fromSphere(ship.getGeometricCentre(), radius));
    return box;
}

/// boundsOf(), grown to hold the ship however it turns about its position. A ship's update between physics steps sets
/// its centre from the pose that the step has given it, which then mostly leaves its bounds inside this box.
AABB boundsWhileTurning(const Sob& ship) {
    const float radius = ship.getBoundingRadius() + kSlack;
    const float centreOffset = ship.getSobStatic().getBoundingSphere().xyz().length();
    AABB box = AABB::fromSphere(ship.getPosition(), radius + centreOffset);
    box.unite(AABB::fromSphere(ship.getGeometricCentre(), radius));
    return box;
}

std::uint32_t ownerOf(const Sob& ship) {
    if (!ship.getOwner())
        return 0;
    const int player = ship.getOwnerIndex();
    return static_cast<std::uint32_t>(player >= 0 && player + 1 < ShipIndex::kOtherOwners ? player + 1
                                                                                          : ShipIndex::kOtherOwners);
}

std::int32_t avoidanceLevelOf(const Sob& ship) {
    return ship.getSobStatic().getAvoidanceFamilyEntry().numParam;
}

/// The ship's world box and, a little after it, the way to its velocity. Only a hint: a wrong guess costs time.
void fetchBoxEarly(const Sob& ship) {
    constexpr std::size_t kBytes[] = {0, 64, 128, 160};
    const char* const box = reinterpret_cast<const char*>(&ship.getWorldOBB());
    for (const std::size_t offset : kBytes)
        __builtin_prefetch(box + offset);
}

AABB pointBox(const vector3& point) {
    return {point, point};
}

/// A plan's test: whether the box, swept by `speed`, may reach within `reach` of `centre`.
VKR_INLINE bool reaches(const vector3& boxCentre, float extent, float speed, const vector3& centre, float reach) {
    return distance(boxCentre, centre) - extent - speed < reach;
}

using LaneMask = std::int32_t __attribute__((ext_vector_type(4)));
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// How far an obstacle that a plan makes of a ship reaches from the ship's box centre along any axis, for each of the
/// ship's |half extents| + |velocity|, give or take the mover's size and the rounding: its box grows by a fifth, and
/// it is swept by the velocity.
constexpr float kAskedGrowth = 1.25f;

/// Whether the bounds hold the points that they were made of, which they miss when a bound is not a number.
bool holdsItsPoints(const AABB& bounds) {
    return bounds.min.x <= bounds.max.x && bounds.min.y <= bounds.max.y && bounds.min.z <= bounds.max.z;
}

float farthestCoordinateOf(const AABB& bounds) {
    const vector3 low = bounds.min.abs();
    const vector3 high = bounds.max.abs();
    return std::max({low.x, low.y, low.z, high.x, high.y, high.z});
}

/// Whether a ship's box centre lies within its own bound of the asked bounds along every axis, the bound being
/// kAskedGrowth * (|half extents| + |velocity|) + the spread; for a ship or for four lanes of a block at once.
class CentresTest {
public:
    CentresTest(const AABB& asked, float spread) : m_asked(asked), m_spread(spread) {}

    VKR_INLINE bool holds(const vector3& centre, float extent, float speed) const {
        const float bound = kAskedGrowth * (extent + speed) + m_spread;
        return centre.x >= m_asked.min.x - bound && centre.x <= m_asked.max.x + bound &&
               centre.y >= m_asked.min.y - bound && centre.y <= m_asked.max.y + bound &&
               centre.z >= m_asked.min.z - bound && centre.z <= m_asked.max.z + bound;
    }

    template <class Block>
    VKR_INLINE unsigned lanesOf(const Block& block) const {
        const auto bound = kAskedGrowth * (block.extent + block.speed) + m_spread;
        const LaneMask within =
            (block.centre[0] >= m_asked.min.x - bound) & (block.centre[0] <= m_asked.max.x + bound) &
            (block.centre[1] >= m_asked.min.y - bound) & (block.centre[1] <= m_asked.max.y + bound) &
            (block.centre[2] >= m_asked.min.z - bound) & (block.centre[2] <= m_asked.max.z + bound);
        return static_cast<unsigned>((within[0] & 1) | (within[1] & 2) | (within[2] & 4) | (within[3] & 8));
    }

private:
    AABB m_asked;
    float m_spread;
};

}  // namespace

VKR_INLINE unsigned ShipIndex::reachingLanes(const ReachBlock& block, const vector3& centre, float reach) {
    const Lanes x = block.centre[0] - centre.x;
    const Lanes y = block.centre[1] - centre.y;
    const Lanes z = block.centre[2] - centre.z;
    const Lanes lengthSq = x * x + y * y + z * z;
#if defined(__SSE__)
    const Lanes length = __builtin_ia32_sqrtps(lengthSq);
#else
    const Lanes length{__builtin_sqrtf(lengthSq[0]), __builtin_sqrtf(lengthSq[1]), __builtin_sqrtf(lengthSq[2]),
                       __builtin_sqrtf(lengthSq[3])};
#endif
    const LaneMask reaching = length - block.extent - block.speed < reach;
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(__builtin_bit_cast(Lanes, reaching)));
#else
    return static_cast<unsigned>((reaching[0] & 1) | (reaching[1] & 2) | (reaching[2] & 4) | (reaching[3] & 8));
#endif
}

void ShipIndex::setLane(ReachBlock& block, std::uint32_t lane, const vector3& centre, float extent, float speed) {
    for (int axis = 0; axis < 3; ++axis)
        block.centre[axis][lane] = centre[axis];
    block.extent[lane] = extent;
    block.speed[lane] = speed;
}

namespace {

/// The share of the box `bounds` that lies in `box`, by volume; along an axis on which `bounds` is flat, all or
/// nothing.
float shareOfBoundsIn(const AABB& bounds, const AABB& box) {
    float share = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = bounds.max[axis] - bounds.min[axis];
        const float inside = std::min(bounds.max[axis], box.max[axis]) - std::max(bounds.min[axis], box.min[axis]);
        share *= extent > 0.0f ? std::clamp(inside / extent, 0.0f, 1.0f) : (inside >= 0.0f ? 1.0f : 0.0f);
    }
    return share;
}

/// Room for a bit for each of `count` places, all clear: the searches clear what they set as they read it, so that
/// none has to clear the bits of the whole list first.
std::uint64_t* clearMarks(std::vector<std::uint64_t>& marks, std::size_t count) {
    const std::size_t words = count / kBitsPerWord + 1;
    if (marks.size() < words)
        marks.resize(words, 0);
    return marks.data();
}

/// Calls `take` with each place marked below `count`, from the lowest, and clears the marks.
template <typename Take>
void takeMarked(std::uint64_t* marks, std::size_t count, Take&& take) {
    const std::size_t words = count / kBitsPerWord + 1;
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t bits = marks[word];
        if (bits == 0)
            continue;
        marks[word] = 0;
        for (; bits != 0; bits &= bits - 1)
            take(word * kBitsPerWord + static_cast<std::size_t>(std::countr_zero(bits)));
    }
}

/// A bound that is not a number stays so: it means that no bound is known.
void raise(float& bound, float reach) {
    if (!(reach <= bound) && !std::isnan(bound))
        bound = reach;
}

}  // namespace

ShipIndex::ShipIndex(Selection& ships) : m_ships(ships) {
    m_ships.addObserver(this);
}

ShipIndex::~ShipIndex() {
    m_ships.removeObserver(this);
}

ShipIndex::Entry ShipIndex::insert(const Sob& ship, std::uint32_t place) {
    const std::uint32_t owner = ownerOf(ship);
    if (owner >= m_trees.size()) {
        m_trees.resize(owner + 1, BoxTree(BoxTree::Upkeep::Refit));  // its searches sort what they find
        m_placeOf.resize(owner + 1);
        m_shipsOf.resize(owner + 1);
    }
    if (m_shipsOf[owner]++ == 0)
        m_occupied |= Owners{1} << owner;
    const AABB bounds = boundsOf(ship);
    const BoxTree::Handle handle = m_trees[owner].insert(bounds);
    std::vector<std::uint32_t>& places = m_placeOf[owner];
    if (handle >= places.size())
        places.resize(handle + 1);
    places[handle] = place;
    return {owner, handle, BoxTree::heldBox(bounds)};
}

void ShipIndex::erase(const Entry& entry) {
    m_trees[entry.owner].erase(entry.handle);
    if (--m_shipsOf[entry.owner] == 0)
        m_occupied &= ~(Owners{1} << entry.owner);
}

ShipIndex::Entry* ShipIndex::entryOf(const Sob& ship) {
    const std::uint32_t place = ship.getShipIndexPlace();
    return place < m_entryAt.size() && m_ships[place] == &ship ? &m_entryAt[place] : nullptr;
}

void ShipIndex::sobAdded(Sob* sob) {
    dbAssert(!m_plansAside);  // the plans aside read the ships as they stand
    const auto place = static_cast<std::uint32_t>(m_entryAt.size());
    sob->setShipIndexPlace(place);
    m_entryAt.push_back(insert(*sob, place));
    markMayBeAttacked(place, true);  // a loaded ship may take its attackers only after it joins
    m_avoidanceAt.push_back(0);
    m_avoidanceStale = true;  // a loaded ship may not know its type yet
    forgetAvoidable();
    ++m_state;
}

// As in the list itself, the last one fills the gap.
void ShipIndex::sobRemoved(Sob* sob) {
    dbAssert(!m_plansAside);  // the plans aside read the ships as they stand
    const std::uint32_t place = sob->getShipIndexPlace();
    const auto last = static_cast<std::uint32_t>(m_entryAt.size() - 1);
    keepAvoidable(place, last);
    sob->setShipIndexPlace(~0u);
    erase(m_entryAt[place]);
    if (place != last) {
        const Entry moved = m_entryAt[last];
        m_entryAt[place] = moved;
        m_placeOf[moved.owner][moved.handle] = place;
        m_ships[place]->setShipIndexPlace(place);
        m_avoidanceAt[place] = m_avoidanceAt[last];
        markMayBeAttacked(place, mayBeUnderAttack(last));
    }
    markMayBeAttacked(last, false);
    m_entryAt.pop_back();
    m_avoidanceAt.pop_back();
    ++m_state;
}

void ShipIndex::onShipMoved(const Sob& ship) {
    dbAssert(!m_plansAside);  // the plans aside read the ships as they stand
    if (m_stale && m_freshAvoidable == 0)
        return;
    if (Entry* entry = entryOf(ship)) {
        if (!m_stale)
            moveInTree(*entry, boundsOf(ship));
        if (m_freshAvoidable != 0)
            noteAvoidableChange(ship, ship.getShipIndexPlace(), true);
    }
}

void ShipIndex::fetchMoveEarly(const Sob& ship) const {
    if (const std::uint32_t place = ship.getShipIndexPlace(); place < m_entryAt.size()) {
        __builtin_prefetch(&m_entryAt[place]);
        __builtin_prefetch(&*(m_ships.begin() + place));
        __builtin_prefetch(&m_avoidanceAt[place]);
    }
}

// The searches keep their own tests, so a tree may hold a ship in a box larger than its bounds. Most moves between
// physics steps are a ship's update catching its centre up with the pose that the step's first search already read,
// which mostly leaves its bounds inside those that the search gave it.
void ShipIndex::moveInTree(Entry& entry, const AABB& bounds) {
    if (entry.bounds.encloses(bounds))
        return;
    entry.bounds = BoxTree::heldBox(bounds);
    m_trees[entry.owner].move(entry.handle, bounds);
    ++m_state;
}

void ShipIndex::onShipSpeedChanged(const Sob& ship) {
    dbAssert(!m_plansAside);  // the plans aside read the ships as they stand
    if (m_freshAvoidable != 0 && entryOf(ship))
        noteAvoidableChange(ship, ship.getShipIndexPlace(), false);
}

// A ship's velocity changes between physics steps only where it is set, and its box only where its pose is: a move
// changes the centre, and the size with it if a type's box were ever to change, a new speed only the speed.
void ShipIndex::noteAvoidableChange(const Sob& ship, std::uint32_t place, bool moved) {
    if (m_avoidanceAt[place] < m_lowestSearched)
        return;
    const OBB& box = ship.getWorldOBB();
    const float extent = moved ? box.halfExtents.length() : 0.0f;
    const float speed = moved ? 0.0f : ship.getVelocity().length();
    for (Avoidable& list : m_avoidable) {
        if (list.motion != m_motion || list.rankAt[place] == kNoRank)
            continue;
        const std::uint32_t rank = list.rankAt[place];
        ReachBlock& known = list.reaches[rank / kLanes];
        const std::uint32_t lane = rank % kLanes;
        if (moved) {
            if (list.hasTree)
                list.centres.move(rank, pointBox(box.centre));
            list.centreBounds.include(box.centre);
            setLane(known, lane, box.centre, extent, known.speed[lane]);
        } else
            known.speed[lane] = speed;
        raise(list.farthest, known.extent[lane] + known.speed[lane]);
    }
}

void ShipIndex::onShipAttacked(const Sob& ship) {
    if (entryOf(ship))
        markMayBeAttacked(ship.getShipIndexPlace(), true);
}

void ShipIndex::markMayBeAttacked(std::uint32_t place, bool attacked) {
    const std::size_t word = place / kMarkBits;
    if (word >= m_mayBeAttacked.size())
        m_mayBeAttacked.resize(word + 1, 0);
    const std::uint64_t bit = std::uint64_t{1} << place % kMarkBits;
    m_mayBeAttacked[word] = attacked ? m_mayBeAttacked[word] | bit : m_mayBeAttacked[word] & ~bit;
}

void ShipIndex::onOwnerChanged(const Sob& ship) {
    if (Entry* entry = entryOf(ship); entry && entry->owner != ownerOf(ship)) {
        erase(*entry);
        *entry = insert(ship, ship.getShipIndexPlace());
        ++m_state;
    }
}

// Owners are checked too: a loaded ship may have joined the list before its owner was known. Reading the ships is
// most of the work and reads each ship alone, so it shares the worker pool's threads; the trees change afterwards, as
// they would in one walk in the list's order: where every ship keeps its owner, each move writes only what is its
// ship's own, so those moves share the threads too.
void ShipIndex::refresh() {
    const std::size_t count = m_entryAt.size();
    m_found.resize(count);
    // Where the moves may be made in pieces, each piece also notes the owners whose trees hold its ships, and whether
    // any of them has changed owner.
    const std::size_t pieces = WorkerPool::piecesFor(count, kShipsPerPiece);
    std::array<Owners, WorkerPool::kMostPieces> pieceOwners{};
    std::array<bool, WorkerPool::kMostPieces> pieceOwnerChanged{};
    const auto find = [&](auto inPieces, std::size_t piece, std::size_t begin, std::size_t end) {
        Owners owners = 0;
        bool ownerChanged = false;
        for (std::size_t place = begin; place < end; ++place) {
            if (place + kShipsAhead < end) {
                const Ship& ahead = static_cast<const Ship&>(*m_ships[place + kShipsAhead]);
                __builtin_prefetch(&ahead.getGeometricCentre());
                __builtin_prefetch(&ahead.getAttackers());
                ahead.fetchOwnerEarly();
            }
            if (place + kBodiesAhead < end)
                __builtin_prefetch(&m_ships[place + kBodiesAhead]->getPosition());
            const Ship& ship = static_cast<const Ship&>(*m_ships[place]);
            m_found[place] = {ownerOf(ship), boundsWhileTurning(ship), ship.isUnderAttack()};
            if constexpr (inPieces) {
                const std::uint32_t held = m_entryAt[place].owner;
                owners |= Owners{1} << held;
                ownerChanged |= m_found[place].owner != held;
            }
        }
        pieceOwners[piece] = owners;
        pieceOwnerChanged[piece] = ownerChanged;
    };
    if (pieces > 1)
        WorkerPool::forRanges(count, kShipsPerPiece, [&](std::size_t piece, std::size_t begin, std::size_t end) {
            find(std::true_type{}, piece, begin, end);
        });
    else
        find(std::false_type{}, 0, 0, count);
    m_mayBeAttacked.assign(count / kMarkBits + 1, 0);
    const auto markAttacked = [this](std::uint32_t place) {
        if (m_found[place].attacked)
            m_mayBeAttacked[place / kMarkBits] |= std::uint64_t{1} << place % kMarkBits;
    };
    // A ship that changes owner leaves one tree for another, which may rebuild it, between the moves before it and
    // those after it: then all go in the list's order.
    if (pieces > 1 && std::none_of(pieceOwnerChanged.begin(), pieceOwnerChanged.begin() + pieces, std::identity{})) {
        for (std::uint32_t place = 0; place < count; ++place)
            markAttacked(place);
        moveKeptOwnersInPieces(
            std::accumulate(pieceOwners.begin(), pieceOwners.begin() + pieces, Owners{0}, std::bit_or<Owners>{}));
    } else {
        for (std::uint32_t place = 0; place < count; ++place) {
            markAttacked(place);
            Entry& entry = m_entryAt[place];
            if (entry.owner == m_found[place].owner) {
                entry.bounds = BoxTree::heldBox(m_found[place].bounds);
                m_trees[entry.owner].moveLoosely(entry.handle, m_found[place].bounds);
            } else {
                erase(entry);
                entry = insert(*m_ships[place], place);
            }
        }
    }
    m_stale = false;
    ++m_state;
}

void ShipIndex::moveKeptOwnersInPieces(Owners owners) {
    for (std::uint32_t owner = 0; owner < m_trees.size(); ++owner)
        if (owners >> owner & 1)
            m_trees[owner].readyForLooseMoves();
    std::array<Owners, WorkerPool::kMostPieces> pieceLoosened{};
    WorkerPool::forRanges(m_entryAt.size(), kShipsPerPiece, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        std::array<bool, kMostOwners> loosened{};
        for (std::size_t place = begin; place < end; ++place) {
            Entry& entry = m_entryAt[place];
            entry.bounds = BoxTree::heldBox(m_found[place].bounds);
            m_trees[entry.owner].moveLooselyAside(entry.handle, m_found[place].bounds, loosened[entry.owner]);
        }
        for (std::uint32_t owner = 0; owner < kMostOwners; ++owner)
            if (loosened[owner])
                pieceLoosened[piece] |= Owners{1} << owner;
    });
    const Owners loosened =
        std::accumulate(pieceLoosened.begin(), pieceLoosened.end(), Owners{0}, std::bit_or<Owners>{});
    for (std::uint32_t owner = 0; owner < m_trees.size(); ++owner)
        if (loosened >> owner & 1)
            m_trees[owner].noteLooseMoves();
}

namespace {

/// Whether a search for the ships of `owners` reads the tree of `owner`.
bool searchesOwner(ShipIndex::Owners owners, std::uint32_t owner) {
    return (owners >> owner & 1) != 0 || owner == ShipIndex::kOtherOwners;
}

}  // namespace

void ShipIndex::findNear(const vector3& centre, float radius, Owners owners, std::vector<Ship*>& out,
                         const NearShipSearch& search) {
    if (m_stale)
        refresh();
    for (std::uint32_t owner = 0; owner < m_trees.size(); ++owner)
        if (searchesOwner(owners, owner))
            m_trees[owner].makeReady();
    // Each thread's own: the squadrons' commands of a large battle search from several at once, once it is ready.
    thread_local std::vector<std::uint64_t> marks;
    findNearReady(centre, radius, owners, marks, out, search);
}

void ShipIndex::makeReady() {
    if (m_stale)
        refresh();
    for (BoxTree& tree : m_trees)
        tree.makeReady();
}

void ShipIndex::findNearReady(const vector3& centre, float radius, Owners owners, std::vector<std::uint64_t>& marks,
                              std::vector<Ship*>& out, const NearShipSearch& search) const {
    const AABB reach = AABB::fromSphere(centre, radius);
    const std::size_t count = m_entryAt.size();
    std::uint64_t* const foundPlaces = clearMarks(marks, count);
    std::size_t found = 0;
    for (std::uint32_t owner = 0; owner < m_trees.size(); ++owner) {
        if (!searchesOwner(owners, owner))
            continue;
        const std::uint32_t* const placeOf = m_placeOf[owner].data();
        m_trees[owner].visitReady(reach, BoxTree::kEveryNode, [&found, placeOf, foundPlaces](BoxTree::Handle handle) {
            const std::uint32_t place = placeOf[handle];
            foundPlaces[place / kBitsPerWord] |= std::uint64_t{1} << place % kBitsPerWord;
            ++found;
        });
    }
    // The room for each box found, of which the marks keep each ship once.
    out.resize(found);
    std::vector<std::uint32_t>* const places = search.places;
    if (places)
        places->resize(found);
    if (found == 0)
        return;
    Ship** const first = out.data();
    Ship** next = first;
    Sob* const* const ships = std::to_address(m_ships.begin());
    if (places) {
        std::uint32_t* nextPlace = places->data();
        takeMarked(foundPlaces, count, [&, ships](std::size_t place) {
            *next = static_cast<Ship*>(ships[place]);
            *nextPlace = static_cast<std::uint32_t>(place);
            const bool taken = !search.mayBeAttackedOnly || mayBeUnderAttack(*nextPlace);
            next += taken ? 1 : 0;
            nextPlace += taken ? 1 : 0;
        });
        places->resize(static_cast<std::size_t>(next - first));
    } else if (search.mayBeAttackedOnly) {
        takeMarked(foundPlaces, count, [this, &next, ships](std::size_t place) {
            *next = static_cast<Ship*>(ships[place]);
            next += mayBeUnderAttack(static_cast<std::uint32_t>(place)) ? 1 : 0;
        });
    } else {
        takeMarked(foundPlaces, count,
                   [&next, ships](std::size_t place) { *next++ = static_cast<Ship*>(ships[place]); });
    }
    out.resize(static_cast<std::size_t>(next - first));
}

void ShipIndex::forgetAvoidable() {
    m_avoidable.clear();
    m_lowestSearched = kNoneSearched;
    m_freshAvoidable = 0;
}

void ShipIndex::readLevels() {
    if (!std::exchange(m_avoidanceStale, false))
        return;
    for (std::size_t place = 0; place < m_avoidanceAt.size(); ++place)
        m_avoidanceAt[place] = avoidanceLevelOf(*m_ships[place]);
    forgetAvoidable();
}

ShipIndex::Avoidable& ShipIndex::avoidable(int lowestLevel) {
    readLevels();
    if (const auto known = std::ranges::find(m_avoidable, lowestLevel, &Avoidable::lowestLevel);
        known != m_avoidable.end())
        return *known;
    Avoidable& list = m_avoidable.emplace_back();
    list.lowestLevel = lowestLevel;
    for (std::size_t place = 0; place < m_avoidanceAt.size(); ++place)
        if (m_avoidanceAt[place] >= lowestLevel)
            list.ships.push_back(static_cast<Ship*>(m_ships[place]));
    return list;
}

std::span<Ship* const> ShipIndex::findAvoidable(int lowestLevel) {
    return avoidable(lowestLevel).ships;
}

// The lists keep the order of the places: the ship that fills the gap takes its rank too, among the ships before and
// after it. What they kept for their searches holds ranks, so it is forgotten and made again as they are asked.
void ShipIndex::keepAvoidable(std::uint32_t place, std::uint32_t last) {
    for (Avoidable& list : m_avoidable) {
        std::vector<Ship*>& ships = list.ships;
        const bool leaves = m_avoidanceAt[place] >= list.lowestLevel;
        const bool fills = place != last && m_avoidanceAt[last] >= list.lowestLevel;
        const auto rank =
            leaves || fills ? std::ranges::lower_bound(ships, place, {}, &Ship::getShipIndexPlace) : ships.end();
        if (leaves && fills) {
            *rank = ships.back();
            ships.pop_back();
        } else if (leaves) {
            ships.erase(rank);
        } else if (fills) {
            // The filler may be the ship found: go by the rank's index, as popping it ends the iterator.
            const auto at = rank - ships.begin();
            Ship* const filler = ships.back();
            ships.pop_back();
            ships.insert(ships.begin() + at, filler);
        }
        list = Avoidable{.lowestLevel = list.lowestLevel, .ships = std::move(ships)};
    }
    m_lowestSearched = kNoneSearched;
    m_freshAvoidable = 0;
}

void ShipIndex::makeSearchable(Avoidable& list) {
    list.rankAt.assign(m_entryAt.size(), kNoRank);
    for (std::uint32_t rank = 0; rank < list.ships.size(); ++rank)
        list.rankAt[list.ships[rank]->getShipIndexPlace()] = rank;
    list.searchable = true;
    m_lowestSearched = std::min(m_lowestSearched, list.lowestLevel);
}

void ShipIndex::plantTree(Avoidable& list) {
    for (const Ship* ship : list.ships)
        list.centres.insert(pointBox(ship->getWorldOBB().centre));
    list.hasTree = true;
    readAgain(list);
}

// The ships are read as they are now; from then on until the next physics step, every pose and speed that is set
// reaches the list.
void ShipIndex::readAgain(Avoidable& list) {
    list.farthest = 0.0f;
    list.centreBounds = AABB::empty();
    list.reaches.assign((list.ships.size() + kLanes - 1) / kLanes,
                        {{Lanes(kNaN), Lanes(kNaN), Lanes(kNaN)}, Lanes(kNaN), Lanes(kNaN)});
    const std::size_t count = list.ships.size();
    for (std::uint32_t rank = 0; rank < count; ++rank) {
        if (rank + kShipsAhead < count)
            fetchBoxEarly(*list.ships[rank + kShipsAhead]);
        if (rank + kBodiesAhead < count)
            __builtin_prefetch(&list.ships[rank + kBodiesAhead]->getVelocity());
        const Ship& ship = *list.ships[rank];
        const OBB& box = ship.getWorldOBB();
        const float extent = box.halfExtents.length();
        const float speed = ship.getVelocity().length();
        setLane(list.reaches[rank / kLanes], rank % kLanes, box.centre, extent, speed);
        if (list.hasTree)
            list.centres.moveLoosely(rank, pointBox(box.centre));
        list.centreBounds.include(box.centre);
        raise(list.farthest, extent + speed);
    }
    list.motion = m_motion;
    ++m_freshAvoidable;
}

bool ShipIndex::isWorthKeeping(Avoidable& list) {
    ++list.asked;
    if (list.motion == m_motion)
        return true;
    if (list.walkedIn != m_motion) {
        list.walkedIn = m_motion;
        list.walks = 0;
    }
    return ++list.walks > kWalksInAStep;
}

namespace {

/// Room for `count` ships at the start of `room`.
Ship** roomFor(std::vector<Ship*>& room, std::size_t count) {
    if (room.size() < count)
        room.resize(count);
    return room.data();
}

}  // namespace

std::span<Ship* const> ShipIndex::findAvoidableNear(int lowestLevel, const vector3& centre, float reach,
                                                    const AABB* asked, float spread) {
    if (m_plansAside)
        return findAvoidableNearAside(lowestLevel, centre, reach, asked, spread);
    Avoidable& list = avoidable(lowestLevel);
    Ship** const first = roomFor(m_near, list.ships.size());
    if (list.ships.size() < kFewestToSearch || !isWorthKeeping(list))
        return {first, walkAvoidable(list, centre, reach, first)};
    keepSearchable(list);
    return {first, searchAvoidable(list, centre, reach, asked, spread, m_foundPlaces, first)};
}

// Each thread answers into room of its own.
std::span<Ship* const> ShipIndex::findAvoidableNearAside(int lowestLevel, const vector3& centre, float reach,
                                                         const AABB* asked, float spread) {
    thread_local std::vector<Ship*> near;
    thread_local std::vector<std::uint64_t> marks;
    const Avoidable& list = avoidableAside(lowestLevel);
    Ship** const first = roomFor(near, list.ships.size());
    if (list.ships.size() < kFewestToSearch)
        return {first, walkAvoidable(list, centre, reach, first)};
    return {first, searchAvoidable(list, centre, reach, asked, spread, marks, first)};
}

// No list goes while plans are aside: the levels of ships come now, if they have come, which forgets the lists.
void ShipIndex::beginPlansAside() {
    readLevels();
    ++m_plansAsideRound;
    m_plansAside = true;
}

void ShipIndex::endPlansAside() {
    m_plansAside = false;
}

// What is made ready depends only on the list and the ships, which stand still until the plans aside end, and not
// on which plan comes first.
const ShipIndex::Avoidable& ShipIndex::avoidableAside(int lowestLevel) {
    const std::lock_guard lock(m_plansAsideLock);
    Avoidable& list = avoidable(lowestLevel);
    if (list.ships.size() >= kFewestToSearch && list.readyAside != m_plansAsideRound) {
        keepSearchable(list);
        list.readyAside = m_plansAsideRound;
    }
    return list;
}

void ShipIndex::keepSearchable(Avoidable& list) {
    if (!list.searchable)
        makeSearchable(list);
    if (!list.hasTree && list.asked >= kAsksBeforeSearch)
        plantTree(list);
    else if (list.motion != m_motion)
        readAgain(list);
    if (list.hasTree)
        list.centres.makeReady();
}

Ship** ShipIndex::walkAvoidable(const Avoidable& list, const vector3& centre, float reach, Ship** out) {
    const std::size_t count = list.ships.size();
    Ship* const* const ships = list.ships.data();
    for (std::size_t rank = 0; rank < count; ++rank) {
        if (rank + kShipsAhead < count)
            fetchBoxEarly(*ships[rank + kShipsAhead]);
        if (rank + kBodiesAhead < count)
            __builtin_prefetch(&ships[rank + kBodiesAhead]->getVelocity());
        const Ship& ship = *ships[rank];
        const OBB& box = ship.getWorldOBB();
        if (reaches(box.centre, box.halfExtents.length(), ship.getVelocity().length(), centre, reach))
            *out++ = ships[rank];
    }
    return out;
}

// A ship passes a plan's test when distance(box centre, centre) - |half extents| - |velocity| < reach, so its box
// centre lies within reach + farthest of the centre, give or take the rounding of the test. The tree finds the ships
// in any order; a bit for each rank puts them back in the list's. A list that keeps what the test reads of each ship
// tests that, which holds the very values that the ship would give.
Ship** ShipIndex::searchAvoidable(const Avoidable& list, const vector3& centre, float reach, const AABB* asked,
                                  float spread, std::vector<std::uint64_t>& marks, Ship** out) {
    const std::size_t count = list.ships.size();
    Ship* const* const ships = list.ships.data();
    Ship** next = out;
    const ReachBlock* const known = list.reaches.data();
    const float radius = reach + list.farthest;
    const float farthestCoordinate = std::max({std::abs(centre.x), std::abs(centre.y), std::abs(centre.z)});
    const float slack = (farthestCoordinate + radius) * kReachSlackShare + kSlack;
    AABB searched = AABB::fromSphere(centre, radius + slack);
    // The list's farthest bounds every ship's own bound, which the tree's box and each ship's test then ask.
    const float askedSlack =
        kSlack +
        (farthestCoordinateOf(asked ? *asked : AABB{}) + kAskedGrowth * list.farthest + spread) * kReachSlackShare;
    const float askedRadius = kAskedGrowth * list.farthest + spread + askedSlack;
    const bool narrowed = asked && std::isfinite(askedRadius) && holdsItsPoints(*asked);
    const CentresTest within(narrowed ? *asked : AABB{}, spread + askedSlack);
    if (narrowed) {
        searched.min.maxComponents(asked->min - vector3::all(askedRadius));
        searched.max.minComponents(asked->max + vector3::all(askedRadius));
        if (!holdsItsPoints(searched))
            return next;
    }
    if (!list.hasTree || !std::isfinite(radius + slack) ||
        shareOfBoundsIn(list.centreBounds, searched) > kLargestShareToSearch) {
        const std::size_t blocks = list.reaches.size();
        for (std::size_t block = 0; block < blocks; ++block) {
            unsigned lanes = reachingLanes(known[block], centre, reach);
            if (narrowed)
                lanes &= within.lanesOf(known[block]);
            for (; lanes != 0; lanes &= lanes - 1)
                *next++ = ships[block * kLanes + static_cast<std::size_t>(std::countr_zero(lanes))];
        }
    } else {
        std::uint64_t* const foundRanks = clearMarks(marks, count);
        list.centres.visitReady(searched, BoxTree::kEveryNode, [foundRanks](BoxTree::Handle rank) {
            foundRanks[rank / kBitsPerWord] |= std::uint64_t{1} << rank % kBitsPerWord;
        });
        takeMarked(foundRanks, count, [&next, ships, known, &centre, reach, narrowed, &within](std::size_t rank) {
            const ReachBlock& block = known[rank / kLanes];
            const std::size_t lane = rank % kLanes;
            const vector3 boxCentre{block.centre[0][lane], block.centre[1][lane], block.centre[2][lane]};
            if (reaches(boxCentre, block.extent[lane], block.speed[lane], centre, reach) &&
                (!narrowed || within.holds(boxCentre, block.extent[lane], block.speed[lane])))
                *next++ = ships[rank];
        });
    }
    return next;
}
