#pragma once

#include "Sob/Collision/BoxTree.h"
#include "Sob/Collision/Proxy.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace Collision::Internal {

/// The broad phase: which boxes overlap, and which a segment or a sphere may touch. Callers follow it with an exact
/// test of their own.
///
/// Results come in the order of a sweep over the boxes' minimum corners: along X for queries, and for pairs along
/// whichever of X and Z the boxes overlap less on. That order decides play, so it depends only on what a save holds.
class Span {
public:
    using Pair = std::pair<Sob*, Sob*>;

    Span() = default;
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

    std::unique_ptr<Proxy> createProxy(const AABB& box, Sob* user);

    // Each appends to `out`.
    /// Every overlapping pair that wants to meet, once, with the later of the sweep first.
    void findPairs(std::vector<Pair>& out);
    void querySegment(const lineSegment& segment, std::uint32_t categories, std::vector<Sob*>& out) const;

    /// As findPairs(out), into a list that the span keeps for its room from one search to the next: the caller may
    /// change it until the next search.
    std::vector<Pair>& findPairs();

    /// What a query works with, for queries made on several threads at once: one each.
    class QueryRoom;
    /// Readies the space for the queries that bring their own room: until a box next changes, such queries only read
    /// the space, on any thread, and find what querySegment() would.
    void readyForQueries() { m_tree.makeReady(); }
    void querySegment(const lineSegment& segment, std::uint32_t categories, std::vector<Sob*>& out,
                      QueryRoom& room) const;

    void querySphere(const vector4& sphere, std::uint32_t categories, std::vector<Sob*>& out) const;

    auto savedMembers() { return std::tie(m_xSweepTests, m_zSweepTests); }

private:
    friend class Collision::Proxy;

    /// A box's place in a sweep.
    struct Stop {
        float start;
        std::uint32_t rank;
        BoxTree::Handle handle;

        bool operator<(const Stop& other) const {
            return start != other.start ? start < other.start : rank > other.rank;
        }
    };

    /// A box's place in the sweep of pairs: its start and rank in one number that orders as the stop does, for any
    /// start that is a number.
    struct SweptStop {
        std::uint64_t order = 0;
        float start = 0.0f;
        BoxTree::Handle handle = 0;

        bool operator<(const SweptStop& other) const { return order < other.order; }
    };

    /// The box that the tree holds for the handle, read from its proxy, whose rank a sweep reads too. The two may
    /// differ in the sign of a zero, as the tree keeps a box that compares equal; no test here tells them apart.
    AABB boxOf(BoxTree::Handle handle) const { return BoxTree::heldBox(m_proxies[handle]->m_box); }
    Stop stopOf(BoxTree::Handle handle, int axis) const;
    /// The pairs, as findPairs() gives them, into `out` from `found` on, over whatever it held there.
    void writePairs(std::vector<Pair>& out, std::size_t found);
    /// Also notes where the box ends along the axis, for the sweep that follows.
    template <int Axis>
    SweptStop sweptStopOf(BoxTree::Handle handle);
    /// Sorts the stops in the order of their handles, as the plain sort does, into m_stops.
    template <int Axis>
    void lineUpPlainly();
    template <int Axis>
    std::int64_t sweep();
    template <int Axis>
    void lineUp();
    /// The pairs found that want to meet, as their places in the sweep, into the first of m_piecePlaces in the order
    /// found, one list for each piece; returns how many pieces.
    std::size_t placePairs();
    void placePairs(std::size_t begin, std::size_t end, std::vector<std::uint64_t>& out) const;
    /// The boxes in `bounds` of the categories that pass the test, leaving out the nodes that `mayHold` turns down.
    template <class MayHold, class Test>
    void query(const AABB& bounds, std::uint32_t categories, MayHold mayHold, Test test, std::vector<Sob*>& out) const;
    /// As query(), on a tree made ready, with the found boxes' stops kept in `found`.
    template <class MayHold, class Test>
    void queryReady(const AABB& bounds, std::uint32_t categories, MayHold mayHold, Test test, std::vector<Stop>& found,
                    std::vector<Sob*>& out) const;
    void querySegmentReady(const lineSegment& segment, std::uint32_t categories, std::vector<Stop>& found,
                           std::vector<Sob*>& out) const;

    mutable BoxTree m_tree;
    std::vector<Proxy*> m_proxies;  // by handle; null where unused
    std::uint32_t m_proxiesMade = 0;
    std::size_t m_liveProxies = 0;
    // How many boxes overlapped along the axis when it was last swept, less one for each search since.
    std::int64_t m_xSweepTests = 0;
    std::int64_t m_zSweepTests = 0;

    // Kept for their capacity.
    mutable std::vector<Stop> m_foundStops;
    std::vector<Stop> m_plainStops;
    std::vector<SweptStop> m_stops;
    std::vector<std::uint32_t> m_placeInSweep;  // by handle
    std::vector<float> m_sweptEnd;              // by handle: where the box ends along the axis of the last sweep
    bool m_startsInOrder = false;               // the last line-up's starts are all numbers, so they ascend
    // The handles in the order of the last sweep along X and along Z, where the next one starts: boxes move little
    // in a step.
    std::vector<BoxTree::Handle> m_sweptOrder[2];
    // By handle: the number of the last line-up that took the box. Whole words, so that marking one cannot
    // change any other member as far as the compiler knows.
    std::vector<std::uint32_t> m_linedIn;
    std::uint32_t m_lineUps = 0;
    std::vector<SweptStop> m_merged;
    std::vector<std::pair<BoxTree::Handle, BoxTree::Handle>> m_overlaps;
    std::vector<std::uint64_t> m_pairPlaces;
    std::vector<std::uint32_t> m_pairRunBegin;  // room to sort m_pairPlaces: where each earlier place's pairs begin
    std::vector<std::vector<std::uint64_t>> m_piecePlaces;  // what each piece of placePairs() found
    std::vector<Pair> m_pairs;
};

class Span::QueryRoom {
    friend class Span;
    std::vector<Stop> m_found;
};

}  // namespace Collision::Internal
