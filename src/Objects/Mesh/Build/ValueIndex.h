// Finds values that were stored before, so that a mesh builder keeps each position, normal or vertex once.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

/// 256 buckets of {index, key} over a table that the owner keeps. The key is the sum of the bit patterns of the
/// value's floats, so 0.0 and -0.0 are two values.
class ValueIndex {
public:
    static std::uint32_t keyOf(std::span<const float> floats) {
        std::uint32_t key = 0;
        for (const float f : floats)
            key += std::bit_cast<std::uint32_t>(f);
        return key;
    }

    /// The index of the first stored value under `key` that `equal` accepts, or -1.
    template <class Equal>
    int find(std::uint32_t key, Equal&& equal) const {
        for (const Entry& entry : m_buckets[key & 0xFFu]) {
            if (entry.key == key && equal(entry.index))
                return static_cast<int>(entry.index);
        }
        return -1;
    }
    void add(std::uint32_t key, int index) {
        m_buckets[key & 0xFFu].push_back({static_cast<std::uint32_t>(index), key});
    }
    void clear() {
        for (auto& bucket : m_buckets)
            bucket = {};
    }

private:
    struct Entry {
        std::uint32_t index = 0;
        std::uint32_t key = 0;
    };
    std::array<std::vector<Entry>, 256> m_buckets{};
};
