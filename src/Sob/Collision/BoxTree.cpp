#include "Sob/Collision/BoxTree.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kLeafSize = 6;
/// Every search tests each of the waiting boxes.
constexpr std::size_t kMostWaiting = 64;
/// How often each box may change, on average, before the grown nodes are made tight again.
constexpr std::size_t kChangesPerBox = 4;

AABB finiteOrEmpty(const AABB& box) {
    return box.min.isFinite() && box.max.isFinite() ? box : AABB::empty();
}

bool encloses(const AABB& outer, const AABB& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           outer.max.x >= inner.max.x && outer.max.y >= inner.max.y && outer.max.z >= inner.max.z;
}

}  // namespace

BoxTree::Handle BoxTree::insert(const AABB& box) {
    if (m_free.empty()) {
        m_free.push_back(static_cast<Handle>(m_entries.size()));
        m_entries.emplace_back();
    }
    const Handle handle = m_free.back();
    m_free.pop_back();
    m_entries[handle] = {finiteOrEmpty(box)};
    m_waiting.push_back(handle);
    return handle;
}

void BoxTree::move(Handle handle, const AABB& box) {
    Entry& entry = m_entries[handle];
    if (entry.box == box)
        return;
    entry.box = finiteOrEmpty(box);
    ++m_changes;
    for (std::uint32_t i = entry.leaf; i != None && !encloses(m_nodes[i].box, entry.box); i = m_nodes[i].parent)
        m_nodes[i].box.unite(entry.box);
}

void BoxTree::erase(Handle handle) {
    m_entries[handle].box = AABB::empty();
    m_entries[handle].alive = false;
    m_changes += 2 * kChangesPerBox;
    // Only a rebuild frees handles, and a tree that nobody searches must not grow for ever.
    if (m_changes > kChangesPerBox * m_entries.size() + kMostWaiting)
        rebuild();
}

bool BoxTree::hasDrifted() const {
    return m_changes > kChangesPerBox * m_order.size() + kMostWaiting;
}

void BoxTree::rebuild() {
    m_nodes.clear();
    m_order.clear();
    m_waiting.clear();
    m_free.clear();
    m_changes = 0;
    for (Handle handle = 0; handle < m_entries.size(); ++handle) {
        const Entry& entry = m_entries[handle];
        const vector3 centre = entry.box.min * 0.5f + entry.box.max * 0.5f;
        if (entry.alive)
            m_order.push_back({{centre.x, centre.y, centre.z}, handle});
        else
            m_free.push_back(handle);
    }
    if (!m_order.empty())
        build(None, 0, static_cast<std::uint32_t>(m_order.size()));
}

std::uint32_t BoxTree::build(std::uint32_t parent, std::uint32_t begin, std::uint32_t end) {
    const auto index = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back({AABB::empty(), parent, None, begin, end});
    if (end - begin <= kLeafSize) {
        for (std::uint32_t i = begin; i < end; ++i) {
            Entry& entry = m_entries[m_order[i].handle];
            entry.leaf = index;
            m_nodes[index].box.unite(entry.box);
        }
        return index;
    }

    const std::uint32_t middle = begin + (end - begin) / 2;
    const int axis = longestAxis(begin, end);
    std::nth_element(m_order.data() + begin, m_order.data() + middle, m_order.data() + end,
                     [axis](const Centre& a, const Centre& b) { return a.along[axis] < b.along[axis]; });
    const std::uint32_t first = build(index, begin, middle);
    const std::uint32_t second = build(index, middle, end);
    Node& node = m_nodes[index];
    node.secondChild = second;
    node.box = m_nodes[first].box;
    node.box.unite(m_nodes[second].box);
    return index;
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
    if (m_waiting.size() > kMostWaiting || hasDrifted())
        rebuild();
    out.clear();
    if (!m_nodes.empty())
        search(0, box, out);
    for (const Handle handle : m_waiting)
        if (m_entries[handle].box.overlaps(box) && m_entries[handle].alive)
            out.push_back(handle);
}

void BoxTree::search(std::uint32_t index, const AABB& box, std::vector<Handle>& out) const {
    const Node& node = m_nodes[index];
    if (!node.box.overlaps(box))
        return;
    if (!node.isLeaf() && !encloses(box, node.box)) {
        search(index + 1, box, out);
        search(node.secondChild, box, out);
        return;
    }
    for (std::uint32_t i = node.begin; i < node.end; ++i) {
        const Handle handle = m_order[i].handle;
        const Entry& entry = m_entries[handle];
        if (entry.box.overlaps(box) && entry.alive)
            out.push_back(handle);
    }
}

void BoxTree::findPairs(std::vector<std::pair<Handle, Handle>>& out) {
    if (!m_waiting.empty() || hasDrifted())
        rebuild();
    out.clear();
    if (!m_nodes.empty())
        pairUp(0, 0, out);
}

void BoxTree::pairUp(std::uint32_t first, std::uint32_t second, std::vector<std::pair<Handle, Handle>>& out) const {
    const Node& a = m_nodes[first];
    const Node& b = m_nodes[second];
    if (!a.box.overlaps(b.box))
        return;
    if (a.isLeaf() && b.isLeaf()) {
        for (std::uint32_t i = a.begin; i < a.end; ++i) {
            const Entry& one = m_entries[m_order[i].handle];
            if (!one.box.overlaps(b.box) || !one.alive)
                continue;
            for (std::uint32_t j = first == second ? i + 1 : b.begin; j < b.end; ++j) {
                const Entry& other = m_entries[m_order[j].handle];
                if (one.box.overlaps(other.box) && other.alive)
                    out.emplace_back(m_order[i].handle, m_order[j].handle);
            }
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
