#include "Sob/Collision/Span.h"

#include "Math/Intersect.h"
#include "Sim/Parallel/WorkerPool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <numeric>
#include <span>

namespace Collision {

static_assert(sizeof(Proxy) == kProxyLine, "a proxy that grows takes two lines");

Proxy::~Proxy() {
    if (!m_owner)
        return;
    m_owner->m_proxies[m_handle] = nullptr;
    --m_owner->m_liveProxies;
    m_owner->m_tree.erase(m_handle);
}

void Proxy::setBox(const AABB& box) {
    m_box = box;
    if (m_owner)
        m_owner->m_tree.move(m_handle, box);
}

}  // namespace Collision

namespace Collision::Internal {
namespace {

constexpr int kAxisX = 0;
constexpr int kAxisZ = 2;
constexpr int kPlaceBits = 32;
/// Moves that sorting a nearly sorted sweep may make, for each box, before a full sort is quicker.
constexpr std::size_t kMovesPerStop = 8;
constexpr std::size_t kProxiesAhead = 8;
/// From this many boxes on, the proxies and the list of them outgrow the caches between searches for pairs: the walks
/// that read the proxies in the order of the boxes or of the tree's pairs then ask for each handle's place in the list
/// first, so that the proxy itself can be asked for without waiting for the pointer to it, and both from farther ahead.
/// Fewer boxes stay at hand, and the extra asking would cost more than it saves.
constexpr std::size_t kFarFetchBoxes = 4096;
constexpr std::size_t kFarProxiesAhead = 32;
constexpr std::size_t kProxySlotsAhead = 2 * kFarProxiesAhead;
constexpr std::uint32_t kSignBit = 0x8000'0000u;
// A swept stop's order holds its start's key above its rank, turned so that the higher rank orders first.
constexpr int kStartShift = 32;
// A float's 32 bits in three digits.
constexpr int kRadixBits = 11;
constexpr int kRadixPasses = 3;
constexpr std::uint32_t kRadixBuckets = 1u << kRadixBits;
// The least work of a piece on the worker pool's threads.
constexpr std::size_t kStopsPerPiece = 1024;
constexpr std::size_t kPairsPerPiece = 2048;

template <class Item>
bool sortNearlySorted(Item* first, Item* last) {
    std::size_t movesLeft = kMovesPerStop * static_cast<std::size_t>(last - first) + 64;
    for (Item* next = first + 1; next < last; ++next) {
        const Item moving = *next;
        Item* place = next;
        for (; place != first && moving < place[-1]; --place) {
            *place = place[-1];
            if (--movesLeft == 0) {
                place[-1] = moving;
                return false;
            }
        }
        *place = moving;
    }
    return true;
}

/// As sortNearlySorted(), with the pieces sorted apart on the worker pool's threads first, so that the pass over the
/// whole only carries the few items that cross the borders of the pieces. Where no two items compare equal there is one
/// sorted order, however it is reached.
template <class Item>
bool sortNearlySortedInPieces(Item* first, Item* last) {
    const std::size_t count = static_cast<std::size_t>(last - first);
    const std::size_t pieces = WorkerPool::piecesFor(count, kStopsPerPiece);
    if (pieces == 1)
        return sortNearlySorted(first, last);
    std::array<bool, WorkerPool::kMostPieces> sorted{};
    WorkerPool::forRanges(count, kStopsPerPiece, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        sorted[piece] = sortNearlySorted(first + begin, first + end);
    });
    return std::all_of(sorted.begin(), sorted.begin() + pieces, std::identity{}) && sortNearlySorted(first, last);
}

/// The start's place in the order of floats as an unsigned number, with both zeros at one place: equal starts, and
/// only those, get equal keys.
inline std::uint32_t orderKeyOf(float start) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(start);
    if (bits == kSignBit)
        return kSignBit;
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

inline std::uint32_t digitOf(std::uint64_t order, int pass) {
    return static_cast<std::uint32_t>(order >> (kStartShift + pass * kRadixBits)) & (kRadixBuckets - 1);
}

/// Sorts by start with a stable radix sort, then each run of equal starts by the whole order. Far quicker than a
/// comparison sort on many items that lie out of place by some hundreds, as a sweep of ships that went far since it
/// was last swept along the axis does.
template <class Item>
void sortByStart(Item* first, Item* last, std::vector<Item>& spare) {
    const std::size_t count = static_cast<std::size_t>(last - first);
    if (count < 2)
        return;
    std::array<std::array<std::uint32_t, kRadixBuckets>, kRadixPasses> counts{};
    for (const Item* item = first; item != last; ++item)
        for (int pass = 0; pass < kRadixPasses; ++pass)
            ++counts[pass][digitOf(item->order, pass)];
    spare.resize(count);
    Item* from = first;
    Item* to = spare.data();
    for (int pass = 0; pass < kRadixPasses; ++pass) {
        std::array<std::uint32_t, kRadixBuckets>& places = counts[pass];
        // A digit that every item shares moves nothing.
        if (places[digitOf(from->order, pass)] == count)
            continue;
        std::uint32_t place = 0;
        for (std::uint32_t& bucket : places)
            place += std::exchange(bucket, place);
        for (const Item* item = from; item != from + count; ++item)
            to[places[digitOf(item->order, pass)]++] = *item;
        std::swap(from, to);
    }
    if (from != first)
        std::copy(from, from + count, first);
    for (Item* run = first; run != last;) {
        const std::uint64_t start = run->order >> kStartShift;
        Item* runEnd = run + 1;
        while (runEnd != last && runEnd->order >> kStartShift == start)
            ++runEnd;
        if (runEnd - run > 1)
            std::sort(run, runEnd);
        run = runEnd;
    }
}

// Pairs from this many on, and from half as many as there are boxes, are sorted by counting; fewer by comparison.
constexpr std::size_t kPairsForCountingSort = 512;
/// A run of pairs longer than this is sorted by comparison, not by inserting one pair after another.
constexpr std::uint32_t kLongestInsertedRun = 32;

/// Joins the pieces' lists of pairs' places (the earlier place above the later) into `out`, sorted as a comparison
/// sort would: counted into the runs of their earlier places straight from the pieces' lists, then each short run by
/// the later place. A box meets only a few others, so the cost does not grow with the logarithm of the number of
/// pairs, as a wider battle's several thousands a step make it. Equal places are the same number, so the sorted
/// runs, and all of `out`, come out the same whatever order the pieces found them in.
void sortPairPlaces(std::span<std::vector<std::uint64_t>> pieces, std::size_t stops,
                    std::vector<std::uint32_t>& runBegin, std::vector<std::uint64_t>& out) {
    std::size_t count = 0;
    for (const std::vector<std::uint64_t>& piece : pieces)
        count += piece.size();
    if (count < kPairsForCountingSort || 2 * count < stops) {
        if (pieces.size() == 1) {
            out.swap(pieces.front());
        } else {
            out.clear();
            for (const std::vector<std::uint64_t>& piece : pieces)
                out.insert(out.end(), piece.begin(), piece.end());
        }
        std::sort(out.begin(), out.end());
        return;
    }
    runBegin.assign(stops + 1, 0);
    for (const std::vector<std::uint64_t>& piece : pieces)
        for (const std::uint64_t pair : piece)
            ++runBegin[(pair >> kPlaceBits) + 1];
    for (std::size_t place = 1; place <= stops; ++place)
        runBegin[place] += runBegin[place - 1];
    out.resize(count);  // every place is written, so only what lies beyond the present end is filled first
    for (const std::vector<std::uint64_t>& piece : pieces)
        for (const std::uint64_t pair : piece)
            out[runBegin[pair >> kPlaceBits]++] = pair;
    // Each run now ends where the next one began. The runs lie apart, so the threads share them.
    WorkerPool::forRanges(stops, kStopsPerPiece, [&](std::size_t, std::size_t firstPlace, std::size_t endPlace) {
        std::uint32_t begin = firstPlace == 0 ? 0 : runBegin[firstPlace - 1];
        for (std::size_t place = firstPlace; place < endPlace; ++place) {
            const std::uint32_t end = runBegin[place];
            if (end - begin > kLongestInsertedRun) {  // a crowd in which every box meets every other
                std::sort(out.begin() + begin, out.begin() + end);
                begin = end;
                continue;
            }
            for (std::uint32_t next = begin + 1; next < end; ++next) {
                const std::uint64_t moving = out[next];
                std::uint32_t at = next;
                for (; at != begin && moving < out[at - 1]; --at)
                    out[at] = out[at - 1];
                out[at] = moving;
            }
            begin = end;
        }
    });
}

/// Where the items that are inside, which come first, end: found by strides that double from `near`, as the boxes
/// of a sweep end near where the one before ended, so that the items read lie close together and not across the
/// whole sweep. The same place as a binary search over all of them.
template <class Item, class Inside>
Item* firstBeyond(Item* first, Item* last, Item* near, Inside inside) {
    std::size_t stride = 1;
    if (near != last && inside(*near)) {
        first = near + 1;
        while (static_cast<std::size_t>(last - first) > stride && inside(first[stride - 1])) {
            first += stride;
            stride *= 2;
        }
        return std::partition_point(first, first + std::min(stride, static_cast<std::size_t>(last - first)), inside);
    }
    last = near;
    while (static_cast<std::size_t>(last - first) > stride && !inside(last[-static_cast<std::ptrdiff_t>(stride)])) {
        last -= stride;
        stride *= 2;
    }
    return std::partition_point(last - std::min(stride, static_cast<std::size_t>(last - first)), last, inside);
}

/// Covers, far beyond what it needs, the rounding of segmentIntersectsAABB() for a box inside a node and of the test
/// of the node itself, which both grow with the coordinates and lengths involved.
constexpr float kSegmentSlackShare = 1.0f / 1024.0f;
constexpr float kSegmentSlack = 1.0f;
/// m: the bounds of a segment that is shorter than this along two axes hold few nodes that it passes by, too few to
/// pay for the test of each; those of a segment along an axis hold none.
constexpr float kWideBounds = 250.0f;
/// m: within this of the origin, a segment keeps the products of the test of the nodes finite, but for nodes far larger
/// than any battle, which the test never leaves out.
constexpr float kFarthestTested = 1e15f;

float largestMagnitude(const vector3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// Whether a segment may touch a box inside a node that overlaps the segment's bounds: false only where the segment
/// passes the node, grown by a slack, on one of the axes square to the segment and to an edge of the box. The node's
/// faces need no test of their own, as the search asks only nodes that overlap the bounds. All in doubled lengths,
/// which the node's corners give without a product.
class SegmentNear {
public:
    SegmentNear(const lineSegment& segment, const AABB& bounds)
        : m_half(segment.delta * 0.5f), m_twiceMiddle(segment.start * 2.0f + segment.delta), m_halfLength(m_half.abs()),
          // A node that overlaps the bounds has its centre within its half extents of them: the node's part of the
          // bound comes from its extents.
          m_twiceReach(2.0f * (largestMagnitude(m_twiceMiddle) + largestMagnitude(m_half) +
                               std::max(largestMagnitude(bounds.min), largestMagnitude(bounds.max)))) {}

    bool operator()(const AABB& node) const {
        const vector3 twiceOffset = m_twiceMiddle - (node.min + node.max);
        const vector3 extents = node.max - node.min;  // twice the half extents, none below zero
        const float slack =
            (m_twiceReach + 2.0f * (extents.x + extents.y + extents.z)) * kSegmentSlackShare + 2.0f * kSegmentSlack;
        // A node so large that its products are not finite is never left out.
        return !separatedAcrossSegment(extents + vector3::all(slack), m_halfLength, cross(twiceOffset, m_half).abs());
    }

private:
    vector3 m_half;
    vector3 m_twiceMiddle;
    vector3 m_halfLength;       // of each component of the half
    float m_twiceReach = 0.0f;  // m: twice a bound on the coordinates of the middle, the half and a node's centre
};

int wideAxes(const vector3& delta) {
    const auto wide = [](float along) { return std::abs(along) > kWideBounds ? 1 : 0; };
    return wide(delta.x) + wide(delta.y) + wide(delta.z);
}

/// Whether the search for a segment tests the nodes that overlap its bounds.
bool testsNodes(const lineSegment& segment) {
    const vector3 end = segment.end();
    return segment.start.isFinite() && end.isFinite() &&
           std::max(largestMagnitude(segment.start), largestMagnitude(end)) <= kFarthestTested &&
           wideAxes(segment.delta) >= 2;
}

bool wantToMeet(const Proxy& a, const Proxy& b) {
    if (a.group != 0 && a.group == b.group)
        return false;
    return (a.collidesWith & b.category) != 0 || (a.category & b.collidesWith) != 0;
}

}  // namespace

Span::~Span() {
    for (Proxy* proxy : m_proxies)
        if (proxy)
            proxy->m_owner = nullptr;
}

std::unique_ptr<Proxy> Span::createProxy(const AABB& box, Sob* user) {
    std::unique_ptr<Proxy> proxy(new Proxy);
    proxy->m_owner = this;
    proxy->m_handle = m_tree.insert(box);
    proxy->m_user = user;
    proxy->m_box = box;
    proxy->rank = ++m_proxiesMade;
    if (proxy->m_handle >= m_proxies.size())
        m_proxies.resize(proxy->m_handle + 1);
    m_proxies[proxy->m_handle] = proxy.get();
    ++m_liveProxies;
    return proxy;
}

Span::Stop Span::stopOf(BoxTree::Handle handle, int axis) const {
    return {boxOf(handle).min[axis], m_proxies[handle]->rank, handle};
}

template <int Axis>
Span::SweptStop Span::sweptStopOf(BoxTree::Handle handle) {
    const AABB box = boxOf(handle);
    m_sweptEnd[handle] = box.max[Axis];
    const float start = box.min[Axis];
    const std::uint32_t turnedRank = ~m_proxies[handle]->rank;
    return {std::uint64_t{orderKeyOf(start)} << kStartShift | turnedRank, start, handle};
}

// Sorts the boxes along the axis into m_stops, starting from the order of the last sweep along it. As no two boxes
// compare equal, there is only one sorted order, however it is reached; where two do, or a start is not a number
// (which compares equal to every start), the plain sort of the boxes in the order of their handles decides.
template <int Axis>
void Span::lineUp() {
    std::vector<BoxTree::Handle>& order = m_sweptOrder[Axis == kAxisX ? 0 : 1];
    const std::size_t handles = m_proxies.size();
    if (++m_lineUps == 0) {
        std::ranges::fill(m_linedIn, 0);
        m_lineUps = 1;
    }
    const std::uint32_t lineUp = m_lineUps;
    m_linedIn.resize(handles);
    m_sweptEnd.resize(handles);
    // One stop for each box, and room for the last sweep's handles, which may include some whose boxes are gone.
    m_stops.resize(std::max(m_liveProxies, order.size()));

    Proxy* const* const proxies = m_proxies.data();
    std::uint32_t* const linedIn = m_linedIn.data();
    const BoxTree::Handle* const swept = order.data();
    const std::size_t sweptCount = order.size();
    SweptStop* const first = m_stops.data();
    const auto take = [&](BoxTree::Handle handle, SweptStop& stop) {
        linedIn[handle] = lineUp;
        stop = sweptStopOf<Axis>(handle);
        return !std::isnan(stop.start);
    };
    // Each handle is in the last sweep's order once, so the pieces take their boxes apart, each to the front of its
    // own range of stops; the ranges are then closed up in their order.
    std::array<std::size_t, WorkerPool::kMostPieces> pieceBegin{};
    std::array<std::size_t, WorkerPool::kMostPieces> pieceTaken{};
    std::array<bool, WorkerPool::kMostPieces> pieceAllNumbers{};
    // Takes the boxes of the range to `next` on and returns whether every start is a number. The proxies lie apart
    // in memory: each is asked for some boxes before its rank is read.
    const auto takeRange = [&]<bool FromAfar>(std::size_t begin, std::size_t end, SweptStop*& next) {
        constexpr std::size_t proxiesAhead = FromAfar ? kFarProxiesAhead : kProxiesAhead;
        bool allNumbers = true;
        for (std::size_t i = begin; i < end; ++i) {
            if constexpr (FromAfar)
                if (i + kProxySlotsAhead < sweptCount && swept[i + kProxySlotsAhead] < handles)
                    __builtin_prefetch(proxies + swept[i + kProxySlotsAhead]);
            if (i + proxiesAhead < sweptCount && swept[i + proxiesAhead] < handles)
                __builtin_prefetch(proxies[swept[i + proxiesAhead]]);
            const BoxTree::Handle handle = swept[i];
            if (handle < handles && proxies[handle])
                allNumbers &= take(handle, *next++);
        }
        return allNumbers;
    };
    const bool fromAfar = sweptCount >= kFarFetchBoxes;
    WorkerPool::forRanges(sweptCount, kStopsPerPiece, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        SweptStop* next = first + begin;
        const bool allNumbers = fromAfar ? takeRange.template operator()<true>(begin, end, next)
                                         : takeRange.template operator()<false>(begin, end, next);
        pieceBegin[piece] = begin;
        pieceTaken[piece] = static_cast<std::size_t>(next - (first + begin));
        pieceAllNumbers[piece] = allNumbers;
    });
    SweptStop* next = first;
    bool allNumbers = true;
    const std::size_t pieces = WorkerPool::piecesFor(sweptCount, kStopsPerPiece);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        SweptStop* const taken = first + pieceBegin[piece];
        if (taken != next)
            std::copy(taken, taken + pieceTaken[piece], next);
        next += pieceTaken[piece];
        allNumbers &= pieceAllNumbers[piece];
    }
    const std::size_t kept = static_cast<std::size_t>(next - first);
    // Only boxes made since the last sweep along the axis are left.
    if (kept < m_liveProxies)
        for (BoxTree::Handle handle = 0; handle < handles; ++handle)
            if (proxies[handle] && linedIn[handle] != lineUp)
                allNumbers &= take(handle, *next++);
    m_stops.resize(static_cast<std::size_t>(next - first));

    m_startsInOrder = allNumbers;
    if (!allNumbers) {
        lineUpPlainly<Axis>();
    } else {
        SweptStop* const middle = first + kept;
        SweptStop* const last = first + m_stops.size();
        if (!sortNearlySortedInPieces(first, middle))
            sortByStart(first, middle, m_merged);
        if (middle != last) {
            std::sort(middle, last);
            m_merged.resize(m_stops.size());
            std::merge(first, middle, middle, last, m_merged.data());
            m_stops.swap(m_merged);
        }
        const auto tied = [](const SweptStop& a, const SweptStop& b) { return a.order == b.order; };
        if (std::adjacent_find(m_stops.begin(), m_stops.end(), tied) != m_stops.end())
            lineUpPlainly<Axis>();
    }

    order.resize(m_stops.size());
    for (std::size_t i = 0; i < m_stops.size(); ++i)
        order[i] = m_stops[i].handle;
}

