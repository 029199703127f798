#include "Sob/Collision/BoxTree.h"

#include "Sim/Parallel/WorkerPool.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>

namespace {

constexpr std::uint32_t kLeafSize = 10;
/// How often each box may change, on average, before the grown nodes are made tight again.
constexpr std::size_t kChangesPerBox = 8;
/// Every such refit of a refitted tree is a rebuild instead, before its groups have spread far enough to slow searches.
constexpr std::uint32_t kRefitsPerRebuild = 8;
/// A piece of the pair search on several threads holds at most this many boxes on its two sides.
constexpr std::uint32_t kBoxesPerPiece = 256;
/// On several threads, a rebuild cuts the top of the tree into subtrees of at most this many boxes, or fewer so that
/// each thread gets a few, and builds them at once.
constexpr std::uint32_t kBoxesPerSubtree = 512;
/// On several threads, each thread makes at least this many of the noted moves.
constexpr std::size_t kMovesPerPiece = 1024;
/// How far ahead of its move the making of moves asks memory for an entry.
constexpr std::size_t kEntriesAhead = 8;

/// The place of an erased box: it overlaps nothing, not even a box that spans all space, as no comparison with a
/// NaN holds.
constexpr AABB kNowhere{vector3::all(std::numeric_limits<float>::quiet_NaN()),
                        vector3::all(std::numeric_limits<float>::quiet_NaN())};

}  // namespace

BoxTree::Handle BoxTree::insert(const AABB& box) {
    if (m_free.empty()) {
        m_free.push_back(static_cast<Handle>(m_entries.size()));
        m_entries.emplace_back();
    }
    const Handle handle = m_free.back();
    m_free.pop_back();
    const AABB held = heldBox(box);
    m_entries[handle] = {held, None, static_cast<std::uint32_t>(m_waiting.size())};
    m_waiting.push_back({held, handle});
    return handle;
}

// A node only grows to hold a box, and stops where it holds it already: its box comes out the same in any order of
// the moves, but for the boxes that a handle held before its last move, which it holds still, and for the sign of a
// zero, which no test tells apart. The searches give the same boxes in the same order either way, as each box is
// tested where it lies in the leaves.
void BoxTree::makeMoves() {
    const std::size_t count = m_moved.size();
    if (count == 0)
        return;
    if (const std::size_t pieces = std::min<std::size_t>(WorkerPool::threads(), count / kMovesPerPiece); pieces > 1)
        return makeMovesInPieces(pieces);
    // Held apart from the members, which the stores of boxes might otherwise change as far as the compiler knows.
    const Move* const moves = m_moved.data();
    Entry* const entries = m_entries.data();
    Placed* const placed = m_placed.data();
    Node* const nodes = m_nodes.data();
    Waiting* const waiting = m_waiting.data();
    std::size_t changes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kEntriesAhead < count)
            __builtin_prefetch(&entries[moves[i + kEntriesAhead].handle], 1);
        const Entry* const moved = settle(moves[i], entries, placed, waiting, false);
        if (!moved)
            continue;
        ++changes;
        if (moved->isInLeaf())
            grow(nodes, moved->leaf, moved->box);
    }
    m_changes += changes;
    m_moved.clear();
}

