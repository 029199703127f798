#pragma once

#include "Math/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

/// Obstacles' reaches four to a block, each of their six bounds for the four side by side, so that the tests that rule
/// out most obstacles of a leg ask four reaches at once. The lanes past the last reach hold values that are not
/// numbers, which meet nothing. Every lane does the arithmetic that the test of one reach does, in the same order, and
/// makes the same comparisons, so that each answer is that test's, to the bit.
class ReachBlocks {
public:
    using Lanes = float __attribute__((ext_vector_type(4)));
    using LaneMask = std::int32_t __attribute__((ext_vector_type(4)));
    static constexpr std::size_t kLanes = 4;

    struct Block {
        Lanes min[3];  // along x, y, z
        Lanes max[3];
    };

    void push(const AABB& reach) {
        const std::size_t lane = m_count % kLanes;
        if (lane == 0)
            m_blocks.push_back(kNothing);
        Block& block = m_blocks.back();
        for (int axis = 0; axis < 3; ++axis) {
            block.min[axis][lane] = reach.min[axis];
            block.max[axis][lane] = reach.max[axis];
        }
        ++m_count;
    }
    /// push(reaches[placeOf(k)]) for each k from 0 to `count`, in that order, to the same bits. A whole block is made
    /// of its four reaches at once rather than lane by lane.
    template <class PlaceOf>
    VKR_INLINE void pushEach(const AABB* reaches, std::size_t count, PlaceOf&& placeOf) {
        std::size_t k = 0;
        for (; k < count && m_count % kLanes != 0; ++k)
            push(reaches[placeOf(k)]);
        m_blocks.reserve(m_blocks.size() + (count - k + kLanes - 1) / kLanes);
        for (; k + kLanes <= count; k += kLanes) {
            m_blocks.push_back(blockOf(reaches[placeOf(k)], reaches[placeOf(k + 1)], reaches[placeOf(k + 2)],
                                       reaches[placeOf(k + 3)]));
            m_count += kLanes;
        }
        for (; k < count; ++k)
            push(reaches[placeOf(k)]);
    }
    void clear() {
        m_blocks.clear();
        m_count = 0;
    }
    std::size_t size() const { return m_count; }
    const std::vector<Block>& blocks() const { return m_blocks; }

    /// Bit k of a mask stands for lane k. A comparison's lanes are all ones or all zeros, so their sign bits tell them.
    VKR_INLINE static unsigned bitsOf(LaneMask mask) {
#if defined(__SSE__)
        return static_cast<unsigned>(__builtin_ia32_movmskps(__builtin_bit_cast(Lanes, mask)));
#else
        return static_cast<unsigned>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
    }

    /// A reach in two runs of four values: its first four, and four from its third on, so that neither reads past it.
    struct Runs {
        Lanes low;   // min.x, min.y, min.z, max.x
        Lanes high;  // min.z, max.x, max.y, max.z
    };
    VKR_INLINE static Runs runsOf(const AABB& reach) {
        static_assert(sizeof(AABB) == 6 * sizeof(float));
        const char* const bytes = reinterpret_cast<const char*>(&reach);
        Runs runs;
        std::memcpy(&runs.low, bytes, sizeof(runs.low));
        std::memcpy(&runs.high, bytes + 2 * sizeof(float), sizeof(runs.high));
        return runs;
    }

private:
    static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

    /// The block of four reaches, reach k in lane k: the runs turned so that each bound lies along the lanes.
    VKR_INLINE static Block blockOf(const AABB& r0, const AABB& r1, const AABB& r2, const AABB& r3) {
        const Runs a = runsOf(r0);
        const Runs b = runsOf(r1);
        const Runs c = runsOf(r2);
        const Runs d = runsOf(r3);
        const Lanes lowXY01 = __builtin_shufflevector(a.low, b.low, 0, 4, 1, 5);
        const Lanes lowXY23 = __builtin_shufflevector(c.low, d.low, 0, 4, 1, 5);
        const Lanes lowZW01 = __builtin_shufflevector(a.low, b.low, 2, 6, 3, 7);
        const Lanes lowZW23 = __builtin_shufflevector(c.low, d.low, 2, 6, 3, 7);
        const Lanes highZW01 = __builtin_shufflevector(a.high, b.high, 2, 6, 3, 7);
        const Lanes highZW23 = __builtin_shufflevector(c.high, d.high, 2, 6, 3, 7);
        return {{__builtin_shufflevector(lowXY01, lowXY23, 0, 1, 4, 5),
                 __builtin_shufflevector(lowXY01, lowXY23, 2, 3, 6, 7),
                 __builtin_shufflevector(lowZW01, lowZW23, 0, 1, 4, 5)},
                {__builtin_shufflevector(lowZW01, lowZW23, 2, 3, 6, 7),
                 __builtin_shufflevector(highZW01, highZW23, 0, 1, 4, 5),
                 __builtin_shufflevector(highZW01, highZW23, 2, 3, 6, 7)}};
    }

    static constexpr Block kNothing{{Lanes(kNaN), Lanes(kNaN), Lanes(kNaN)}, {Lanes(kNaN), Lanes(kNaN), Lanes(kNaN)}};

    std::vector<Block> m_blocks;
    std::size_t m_count = 0;
};

