/*
 * Works out the mine positions of a box or a sphere and divides them among squadrons. Each shape
 * yields one ordered list, and share() cuts it into consecutive runs, so the order in which points
 * are made is the order in which a squadron gets them. For that reason the box is walked back and
 * forth and the sphere ring by ring from pole to pole.
 */
#include "Command/Attack/MineFields.h"

#include "Sim/Tuning/ITweak.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kMostMinesInBox = 10000.0;
constexpr int kDensestSphere = 19;
constexpr float kRingsPerUnit = 0.001f;

/// The positions along one axis of a box.
struct GridAxis {
    float start;
    float step;
    int count;

    float at(int index, bool reversed) const {
        return start + step * static_cast<float>(reversed ? count - 1 - index : index);
    }
};

// The axis starts at the given extent and steps towards the opposite side, whatever the sign. A
// half extent of 100 with spacing 50 gives 200 / 50 + 1 = 5 mines, at 100, 50, 0, -50 and -100.
// Without a positive spacing there is one mine, at the start.
std::array<GridAxis, 3> gridOf(const matrix3& basis, const vector3& halfExtent) {
    const float spacing = ITweak::i()->mineLayingInfo.mineSpacing;
    const auto axis = [&](float extent) {
        return GridAxis{extent, extent >= 0.0f ? -spacing : spacing,
                        spacing > 0.0f ? toInt(2.0f * std::abs(extent) / spacing + 1.0f) : 1};
    };
    const vector3 extents = basis.toLocal(halfExtent);
    return {axis(extents.x), axis(extents.y), axis(extents.z)};
}

// Hands the remainder out one by one to the earlier shares: 11 points for 3 squadrons give 4, 4
// and 3. tookSpare marks a share that already has its extra point, so that it closes at the next
// one. No squadrons count as one, which avoids a division by zero.
std::vector<MinePoints> share(const MinePoints& points, std::size_t squadronCount) {
    const std::size_t each = points.size() / std::max<std::size_t>(squadronCount, 1);
    std::size_t spare = points.size() % std::max<std::size_t>(squadronCount, 1);
    std::vector<MinePoints> shares;
    MinePoints current;
    bool tookSpare = false;
    for (const vector3& point : points) {
        if (current.size() >= each) {
            tookSpare = spare > 0 && !tookSpare;
            if (tookSpare)
                --spare;
            else
                shares.push_back(std::exchange(current, {}));
        }
        current.push_back(point);
    }
    if (!current.empty())
        shares.push_back(std::move(current));
    return shares;
}

// Rings are evenly spaced in latitude, each with points in proportion to its girth. Level 0 has
// one ring of 4 on the equator, 6 points with the poles; level 1 has rings of 5 at 30 degrees
// north and south, 12 in all.
MinePoints unitSphere(int level) {
    const int onEquator = 4 + 2 * level;
    MinePoints points{vector3::unitZ()};
    for (int ring = 1; ring <= level + 1; ++ring) {
        const float latitude = kPi / 2.0f - static_cast<float>(ring) * (2.0f * kPi / static_cast<float>(onEquator));
        const int count = toInt(Math::cos(latitude) * static_cast<float>(onEquator));
        const matrix3 turn = matrix3::rotationZ(2.0f * kPi / static_cast<float>(count));
        vector3 point = vector3(Math::cos(latitude), 0.0f, Math::sin(latitude)).normalized();
        for (int index = 0; index < count; ++index)
            points.push_back(std::exchange(point, (turn * point).normalized()));
    }
    points.push_back(-vector3::unitZ());
    return points;
}

}  // namespace

// Multiplied as doubles, because three large counts would overflow an int. Exactly 10000 mines
// still pass.
bool isMineBoxAllowed(const matrix3& basis, const vector3& halfExtent) {
    const auto [u, v, w] = gridOf(basis, halfExtent);
    return static_cast<double>(u.count) * v.count * w.count <= kMostMinesInBox;
}

std::vector<MinePoints> layMineBox(const matrix3& basis, const vector3& centre, const vector3& halfExtent,
                                   std::size_t squadronCount) {
    if (!isMineBoxAllowed(basis, halfExtent))
        return {};
    const auto [u, v, w] = gridOf(basis, halfExtent);
    MinePoints points;
    // Every second line runs backwards, and so does every second layer, so each point is one grid
    // step from the one before. The line count runs on across layers to keep this true where the
    // layer changes.
    for (int i = 0, line = 0; i < u.count; ++i)
        for (int j = 0; j < v.count; ++j, ++line)
            for (int k = 0; k < w.count; ++k)
                points.push_back(centre + basis * vector3(u.at(i, false), v.at(j, i % 2 != 0), w.at(k, line % 2 != 0)));
    return share(points, squadronCount);
}

std::vector<MinePoints> layMineSphere(const vector3& centre, float radius, float density, std::size_t squadronCount) {
    const int level = toInt(radius * kRingsPerUnit * density);
    // A radius of 2000 at density 1 gives level 2, so three rings. Levels above 19 are cut to 19,
    // and a negative level takes the densest sphere as well.
    MinePoints points = unitSphere(level >= 0 ? std::min(level, kDensestSphere) : kDensestSphere);
    for (vector3& point : points)
        point = centre + point * radius;
    return share(points, squadronCount);
}
