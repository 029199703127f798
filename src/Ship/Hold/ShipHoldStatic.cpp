// A DOCK chunk is a count and that many paths. A path is its name, an unused string, the numbers of optional path
// fields and point fields, those path fields, a count and that many points. A point is its position, three angles, and
// those point fields. The optional fields are the first so many of PathFields and PointFields.
#include "Ship/Hold/ShipHoldStatic.h"

#include "Orvask/IFF.h"
#include "Rules/Players/FamilyList.h"
#include "Sob/Animation/JointTree.h"
#include "Util/NameLists.h"

#include <optional>

namespace {

constexpr std::size_t kMaxNameLength = 49;
constexpr std::size_t kLeastPathSize = 20;
// Position and angles alone make 24 bytes, six floats of four bytes each, for a point that stores
// no optional fields.
constexpr std::size_t kLeastPointSize = 24;
constexpr float kLeastTolerance = 0.5f;
constexpr float kFallbackTolerance = 5.0f;

/// Reads the first `count` of the fields; fails when there are not that many.
template <class... Fields>
bool readFirst(IFFChunk& chunk, std::uint32_t count, Fields&... fields) {
    // The fold runs left to right and stops at the first failed read. With a count of 2, fields 0
    // and 1 are read; from index 2 on the left side is true, so the rest keep their defaults and
    // take nothing from the chunk.
    std::uint32_t index = 0;
    return count <= sizeof...(Fields) && ((index++ >= count || chunk.read(fields)) && ...);
}

struct PathFields {
    DockPathUse use = DockPathUse::Dock;
    std::int32_t latch = 0;
    std::int32_t unused = 0;
    std::string families;
    std::int32_t door = 0;
    std::string links;

    bool read(IFFChunk& chunk, std::uint32_t count) {
        // The order of these arguments is the order in the chunk, so a field put anywhere but at
        // the end shifts those after it.
        return readFirst(chunk, count, use, latch, unused, families, door, links);
    }
};

struct PointFields {
    vector3 position;
    vector3 angles;
    std::int32_t useOrientation = 0;
    float tolerance = 100.0f;
    std::int32_t unused = 0;
    float speed = 0.0f;
    std::int32_t matchOrientation = 0;
    std::int32_t forceBehaviour = 0;
    std::int32_t interrupts = 0;
    std::int32_t isQueueOrigin = 0;
    std::int32_t clips = 0;
    std::int32_t releases = 0;

    bool read(IFFChunk& chunk, std::uint32_t count) {
        // One test of the sum is enough, as an infinity or a NaN in any term makes the whole sum
        // non-finite.
        return chunk.readAll(position, angles) &&
               readFirst(chunk, count, useOrientation, tolerance, unused, speed, matchOrientation, forceBehaviour,
                         interrupts, isQueueOrigin, clips, releases) &&
               std::isfinite(position.length() + angles.length() + tolerance + speed);
    }