// The entries and their copies lie far apart and are read in no order, so the pieces share them: each takes the moves
// of its own range of handles, in their order, so that a handle moved twice ends as it does in one pass, and writes
// only those entries and their places, marking the changed places. The subtrees of the last rebuild then grow apart
// round the marked places, and last the few nodes above them. Each node thus holds the boxes that it would hold after
// one pass; a box that a handle held before its last move is grown in at the end, as one pass grows it in.
void BoxTree::makeMovesInPieces(std::size_t pieces) {
    const std::size_t count = m_moved.size();
    const Move* const moves = m_moved.data();
    Entry* const entries = m_entries.data();
    Placed* const placed = m_placed.data();
    Waiting* const waiting = m_waiting.data();
    if (m_pieceGrowth.size() < pieces) {
        m_pieceGrowth.resize(pieces);
        m_pieceMoves.resize(pieces);
        m_pieceChanged.resize(pieces);
    }
    std::array<std::size_t, WorkerPool::kMostThreads> pieceChanges{};
    WorkerPool::forEach(pieces, [&](std::size_t piece) {
        const auto [first, end] = WorkerPool::pieceRange(m_entries.size(), piece, pieces);
        std::vector<Growth>& earlierBoxes = m_pieceGrowth[piece];
        earlierBoxes.clear();
        std::vector<std::uint32_t>& own = m_pieceMoves[piece];
        own.clear();
        for (std::size_t i = 0; i < count; ++i)
            if (moves[i].handle >= first && moves[i].handle < end)
                own.push_back(static_cast<std::uint32_t>(i));
        // By handle from the first: whether a move has changed its box yet. Asking the place in the leaves would wait
        // for memory, where writing it does not.
        std::vector<bool>& changed = m_pieceChanged[piece];
        changed.assign(end - first, false);
        std::size_t changes = 0;
        for (std::size_t next = 0; next < own.size(); ++next) {
            // The entries are asked for far ahead, and their places in the leaves once they have come.
            if (next + 2 * kEntriesAhead < own.size())
                __builtin_prefetch(&entries[moves[own[next + 2 * kEntriesAhead]].handle], 1);
            if (next + kEntriesAhead < own.size())
                if (const Entry& ahead = entries[moves[own[next + kEntriesAhead]].handle]; ahead.isInLeaf())
                    __builtin_prefetch(&placed[ahead.place], 1);
            const Move& move = moves[own[next]];
            const Entry& entry = entries[move.handle];
            const AABB before = entry.box;
            if (!settle(move, entries, placed, waiting, true))
                continue;
            ++changes;
            if (changed[move.handle - first] && entry.isInLeaf())
                earlierBoxes.push_back({before, entry.leaf});
            changed[move.handle - first] = true;
        }
        pieceChanges[piece] = changes;
    });
    for (std::size_t piece = 0; piece < pieces; ++piece)
        m_changes += pieceChanges[piece];
    m_moved.clear();
    if (m_nodes.empty())
        return;

    Node* const nodes = m_nodes.data();
    WorkerPool::forEach(m_subtrees.size(), [&](std::size_t i) {
        const Range& subtree = m_subtrees[i];
        // The first child follows its node and the second comes later still, so a walk back meets the children first.
        for (std::uint32_t index = subtree.node + nodesFor(subtree.end - subtree.begin).first;
             index-- > subtree.node;) {
            Node& node = nodes[index];
            if (!node.isLeaf()) {
                node.box.unite(nodes[index + 1].box);
                node.box.unite(nodes[node.secondChild].box);
                continue;
            }
            for (std::uint32_t place = node.begin; place < node.end; ++place)
                if (placed[place].grown) {
                    placed[place].grown = false;
                    node.box.unite(placed[place].box);
                }
        }
    });
    for (auto node = m_cutNodes.rbegin(); node != m_cutNodes.rend(); ++node) {
        Node& cutNode = nodes[*node];
        cutNode.box.unite(nodes[*node + 1].box);
        cutNode.box.unite(nodes[cutNode.secondChild].box);
    }
    for (std::size_t piece = 0; piece < pieces; ++piece)
        for (const Growth& growth : m_pieceGrowth[piece])
            grow(nodes, growth.leaf, growth.box);
}

const BoxTree::Entry* BoxTree::settle(const Move& move, Entry* entries, Placed* placed, Waiting* waiting,
                                      bool leafToGrow) {
    Entry& entry = entries[move.handle];
    if (entry.box == move.box)
        return nullptr;
    const AABB held = heldBox(move.box);
    entry.box = held;
    if (entry.isInLeaf())
        placed[entry.place] = {held, findability(held), leafToGrow};
    else if (entry.isAlive())
        waiting[entry.place].box = held;
    return &entry;
}

void BoxTree::grow(Node* nodes, std::uint32_t leaf, const AABB& held) {
    for (std::uint32_t node = leaf; node != None && !nodes[node].box.encloses(held); node = nodes[node].parent)
        nodes[node].box.unite(held);
}

void BoxTree::moveNowLoosely(Handle handle, const AABB& box) {
    moveLooselyAside(handle, box, m_loose);
}

// Writes only the handle's entry and its own place among the leaves' boxes or the waiting ones.
void BoxTree::moveLooselyAside(Handle handle, const AABB& box, bool& loosened) {
    Entry& entry = m_entries[handle];
    entry.box = heldBox(box);
    if (entry.isInLeaf()) {
        m_placed[entry.place] = {entry.box, findability(entry.box)};
        loosened = true;
    } else if (entry.isAlive()) {
        m_waiting[entry.place].box = entry.box;
    }
}

