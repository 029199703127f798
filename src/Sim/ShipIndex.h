#pragma once

#include "Sim/Selection.h"
#include "Sob/Collision/BoxTree.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Ship;

/// Finds the ships of a list that are near a point, or that others steer round, in the list's order, without walking
/// all of it.
class ShipIndex final : private Selection::Observer {
public:
    /// The list must be empty and unordered, hold only ships from then on, and outlive the index.
    explicit ShipIndex(Selection& ships);
    ~ShipIndex();
    ShipIndex(const ShipIndex&) = delete;
    ShipIndex& operator=(const ShipIndex&) = delete;

    /// Any of the ships may have moved.
    void invalidate() { m_stale = true; }
    void onShipMoved(const Sob& ship);

    /// See Universe::findShipsNear().
    void findNear(const vector3& centre, float radius, std::vector<Ship*>& out);
    /// See Universe::findShipsToAvoid().
    void findAvoidable(int lowestLevel, std::vector<Ship*>& out);

private:
    void sobAdded(Sob* sob) override;
    void sobRemoved(Sob* sob) override;
    void refresh();

    Selection& m_ships;
    BoxTree m_tree;
    std::unordered_map<const Sob*, BoxTree::Handle> m_handleOf;  // only ever asked, never walked
    std::vector<BoxTree::Handle> m_handleAt;                     // by place in the list
    std::vector<std::uint32_t> m_placeOf;                        // by handle
    std::vector<std::int32_t> m_avoidanceAt;                     // by place: the numbers of the avoidance families
    bool m_avoidanceStale = true;                                // types do not change, but ships come
    bool m_stale = true;

    std::vector<BoxTree::Handle> m_found;
    std::vector<std::uint64_t> m_foundPlaces;  // one bit for each place in the list
};
