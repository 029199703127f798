#pragma once

#include "Math/Shapes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

/// Finds which of many moving boxes overlap a box, or each other, without testing them all.
///
/// It is a tree of bounding boxes that only ever grow, made tight again by the next search once enough has changed.
/// What a search finds depends on the boxes alone, but the order in which it finds them does not: sort before acting.
class BoxTree {
public:
    /// Small numbers, used again after erase(), so that owners can keep their own data in a vector.
    using Handle = std::uint32_t;

    /// How a search makes the grown nodes tight again. Rebuilding groups the boxes anew by where they are; refitting
    /// keeps the groups and only shrinks the nodes round them, which costs far less but lets a group spread as its
    /// boxes part, so that a rebuild still comes now and then. Both find the same boxes, in different orders.
    enum class Upkeep : std::uint8_t { Rebuild, Refit };

    explicit BoxTree(Upkeep upkeep = Upkeep::Rebuild) : m_upkeep(upkeep) {}

    /// A box that is not finite overlaps nothing: the tree holds an empty one in its place.
    static AABB heldBox(const AABB& box) { return box.min.isFinite() && box.max.isFinite() ? box : AABB::empty(); }

    Handle insert(const AABB& box);
    /// Only notes the move: the moves are made together before the tree is next read, in a short walk that asks
    /// memory for each entry a few moves ahead and has many of the leaves and copies on their way at once, where a
    /// caller that moves the boxes in its own order, among much other work, would wait for each in turn.
    void move(Handle handle, const AABB& box) {
        // Written member by member into its place, not copied from a whole one: a box just made is then stored
        // from registers, where a copy would read back stores that cannot be forwarded to a wider read.
        Move& noted = m_moved.emplace_back();
        noted.box = box;
        noted.handle = handle;
        // A tree that nobody reads must not grow for ever.
        if (m_moved.size() > 2 * m_entries.size() + kMostWaiting)
            makeMoves();
    }
    /// As move(), for a tree that is refitted and whose boxes mostly change together: the nodes are left as they are
    /// and tightened round all the boxes at once by the next search.
    void moveLoosely(Handle handle, const AABB& box) {
        if (!m_moved.empty())
            makeMoves();
        moveNowLoosely(handle, box);
    }
    /// Loose moves of many boxes on several threads at once, as moveLoosely() makes them one by one: after
    /// readyForLooseMoves(), each thread moves boxes of handles of its own with moveLooselyAside(), and once all are
    /// done, noteLooseMoves() is called if any of them set its `loosened`.
    void readyForLooseMoves() {
        if (!m_moved.empty())
            makeMoves();
    }
    void moveLooselyAside(Handle handle, const AABB& box, bool& loosened);
    void noteLooseMoves() { m_loose = true; }
    void erase(Handle handle);

    const AABB& getBox(Handle handle) {
        makeMoves();
        return m_entries[handle].box;
    }

    // Both replace the contents of `out`.
    void findOverlapping(const AABB& box, std::vector<Handle>& out);
    /// Calls `visit(handle)` for each box that findOverlapping() would give, in its order; or `visit(handle, box)`,
    /// with the box that the tree holds, for a visit that takes both.
    template <class Visit>
    void visitOverlapping(const AABB& box, Visit&& visit);
    /// As visitOverlapping(), leaving out the nodes for whose boxes `mayHold(node box)` is false: those that cannot
    /// hold a box that the caller wants, which must be so for a node whose box holds one that it wants. A search along
    /// a long line thus reads only the nodes near the line, and not all those in its bounds.
    template <class MayHold, class Visit>
    void visitOverlapping(const AABB& box, MayHold mayHold, Visit&& visit);
    /// Makes the noted moves and tightens the nodes, as a search does first. Until the boxes next change, the searches
    /// of visitReady() only read the tree, so that several threads may make them at once.
    void makeReady() {
        makeMoves();
        tighten();
    }
    /// As visitOverlapping(), for a tree made ready since its boxes last changed.
    template <class MayHold, class Visit>
    void visitReady(const AABB& box, MayHold mayHold, Visit&& visit) const;
    /// The `mayHold` of the plain search, which leaves out no node.
    static constexpr auto kEveryNode = [](const AABB&) { return true; };
    /// On the worker pool's threads when it has several; the pairs and their order are those of one thread.
    void findPairs(std::vector<std::pair<Handle, Handle>>& out);