template <int Axis>
void Span::lineUpPlainly() {
    m_plainStops.clear();
    for (BoxTree::Handle handle = 0; handle < m_proxies.size(); ++handle)
        if (m_proxies[handle])
            m_plainStops.push_back(stopOf(handle, Axis));
    std::sort(m_plainStops.begin(), m_plainStops.end());
    m_stops.clear();
    for (const Stop& stop : m_plainStops)
        m_stops.push_back(sweptStopOf<Axis>(stop.handle));
}

// Lines the boxes up along the axis and returns how many pairs of them overlap on it.
template <int Axis>
std::int64_t Span::sweep() {
    lineUp<Axis>();
    SweptStop* const first = m_stops.data();
    SweptStop* const last = first + m_stops.size();

    m_placeInSweep.resize(m_proxies.size());
    std::array<std::int64_t, WorkerPool::kMostPieces> overlapping{};
    const bool inOrder = m_startsInOrder;
    WorkerPool::forRanges(m_stops.size(), kStopsPerPiece, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        SweptStop* beyond = first + begin;  // the first stop beyond the last box's end
        for (SweptStop* stop = first + begin; stop != first + end; ++stop) {
            m_placeInSweep[stop->handle] = static_cast<std::uint32_t>(stop - first);
            const float reach = m_sweptEnd[stop->handle];
            const auto startsInside = [reach](const SweptStop& later) { return later.start <= reach; };
            beyond = inOrder ? firstBeyond(stop + 1, last, std::max(beyond, stop + 1), startsInside)
                             : std::partition_point(stop + 1, last, startsInside);
            overlapping[piece] += beyond - (stop + 1);
        }
    });
    return std::accumulate(overlapping.begin(), overlapping.end(), std::int64_t{0});
}

