// A set of cubelets, with a number kept for each: the visited cubelets of a tracking run, and the vertices already
// made on cubelet edges.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// Knows a cubelet by the low 16 bits of each index, so indices count modulo 65536 per axis. The 4096 buckets are
/// chosen by the low 4 bits of each index; their room is kept when the set is cleared, so a run that follows an
/// earlier one of similar size allocates nothing.
class CubeletSet {
public:
    bool contains(std::uint32_t x, std::uint32_t y, std::uint32_t z) const { return find(x, y, z).has_value(); }
    /// The number kept with the cubelet, if it is in the set.
    std::optional<std::uint32_t> find(std::uint32_t x, std::uint32_t y, std::uint32_t z) const;
    /// Does not look for an entry that is already there; ask `contains` first.
    void insert(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t value = 0);
    void clear();

private:
    static constexpr std::size_t kBuckets = 4096;

    struct Entry {
        std::uint64_t key = 0;
        std::uint32_t value = 0;
    };
    struct Bucket {
        std::vector<Entry> entries;
        std::size_t count = 0;  // entries beyond it are left over from before the last clear
    };

    static std::uint64_t keyOf(std::uint32_t x, std::uint32_t y, std::uint32_t z);
    static std::size_t bucketOf(std::uint32_t x, std::uint32_t y, std::uint32_t z);

    std::array<Bucket, kBuckets> m_buckets{};
};
