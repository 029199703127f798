#include "Squadron/DestinationFormation.h"

#include "Rules/Players/FamilyList.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"

#include <algorithm>
#include <span>

namespace DestinationFormation {
namespace {

constexpr std::size_t kRowLength = 5;
constexpr std::size_t kRowsInWall = 3;
// From slot to slot, in half widths and half heights of the wall's largest formation.
constexpr float kColumnPitch = 3.0f;
constexpr float kRowPitch = 2.5f;

/// The squadrons of one auto-formation family.
struct Bucket {
    std::int32_t family = kNoFamily;
    std::uint32_t priority = 0;
    std::vector<Squadron*> squadrons;
};

using Row = std::vector<Squadron*>;

struct Wall {
    std::vector<Row> rows;  // the lowest first
    float front = 0.0f;     // how far its formations reach before and behind its middle
    float back = 0.0f;
    float columnSpacing = 0.0f;
    float rowSpacing = 0.0f;
    float depth = 0.0f;  // of its middle, from the destination along the heading
};

std::vector<Bucket> buildBuckets(const SquadronList& squadrons) {
    std::vector<Bucket> buckets;
    for (Squadron* squadron : squadrons) {
        const ShipStatic* type = squadron->getShipStatic();
        if (!type)
            continue;
        auto bucket = std::ranges::find(buckets, type->getAutoFormationFamily(), &Bucket::family);
        if (bucket == buckets.end()) {
            const auto priority = static_cast<std::uint32_t>(type->getAutoFormationFamilyEntry().numParam);
            bucket = buckets.insert(bucket, {type->getAutoFormationFamily(), priority, {}});
        }
        bucket->squadrons.push_back(squadron);
    }
    std::ranges::stable_sort(buckets, std::greater(), &Bucket::priority);
    return buckets;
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

std::vector<Wall> buildWalls(std::span<const Bucket> buckets) {
    std::vector<Wall> walls;
    for (const Bucket& bucket : buckets) {
        for (std::size_t i = 0; i < bucket.squadrons.size(); ++i) {
            if (i % (kRowLength * kRowsInWall) == 0)
                walls.emplace_back();
            Wall& wall = walls.back();
            if (i % kRowLength == 0)
                wall.rows.emplace_back();
            wall.rows.back().push_back(bucket.squadrons[i]);
            if (const Formation* formation = bucket.squadrons[i]->getFirstFormation())
                makeRoomFor(*formation, wall);
        }
    }
    return walls;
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

// The squadrons of a row keep their order from left to right, so that their paths do not cross.
void placeWall(Wall& wall, const vector3& destination, const matrix3& frame, std::vector<Destination>& out) {
    const ITweak::AutoFormationInfo& tuning = ITweak::i()->autoFormationInfo;
    for (std::size_t level = 0; level < wall.rows.size(); ++level) {
        Row& row = wall.rows[level];
        std::ranges::stable_sort(row, {}, [&](const Squadron* s) { return dot(frame.right(), s->getPosition()); });
        const float y = centredPlace(level, wall.rows.size(), tuning.paddingY + wall.rowSpacing);
        for (std::size_t column = 0; column < row.size(); ++column) {
            const float x = centredPlace(column, row.size(), tuning.paddingX + wall.columnSpacing);
            out.push_back({row[column], destination + frame * vector3(x, y, wall.depth)});
        }
    }
}

}  // namespace

std::vector<Destination> computeDestinations(const SquadronList& squadrons, const vector3& destination,
                                             const vector3& heading, const vector3& up, Alignment alignment) {
    std::vector<Wall> walls = buildWalls(buildBuckets(squadrons));
    computeWallDepths(walls, alignment);

    std::vector<Destination> destinations;
    destinations.reserve(squadrons.size());
    const matrix3 frame = matrix3::fromColumns(cross(up, heading).normalized(), up, heading);
    for (Wall& wall : walls)
        placeWall(wall, destination, frame, destinations);
    return destinations;
}

}  // namespace DestinationFormation
