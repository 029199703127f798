#include "Sim/World/ShipIndex.h"

#include "Rules/Players/FamilyList.h"
#include "Ship/Ship.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>
#include <bit>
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

AABB boundsOf(const Sob& ship) {
    const float radius = ship.getBoundingRadius() + kSlack;
    AABB box = AABB::fromSphere(ship.getPosition(), radius);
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
    }
    const BoxTree::Handle handle = m_trees[owner].insert(boundsOf(ship));
    std::vector<std::uint32_t>& places = m_placeOf[owner];
    if (handle >= places.size())
        places.resize(handle + 1);
    places[handle] = place;
    return {owner, handle};
}

void ShipIndex::erase(const Entry& entry) {
    m_trees[entry.owner].erase(entry.handle);
}

ShipIndex::Entry* ShipIndex::entryOf(const Sob& ship) {
    const std::uint32_t place = ship.getShipIndexPlace();
    return place < m_entryAt.size() && m_ships[place] == &ship ? &m_entryAt[place] : nullptr;
}

void ShipIndex::sobAdded(Sob* sob) {
    const auto place = static_cast<std::uint32_t>(m_entryAt.size());
    sob->setShipIndexPlace(place);
    m_entryAt.push_back(insert(*sob, place));
    m_avoidanceAt.push_back(0);
    m_avoidanceStale = true;  // a loaded ship may not know its type yet
    m_avoidable.clear();
}

// As in the list itself, the last one fills the gap.
void ShipIndex::sobRemoved(Sob* sob) {
    const std::uint32_t place = sob->getShipIndexPlace();
    sob->setShipIndexPlace(~0u);
    erase(m_entryAt[place]);
    const auto last = static_cast<std::uint32_t>(m_entryAt.size() - 1);
    if (place != last) {
        const Entry moved = m_entryAt[last];
        m_entryAt[place] = moved;
        m_placeOf[moved.owner][moved.handle] = place;
        m_ships[place]->setShipIndexPlace(place);
        m_avoidanceAt[place] = m_avoidanceAt[last];
    }
    m_entryAt.pop_back();
    m_avoidanceAt.pop_back();
    m_avoidable.clear();
}

void ShipIndex::onShipMoved(const Sob& ship) {
    if (m_stale)
        return;
    if (const Entry* entry = entryOf(ship))
        m_trees[entry->owner].move(entry->handle, boundsOf(ship));
}

void ShipIndex::onOwnerChanged(const Sob& ship) {
    if (Entry* entry = entryOf(ship); entry && entry->owner != ownerOf(ship)) {
        erase(*entry);
        *entry = insert(ship, ship.getShipIndexPlace());
    }
}

// Owners are checked too: a loaded ship may have joined the list before its owner was known. Reading the ships is
// most of the work and reads each ship alone, so it shares the worker pool's threads; the trees change afterwards, in
// the list's order, as they would in one walk.
void ShipIndex::refresh() {
    const std::size_t count = m_entryAt.size();
    m_found.resize(count);
    WorkerPool::forRanges(count, kShipsPerPiece, [this](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t place = begin; place < end; ++place) {
            if (place + kShipsAhead < end)
                __builtin_prefetch(&m_ships[place + kShipsAhead]->getGeometricCentre());
            if (place + kBodiesAhead < end)
                __builtin_prefetch(&m_ships[place + kBodiesAhead]->getPosition());
            const Sob& ship = *m_ships[place];
            m_found[place] = {ownerOf(ship), boundsOf(ship)};
        }
    });
    for (std::uint32_t place = 0; place < count; ++place) {
        Entry& entry = m_entryAt[place];
        if (entry.owner == m_found[place].owner) {
            m_trees[entry.owner].moveLoosely(entry.handle, m_found[place].bounds);
        } else {
            erase(entry);
            entry = insert(*m_ships[place], place);
        }
    }
    m_stale = false;
}

void ShipIndex::findNear(const vector3& centre, float radius, Owners owners, std::vector<Ship*>& out) {
    if (m_stale)
        refresh();
    const AABB reach = AABB::fromSphere(centre, radius);
    m_foundPlaces.assign(m_entryAt.size() / kBitsPerWord + 1, 0);
    std::size_t found = 0;
    for (std::uint32_t owner = 0; owner < m_trees.size(); ++owner) {
        if ((owners >> owner & 1) == 0 && owner != kOtherOwners)
            continue;
        const std::uint32_t* const placeOf = m_placeOf[owner].data();
        std::uint64_t* const foundPlaces = m_foundPlaces.data();
        m_trees[owner].visitOverlapping(reach, [&found, placeOf, foundPlaces](BoxTree::Handle handle) {
            const std::uint32_t place = placeOf[handle];
            foundPlaces[place / kBitsPerWord] |= std::uint64_t{1} << place % kBitsPerWord;
            ++found;
        });
    }
    out.clear();
    out.reserve(found);
    for (std::size_t word = 0; word < m_foundPlaces.size(); ++word)
        for (std::uint64_t bits = m_foundPlaces[word]; bits != 0; bits &= bits - 1)
            out.push_back(static_cast<Ship*>(m_ships[word * kBitsPerWord + std::countr_zero(bits)]));
}

std::span<Ship* const> ShipIndex::findAvoidable(int lowestLevel) {
    if (std::exchange(m_avoidanceStale, false)) {
        for (std::size_t place = 0; place < m_avoidanceAt.size(); ++place)
            m_avoidanceAt[place] = avoidanceLevelOf(*m_ships[place]);
        m_avoidable.clear();
    }
    if (const auto known = std::ranges::find(m_avoidable, lowestLevel, &decltype(m_avoidable)::value_type::first);
        known != m_avoidable.end())
        return known->second;
    std::vector<Ship*> found;
    for (std::size_t place = 0; place < m_avoidanceAt.size(); ++place)
        if (m_avoidanceAt[place] >= lowestLevel)
            found.push_back(static_cast<Ship*>(m_ships[place]));
    // Moving a vector keeps its elements where they are, so the answers given before stay good.
    return m_avoidable.emplace_back(lowestLevel, std::move(found)).second;
}
