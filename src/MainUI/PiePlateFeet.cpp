/*
 * Keeps a list of circles and merges each offered circle into those it overlaps, using a grid of
 * squares for each size class to find them. An offer first collects the indices of the feet it
 * hits, then changes each one, taking it out of the grid before the change and filing it again
 * after. Size class and square both follow from a foot's position and radius, so a foot changed
 * while filed would be looked for in the wrong place. Indices into the list stay valid until
 * everything is cleared, because feet are only appended or changed in place.
 */
#include "MainUI/PiePlateFeet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Float sums and square roots round: an offer looks this much further than its reach, so that no foot that the exact
// test would take in lies outside the squares it visits.
constexpr double kReachMargin = 1.0 + 1.0e-5;

bool finite(float value) {
    return std::isfinite(value);
}

// Fills the gap with the last index instead of shifting, so the order within a square is not kept.
// That does no harm, since each hit foot absorbs the object independently of the others.
void eraseIndex(std::vector<std::uint32_t>& indices, std::uint32_t index) {
    const auto found = std::find(indices.begin(), indices.end(), index);
    if (found == indices.end())
        return;
    *found = indices.back();
    indices.pop_back();
}

}  // namespace

// With radii 10 and 5 the reach is 15: the centres must be less than 15 apart seen from above and
// less than 30 apart in height. The test is negated so that a comparison with NaN, which is false,
// counts as an overlap; rewriting it with "less than" would change that.
bool PiePlateFeet::overlaps(const PiePlateFoot& foot, const vector3& position, float radius) {
    const float dx = foot.position.x - position.x;
    const float dz = foot.position.z - position.z;
    const float reach = radius + foot.radius;
    return !(std::sqrt(dx * dx + dz * dz) >= reach || std::abs(foot.position.y - position.y) >= 2.0f * reach);
}

void PiePlateFeet::absorb(PiePlateFoot& foot, const vector3& position, float radius) {
    // Measured in three dimensions and before the foot moves. A foot of radius 10 at x 0 that
    // takes in an object of radius 5 at x 12 moves to x 6; half the distance is 6, so the radius
    // stays 10.
    const float half = (foot.position - position).length() * 0.5f;
    foot.position = (foot.position + position) * 0.5f;
    foot.radius = std::max({foot.radius, half, radius});
}

void PiePlateFeet::offer(const vector3& position, float radius) {
    // All hits are gathered before any foot changes, because filing alters the very maps that the
    // search walks.
    findHits(position, radius);
    if (m_hits.empty()) {
        m_feet.push_back({position, radius});
        m_places.emplace_back();
        file(std::uint32_t(m_feet.size() - 1));
        return;
    }
    for (const std::uint32_t index : m_hits) {
        unfile(index);
        absorb(m_feet[index], position, radius);
        file(index);
    }
}

void PiePlateFeet::clear() {
    m_feet.clear();
    m_places.clear();
    for (SizeClass& sizeClass : m_classes) {
        if (sizeClass.count == 0 && sizeClass.squares.empty())
            continue;
        sizeClass.squares.clear();
        sizeClass.count = 0;
    }
    m_classesInUse = 0;
    m_loose.clear();
    m_hits.clear();
}

int PiePlateFeet::sizeClassOf(const PiePlateFoot& foot) {
    if (!finite(foot.position.x) || !finite(foot.position.z) || !finite(foot.radius))
        return kLoose;
    if (foot.radius <= 0.0f)
        return 0;
    int exponent = 0;
    // A radius of 3 gives diameter 6, exponent 3 and class 19, whose squares are 8 wide. A
    // diameter of exactly 8 gives exponent 4 and squares of 16, so a radius is always less than
    // half its square.
    std::frexp(2.0 * double(foot.radius), &exponent);  // the diameter is below 2 to this power
    const int sizeClass = std::max(exponent - kMinClass, 0);
    return sizeClass < kClassCount ? sizeClass : kLoose;
}

double PiePlateFeet::squareSize(int sizeClass) {
    return std::ldexp(1.0, sizeClass + kMinClass);
}

std::int32_t PiePlateFeet::squareCoordinate(double value, double size) {
    constexpr double kLowest = double(std::numeric_limits<std::int32_t>::min());
    constexpr double kHighest = double(std::numeric_limits<std::int32_t>::max());
    // Clamped while still a double, as converting an out-of-range value to an integer is
    // undefined. Positions beyond the limits share the outermost square, and searches clamp the
    // same way, so they still find them.
    return std::int32_t(std::clamp(std::floor(value / size), kLowest, kHighest));
}