void BoxTree::erase(Handle handle) {
    makeMoves();
    Entry& entry = m_entries[handle];
    if (entry.isInLeaf())
        m_placed[entry.place] = {kNowhere, kNeverFound};
    else if (entry.isAlive())
        m_waiting[entry.place].box = kNowhere;
    entry.box = AABB::empty();
    entry.leaf = Erased;
    m_changes += 2 * kChangesPerBox;
    // Only a rebuild frees handles, and a tree that nobody searches must not grow for ever.
    if (m_changes > kChangesPerBox * m_entries.size() + kMostWaiting)
        rebuild();
}

std::uint8_t BoxTree::findability(const AABB& box) {
    return box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z ? kFoundInside : kTested;
}

bool BoxTree::hasDrifted() const {
    return m_changes > kChangesPerBox * m_order.size() + kMostWaiting;
}

void BoxTree::tighten() {
    if (m_waiting.size() > kMostWaiting)
        rebuild();
    else if (m_loose || hasDrifted())
        m_upkeep == Upkeep::Refit && ++m_refits < kRefitsPerRebuild ? refit() : rebuild();
}

// A node's first child follows it and its second comes later still, so a walk from the last node up meets the
// children of each node before the node.
void BoxTree::refit() {
    m_changes = 0;
    m_loose = false;
    for (auto index = static_cast<std::uint32_t>(m_nodes.size()); index-- > 0;) {
        Node& node = m_nodes[index];
        if (node.isLeaf()) {
            node.box = AABB::empty();
            for (std::uint32_t i = node.begin; i < node.end; ++i)
                if (m_placed[i].findable != kNeverFound)  // an erased box would hold nothing
                    node.box.unite(m_placed[i].box);
        } else {
            node.box = m_nodes[index + 1].box;
            node.box.unite(m_nodes[node.secondChild].box);
        }
    }
}

void BoxTree::rebuild() {
    m_refits = 0;
    m_loose = false;
    m_nodes.clear();
    m_order.clear();
    m_waiting.clear();
    m_free.clear();
    m_changes = 0;
    for (Handle handle = 0; handle < m_entries.size(); ++handle) {
        const Entry& entry = m_entries[handle];
        const vector3 centre = entry.box.min * 0.5f + entry.box.max * 0.5f;
        if (entry.isAlive()) {
            m_order.push_back({{centre.x, centre.y, centre.z}, handle});
            m_entries[handle].leaf = None;
        } else {
            m_free.push_back(handle);
        }
    }
    m_placed.resize(m_order.size());
    if (m_order.empty())
        return;

    // The top of the tree is cut a level at a time, each level's ranges at once, down to subtrees that are then built
    // at once. Each range is halved as the one-thread build would and knows where its nodes go, so the nodes and the
    // order of the boxes come out the same.
    const auto boxes = static_cast<std::uint32_t>(m_order.size());
    const std::size_t pieces = std::size_t{WorkerPool::threads()} * WorkerPool::kPiecesPerThread;
    // A smaller tree is built and searched on the caller's thread alone: sharing it out would cost more than its work.
    const std::uint32_t largest = WorkerPool::shares(boxes, WorkerPool::leastCounts().treeBoxes)
                                      ? std::max(kBoxesPerSubtree, static_cast<std::uint32_t>(boxes / pieces))
                                      : boxes;
    m_nodes.resize(nodesFor(boxes).first);
    m_subtrees.clear();
    m_cutNodes.clear();
    m_halves.assign(1, {0, None, 0, boxes});
    for (;;) {
        m_cutting.clear();
        for (const Range& range : m_halves)
            (range.end - range.begin <= largest ? m_subtrees : m_cutting).push_back(range);
        if (m_cutting.empty())
            break;
        m_halves.resize(2 * m_cutting.size());
        WorkerPool::forEach(m_cutting.size(), [this](std::size_t i) {
            std::tie(m_halves[2 * i], m_halves[2 * i + 1]) = cut(m_cutting[i]);
        });
        for (const Range& range : m_cutting)
            m_cutNodes.push_back(range.node);
    }
    WorkerPool::forEach(m_subtrees.size(), [this](std::size_t i) {
        const Range& subtree = m_subtrees[i];
        build(subtree.node, subtree.parent, subtree.begin, subtree.end);
    });
    // A deeper level's nodes were cut later, so their boxes are known before their parents'.
    for (auto node = m_cutNodes.rbegin(); node != m_cutNodes.rend(); ++node) {
        Node& cutNode = m_nodes[*node];
        cutNode.box = m_nodes[*node + 1].box;
        cutNode.box.unite(m_nodes[cutNode.secondChild].box);
    }
}

