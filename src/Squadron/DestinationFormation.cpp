#include "Squadron/DestinationFormation.h"

#include "Rules/Players/FamilyList.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace DestinationFormation {
namespace {

constexpr std::size_t kRowLength = 5;
constexpr std::size_t kRowsInWall = 3;
// From slot to slot, in half widths and half heights of the wall's largest formation.
constexpr float kColumnPitch = 3.0f;
constexpr float kRowPitch = 2.5f;

/// An auto-formation family, and how many of the squadrons are of it.
struct Bucket {
    std::int32_t family = kNoFamily;
    std::uint32_t priority = 0;
    std::size_t count = 0;
};

/// Up to three rows of five squadrons of one family, a run of the list that buildWalls() lays out; each row but the
/// last is full.
struct Wall {
    std::size_t first = 0;
    std::size_t count = 0;
    float front = 0.0f;  // how far its formations reach before and behind its middle
    float back = 0.0f;
    float columnSpacing = 0.0f;
    float rowSpacing = 0.0f;
    float depth = 0.0f;  // of its middle, from the destination along the heading

    std::size_t rowCount() const { return (count + kRowLength - 1) / kRowLength; }
    /// From the lowest, which comes first.
    std::span<Squadron*> row(std::span<Squadron*> squadrons, std::size_t level) const {
        const std::size_t begin = first + level * kRowLength;
        return squadrons.subspan(begin, std::min(kRowLength, first + count - begin));
    }
};

/// Replaces `sorted` with the squadrons that have a type, family by family, the family of the highest priority first
/// (of equal ones, the first met), each family's in the list's order, and `buckets` with the families in that order.
void buildBuckets(const SquadronList& squadrons, std::vector<Squadron*>& sorted, std::vector<Bucket>& buckets) {
    buckets.clear();
    for (Squadron* squadron : squadrons) {
        const ShipStatic* type = squadron->getShipStatic();
        if (!type)
            continue;
        auto bucket = std::ranges::find(buckets, type->getAutoFormationFamily(), &Bucket::family);
        if (bucket == buckets.end()) {
            const auto priority = static_cast<std::uint32_t>(type->getAutoFormationFamilyEntry().numParam);
            bucket = buckets.insert(bucket, {type->getAutoFormationFamily(), priority, 0});
        }
        ++bucket->count;
    }
    std::ranges::stable_sort(buckets, std::greater(), &Bucket::priority);
    sorted.clear();
    sorted.reserve(squadrons.size());
    for (const Bucket& bucket : buckets) {
        for (Squadron* squadron : squadrons) {
            const ShipStatic* type = squadron->getShipStatic();
            if (type && type->getAutoFormationFamily() == bucket.family)
                sorted.push_back(squadron);
        }
    }
}

void makeRoomFor(const Formation& formation, Wall& wall) {
    const AABB box = formation.getBoundingBox();
    vector3 reach = box.min.abs();
    reach.maxComponents(box.max.abs());
    if (formation.getShips().size() == 1) {  // a lone ship needs room to turn
        const vector3& hull = formation.getFirstShip()->getModelOBB().halfExtents;
        reach.x = std::max({reach.x, hull.x, hull.z});
    }
    wall.front = std::max(wall.front, box.max.z);
    wall.back = std::max(wall.back, -box.min.z);
    wall.columnSpacing = std::max(wall.columnSpacing, kColumnPitch * reach.x);
    wall.rowSpacing = std::max(wall.rowSpacing, kRowPitch * reach.y);
}

/// Replaces `walls`.
void buildWalls(std::span<const Bucket> buckets, std::span<Squadron* const> sorted, std::vector<Wall>& walls) {
    walls.clear();
    std::size_t first = 0;
    for (const Bucket& bucket : buckets) {
        for (std::size_t i = 0; i < bucket.count; ++i) {
            if (i % (kRowLength * kRowsInWall) == 0)
                walls.push_back({.first = first + i});
            Wall& wall = walls.back();
            ++wall.count;
            if (const Formation* formation = sorted[first + i]->getFirstFormation())
                makeRoomFor(*formation, wall);
        }
        first += bucket.count;
    }
}

void computeWallDepths(std::span<Wall> walls, Alignment alignment) {
    const float gap = ITweak::i()->autoFormationInfo.paddingZ;
    float start = 0.0f;
    for (Wall& wall : walls) {
        wall.depth = start + wall.back;
        start += wall.back + wall.front + 0.5f * wall.rowSpacing + gap;
    }
    const float length = start - gap;
    for (Wall& wall : walls)
        wall.depth -= alignment == AlignCentred ? 0.5f * length : alignment == AlignBehind ? length : 0.0f;
}

/// Where one of `count` evenly spaced things lies, measured from their middle.
float centredPlace(std::size_t index, std::size_t count, float pitch) {
    return (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * pitch;
}

/// Orders a row by `key`, keeping the order of equal ones, as std::ranges::stable_sort() would, without the room that
/// it asks for.
template <class Key>
void sortRow(std::span<Squadron*> row, Key&& key) {
    std::array<float, kRowLength> keys{};
    for (std::size_t i = 0; i < row.size(); ++i)
        keys[i] = key(row[i]);
    if (std::ranges::any_of(std::span(keys).first(row.size()), [](float k) { return std::isnan(k); })) {
        std::ranges::stable_sort(row, {}, key);  // no order to speak of: as it always was
        return;
    }
    for (std::size_t i = 1; i < row.size(); ++i) {
        for (std::size_t j = i; j > 0 && keys[j] < keys[j - 1]; --j) {
            std::swap(keys[j], keys[j - 1]);
            std::swap(row[j], row[j - 1]);
        }
    }
}

// The squadrons of a row keep their order from left to right, so that their paths do not cross.
void placeWall(const Wall& wall, std::span<Squadron*> sorted, const vector3& destination, const matrix3& frame,
               std::vector<Destination>& out) {
    const ITweak::AutoFormationInfo& tuning = ITweak::i()->autoFormationInfo;
    const std::size_t rows = wall.rowCount();
    for (std::size_t level = 0; level < rows; ++level) {
        const std::span<Squadron*> row = wall.row(sorted, level);
        sortRow(row, [&](const Squadron* s) { return dot(frame.right(), s->getPosition()); });
        const float y = centredPlace(level, rows, tuning.paddingY + wall.rowSpacing);
        for (std::size_t column = 0; column < row.size(); ++column) {
            const float x = centredPlace(column, row.size(), tuning.paddingX + wall.columnSpacing);
            out.push_back({row[column], destination + frame * vector3(x, y, wall.depth)});
        }
    }
}

}  // namespace

std::vector<Destination> computeDestinations(const SquadronList& squadrons, const vector3& destination,
                                             const vector3& heading, const vector3& up, Alignment alignment) {
    // A step of orders lays out hundreds of moves: the lists' room is kept for the next.
    thread_local std::vector<Squadron*> sorted;
    thread_local std::vector<Bucket> buckets;
    thread_local std::vector<Wall> walls;
    buildBuckets(squadrons, sorted, buckets);
    buildWalls(buckets, sorted, walls);
    computeWallDepths(walls, alignment);

    std::vector<Destination> destinations;
    destinations.reserve(squadrons.size());
    const matrix3 frame = matrix3::fromColumns(cross(up, heading).normalized(), up, heading);
    for (const Wall& wall : walls)
        placeWall(wall, sorted, destination, frame, destinations);
    return destinations;
}

}  // namespace DestinationFormation