    DockPathPointStatic toPoint() const {
        // Anything under 0.5, negative values included, becomes 5: a stored 0.2 gives a reach of 5
        // and a square of 25, while 0.5 stays and gives 0.25.
        const float reach = tolerance < kLeastTolerance ? kFallbackTolerance : tolerance;
        return {.position = position,
                .orientation = matrix3::fromEuler(-angles),
                .useOrientation = useOrientation > 0,
                .matchOrientation = matchOrientation > 0,
                .forceBehaviour = forceBehaviour > 0,
                .tolerance = reach,
                .toleranceSquared = reach * reach,
                .speed = speed};
    }
};

bool readPoints(IFFChunk& chunk, std::uint32_t fieldCount, DockPathStatic& path) {
    std::uint32_t count = 0;
    if (!chunk.readCount(count, kLeastPointSize))
        return false;

    // Stays at the count when no record interrupts; otherwise the first that does wins, so flags
    // on records 2 and 4 of 6 give 2. It numbers records, queue origins included, while the clip
    // and release indices number stored points.
    path.interruptPointIndex = static_cast<std::int32_t>(count);
    std::optional<std::int32_t> clipIndex;
    bool hasQueueOrigin = false;
    for (std::uint32_t record = 0; record < count; ++record) {
        PointFields fields;
        if (!fields.read(chunk, fieldCount))
            return false;
        if (fields.interrupts)
            path.interruptPointIndex = std::min(path.interruptPointIndex, static_cast<std::int32_t>(record));

        const DockPathPointStatic point = fields.toPoint();
        // A queue origin is not a point to fly through, so it is left out of the points and its
        // clip and release flags are not looked at. The last such record wins.
        if (fields.isQueueOrigin) {
            hasQueueOrigin = true;
            path.queueOrigin = point.position;
            path.queueForward = point.orientation.forward().normalized();
            path.queueUp = point.orientation.up().normalized();
            continue;
        }
        // Taken before the push, the size is the index this point is about to get. A later flagged
        // point replaces an earlier one.
        const auto index = static_cast<std::int32_t>(path.points.size());
        if (fields.clips)
            clipIndex = index;
        if (fields.releases)
            path.releasePointIndex = index;
        path.points.push_back(point);
    }

    // The origin becomes an offset from the first stored point. This waits for the end of the loop
    // because the origin's record may come before that point.
    if (hasQueueOrigin && !path.points.empty())
        path.queueOrigin -= path.points.front().position;
    path.clipPointIndex = clipIndex.value_or(static_cast<std::int32_t>(path.points.size()));
    return true;
}

// The link names go back to the caller unresolved, since they may name paths that have not been
// read yet.
bool readPath(IFFChunk& chunk, DockPathStatic& path, std::string& links) {
    std::string parentName;
    std::uint32_t pathFieldCount = 0, pointFieldCount = 0;
    PathFields fields;
    if (!chunk.readAll(path.name, parentName, pathFieldCount, pointFieldCount) || !fields.read(chunk, pathFieldCount))
        return false;

    path.name = path.name.substr(0, kMaxNameLength);
    path.useCode = fields.use;
    path.isLatchPath = fields.latch > 0;
    path.animatesDoor = fields.door > 0;
    for (const std::string& family : splitNameList(fields.families))
        path.families.push_back(FamilyList::instance().dock.getIndex(family));
    links = fields.links;
    return readPoints(chunk, pointFieldCount, path);
}

}  // namespace

bool ShipHoldStatic::readDockChunk(IFFChunk& chunk, const JointTree& joints) {
    std::uint32_t count = 0;
    if (!chunk.readCount(count, kLeastPathSize))
        return false;

    // Links are kept per chunk but paths are numbered over the whole hold: with 3 paths already
    // there, links[1] belongs to dockPaths[4].
    const std::size_t first = dockPaths.size();
    std::vector<std::string> links(count);
    std::map<std::string, std::int32_t> indexByName;
    for (std::string& pathLinks : links) {
        auto path = std::make_unique<DockPathStatic>();
        // On failure the paths already read from this chunk stay in the hold, without links.
        if (!readPath(chunk, *path, pathLinks))
            return false;
        path->animationRoot = joints.findJoint("DockingAnimationRootForShips");
        // For a repeated name emplace keeps the first path, so links go to that one.
        indexByName.emplace(path->name, static_cast<std::int32_t>(dockPaths.size()));
        dockPaths.push_back(std::move(path));
    }

    // A second pass lets a path link to one that comes later in the chunk. Names that this chunk
    // does not define are skipped.
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::string& name : splitNameList(links[i])) {
            if (const auto linked = indexByName.find(name); linked != indexByName.end())
                dockPaths[first + i]->linkedPaths.push_back(linked->second);
        }
    }
    return true;
}

void ShipHoldStatic::copyDockPathsFrom(const ShipHoldStatic& other) {
    // Appending to the list that is being walked would invalidate the loop's iterators. Link
    // numbers are copied unchanged, so they name the same paths only if this hold had none before.
    if (&other == this)
        return;
    for (const auto& path : other.dockPaths)
        dockPaths.push_back(std::make_unique<DockPathStatic>(*path));
}

const DockPathStatic* ShipHoldStatic::getDockPath(std::int32_t index) const {
    // The cast turns a negative index into a huge one, so a single comparison refuses both ends.
    return static_cast<std::size_t>(index) < dockPaths.size() ? dockPaths[index].get() : nullptr;
}

float ShipHoldStatic::repairRateFor(std::int32_t family) const {
    const auto rate = repairRateByFamily.find(family);
    return rate != repairRateByFamily.end() ? rate->second : defaultRepairRate;
}
