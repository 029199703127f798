#pragma once

#include "Math/Shapes.h"

#include <cstdint>
#include <utility>
#include <vector>

/// Finds which of many moving boxes overlap a box, or each other, without testing them all.
///
/// It is a tree of bounding boxes that only ever grow, rebuilt by the next search once enough has changed. What a
/// search finds depends on the boxes alone, but the order in which it finds them does not: sort before acting.
class BoxTree {
public:
    /// Small numbers, used again after erase(), so that owners can keep their own data in a vector.
    using Handle = std::uint32_t;

    /// A box that is not finite overlaps nothing.
    Handle insert(const AABB& box);
    void move(Handle handle, const AABB& box);
    void erase(Handle handle);

    const AABB& getBox(Handle handle) const { return m_entries[handle].box; }

    // Both replace the contents of `out`.
    void findOverlapping(const AABB& box, std::vector<Handle>& out);
    void findPairs(std::vector<std::pair<Handle, Handle>>& out);

private:
    static constexpr std::uint32_t None = ~0u;

    struct Entry {
        AABB box;
        std::uint32_t leaf = None;  // None while it waits for the next rebuild
        bool alive = true;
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

    bool hasDrifted() const;
    void rebuild();
    std::uint32_t build(std::uint32_t parent, std::uint32_t begin, std::uint32_t end);
    int longestAxis(std::uint32_t begin, std::uint32_t end) const;
    void search(std::uint32_t index, const AABB& box, std::vector<Handle>& out) const;
    void pairUp(std::uint32_t first, std::uint32_t second, std::vector<std::pair<Handle, Handle>>& out) const;

    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
    std::vector<Centre> m_order;
    std::vector<Handle> m_waiting;  // inserted since the last rebuild
    std::vector<Handle> m_free;     // erased before the last rebuild
    std::size_t m_changes = 0;      // since the last rebuild
};