void Span::findPairs(std::vector<Pair>& out) {
    writePairs(out, out.size());
}

std::vector<Span::Pair>& Span::findPairs() {
    writePairs(m_pairs, 0);
    return m_pairs;
}

void Span::writePairs(std::vector<Pair>& out, std::size_t found) {
    if (m_zSweepTests < m_xSweepTests) {
        m_zSweepTests = sweep<kAxisZ>();
        --m_xSweepTests;
    } else {
        m_xSweepTests = sweep<kAxisX>();
        --m_zSweepTests;
    }

    m_tree.findPairs(m_overlaps);
    const std::size_t pieces = placePairs();
    sortPairPlaces(std::span(m_piecePlaces).first(pieces), m_stops.size(), m_pairRunBegin, m_pairPlaces);

    const auto userAt = [this](std::uint64_t place) {
        return m_proxies[m_stops[static_cast<std::uint32_t>(place)].handle]->m_user;
    };
    const auto pairAt = [&](std::uint64_t places) { return Pair{userAt(places), userAt(places >> kPlaceBits)}; };
    // One thread appends the pairs as it reads them, without first filling the room for them.
    if (WorkerPool::piecesFor(m_pairPlaces.size(), kPairsPerPiece) == 1) {
        out.resize(found);
        out.reserve(found + m_pairPlaces.size());
        for (const std::uint64_t places : m_pairPlaces)
            out.push_back(pairAt(places));
        return;
    }
    // The users' proxies lie apart in memory, so the threads share the reading of them. Only what lies beyond the
    // list's present end is filled first.
    out.resize(found + m_pairPlaces.size());
    WorkerPool::forRanges(m_pairPlaces.size(), kPairsPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            out[found + i] = pairAt(m_pairPlaces[i]);
    });
}

