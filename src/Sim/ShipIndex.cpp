/*
 * Keeps a box tree and per-place arrays in step with a selection of ships, to answer queries by
 * nearness and by avoidance level. As an observer of the list it repeats each addition and
 * removal, so that a place in its arrays is the same place in the list. Positions and avoidance
 * levels are brought up to date lazily, by the first query after they went stale.
 */
#include "Sim/ShipIndex.h"

#include "Rules/FamilyList.h"
#include "Ship/Ship.h"
#include "Sob/Static/SobStatic.h"

#include <bit>
#include <utility>

namespace {

constexpr std::uint32_t kBitsPerWord = 64;
/// Covers the rounding of the callers' own distance tests.
constexpr float kSlack = 1.0f;

// The box takes in a sphere round the position and one round the geometric centre, as the two
// points may differ.
AABB boundsOf(const Sob& ship) {
    const float radius = ship.getBoundingRadius() + kSlack;
    AABB box = AABB::fromSphere(ship.getPosition(), radius);
    box.unite(AABB::fromSphere(ship.getGeometricCentre(), radius));
    return box;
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

void ShipIndex::sobAdded(Sob* sob) {
    const BoxTree::Handle handle = m_tree.insert(boundsOf(*sob));
    m_handleOf[sob] = handle;
    if (handle >= m_placeOf.size())
        m_placeOf.resize(handle + 1);
    m_placeOf[handle] = static_cast<std::uint32_t>(m_handleAt.size());
    m_handleAt.push_back(handle);
    m_avoidanceAt.push_back(0);
    m_avoidanceStale = true;  // a loaded ship may not know its type yet
}

// As in the list itself, the last one fills the gap.
void ShipIndex::sobRemoved(Sob* sob) {
    // The ship must be in the index, as the extracted node is used unchecked.
    const BoxTree::Handle handle = m_handleOf.extract(sob).mapped();
    const BoxTree::Handle last = m_handleAt.back();
    // Removing b from [a, b, c, d] puts d in place 1 and gives [a, d, c]. When the ship is itself
    // the last, it is moved onto itself and then popped.
    m_placeOf[last] = m_placeOf[handle];
    m_handleAt[m_placeOf[last]] = last;
    m_handleAt.pop_back();
    m_avoidanceAt[m_placeOf[last]] = m_avoidanceAt.back();
    m_avoidanceAt.pop_back();
    m_tree.erase(handle);
}

void ShipIndex::onShipMoved(const Sob& ship) {
    // The next findNear() will place every ship anew, so a single move would be wasted.
    if (m_stale)
        return;
    if (const auto found = m_handleOf.find(&ship); found != m_handleOf.end())
        m_tree.move(found->second, boundsOf(ship));
}

void ShipIndex::refresh() {
    for (std::size_t place = 0; place < m_handleAt.size(); ++place)
        m_tree.move(m_handleAt[place], boundsOf(*m_ships[place]));
    m_stale = false;
}

void ShipIndex::findNear(const vector3& centre, float radius, std::vector<Ship*>& out) {
    if (m_stale)
        refresh();
    m_tree.findOverlapping(AABB::fromSphere(centre, radius), m_found);

    // A bit set by place restores the list's order, which the tree does not follow, without
    // sorting. Place 70 is bit 6 of word 1; 130 ships take three words.
    m_foundPlaces.assign(m_handleAt.size() / kBitsPerWord + 1, 0);
    for (const BoxTree::Handle handle : m_found) {
        const std::uint32_t place = m_placeOf[handle];
        m_foundPlaces[place / kBitsPerWord] |= std::uint64_t{1} << place % kBitsPerWord;
    }
    out.clear();
    out.reserve(m_found.size());
    for (std::size_t word = 0; word < m_foundPlaces.size(); ++word)
        for (std::uint64_t bits = m_foundPlaces[word]; bits != 0; bits &= bits - 1)
            out.push_back(static_cast<Ship*>(m_ships[word * kBitsPerWord + std::countr_zero(bits)]));
}

void ShipIndex::findAvoidable(int lowestLevel, std::vector<Ship*>& out) {
    // The zeros that sobAdded() stored are replaced here before any is compared.
    if (std::exchange(m_avoidanceStale, false))
        for (std::size_t place = 0; place < m_avoidanceAt.size(); ++place)
            m_avoidanceAt[place] = avoidanceLevelOf(*m_ships[place]);
    out.clear();
    for (std::size_t place = 0; place < m_avoidanceAt.size(); ++place)
        if (m_avoidanceAt[place] >= lowestLevel)
            out.push_back(static_cast<Ship*>(m_ships[place]));
}