// A subtree of n boxes is one node with the subtrees of n / 2 and n - n / 2 boxes below it: of h and h, or h and
// h + 1 boxes for n = 2h and n = 2h + 1; of h and h + 1, or h + 1 and h + 1 for n + 1. So both counts follow from those
// of h and h + 1.
std::pair<std::uint32_t, std::uint32_t> BoxTree::nodesFor(std::uint32_t boxes) {
    if (boxes <= kLeafSize)
        return {1, boxes + 1 <= kLeafSize ? 1 : 3};
    const auto [half, halfAndOne] = nodesFor(boxes / 2);
    if (boxes % 2 == 0)
        return {1 + 2 * half, 1 + half + halfAndOne};
    return {1 + half + halfAndOne, 1 + 2 * halfAndOne};
}

std::uint32_t BoxTree::halve(std::uint32_t begin, std::uint32_t end) {
    const std::uint32_t middle = begin + (end - begin) / 2;
    const int axis = longestAxis(begin, end);
    std::nth_element(m_order.data() + begin, m_order.data() + middle, m_order.data() + end,
                     [axis](const Centre& a, const Centre& b) { return a.along[axis] < b.along[axis]; });
    return middle;
}

std::pair<BoxTree::Range, BoxTree::Range> BoxTree::cut(const Range& range) {
    const std::uint32_t middle = halve(range.begin, range.end);
    const std::uint32_t second = range.node + 1 + nodesFor(middle - range.begin).first;
    m_nodes[range.node] = {AABB::empty(), range.parent, second, range.begin, range.end};
    return {{range.node + 1, range.node, range.begin, middle}, {second, range.node, middle, range.end}};
}

std::uint32_t BoxTree::build(std::uint32_t index, std::uint32_t parent, std::uint32_t begin, std::uint32_t end) {
    Node& node = m_nodes[index];
    node = {AABB::empty(), parent, None, begin, end};
    if (end - begin <= kLeafSize) {
        for (std::uint32_t i = begin; i < end; ++i) {
            Entry& entry = m_entries[m_order[i].handle];
            entry.leaf = index;
            entry.place = i;
            m_placed[i] = {entry.box, findability(entry.box)};
            node.box.unite(entry.box);
        }
        return index + 1;
    }
    const std::uint32_t middle = halve(begin, end);
    const std::uint32_t second = build(index + 1, index, begin, middle);
    const std::uint32_t next = build(second, index, middle, end);
    node.secondChild = second;
    node.box = m_nodes[index + 1].box;
    node.box.unite(m_nodes[second].box);
    return next;
}

BoxTree::Layout BoxTree::layout() {
    makeMoves();
    Layout layout;
    for (const Node& node : m_nodes) {
        layout.boxes.push_back(node.box);
        layout.links.insert(layout.links.end(), {node.parent, node.secondChild, node.begin, node.end});
    }
    for (const Centre& centre : m_order)
        layout.links.push_back(centre.handle);
    return layout;
}

int BoxTree::longestAxis(std::uint32_t begin, std::uint32_t end) const {
    constexpr std::uint32_t kSamples = 16;
    AABB spread = AABB::empty();
    for (std::uint32_t i = begin; i < end; i += (end - begin) / kSamples + 1) {
        const float* along = m_order[i].along;
        spread.include({along[0], along[1], along[2]});
    }
    return spread.halfExtents().largestAxis();
}

void BoxTree::findOverlapping(const AABB& box, std::vector<Handle>& out) {
    out.clear();
    visitOverlapping(box, [&out](Handle handle) { out.push_back(handle); });
}

void BoxTree::findPairs(std::vector<std::pair<Handle, Handle>>& out) {
    makeMoves();
    // A few new boxes are paired by searches, as the queries take them, so that the projectiles fired in a step do not
    // cost a rebuild of all the boxes at the next pair search; boxes that outnumber those in the leaves are built in.
    if (m_waiting.size() > std::min(kMostWaiting, m_order.size()) || m_loose || hasDrifted())
        rebuild();
    out.clear();
    if (!m_nodes.empty())
        pairUpLeaves(out);
    pairUpWaiting(out);
}

