#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"

#include <cstdint>
#include <vector>

class Formation;

/// A way from `start` to `end`, both included, for a formation of that size: round the ships and asteroids whose
/// avoidance family is no lower than `minimalFamily`, or straight for NoFamily. Large ships go round whole fields.
/// Replaces the points of `path`, keeping its room.
void planFormationPath(const Formation& formation, float halfWidth, float halfHeight, std::int32_t minimalFamily,
                       const vector3& start, const vector3& end, std::vector<vector3>& path);

/// Where what a goal follows stands as its plan is asked for: a path that stops beside an obstacle ends there, relative
/// to it as it stood then.
struct FollowedPose {
    bool found = false;
    vector3 position;
    matrix3 orientation;
};

/// Plans whose searches wait for the pool. While one is open on the stepping thread, as the orders of a frame run, a
/// formation that plans a path gathers what it goes round at once, as the world is then, and leaves the search, which
/// reads nothing but what was gathered, to the batch: when it closes, the pool searches every plan left, and each
/// formation takes its path in the order the plans were asked for. A formation asked about its goals before then takes
/// its path at once. Only with several threads; on one, plans are made where they are asked for.
class PathPlanBatch {
public:
    PathPlanBatch();
    ~PathPlanBatch();
    PathPlanBatch(const PathPlanBatch&) = delete;
    PathPlanBatch& operator=(const PathPlanBatch&) = delete;

    /// The batch that takes plans now, if any.
    static PathPlanBatch* open();

    /// Gathers the obstacles of planFormationPath(formation, ...) and keeps the plan; returns its number.
    std::uint32_t add(Formation& formation, float halfWidth, float halfHeight, std::int32_t minimalFamily,
                      const vector3& start, const vector3& end, const FollowedPose& followed);
    struct Settled {
        const std::vector<vector3>& path;
        const vector3& end;
        const FollowedPose& followed;
    };
    /// The plan's path, searched now unless the pool has searched it, and what it was asked with; the plan is done.
    Settled settle(std::uint32_t plan);
    /// The plan is dropped unsearched, as its formation goes.
    void forget(std::uint32_t plan);

    struct Plan;

private:
    void searchAll();

    bool m_taking = false;  // whether this is the open batch; an inner one takes nothing
};