void Span::placePairs(std::size_t begin, std::size_t end, std::vector<std::uint64_t>& out) const {
    // The tree pairs its boxes in its own order, which jumps about the list of proxies: with many boxes, each pair's
    // places in the list are asked for first and its proxies some pairs later.
    const auto place = [&]<bool AskAhead>() {
        Proxy* const* const proxies = m_proxies.data();
        const std::size_t overlaps = m_overlaps.size();
        for (std::size_t i = begin; i < end; ++i) {
            if constexpr (AskAhead) {
                if (i + kProxySlotsAhead < overlaps) {
                    const auto [c, d] = m_overlaps[i + kProxySlotsAhead];
                    __builtin_prefetch(proxies + c);
                    __builtin_prefetch(proxies + d);
                }
                if (i + kFarProxiesAhead < overlaps) {
                    const auto [c, d] = m_overlaps[i + kFarProxiesAhead];
                    __builtin_prefetch(proxies[c]);
                    __builtin_prefetch(proxies[d]);
                }
            }
            const auto [a, b] = m_overlaps[i];
            if (!wantToMeet(*proxies[a], *proxies[b]))
                continue;
            const auto [earlier, later] = std::minmax(m_placeInSweep[a], m_placeInSweep[b]);
            out.push_back(std::uint64_t{earlier} << kPlaceBits | later);
        }
    };
    if (m_liveProxies >= kFarFetchBoxes)
        place.operator()<true>();
    else
        place.operator()<false>();
}