    /// How the nodes lie: each node's box, links and range, and the boxes in the order of the leaves. Trees of equal
    /// layouts find the same boxes in the same order.
    struct Layout {
        std::vector<AABB> boxes;
        std::vector<std::uint32_t> links;

        bool operator==(const Layout&) const = default;
    };
    Layout layout();

private:
    static constexpr std::uint32_t None = ~0u;
    /// Every search tests each of the waiting boxes.
    static constexpr std::size_t kMostWaiting = 64;
    /// Room for the second children that a search has still to visit.
    static constexpr std::uint32_t kMostWaitingNodes = 48;

    /// The leaf of an erased box, until a rebuild frees its handle.
    static constexpr std::uint32_t Erased = None - 1;

    struct Entry {
        AABB box;
        std::uint32_t leaf = None;  // None while it waits for the next rebuild
        std::uint32_t place = 0;    // in m_order while in a leaf, in m_waiting while waiting

        bool isAlive() const { return leaf != Erased; }
        bool isInLeaf() const { return leaf < Erased; }
    };

    /// Holds m_order[begin] to m_order[end - 1]. Its first child is the next node.
    struct Node {
        AABB box;
        std::uint32_t parent = None;
        std::uint32_t secondChild = None;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;

        bool isLeaf() const { return secondChild == None; }
    };

    struct Centre {
        float along[3];
        Handle handle;
    };

    using Lanes = float __attribute__((ext_vector_type(4)));
    using LaneMask = std::int32_t __attribute__((ext_vector_type(4)));
    /// A box's corners, x, y and z in the first three lanes of each.
    struct Corners {
        Lanes min;
        Lanes max;
    };
    /// Read from a record that opens with the box, so that the fourth lanes hold whatever follows each corner.
    template <class Record>
    static Corners cornersOf(const Record& record) {
        static_assert(offsetof(Record, box) == 0 && sizeof(Record) >= sizeof(AABB) + sizeof(float));
        Corners corners;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
        std::memcpy(&corners.min, bytes + offsetof(AABB, min), sizeof(Lanes));
        std::memcpy(&corners.max, bytes + offsetof(AABB, max), sizeof(Lanes));
        return corners;
    }
    /// Of a bare box, which has nothing after its far corner to read.
    static Corners cornersOfBox(const AABB& box) {
        return {Lanes{box.min.x, box.min.y, box.min.z, 0.0f}, Lanes{box.max.x, box.max.y, box.max.z, 0.0f}};
    }
    /// Whether the comparison holds on all three axes.
    static bool onEveryAxis(LaneMask holds) {
        constexpr unsigned kAxes = 0b111;
#if defined(__SSE__)
        const auto bits = static_cast<unsigned>(__builtin_ia32_movmskps(__builtin_bit_cast(Lanes, holds)));
#else
        const auto bits = static_cast<unsigned>((holds[0] & 1) | (holds[1] & 2) | (holds[2] & 4));
#endif
        return (bits & kAxes) == kAxes;
    }
    /// AABB::overlaps() and AABB::encloses() in one test of all the axes, which the searches make far too often to
    /// guess the branches of six. The same comparisons, so a box that is not a number overlaps and encloses nothing
    /// here either.
    static bool overlap(const Corners& a, const Corners& b) {
        return onEveryAxis((a.min <= b.max) & (b.min <= a.max));
    }
    static bool encloses(const Corners& outer, const Corners& inner) {
        return onEveryAxis((outer.min <= inner.min) & (inner.max <= outer.max));
    }

