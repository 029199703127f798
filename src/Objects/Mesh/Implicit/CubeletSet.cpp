/*
 * Files grid indices under a 48-bit key in one of a fixed number of buckets and searches that
 * bucket from front to back; clearing resets the counts alone, so later inserts overwrite old
 * entries before a vector grows.
 */
#include "Objects/Mesh/Implicit/CubeletSet.h"

std::uint64_t CubeletSet::keyOf(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (std::uint64_t{x & 0xFFFFu} << 32) | (std::uint64_t{y & 0xFFFFu} << 16) | (z & 0xFFFFu);
}

std::size_t CubeletSet::bucketOf(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Cubelets 16 apart on an axis share a bucket: (1, 2, 3) and (17, 2, 3) both give 256 + 32 + 3
    // = 291, and the key tells them apart.
    return (x & 15u) * 256u + (y & 15u) * 16u + (z & 15u);
}

std::optional<std::uint32_t> CubeletSet::find(std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
    const Bucket& bucket = m_buckets[bucketOf(x, y, z)];
    const std::uint64_t key = keyOf(x, y, z);
    for (std::size_t i = 0; i < bucket.count; ++i) {
        if (bucket.entries[i].key == key)
            return bucket.entries[i].value;
    }
    return std::nullopt;
}

void CubeletSet::insert(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t value) {
    Bucket& bucket = m_buckets[bucketOf(x, y, z)];
    const Entry entry{keyOf(x, y, z), value};
    if (bucket.count < bucket.entries.size())
        bucket.entries[bucket.count] = entry;
    else
        bucket.entries.push_back(entry);
    ++bucket.count;
}

void CubeletSet::clear() {
    for (Bucket& bucket : m_buckets)
        bucket.count = 0;
}