std::size_t Span::placePairs() {
    const std::size_t pieces = WorkerPool::piecesFor(m_overlaps.size(), kPairsPerPiece);
    if (m_piecePlaces.size() < pieces)
        m_piecePlaces.resize(pieces);
    if (pieces == 1) {
        m_piecePlaces[0].clear();
        placePairs(0, m_overlaps.size(), m_piecePlaces[0]);
        return 1;
    }
    WorkerPool::forRanges(m_overlaps.size(), kPairsPerPiece,
                          [this](std::size_t piece, std::size_t begin, std::size_t end) {
                              m_piecePlaces[piece].clear();
                              placePairs(begin, end, m_piecePlaces[piece]);
                          });
    return pieces;
}

template <class MayHold, class Test>
void Span::query(const AABB& bounds, std::uint32_t categories, MayHold mayHold, Test test,
                 std::vector<Sob*>& out) const {
    m_tree.makeReady();
    queryReady(bounds, categories, mayHold, test, m_foundStops, out);
}

template <class MayHold, class Test>
void Span::queryReady(const AABB& bounds, std::uint32_t categories, MayHold mayHold, Test test,
                      std::vector<Stop>& found, std::vector<Sob*>& out) const {
    // Each box is judged as the tree finds it, so the found ones are not listed first and read again. The tree's copy
    // of the box is at hand, so the proxy, which lies elsewhere, is read only for a box that passes the test.
    found.clear();
    m_tree.visitReady(bounds, mayHold, [&](BoxTree::Handle handle, const AABB& box) {
        if (test(box) && (m_proxies[handle]->category & categories) != 0)
            found.push_back(stopOf(handle, kAxisX));
    });
    std::sort(found.begin(), found.end());
    for (const Stop& stop : found)
        out.push_back(m_proxies[stop.handle]->m_user);
}