/// Bounds made ready to be asked whether four reaches of a block meet them: AABB::overlaps()'s answer for each, also
/// where a value is not a number, which meets nothing.
class BoundsLanes {
public:
    using Lanes = ReachBlocks::Lanes;
    using LaneMask = ReachBlocks::LaneMask;

    explicit BoundsLanes(const AABB& bounds)
        : m_min{Lanes(bounds.min.x), Lanes(bounds.min.y), Lanes(bounds.min.z)}, m_max{Lanes(bounds.max.x),
                                                                                      Lanes(bounds.max.y),
                                                                                      Lanes(bounds.max.z)} {}

    /// Bit k: the reach in lane k meets the bounds. Most blocks that a leg's bounds miss lie beside them across the
    /// map's plane, along x or z, and those are ruled out before the height is asked.
    VKR_INLINE unsigned meeting(const ReachBlocks::Block& block) const {
        const LaneMask alongXZ = (block.min[0] <= m_max[0]) & (block.max[0] >= m_min[0]) & (block.min[2] <= m_max[2]) &
                                 (block.max[2] >= m_min[2]);
        if (ReachBlocks::bitsOf(alongXZ) == 0)
            return 0;
        return ReachBlocks::bitsOf(alongXZ & (block.min[1] <= m_max[1]) & (block.max[1] >= m_min[1]));
    }

private:
    Lanes m_min[3];
    Lanes m_max[3];
};

/// A leg made ready to be asked whether it passes through many boxes. Most reaches that meet a slanting leg's bounds
/// lie beside the leg. A reach has room to spare round its obstacle many times the rounding of this test, so that a leg
/// that this rules out misses the obstacle, as the exact tests would find.
class LegThroughBoxes {
public:
    using Lanes = ReachBlocks::Lanes;
    using LaneMask = ReachBlocks::LaneMask;

    LegThroughBoxes(const vector3& a, const vector3& b)
        : m_from(lanesOf(a)), m_perWay{1.0f / (b.x - a.x), 1.0f / (b.y - a.y), 1.0f / (b.z - a.z), 0.0f},
          m_finite(isFinite(a) && isFinite(b)) {
        // Along an axis that the leg does not move on, or hardly, the share stays: the bounds that meet the box hold
        // the leg along that axis.
        for (int axis = 0; axis < 3; ++axis)
            m_alongAxis[axis] = std::isinf(m_perWay[axis]) ? 0 : -1;
    }

    /// For a box that meets the leg's bounds: whether the leg may pass through it. The share of the leg between the
    /// box's faces along each axis is worked out for the three axes at once, each lane as it would be alone; the shares
    /// are then narrowed in the axes' order.
    VKR_INLINE bool mayPassThrough(const AABB& box) const {
        if (!m_finite)
            return true;
        const Lanes toLow = (lanesOf(box.min) - m_from) * m_perWay;
        const Lanes toHigh = (lanesOf(box.max) - m_from) * m_perWay;
        // std::min and std::max of the two, lane by lane; an axis that the leg does not move on narrows nothing.
        const Lanes nearer = m_alongAxis ? (toHigh < toLow ? toHigh : toLow) : Lanes(-kInfinity);
        const Lanes farther = m_alongAxis ? (toLow < toHigh ? toHigh : toLow) : Lanes(kInfinity);
        const float enter = std::max(std::max(std::max(0.0f, nearer.x), nearer.y), nearer.z);
        const float leave = std::min(std::min(std::min(m_share, farther.x), farther.y), farther.z);
        return !(enter > leave);
    }

    /// mayPassThrough() for the four boxes of a block, one in each lane, with each lane's operations as above: bit k
    /// for lane k. A lane that holds no box may answer either way.
    VKR_INLINE unsigned mayPassThroughEach(const ReachBlocks::Block& boxes) const {
        if (!m_finite)
            return 0xF;
        // std::max(e, n) is (e < n ? n : e), and std::min(l, f) is (f < l ? f : l).
        Lanes enter = Lanes(0.0f);
        Lanes leave = Lanes(m_share);
        for (int axis = 0; axis < 3; ++axis) {
            if (m_alongAxis[axis] == 0)
                continue;  // nearer is -infinity and farther infinity, which change neither
            const Lanes from = Lanes(m_from[axis]);
            const Lanes perWay = Lanes(m_perWay[axis]);
            const Lanes toLow = (boxes.min[axis] - from) * perWay;
            const Lanes toHigh = (boxes.max[axis] - from) * perWay;
            const Lanes nearer = toHigh < toLow ? toHigh : toLow;
            const Lanes farther = toLow < toHigh ? toHigh : toLow;
            enter = enter < nearer ? nearer : enter;
            leave = farther < leave ? farther : leave;
        }
        return ReachBlocks::bitsOf(~(enter > leave));
    }

    /// From now on, the tests ask about the leg's first `share` only, a number from 0 to 1. The shares worked out for
    /// each box are the whole leg's, which this narrows further: every box that it rules in, the whole leg rules in
    /// too.
    void keepFirst(float share) { m_share = share; }

private:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    VKR_INLINE static Lanes lanesOf(const vector3& v) { return Lanes{v.x, v.y, v.z, 0.0f}; }

    static bool isFinite(const vector3& point) {
        return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
    }

    Lanes m_from{};
    Lanes m_perWay{};        // per unit of the way along each axis
    LaneMask m_alongAxis{};  // all ones where the leg moves along the axis
    float m_share = 1.0f;    // of the leg that the tests ask about
    bool m_finite = false;
};