std::uint64_t PiePlateFeet::squareKey(std::int32_t x, std::int32_t z) {
    // Going through the unsigned 32-bit type keeps a negative z from spreading its sign bits over
    // the half that holds x.
    return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(z);
}

void PiePlateFeet::file(std::uint32_t index) {
    const PiePlateFoot& foot = m_feet[index];
    Place& place = m_places[index];
    place.sizeClass = sizeClassOf(foot);
    if (place.sizeClass == kLoose) {
        m_loose.push_back(index);
        return;
    }
    const double size = squareSize(place.sizeClass);
    const std::int32_t x = squareCoordinate(foot.position.x, size);
    const std::int32_t z = squareCoordinate(foot.position.z, size);
    place.square = squareKey(x, z);
    SizeClass& sizeClass = m_classes[std::size_t(place.sizeClass)];
    sizeClass.squares[place.square].push_back(index);
    // The first foot of an empty class sets the bounds afresh; unfile never narrows them, so old
    // bounds must not be carried over.
    if (sizeClass.count++ == 0) {
        sizeClass.lowX = sizeClass.highX = x;
        sizeClass.lowZ = sizeClass.highZ = z;
    } else {
        sizeClass.lowX = std::min(sizeClass.lowX, x);
        sizeClass.highX = std::max(sizeClass.highX, x);
        sizeClass.lowZ = std::min(sizeClass.lowZ, z);
        sizeClass.highZ = std::max(sizeClass.highZ, z);
    }
    m_classesInUse |= std::uint64_t(1) << place.sizeClass;
}

void PiePlateFeet::unfile(std::uint32_t index) {
    const Place& place = m_places[index];
    if (place.sizeClass == kLoose) {
        eraseIndex(m_loose, index);
        return;
    }
    SizeClass& sizeClass = m_classes[std::size_t(place.sizeClass)];
    const auto square = sizeClass.squares.find(place.square);
    if (square == sizeClass.squares.end())
        return;
    eraseIndex(square->second, index);
    if (square->second.empty())
        sizeClass.squares.erase(square);
    if (--sizeClass.count == 0)
        m_classesInUse &= ~(std::uint64_t(1) << place.sizeClass);
}

void PiePlateFeet::testFoot(std::uint32_t index, const vector3& position, float radius) {
    if (overlaps(m_feet[index], position, radius))
        m_hits.push_back(index);
}

void PiePlateFeet::findHits(const vector3& position, float radius) {
    m_hits.clear();
    // No range of squares can be worked out from such an offer, so every foot is tested.
    if (!finite(position.x) || !finite(position.z) || !finite(radius)) {
        for (std::uint32_t index = 0; index < m_feet.size(); ++index)
            testFoot(index, position, radius);
        return;
    }
    for (const std::uint32_t index : m_loose)
        testFoot(index, position, radius);
    // Each round clears the lowest set bit: 1010 in binary visits class 1, then class 3.
    for (std::uint64_t inUse = m_classesInUse; inUse != 0; inUse &= inUse - 1) {
        const int classIndex = std::countr_zero(inUse);
        const SizeClass& sizeClass = m_classes[std::size_t(classIndex)];
        const double size = squareSize(classIndex);
        // Every foot of the class is narrower than half a square, so a foot that overlaps lies this near.
        const double reach = (double(radius) + size * 0.5) * kReachMargin;
        if (!(reach > 0.0))
            continue;
        const std::int32_t x0 = std::max(squareCoordinate(position.x - reach, size), sizeClass.lowX);
        const std::int32_t x1 = std::min(squareCoordinate(position.x + reach, size), sizeClass.highX);
        const std::int32_t z0 = std::max(squareCoordinate(position.z - reach, size), sizeClass.lowZ);
        const std::int32_t z1 = std::min(squareCoordinate(position.z + reach, size), sizeClass.highZ);
        if (x0 > x1 || z0 > z1)
            continue;
        // Counted in doubles because two full 32-bit ranges multiplied together would overflow 64
        // bits.
        const double squares = (double(x1) - double(x0) + 1.0) * (double(z1) - double(z0) + 1.0);
        if (squares > double(sizeClass.count)) {
            // A reach wider than the class's feet are many: visiting them all is quicker.
            for (const auto& [key, indices] : sizeClass.squares)
                for (const std::uint32_t index : indices)
                    testFoot(index, position, radius);
            continue;
        }
        // The counters are 64-bit so that the increment past the highest 32-bit coordinate does
        // not overflow.
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t z = z0; z <= z1; ++z) {
                const auto square = sizeClass.squares.find(squareKey(std::int32_t(x), std::int32_t(z)));
                if (square != sizeClass.squares.end())
                    for (const std::uint32_t index : square->second)
                        testFoot(index, position, radius);
            }
    }
}