void Span::querySegment(const lineSegment& segment, std::uint32_t categories, std::vector<Sob*>& out) const {
    m_tree.makeReady();
    querySegmentReady(segment, categories, m_foundStops, out);
}

void Span::querySegment(const lineSegment& segment, std::uint32_t categories, std::vector<Sob*>& out,
                        QueryRoom& room) const {
    querySegmentReady(segment, categories, room.m_found, out);
}

void Span::querySegmentReady(const lineSegment& segment, std::uint32_t categories, std::vector<Stop>& found,
                             std::vector<Sob*>& out) const {
    AABB bounds{segment.start, segment.start};
    bounds.include(segment.end());
    const auto touches = [&](const AABB& box) { return segmentIntersectsAABB(box, segment); };
    if (testsNodes(segment))
        queryReady(bounds, categories, SegmentNear(segment, bounds), touches, found, out);
    else
        queryReady(bounds, categories, BoxTree::kEveryNode, touches, found, out);
}

void Span::querySphere(const vector4& sphere, std::uint32_t categories, std::vector<Sob*>& out) const {
    // The sphere test accepts boxes up to two radii away; only along the sweep are they held to one.
    const vector3 reach = vector3(1.0f, 2.0f, 2.0f) * sphere.w;
    const auto touches = [&](const AABB& box) { return sphereIntersectsAABB(box, sphere); };
    query({sphere.xyz() - reach, sphere.xyz() + reach}, categories, BoxTree::kEveryNode, touches, out);
}

}  // namespace Collision::Internal