    /// What a search that holds an entry's node whole knows of the entry without reading its box: a box that is
    /// neither empty nor turned inside out overlaps any box that holds it.
    static constexpr std::uint8_t kNeverFound = 0;
    static constexpr std::uint8_t kFoundInside = 1;
    static constexpr std::uint8_t kTested = 2;
    static std::uint8_t findability(const AABB& box);
    bool hasDrifted() const;
    /// Makes the moves noted since the tree was last read, in their order.
    void makeMoves();
    /// As makeMoves(), on `pieces` of the worker pool's threads.
    void makeMovesInPieces(std::size_t pieces);
    void moveNowLoosely(Handle handle, const AABB& box);
    /// Before a search: brings in the waiting boxes once there are many, and tightens the nodes once they have drifted.
    void tighten();
    /// The boxes m_order[begin] to m_order[end - 1], to be held by the node `node` and those after it.
    struct Range {
        std::uint32_t node = 0;
        std::uint32_t parent = None;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    /// How many nodes a subtree of `boxes` boxes has, and one of a box more: a node halves its boxes, so the count
    /// depends on the number alone.
    static std::pair<std::uint32_t, std::uint32_t> nodesFor(std::uint32_t boxes);
    void rebuild();
    void refit();
    /// Puts the half of the boxes nearer the start of their longest spread first, and returns where the other begins.
    std::uint32_t halve(std::uint32_t begin, std::uint32_t end);
    /// Makes the node that holds the range and halves it as build() would, leaving the halves to be built.
    std::pair<Range, Range> cut(const Range& range);
    /// Builds the subtree of the boxes from the node `index` on, and returns the node after it.
    std::uint32_t build(std::uint32_t index, std::uint32_t parent, std::uint32_t begin, std::uint32_t end);
    int longestAxis(std::uint32_t begin, std::uint32_t end) const;
    template <class Visit>
    void search(std::uint32_t index, const AABB& box, Visit& visit) const {
        search(index, box, kEveryNode, visit);
    }
    template <class MayHold, class Visit>
    void search(std::uint32_t index, const AABB& box, const MayHold& mayHold, Visit& visit) const;
    template <class Visit>
    static void report(Visit& visit, Handle handle, const AABB& box) {
        if constexpr (std::is_invocable_v<Visit&, Handle, const AABB&>)
            visit(handle, box);
        else
            visit(handle);
    }
    /// The pairs of the boxes in the leaves, then those of each waiting box with the leaves and the later waiting ones.
    void pairUpLeaves(std::vector<std::pair<Handle, Handle>>& out);
    void pairUpWaiting(std::vector<std::pair<Handle, Handle>>& out) const;
    void pairUp(std::uint32_t first, std::uint32_t second, std::vector<std::pair<Handle, Handle>>& out) const;
    /// The calls of pairUp() that the one from (first, second) makes, in its order, down to those that hold few boxes.
    void cutPairing(std::uint32_t first, std::uint32_t second,
                    std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const;

    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
    std::vector<Centre> m_order;
    /// A copy of an entry's box with its findability, by its place in m_order, so that the searches read the boxes
    /// of a node side by side. An erased box is one that overlaps nothing.
    struct Placed {
        AABB box;
        std::uint8_t findable = kNeverFound;
        bool grown = false;  // changed by moves made in pieces, whose leaf has still to grow to hold it
    };
    std::vector<Placed> m_placed;
    /// A box inserted since the last rebuild, with a copy of its entry's box, so that every search reads the waiting
    /// boxes side by side and not scattered among the entries. An erased one overlaps nothing.
    struct Waiting {
        AABB box;
        Handle handle;
    };
    std::vector<Waiting> m_waiting;
    struct Move {
        AABB box;
        Handle handle;
    };
    std::vector<Move> m_moved;  // noted by move(), not made yet
    /// A box in a leaf that the nodes have still to grow to hold.
    struct Growth {
        AABB box;
        std::uint32_t leaf;
    };
    /// Writes the move into its entry and into the entry's copy in the leaves, marked grown as asked, or among the
    /// waiting boxes, and returns the entry, or null where its box is already the moved one.
    static const Entry* settle(const Move& move, Entry* entries, Placed* placed, Waiting* waiting, bool leafToGrow);
    /// Grows the leaf and the nodes above it until they hold the box.
    static void grow(Node* nodes, std::uint32_t leaf, const AABB& held);
    std::vector<Handle> m_free;  // erased before the last rebuild
    std::size_t m_changes = 0;   // since the last rebuild or refit
    Upkeep m_upkeep = Upkeep::Rebuild;
    std::uint32_t m_refits = 0;  // since the last rebuild
    bool m_loose = false;        // some box has moved loosely since the nodes were last made tight
    // Kept for their capacity: the rebuild's ranges still to cut, those cut at the last level, the nodes cut and the
    // subtrees to build, which moves made in pieces grow apart until the next rebuild; the pair search's pieces and
    // what each found; for each piece of the moves, those it takes, which of its boxes they changed, and the boxes
    // that they replaced in the leaves before their last moves.
    std::vector<Range> m_cutting;
    std::vector<Range> m_halves;
    std::vector<std::uint32_t> m_cutNodes;
    std::vector<Range> m_subtrees;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_pairingPieces;
    std::vector<std::vector<std::pair<Handle, Handle>>> m_piecePairs;
    std::vector<std::vector<Growth>> m_pieceGrowth;
    std::vector<std::vector<std::uint32_t>> m_pieceMoves;
    std::vector<std::vector<bool>> m_pieceChanged;
};

template <class Visit>
void BoxTree::visitOverlapping(const AABB& box, Visit&& visit) {
    visitOverlapping(box, kEveryNode, visit);
}

template <class MayHold, class Visit>
void BoxTree::visitOverlapping(const AABB& box, MayHold mayHold, Visit&& visit) {
    makeReady();
    visitReady(box, mayHold, visit);
}

template <class MayHold, class Visit>
void BoxTree::visitReady(const AABB& box, MayHold mayHold, Visit&& visit) const {
    if (!m_nodes.empty())
        search(0, box, mayHold, visit);
    const Corners searched = cornersOfBox(box);
    for (const Waiting& waiting : m_waiting)
        if (overlap(cornersOf(waiting), searched))
            report(visit, waiting.handle, waiting.box);
}

template <class MayHold, class Visit>
void BoxTree::search(std::uint32_t index, const AABB& box, const MayHold& mayHold, Visit& visit) const {
    // The nodes in the order of a walk that takes each first child before its second: the second children still to
    // come wait on a stack. A node halves its boxes, so the stack never holds more than the tree's depth, which is far
    // below its room; a deeper one would go on with a walk of its own.
    std::uint32_t waiting[kMostWaitingNodes];
    std::uint32_t waitingCount = 0;
    const Corners searched = cornersOfBox(box);
    for (;;) {
        const Node& node = m_nodes[index];
        const Corners nodeCorners = cornersOf(node);
        if (overlap(nodeCorners, searched) && mayHold(node.box)) {
            const bool inside = encloses(searched, nodeCorners);
            if (!node.isLeaf() && !inside) {
                if (waitingCount < kMostWaitingNodes)
                    waiting[waitingCount++] = node.secondChild;
                else {
                    search(index + 1, box, mayHold, visit);
                    index = node.secondChild;
                    continue;
                }
                ++index;
                continue;
            }
            // The node's box holds each of its boxes, so inside the searched box every one that is not empty
            // overlaps it.
            if (inside) {
                for (std::uint32_t i = node.begin; i < node.end; ++i)
                    if (m_placed[i].findable == kFoundInside ||
                        (m_placed[i].findable == kTested && overlap(cornersOf(m_placed[i]), searched)))
                        report(visit, m_order[i].handle, m_placed[i].box);
            } else {
                for (std::uint32_t i = node.begin; i < node.end; ++i)
                    if (overlap(cornersOf(m_placed[i]), searched))
                        report(visit, m_order[i].handle, m_placed[i].box);
            }
        }
        if (waitingCount == 0)
            return;
        index = waiting[--waitingCount];
    }
}