void BoxTree::pairUpLeaves(std::vector<std::pair<Handle, Handle>>& out) {
    if (!WorkerPool::shares(m_order.size(), WorkerPool::leastCounts().treeBoxes)) {
        pairUp(0, 0, out);
        return;
    }
    // The pieces are cut by the tree alone, and each holds the pairs of one call of pairUp() in its order; joined in
    // the order of the calls, they are what the whole search gives.
    m_pairingPieces.clear();
    cutPairing(0, 0, m_pairingPieces);
    if (m_piecePairs.size() < m_pairingPieces.size())
        m_piecePairs.resize(m_pairingPieces.size());
    WorkerPool::forEach(m_pairingPieces.size(), [this](std::size_t piece) {
        m_piecePairs[piece].clear();
        pairUp(m_pairingPieces[piece].first, m_pairingPieces[piece].second, m_piecePairs[piece]);
    });
    std::size_t total = 0;
    for (std::size_t piece = 0; piece < m_pairingPieces.size(); ++piece)
        total += m_piecePairs[piece].size();
    out.reserve(total);
    for (std::size_t piece = 0; piece < m_pairingPieces.size(); ++piece)
        out.insert(out.end(), m_piecePairs[piece].begin(), m_piecePairs[piece].end());
}

void BoxTree::pairUpWaiting(std::vector<std::pair<Handle, Handle>>& out) const {
    for (std::size_t i = 0; i < m_waiting.size(); ++i) {
        // An erased box meets nothing, so it needs no test of its own.
        const Handle handle = m_waiting[i].handle;
        const AABB& box = m_waiting[i].box;
        const auto pairWith = [handle, &out](Handle other) { out.emplace_back(handle, other); };
        if (!m_nodes.empty())
            search(0, box, pairWith);
        for (std::size_t j = i + 1; j < m_waiting.size(); ++j)
            if (box.overlaps(m_waiting[j].box))
                pairWith(m_waiting[j].handle);
    }
}

void BoxTree::cutPairing(std::uint32_t first, std::uint32_t second,
                         std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const {
    const Node& a = m_nodes[first];
    const Node& b = m_nodes[second];
    if (!a.box.overlaps(b.box))
        return;
    const std::uint32_t boxes = first == second ? a.end - a.begin : (a.end - a.begin) + (b.end - b.begin);
    if ((a.isLeaf() && b.isLeaf()) || boxes <= kBoxesPerPiece) {
        out.emplace_back(first, second);
    } else if (first == second) {
        cutPairing(first + 1, first + 1, out);
        cutPairing(a.secondChild, a.secondChild, out);
        cutPairing(first + 1, a.secondChild, out);
    } else if (a.end - a.begin > b.end - b.begin) {
        cutPairing(first + 1, second, out);
        cutPairing(a.secondChild, second, out);
    } else {
        cutPairing(first, second + 1, out);
        cutPairing(first, b.secondChild, out);
    }
}

void BoxTree::pairUp(std::uint32_t first, std::uint32_t second, std::vector<std::pair<Handle, Handle>>& out) const {
    const Node& a = m_nodes[first];
    const Node& b = m_nodes[second];
    if (!a.box.overlaps(b.box))
        return;
    if (a.isLeaf() && b.isLeaf()) {
        if (first == second) {
            for (std::uint32_t i = a.begin; i < a.end; ++i) {
                const Corners one = cornersOf(m_placed[i]);
                for (std::uint32_t j = i + 1; j < a.end; ++j)
                    if (overlap(one, cornersOf(m_placed[j])))
                        out.emplace_back(m_order[i].handle, m_order[j].handle);
            }
            return;
        }
        // A box that misses the other leaf's box misses every box in it: each side is tested only against the boxes
        // of the other that meet its leaf, in their order.
        const Corners leafA = cornersOf(a);
        const Corners leafB = cornersOf(b);
        std::uint32_t near[kLeafSize];
        std::uint32_t nearCount = 0;
        for (std::uint32_t j = b.begin; j < b.end; ++j)
            if (overlap(cornersOf(m_placed[j]), leafA))
                near[nearCount++] = j;
        if (nearCount == 0)
            return;
        for (std::uint32_t i = a.begin; i < a.end; ++i) {
            const Corners one = cornersOf(m_placed[i]);
            if (!overlap(one, leafB))
                continue;
            for (std::uint32_t k = 0; k < nearCount; ++k)
                if (overlap(one, cornersOf(m_placed[near[k]])))
                    out.emplace_back(m_order[i].handle, m_order[near[k]].handle);
        }
    } else if (first == second) {
        pairUp(first + 1, first + 1, out);
        pairUp(a.secondChild, a.secondChild, out);
        pairUp(first + 1, a.secondChild, out);
    } else if (a.end - a.begin > b.end - b.begin) {
        pairUp(first + 1, second, out);
        pairUp(a.secondChild, second, out);
    } else {
        pairUp(first, second + 1, out);
        pairUp(first, b.secondChild, out);
    }
}
