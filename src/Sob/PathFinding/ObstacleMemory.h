#pragma once

#include "Sob/PathFinding/PathFinderObstacle.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

/// Obstacles made before, by the objects that they were made of. In a step of move orders hundreds of formations of a
/// few sizes plan round the same large ships, which mostly have not moved between the plans. An obstacle is made of
/// nothing but a box, its sweep, the mover's size and the margin, so one made of the same values, to the bit, is the
/// same obstacle, and it is copied instead of being made again. Each object and mover has one place in a table of
/// fixed size, which the latest to come there takes.
class ObstacleMemory {
    static_assert(sizeof(vector3) == 3 * sizeof(float) && sizeof(OBB) == 15 * sizeof(float));
    using Words = std::uint32_t __attribute__((ext_vector_type(4)));

    // Three cache lines, what it is made of in the first two.
    struct alignas(64) Entry {
        Words sweep{};  // as bits, and a zero
        Words mover{};  // the mover's half size and the margin, as bits
        OBB box{};
        const void* owner = nullptr;  // none yet: no object is at null
        PathFinderObstacleOBB obstacle{OBB{}, vector3{}, vector3{}, 0.0f};
    };
    static_assert(sizeof(Entry) == 192);

public:
    ObstacleMemory() : m_entries(kPlaces, Entry{}) {}

    /// The obstacles for one mover and margin.
    class ForMover {
    public:
        /// Where the obstacle of an owner is remembered, for this mover.
        class Place {
        public:
            Place() = default;

        private:
            friend class ForMover;
            explicit Place(Entry* entry) : m_entry(entry) {}
            Entry* m_entry = nullptr;
        };

        VKR_INLINE Place placeOf(const void* owner) const {
            const std::uint64_t key = reinterpret_cast<std::uintptr_t>(owner) ^ m_moverKey;
            return Place(&m_entries[(key * 0x9E3779B97F4A7C15ull) >> (64 - kPlaceBits)]);
        }

        /// Asks for the place ahead of obstacleAt(), so that the fetches of several overlap. Only a hint.
        VKR_INLINE static void fetchEarly(Place place) {
            const char* const entry = reinterpret_cast<const char*>(place.m_entry);
            __builtin_prefetch(entry);
            __builtin_prefetch(entry + 64);
            __builtin_prefetch(entry + 128);
        }

        /// PathFinderObstacleOBB(box, agentHalfSize, sweep, margin), for a box that belongs to `owner`. Good until the
        /// next call.
        VKR_INLINE const PathFinderObstacleOBB& obstacleOf(const void* owner, const OBB& box, const vector3& sweep) {
            return obstacleAt(placeOf(owner), owner, box, sweep);
        }
        /// obstacleOf(), for the owner's place.
        VKR_INLINE const PathFinderObstacleOBB& obstacleAt(Place place, const void* owner, const OBB& box,
                                                           const vector3& sweep) {
            bool made = false;
            return obstacleAt(place, owner, box, sweep, made);
        }
        /// The same, telling whether the place's obstacle was made anew: it holds the same obstacle as the last time
        /// it was asked for until then.
        VKR_INLINE const PathFinderObstacleOBB& obstacleAt(Place place, const void* owner, const OBB& box,
                                                           const vector3& sweep, bool& made) {
            Entry& entry = *place.m_entry;
            const Words sweepWords = wordsOf(sweep);
            made = entry.owner != owner || !isMadeOf(entry, box, sweepWords);
            if (made) {
                entry.owner = owner;
                entry.box = box;
                entry.sweep = sweepWords;
                entry.mover = m_mover;
                entry.obstacle = PathFinderObstacleOBB(box, m_agentHalfSize, sweep, m_margin);
            }
            return entry.obstacle;
        }
        /// The place's number, below kPlaces.
        std::size_t numberOf(Place place) const { return static_cast<std::size_t>(place.m_entry - m_entries); }

    private:
        friend class ObstacleMemory;

        ForMover(Entry* entries, const vector3& agentHalfSize, float margin)
            : m_entries(entries),
              m_mover(wordsOf(agentHalfSize) | Words{0, 0, 0, std::bit_cast<std::uint32_t>(margin)}),
              m_moverKey(std::uint64_t{m_mover.x} << 20 ^ std::uint64_t{m_mover.y} << 32 ^
                         std::uint64_t{m_mover.z} << 7 ^ m_mover.w),
              m_agentHalfSize(agentHalfSize), m_margin(margin) {}

        /// Whether the entry was made of these, to the bit: a value that is not a number matches itself, and 0 does
        /// not match -0. The box is read in four runs of four values, the last two overlapping.
        VKR_INLINE bool isMadeOf(const Entry& entry, const OBB& box, Words sweep) const {
            const char* const mine = reinterpret_cast<const char*>(&entry.box);
            const char* const asked = reinterpret_cast<const char*>(&box);
            constexpr std::size_t kLastRun = sizeof(OBB) - sizeof(Words);
            const Words differ = (wordsAt(mine) ^ wordsAt(asked)) | (wordsAt(mine + 16) ^ wordsAt(asked + 16)) |
                                 (wordsAt(mine + 32) ^ wordsAt(asked + 32)) |
                                 (wordsAt(mine + kLastRun) ^ wordsAt(asked + kLastRun)) | (entry.sweep ^ sweep) |
                                 (entry.mover ^ m_mover);
            return __builtin_reduce_or(differ) == 0;
        }

        Entry* m_entries;
        Words m_mover;
        std::uint64_t m_moverKey;
        vector3 m_agentHalfSize;
        float m_margin;
    };

    ForMover forMover(const vector3& agentHalfSize, float margin) { return {m_entries.data(), agentHalfSize, margin}; }

private:
    static constexpr int kPlaceBits = 15;

public:
    /// How many places the table holds, one entry each.
    static constexpr std::size_t kPlaces = std::size_t{1} << kPlaceBits;

private:
    VKR_INLINE static Words wordsAt(const void* bytes) {
        Words words;
        std::memcpy(&words, bytes, sizeof(words));
        return words;
    }

    /// The bits of the three values, and a zero.
    VKR_INLINE static Words wordsOf(const vector3& v) {
        Words words{};
        std::memcpy(&words, &v, sizeof(v));
        return words;
    }

    std::vector<Entry> m_entries;
};
